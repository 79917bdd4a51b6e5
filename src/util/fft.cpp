#include "util/fft.h"

#include "util/errors.h"
#include "util/vector_kernel.h"

#include <cmath>
#include <cstddef>
#include <array>
#include <mutex>
#include <new>
#include <numbers>
#include <utility>
#include <vector>

namespace {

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

// The twiddles depend on the block size only; each size is computed once, on its
// first use, and then shared by every transform (they are constants: a transform
// gives the same result whatever ran before it).
const StageTwiddles& Twiddles(int log2m) {
    static std::array<StageTwiddles, kLog2Capacity + 1> tables;
    static std::array<std::once_flag, kLog2Capacity + 1> once;
    std::call_once(once[log2m], [log2m] {
        const int m = 1 << log2m;
        StageTwiddles& s = tables[log2m];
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
    return tables[log2m];
}

int Log2(int n) {
    int l = 0;
    while ((1 << l) < n) ++l;
    return l;
}

// One radix-4 stage over a block: the four quarters r0..r3 / i0..i3 of q points
// and the twiddle rows (the pointers never overlap, which lets the loop run on
// vectors).
RUDEVI_VECTOR_KERNEL void Radix4Quarters(double* __restrict r0, double* __restrict r1, double* __restrict r2,
                                         double* __restrict r3, double* __restrict i0, double* __restrict i1,
                                         double* __restrict i2, double* __restrict i3,
                                         const double* __restrict w1r, const double* __restrict w1i,
                                         const double* __restrict w2r, const double* __restrict w2i,
                                         const double* __restrict w3r, const double* __restrict w3i, int q) {
    for (int j = 0; j < q; ++j) {
        const double t0r = r0[j] + r2[j], t0i = i0[j] + i2[j];
        const double t1r = r0[j] - r2[j], t1i = i0[j] - i2[j];
        const double t2r = r1[j] + r3[j], t2i = i1[j] + i3[j];
        const double t3r = r1[j] - r3[j], t3i = i1[j] - i3[j];
        r0[j] = t0r + t2r;
        i0[j] = t0i + t2i;
        const double ur = t0r - t2r, ui = t0i - t2i;
        r1[j] = ur * w2r[j] - ui * w2i[j];
        i1[j] = ur * w2i[j] + ui * w2r[j];
        const double vr = t1r + t3i, vi = t1i - t3r;  // t1 - j t3
        r2[j] = vr * w1r[j] - vi * w1i[j];
        i2[j] = vr * w1i[j] + vi * w1r[j];
        const double yr = t1r - t3i, yi = t1i + t3r;  // t1 + j t3
        r3[j] = yr * w3r[j] - yi * w3i[j];
        i3[j] = yr * w3i[j] + yi * w3r[j];
    }
}

void Radix4(double* re, double* im, int q, const StageTwiddles& tw) {
    Radix4Quarters(re, re + q, re + 2 * q, re + 3 * q, im, im + q, im + 2 * q, im + 3 * q, tw.Row(0), tw.Row(1),
                   tw.Row(2), tw.Row(3), tw.Row(4), tw.Row(5), q);
}

// The last radix-4 stage (blocks of 4, every twiddle 1) over m entries.
RUDEVI_VECTOR_KERNEL void Radix4Last(double* re, double* im, int m) {
    for (int b = 0; b < m; b += 4) {
        double* r = re + b;
        double* i = im + b;
        const double t0r = r[0] + r[2], t0i = i[0] + i[2];
        const double t1r = r[0] - r[2], t1i = i[0] - i[2];
        const double t2r = r[1] + r[3], t2i = i[1] + i[3];
        const double t3r = r[1] - r[3], t3i = i[1] - i[3];
        r[0] = t0r + t2r;
        i[0] = t0i + t2i;
        r[1] = t0r - t2r;
        i[1] = t0i - t2i;
        r[2] = t1r + t3i;
        i[2] = t1i - t3r;
        r[3] = t1r - t3i;
        i[3] = t1i + t3r;
    }
}

// The last radix-4 stage of blocks of 8 and the radix-2 stage after it, in one
// pass over m entries; the twiddles of 8 points are written out.
RUDEVI_VECTOR_KERNEL void Radix8Last(double* re, double* im, int m) {
    constexpr double c = 0.70710678118654752440;  // cos(pi/4)
    for (int b = 0; b < m; b += 8) {
        double* r = re + b;
        double* i = im + b;
        double xr[8], xi[8];
        for (int j = 0; j < 2; ++j) {
            const double t0r = r[j] + r[j + 4], t0i = i[j] + i[j + 4];
            const double t1r = r[j] - r[j + 4], t1i = i[j] - i[j + 4];
            const double t2r = r[j + 2] + r[j + 6], t2i = i[j + 2] + i[j + 6];
            const double t3r = r[j + 2] - r[j + 6], t3i = i[j + 2] - i[j + 6];
            const double ur = t0r - t2r, ui = t0i - t2i;
            const double vr = t1r + t3i, vi = t1i - t3r;  // t1 - j t3
            const double yr = t1r - t3i, yi = t1i + t3r;  // t1 + j t3
            xr[j] = t0r + t2r;
            xi[j] = t0i + t2i;
            if (j == 0) {
                xr[2] = ur, xi[2] = ui;
                xr[4] = vr, xi[4] = vi;
                xr[6] = yr, xi[6] = yi;
            } else {  // times -j, e^(-j pi/4) and e^(-3j pi/4)
                xr[3] = ui, xi[3] = -ur;
                xr[5] = c * (vr + vi), xi[5] = c * (vi - vr);
                xr[7] = c * (yi - yr), xi[7] = -c * (yr + yi);
            }
        }
        for (int k = 0; k < 8; k += 2) {
            r[k] = xr[k] + xr[k + 1];
            i[k] = xi[k] + xi[k + 1];
            r[k + 1] = xr[k] - xr[k + 1];
            i[k + 1] = xi[k] - xi[k + 1];
        }
    }
}

// The last radix-2 stage (pairs, twiddle 1) over m entries.
RUDEVI_VECTOR_KERNEL void Radix2Last(double* re, double* im, int m) {
    for (int b = 0; b < m; b += 2) {
        const double ar = re[b], ai = im[b];
        re[b] = ar + re[b + 1];
        im[b] = ai + im[b + 1];
        re[b + 1] = ar - re[b + 1];
        im[b + 1] = ai - im[b + 1];
    }
}

// Radix-4 decimation in frequency over m points, depth first so that blocks of
// kLeafSize and less are finished while they sit in the cache. Each radix-4 stage
// is exactly two radix-2 stages, so the result is in radix-2 bit-reversed order.
void Dif(double* re, double* im, int m, int log2m) {
    constexpr int kLeafSize = 2048;
    if (m <= kLeafSize) {
        int size = m, log2size = log2m;
        for (; size > 8; size /= 4, log2size -= 2) {
            const StageTwiddles& tw = Twiddles(log2size);
            for (int b = 0; b < m; b += size) Radix4(re + b, im + b, size / 4, tw);
        }
        if (size == 8) Radix8Last(re, im, m);
        else if (size == 4) Radix4Last(re, im, m);
        else if (size == 2) Radix2Last(re, im, m);
        return;
    }
    const int q = m / 4;
    Radix4(re, im, q, Twiddles(log2m));
    for (int p = 0; p < 4; ++p) Dif(re + p * q, im + p * q, q, log2m - 2);
}

// Split work arrays for the transform; the imaginary parts start one cache line
// past the end of the real parts so that the two do not share cache sets. Each
// thread keeps its arrays between calls and only grows them, so a run of
// transforms allocates (and clears) once. The contents left by a previous call
// are never read: every transform writes all n points before it reads them.
struct WorkSignal {
    std::vector<double> buffer;
    double* re = nullptr;
    double* im = nullptr;
};

WorkSignal& Work(int n) {
    thread_local WorkSignal w;
    const std::size_t need = 2 * static_cast<std::size_t>(n) + 8;
    if (w.buffer.size() < need) {
        w.buffer = WorkArray(0);  // the old arrays go before the larger ones come
        w.buffer = WorkArray(need);
    }
    w.re = w.buffer.data();
    w.im = w.buffer.data() + n + 8;
    return w;
}

// The forward transform of n points (a power of two) in place; the result is in
// bit-reversed order: X[k] is at position BitReverse(k).
void ForwardBitReversed(WorkSignal& w, int n) {
    if (n >= 2) Dif(w.re, w.im, n, Log2(n));
}

// Where the transform of n points leaves X[k]: the bit reversal of k over log2 n
// bits, for every k, made once per size and then shared.
const int* BitReversal(int log2n) {
    static std::array<std::vector<int>, kLog2Capacity + 1> tables;
    static std::array<std::once_flag, kLog2Capacity + 1> once;
    std::call_once(once[log2n], [log2n] {
        const int n = 1 << log2n;
        std::vector<int> t(static_cast<std::size_t>(n));
        for (int k = 1; k < n; ++k) t[k] = (t[k >> 1] >> 1) | ((k & 1) << (log2n - 1));
        tables[log2n] = std::move(t);
    });
    return tables[log2n].data();
}

// Mean of x[0..n-1] from a compensated sum in sixteen lanes: each addition's
// rounding error is found exactly (two-sum) and summed apart, then added back,
// so the result is the true mean correctly rounded but for sums of
// near-cancelling huge values.
RUDEVI_VECTOR_KERNEL double Mean(const double* __restrict x, int n) {
    constexpr int kLanes = 16;
    double sum[kLanes] = {}, error[kLanes] = {};
    const auto add = [](double& s, double& e, double b) {
        const double t = s + b;
        const double bb = t - s;
        e += (s - (t - bb)) + (b - bb);
        s = t;
    };
    int i = 0;
    for (; i + kLanes <= n; i += kLanes)
        for (int l = 0; l < kLanes; ++l) add(sum[l], error[l], x[i + l]);
    for (; i < n; ++i) add(sum[0], error[0], x[i]);
    double total = 0.0, errors = 0.0;
    for (int l = 0; l < kLanes; ++l) {
        add(total, errors, sum[l]);
        errors += error[l];
    }
    return (total + errors) / n;
}

}  // namespace

bool FFTReal(int N, std::span<const double> x, SignalComplexeRecord& out) {
    if (!CheckForwardSize(N)) return false;
    CheckSpan(x.size(), N);

    const double mean = Mean(x.data() + 1, N);

    complexe* o = out.Pt.Data();  // o[k] is bin k + 1
    if (N == 1) {
        o[0] = {2.0 * (x[1] - mean) + mean, 0.0};
        return true;
    }

    // The N real samples are transformed as N/2 complex ones (even samples as the
    // real parts, odd ones as the imaginary parts); a last pass separates the two
    // interleaved spectra and combines them into the N bins.
    const int n = N / 2;
    WorkSignal& w = Work(n);
    for (int m = 0; m < n; ++m) {
        w.re[m] = x[2 * m + 1] - mean;
        w.im[m] = x[2 * m + 2] - mean;
    }
    ForwardBitReversed(w, n);

    // X[k] = (Z[k] + conj Z[n-k]) / 2 - j r^k (Z[k] - conj Z[n-k]) / 2 with
    // r = e^(-2 pi j / N), for k = 0 .. n/2; bins n - k follow from the same
    // terms, the upper half of the spectrum is the conjugate of the lower one.
    // Bins are 2/N X. Z[n-k] lies at the complement of the position of Z[k-1].
    const StageTwiddles* roots = N >= 8 ? &Twiddles(Log2(N)) : nullptr;
    const int* rev = BitReversal(Log2(n));
    const double scale = 1.0 / N;
    for (int k = 0; k <= n / 2; ++k) {
        const int pk = rev[k];
        const int pnk = k == 0 ? 0 : rev[n - k];
        const double ar = w.re[pk], ai = w.im[pk];
        const double br = w.re[pnk], bi = -w.im[pnk];  // conj Z[n-k]
        const double sr = ar + br, si = ai + bi;
        const double dr = ar - br, di = ai - bi;
        const double er = di, ei = -dr;  // -j (Z[k] - conj Z[n-k])
        double rr = 1.0, ri = 0.0;
        if (k == n / 2 && k > 0) {
            rr = 0.0;
            ri = -1.0;
        } else if (k > 0) {
            rr = roots->Row(0)[k];
            ri = roots->Row(1)[k];
        }
        const double pr = rr * er - ri * ei, pi = rr * ei + ri * er;
        // The upper half of the spectrum is the conjugate of the lower one.
        o[k] = {scale * (sr + pr), scale * (si + pi)};
        if (k > 0) o[N - k] = {o[k].Re, -o[k].Im};
        if (k == 0) {
            o[n] = {scale * (sr - pr), scale * (si - pi)};  // r^n = -1
        } else if (k != n - k) {
            // For n - k the sum becomes conj(s), the difference -conj(d), the root
            // -conj(r^k), so the product is -conj(p).
            o[n - k] = {scale * (sr - pr), scale * (pi - si)};
            o[n + k] = {o[n - k].Re, -o[n - k].Im};
        }
    }
    o[0].Re += mean;
    return true;
}

bool FFTComplex(int N, const SignalComplexeRecord& z, SignalComplexeRecord& out) {
    if (!CheckForwardSize(N)) return false;
    WorkSignal& w = Work(N);
    const complexe* in = z.Pt.Data();
    for (int i = 0; i < N; ++i) {
        w.re[i] = in[i].Re;
        w.im[i] = in[i].Im;
    }
    ForwardBitReversed(w, N);
    const double scale = 2.0 / N;
    complexe* o = out.Pt.Data();
    const int* rev = BitReversal(Log2(N));
    for (int k = 0; k < N; ++k) o[k] = {scale * w.re[rev[k]], scale * w.im[rev[k]]};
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
    // Z[k] = (H[k] + conj H[n-k]) + j w^k (H[k] - conj H[n-k]).
    const complexe* p = spec.Pt.Data();
    const double dc = 0.5 * p[0].Re;
    if (N == 1) {
        out[1] = 0.5 * p[0].Re + dc;
        return true;
    }
    const int n = N / 2;
    const auto h = [p, N](int k, double& re, double& im) {
        if (k == 0) {
            re = p[0].Re;
            im = 0.0;
        } else {
            re = 0.5 * (p[k].Re + p[N - k].Re);
            im = 0.5 * (p[k].Im - p[N - k].Im);
        }
    };
    // The forward transform of conj Z gives conj z. For the pair k, n - k with
    // S = H[k] + conj H[n-k], T = w^k (H[k] - conj H[n-k]): Z[k] = S + jT and,
    // as w^(n-k) = -conj w^k, Z[n-k] = conj S + j conj T.
    WorkSignal& w = Work(n);
    const StageTwiddles* roots = N >= 8 ? &Twiddles(Log2(N)) : nullptr;
    for (int k = 0; k <= n / 2; ++k) {
        double ar, ai, br, bi;
        h(k, ar, ai);
        h(n - k, br, bi);
        const double sr = ar + br, si = ai - bi;
        const double dr = ar - br, di = ai + bi;
        double rr = 1.0, ri = 0.0;  // w^k
        if (k == n / 2 && k > 0) {
            rr = 0.0;
            ri = 1.0;
        } else if (k > 0) {
            rr = roots->Row(0)[k];
            ri = -roots->Row(1)[k];
        }
        const double tr = rr * dr - ri * di, ti = rr * di + ri * dr;
        w.re[k] = sr - ti;  // conj(S + jT)
        w.im[k] = -(si + tr);
        if (k != 0 && k != n - k) {
            w.re[n - k] = sr + ti;  // conj(conj S + j conj T) = S - jT
            w.im[n - k] = si - tr;
        }
    }
    ForwardBitReversed(w, n);
    // Bins 2..N carry 2/N of the transform and are halved; bin 1 carries the mean
    // itself and counts in full.
    const int* rev = BitReversal(Log2(n));
    for (int m = 0; m < n; ++m) {
        const int at = rev[m];
        out[2 * m + 1] = 0.5 * w.re[at] + dc;
        out[2 * m + 2] = -0.5 * w.im[at] + dc;
    }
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
