#include "util/fft.h"

#include "util/errors.h"
#include "util/fft_kernels.h"
#include "util/vector_kernel.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <array>
#include <mutex>
#include <new>
#include <numbers>
#include <utility>
#include <vector>

#if RUDEVI_HAS_AVX2_FMA
#include <immintrin.h>
#endif

namespace {

// Not every vector kernel clears the upper halves of the 256-bit registers when
// it returns. While they are in use, code built for the baseline processor that
// runs next (the callers' loops over a spectrum, the maths library) pays on
// every instruction on some processors: square roots and logarithms three times
// slower were measured after a transform. Each transform clears them before it
// returns.
#if RUDEVI_HAS_AVX2_FMA
RUDEVI_AVX2_FMA_KERNEL void ZeroUpperHalves() { _mm256_zeroupper(); }
#endif

void LeaveVectorKernels() {
#if RUDEVI_HAS_AVX2_FMA
    static const bool vector = FftVectorKernelsAvailable();
    if (vector) ZeroUpperHalves();
#endif
}

// Work buffers; a failed allocation is the program's out-of-memory error.
std::vector<double> WorkArray(std::size_t n) {
    try {
        return std::vector<double>(n);
    } catch (const std::bad_alloc&) {
        throw OutOfMemoryError();
    }
}

bool IsPowerOfTwo(int n) { return n > 0 && (n & (n - 1)) == 0; }

// Argument checks shared by the forward transforms: a size below 1 or above the
// capacity is a range error, any other size that is not a power of two a false
// result.
bool CheckForwardSize(int N) {
    if (N < 1) throw RangeError();
    if (!IsPowerOfTwo(N)) return false;
    if (N > SignalCapacity) throw RangeError();
    return true;
}

// A real array must hold elements 0..N (element 0 unused).
void CheckSpan(std::size_t size, int N) {
    if (N > SignalCapacity || (N > 0 && size < static_cast<std::size_t>(N) + 1)) throw RangeError();
}

constexpr int kLog2Capacity = 18;
static_assert(SignalCapacity == 1 << kLog2Capacity);

// Twiddles of the radix-4 stage for blocks of m points (8 <= m <= SignalCapacity):
// w^j, w^2j and w^3j for j < m/4 with w = e^(-2 pi j / m), real parts then
// imaginary parts, six rows. Rows are one cache line longer than m/4 so that the
// six streams of a stage do not fall into the same cache sets.
struct StageTwiddles {
    int q = 0;
    int pitch = 0;
    std::vector<double> t;
    const double* Row(int r) const { return t.data() + static_cast<std::size_t>(r) * pitch; }
};

// Every root is the product of two correctly rounded values, a coarse one at a
// multiple of 64 and a fine one below it, so the error stays near one unit in
// the last place without a sine and cosine per entry.
void MakeRoots(int m, int count, double* wr, double* wi) {
    constexpr int kBlock = 64;
    const long double step = 2.0L * std::numbers::pi_v<long double> / m;
    double fineRe[kBlock], fineIm[kBlock];
    for (int d = 0; d < kBlock; ++d) {
        fineRe[d] = static_cast<double>(std::cos(step * d));
        fineIm[d] = static_cast<double>(-std::sin(step * d));
    }
    for (int k0 = 0; k0 < count; k0 += kBlock) {
        const double cr = static_cast<double>(std::cos(step * k0));
        const double ci = static_cast<double>(-std::sin(step * k0));
        for (int d = 0; d < kBlock && k0 + d < count; ++d) {
            wr[k0 + d] = cr * fineRe[d] - ci * fineIm[d];
            wi[k0 + d] = cr * fineIm[d] + ci * fineRe[d];
        }
    }
}

// A table that depends on the size only (2^log2m), made once, on its first use,
// and then shared by every transform (tables are constants: a transform gives
// the same result whatever ran before it). Each Make has its own tables.
template <typename Table, typename Make>
const Table& OncePerSize(int log2m, Make make) {
    static std::array<Table, kLog2Capacity + 1> tables;
    static std::array<std::once_flag, kLog2Capacity + 1> once;
    std::call_once(once[log2m], [&] { make(tables[log2m], 1 << log2m); });
    return tables[log2m];
}

const StageTwiddles& Twiddles(int log2m) {
    return OncePerSize<StageTwiddles>(log2m, [](StageTwiddles& s, int m) {
        s.q = m / 4;
        s.pitch = s.q + 8;
        s.t = WorkArray(6 * static_cast<std::size_t>(s.pitch));
        const int count = 3 * s.q;
        std::vector<double> wr = WorkArray(count), wi = WorkArray(count);
        MakeRoots(m, count, wr.data(), wi.data());
        for (int p = 1; p <= 3; ++p) {
            double* re = s.t.data() + static_cast<std::size_t>(2 * (p - 1)) * s.pitch;
            double* im = re + s.pitch;
            for (int j = 0; j < s.q; ++j) {
                re[j] = wr[static_cast<std::size_t>(p) * j];
                im[j] = wi[static_cast<std::size_t>(p) * j];
            }
        }
    });
}

int Log2(int n) {
    int l = 0;
    while ((1 << l) < n) ++l;
    return l;
}

// r^k = e^(-2 pi j k / N) for k < N/2, real parts and imaginary parts: the
// twiddles that join the half-size transform into the spectrum of N real
// samples. Made once per size, shared like the stage twiddles.
struct HalfRoots {
    std::vector<double> re, im;
};

const HalfRoots& RootsOfHalf(int log2N) {
    return OncePerSize<HalfRoots>(log2N, [](HalfRoots& h, int N) {
        h.re = WorkArray(N / 2);
        h.im = WorkArray(N / 2);
        MakeRoots(N, N / 2, h.re.data(), h.im.data());
    });
}

fft_kernels::Radix4Roots RootsOf(const StageTwiddles& tw) {
    return {tw.Row(0), tw.Row(1), tw.Row(2), tw.Row(3), tw.Row(4), tw.Row(5)};
}

// Two split complex arrays of n points (a and b), each part 64-byte aligned. The
// parts lie nine cache lines (plus whole pages) apart: the passes read and write
// streams a power of two apart, and parts a page apart would put the loads of
// one array at the addresses (modulo a page) of the stores to the other, which
// the processor takes for a dependence and stalls on. Each thread keeps its
// arrays between calls and only grows them, so a run of transforms allocates
// once. The contents left by a previous call are never read: every step of a
// transform writes each point it later reads.
struct WorkSignal {
    std::vector<double> buffer;
    double *ar = nullptr, *ai = nullptr, *br = nullptr, *bi = nullptr;
};

WorkSignal& Work(int n) {
    thread_local WorkSignal w;
    constexpr std::size_t kLine = 8;  // doubles per cache line
    const std::size_t part = (static_cast<std::size_t>(n) + kLine - 1) / kLine * kLine + 9 * kLine;
    const std::size_t need = 4 * part + kLine;
    if (w.buffer.size() < need) {
        w.buffer = WorkArray(0);  // the old arrays go before the larger ones come
        w.buffer = WorkArray(need);
    }
    const auto address = reinterpret_cast<std::uintptr_t>(w.buffer.data());
    double* base = w.buffer.data() + (kLine - address / sizeof(double) % kLine) % kLine;
    w.ar = base;
    w.ai = base + part;
    w.br = base + 2 * part;
    w.bi = base + 3 * part;
    return w;
}

// Largest block the self-sorting passes transform in one piece (it and its
// partner array stay in the processor's second-level cache).
constexpr int kLeafLog2 = 11;

// The transform's result, X[k] at re[k], im[k].
struct Spectrum {
    const double* re;
    const double* im;
};

// The real samples x taken in pairs less a shift as the complex input of a
// transform (Z[m] = (x[2m] - shift, x[2m + 1] - shift)), read by its first step;
// with x null the input is already in the work array a.
struct Samples {
    const double* x = nullptr;
    double shift = 0.0;
};

// Self-sorting (Stockham) transform of m points of (xr, xi), or of the samples,
// using (yr, yi) as the second array; true when the result ended in (yr, yi).
bool Leaf(const fft_kernels::Set& k, double* xr, double* xi, double* yr, double* yi, int log2m, Samples in) {
    int l = 1 << log2m, log2l = log2m, s = 1;
    if (in.x && l <= 8) {
        k.splitSamples(in.x, in.shift, xr, xi, l);
        in.x = nullptr;
    }
    bool inY = false;
    const auto swap = [&] {
        std::swap(xr, yr);
        std::swap(xi, yi);
        inY = !inY;
    };
    for (; l > 8; l /= 4, log2l -= 2, s *= 4) {
        const fft_kernels::Radix4Roots roots = RootsOf(Twiddles(log2l));
        if (in.x) {
            k.radix4FirstSamples(in.x, in.shift, yr, yi, l, &roots);
            in.x = nullptr;
        } else {
            k.radix4Pass(xr, xi, yr, yi, l, s, &roots);
        }
        swap();
    }
    if (l == 8) k.radix8Pass(xr, xi, yr, yi, s);
    else if (l == 4) k.radix4Pass(xr, xi, yr, yi, l, s, nullptr);
    else if (l == 2) k.radix2Pass(xr, xi, yr, yi, s);
    if (l > 1) swap();
    return inY;
}

// Radix-4 decimation in frequency in place down to blocks of the leaf size, depth
// first so that each block is finished while it sits in the cache; each radix-4
// step is two radix-2 steps, so the blocks end in bit-reversed order.
bool Split(const fft_kernels::Set& k, double* ar, double* ai, double* br, double* bi, int log2m, int leafLog2,
           Samples in) {
    if (log2m <= leafLog2) return Leaf(k, ar, ai, br, bi, log2m, in);
    const int q = 1 << (log2m - 2);
    const fft_kernels::Radix4Roots roots = RootsOf(Twiddles(log2m));
    if (in.x) k.radix4InPlaceSamples(in.x, in.shift, ar, ai, q, roots);
    else k.radix4InPlace(ar, ai, q, roots);
    bool inB = false;
    for (int p = 0; p < 4; ++p)
        inB = Split(k, ar + p * q, ai + p * q, br + p * q, bi + p * q, log2m - 2, leafLog2, {});
    return inB;
}

// The forward transform of 2^log2n points, in (w.ar, w.ai) or given by the
// samples, in natural order. Above the leaf size the blocks are left in
// bit-reversed order and one pass of 4 x 4 tiles puts them in order.
Spectrum Transform(const fft_kernels::Set& k, WorkSignal& w, int log2n, Samples in = {}) {
    const int over = log2n > kLeafLog2 ? (log2n - kLeafLog2 + 1) / 2 : 0;
    const int leafLog2 = log2n - 2 * over;
    const bool inB = Split(k, w.ar, w.ai, w.br, w.bi, log2n, leafLog2, in);
    if (over == 0) return {inB ? w.br : w.ar, inB ? w.bi : w.ai};
    const int log2r = 2 * over, r = 1 << log2r;
    std::array<int, 1 << (kLog2Capacity - kLeafLog2 + 1)> block{};
    for (int t = 1; t < r; ++t) block[t] = (block[t >> 1] >> 1) | ((t & 1) << (log2r - 1));
    if (inB) {
        k.unscramble(w.br, w.bi, block.data(), r, 1 << leafLog2, w.ar, w.ai);
        return {w.ar, w.ai};
    }
    k.unscramble(w.ar, w.ai, block.data(), r, 1 << leafLog2, w.br, w.bi);
    return {w.br, w.bi};
}

}  // namespace

bool FFTReal(int N, std::span<const double> x, SignalComplexeRecord& out) {
    if (!CheckForwardSize(N)) return false;
    CheckSpan(x.size(), N);
    const fft_kernels::Set& kernels = fft_kernels::Active();

    const double mean = kernels.mean(x.data() + 1, N);

    complexe* o = out.Pt.Data();  // o[k] is bin k + 1
    if (N == 1) {
        o[0] = {2.0 * (x[1] - mean) + mean, 0.0};
        return true;
    }

    // The N real samples are transformed as n = N/2 complex ones (even samples as
    // the real parts, odd ones as the imaginary parts); a last pass separates the
    // two interleaved spectra and combines them into the N bins, 2/N X.
    const int n = N / 2, log2n = Log2(n);
    WorkSignal& w = Work(n);
    const Spectrum z = Transform(kernels, w, log2n, {x.data() + 1, mean});
    const double scale = 1.0 / N;

    // k = 0 and k = n/2 pair with themselves: Z[0] gives bins 0 and n, Z[n/2]
    // (root -j) gives bins n/2 and N - n/2.
    const double twice = 2.0 * scale;
    o[0] = {twice * (z.re[0] + z.im[0]), 0.0};
    o[n] = {twice * (z.re[0] - z.im[0]), 0.0};
    if (n >= 2) {
        o[n / 2] = {twice * z.re[n / 2], -twice * z.im[n / 2]};
        o[N - n / 2] = {twice * z.re[n / 2], twice * z.im[n / 2]};
    }

    // Every other pair k, n - k.
    if (n >= 4) {
        const HalfRoots& roots = RootsOfHalf(Log2(N));
        kernels.realPairs(z.re, z.im, N, roots.re.data(), roots.im.data(), scale, o);
    }
    o[0].Re += mean;
    LeaveVectorKernels();
    return true;
}

bool FFTComplex(int N, const SignalComplexeRecord& z, SignalComplexeRecord& out) {
    if (!CheckForwardSize(N)) return false;
    const fft_kernels::Set& kernels = fft_kernels::Active();
    WorkSignal& w = Work(N);
    const complexe* in = z.Pt.Data();
    for (int i = 0; i < N; ++i) {
        w.ar[i] = in[i].Re;
        w.ai[i] = in[i].Im;
    }
    const double scale = 2.0 / N;
    const Spectrum x = Transform(kernels, w, Log2(N));
    kernels.interleave(x.re, x.im, N, scale, scale, 0.0, &out.Pt.Data()->Re);
    LeaveVectorKernels();
    return true;
}

bool InverseFFTReal(int N, const SignalComplexeRecord& spec, std::span<double> out) {
    if (!IsPowerOfTwo(N)) return false;
    CheckSpan(out.size(), N);
    // With P[k] = spec[k + 1] and w = e^(2 pi j / N):
    // out[m + 1] = P[0].Re / 2 + y[m] / 2, y[m] = Re(sum P[k] w^km) = sum H[k] w^km,
    // where H[k] = (P[k] + conj P[N-k]) / 2 is the part of P that a real signal
    // keeps (H[0] = P[0].Re, H[N/2] = P[N/2].Re). y is real, so its N points come
    // from one complex transform of n = N/2 points: z[m] = y[2m] + j y[2m+1] is
    // the sum of Z[k] v^km (v = e^(2 pi j / n)) with
    // Z[k] = (H[k] + conj H[n-k]) + j w^k (H[k] - conj H[n-k]); the forward
    // transform of conj Z gives conj z.
    const complexe* p = spec.Pt.Data();
    const double dc = 0.5 * p[0].Re;
    if (N == 1) {
        out[1] = 0.5 * p[0].Re + dc;
        return true;
    }
    const fft_kernels::Set& kernels = fft_kernels::Active();
    const int n = N / 2;
    WorkSignal& w = Work(n);
    // The array holds conj Z. k = 0 pairs the real H[0] = P[0].Re with the real
    // H[n]: Z[0] = (H[0] + H[n]) + j (H[0] - H[n]); k = n/2 pairs with itself
    // (w^k = j): Z[n/2] = 2 conj H[n/2].
    const double h0 = p[0].Re, hn = 0.5 * (p[n].Re + p[n].Re);
    w.ar[0] = h0 + hn;
    w.ai[0] = -(h0 - hn);
    if (n >= 2) {
        const int k = n / 2;
        w.ar[k] = 2.0 * (0.5 * (p[k].Re + p[N - k].Re));
        w.ai[k] = 2.0 * (0.5 * (p[k].Im - p[N - k].Im));
    }
    if (n >= 4) {
        const HalfRoots& roots = RootsOfHalf(Log2(N));
        kernels.inversePairs(p, N, roots.re.data(), roots.im.data(), w.ar, w.ai);
    }
    // Bins 2..N carry 2/N of the transform and are halved; bin 1 carries the mean
    // itself and counts in full.
    const Spectrum z = Transform(kernels, w, Log2(n));
    kernels.interleave(z.re, z.im, n, 0.5, -0.5, dc, out.data() + 1);
    LeaveVectorKernels();
    return true;
}

void SwapReIm(const SignalComplexeRecord& src, SignalComplexeRecord& dst, int N) {
    const int count = N < SignalCapacity ? N : SignalCapacity;
    const complexe* s = src.Pt.Data();
    complexe* d = dst.Pt.Data();
    for (int i = 0; i < count; ++i) d[i] = {s[i].Im, s[i].Re};
}

bool SavitzkyGolaySmooth(std::span<const double> in, std::span<double> out, int N, int w) {
    static constexpr double c5[] = {-3.0 / 35, 12.0 / 35, 17.0 / 35, 12.0 / 35, -3.0 / 35};
    static constexpr double c7[] = {-2.0 / 21, 3.0 / 21, 6.0 / 21, 7.0 / 21, 6.0 / 21, 3.0 / 21, -2.0 / 21};
    static constexpr double c9[] = {-21.0 / 231, 14.0 / 231, 39.0 / 231, 54.0 / 231, 59.0 / 231,
                                    54.0 / 231,  39.0 / 231, 14.0 / 231, -21.0 / 231};
    const double* c = w == 5 ? c5 : w == 7 ? c7 : w == 9 ? c9 : nullptr;
    if (c == nullptr || N > SignalCapacity) return false;
    CheckSpan(in.size(), N);
    CheckSpan(out.size(), N);
    const int h = w / 2;
    for (int s = 1; s <= N; ++s) {
        if (s <= h || s > N - h) {
            out[s] = in[s];
            continue;
        }
        double acc = 0.0;
        for (int j = 0; j < w; ++j) acc += c[j] * in[s + j - h];
        out[s] = acc;
    }
    return true;
}

double MinOfArray(std::span<const double> x, int N) {
    const int i = IndexOfMinimum(x, N);
    return i == 0 ? 0.0 : x[i];
}

int IndexOfMinimum(std::span<const double> x, int N) {
    if (N < 1) return 0;
    CheckSpan(x.size(), N);
    int best = 1;
    for (int i = 2; i <= N; ++i)
        if (x[i] < x[best]) best = i;
    return best;
}

int IndexOfMaximum(std::span<const double> x, int N) {
    if (N < 1) return 0;
    CheckSpan(x.size(), N);
    int best = 1;
    for (int i = 2; i <= N; ++i)
        if (x[i] > x[best]) best = i;
    return best;
}
