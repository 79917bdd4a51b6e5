#include "util/fft.h"

#include "util/errors.h"

#include <cmath>
#include <cstddef>
#include <new>
#include <numbers>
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

// The transform of size n (a power of two), in place on split real and imaginary
// arrays. The forward kernel is e^(-2 pi j k m / n). Radix-4 decimation in
// frequency (each radix-4 stage is exactly two radix-2 stages, so the result comes
// out in radix-2 bit-reversed order), depth first so that the blocks below
// kLeafSize are finished while they sit in the cache, then one bit-reversal pass.
class FftPlan {
public:
    // rootsOrder is M, a multiple of n: the roots table holds e^(-2 pi j k / M)
    // for k < 3M/4, which the real transform also uses for its final pass.
    FftPlan(int n, int rootsOrder) : n_(n), M_(rootsOrder) {
        const int count = M_ < 4 ? 1 : 3 * (M_ / 4);
        rootRe_ = WorkArray(count);
        rootIm_ = WorkArray(count);
        MakeRoots(count);
        BuildLevels();
    }

    // e^(-2 pi j k / M).
    double RootRe(int k) const { return rootRe_[k]; }
    double RootIm(int k) const { return rootIm_[k]; }

    void Forward(double* re, double* im) const {
        if (n_ < 2) return;
        Dif(re, im, n_, 0);
        BitReverse(re, im);
    }

private:
    static constexpr int kLeafSize = 2048;
    static constexpr int kRootBlock = 64;

    // Every root is the product of two correctly rounded values, a coarse one at
    // a multiple of kRootBlock and a fine one below it, so the error stays near
    // one unit in the last place without a sine and cosine per entry.
    void MakeRoots(int count) {
        const long double step = 2.0L * std::numbers::pi_v<long double> / M_;
        double fineRe[kRootBlock], fineIm[kRootBlock];
        for (int d = 0; d < kRootBlock; ++d) {
            fineRe[d] = static_cast<double>(std::cos(step * d));
            fineIm[d] = static_cast<double>(-std::sin(step * d));
        }
        for (int k0 = 0; k0 < count; k0 += kRootBlock) {
            const double cr = static_cast<double>(std::cos(step * k0));
            const double ci = static_cast<double>(-std::sin(step * k0));
            for (int d = 0; d < kRootBlock && k0 + d < count; ++d) {
                rootRe_[k0 + d] = cr * fineRe[d] - ci * fineIm[d];
                rootIm_[k0 + d] = cr * fineIm[d] + ci * fineRe[d];
            }
        }
    }

    // Twiddles of the radix-4 stage for block size m = n / 4^level (m >= 8), laid
    // out as w^j, w^2j and w^3j for j < m/4, real parts then imaginary parts.
    void BuildLevels() {
        std::size_t total = 0;
        for (int m = n_; m >= 8; m /= 4) total += 6 * static_cast<std::size_t>(m / 4);
        twiddles_ = WorkArray(total);
        std::size_t offset = 0;
        const int rootsPerUnit = M_ / n_;
        for (int m = n_, stride = rootsPerUnit; m >= 8; m /= 4, stride *= 4) {
            levelOffset_.push_back(offset);
            const int q = m / 4;
            double* t = twiddles_.data() + offset;
            for (int j = 0; j < q; ++j) {
                for (int p = 1; p <= 3; ++p) {
                    t[(2 * (p - 1)) * q + j] = rootRe_[static_cast<std::size_t>(p) * j * stride];
                    t[(2 * (p - 1) + 1) * q + j] = rootIm_[static_cast<std::size_t>(p) * j * stride];
                }
            }
            offset += 6 * static_cast<std::size_t>(q);
        }
    }

    const double* Level(int level) const { return twiddles_.data() + levelOffset_[level]; }

    static void Radix4(double* re, double* im, int q, const double* tw) {
        double* __restrict r0 = re;
        double* __restrict r1 = re + q;
        double* __restrict r2 = re + 2 * q;
        double* __restrict r3 = re + 3 * q;
        double* __restrict i0 = im;
        double* __restrict i1 = im + q;
        double* __restrict i2 = im + 2 * q;
        double* __restrict i3 = im + 3 * q;
        const double* __restrict w1r = tw;
        const double* __restrict w1i = tw + q;
        const double* __restrict w2r = tw + 2 * q;
        const double* __restrict w2i = tw + 3 * q;
        const double* __restrict w3r = tw + 4 * q;
        const double* __restrict w3i = tw + 5 * q;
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

    // The last radix-4 stage (blocks of 4, every twiddle 1) over m entries.
    static void Radix4Last(double* re, double* im, int m) {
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

    // The last radix-2 stage (pairs, twiddle 1) over m entries.
    static void Radix2Last(double* re, double* im, int m) {
        for (int b = 0; b < m; b += 2) {
            const double ar = re[b], ai = im[b];
            re[b] = ar + re[b + 1];
            im[b] = ai + im[b + 1];
            re[b + 1] = ar - re[b + 1];
            im[b + 1] = ai - im[b + 1];
        }
    }

    void Dif(double* re, double* im, int m, int level) const {
        if (m <= kLeafSize) {
            int size = m;
            for (; size >= 8; size /= 4, ++level) {
                for (int b = 0; b < m; b += size) Radix4(re + b, im + b, size / 4, Level(level));
            }
            if (size == 4) Radix4Last(re, im, m);
            else if (size == 2) Radix2Last(re, im, m);
            return;
        }
        const int q = m / 4;
        Radix4(re, im, q, Level(level));
        for (int p = 0; p < 4; ++p) Dif(re + p * q, im + p * q, q, level + 1);
    }

    void BitReverse(double* re, double* im) const {
        int j = 0;
        for (int i = 0; i < n_ - 1; ++i) {
            if (i < j) {
                std::swap(re[i], re[j]);
                std::swap(im[i], im[j]);
            }
            int k = n_ / 2;
            while (k <= j) {
                j -= k;
                k /= 2;
            }
            j += k;
        }
    }

    int n_;
    int M_;
    std::vector<double> rootRe_, rootIm_;
    std::vector<double> twiddles_;
    std::vector<std::size_t> levelOffset_;
};

}  // namespace

bool FFTReal(int N, std::span<const double> x, SignalComplexeRecord& out) {
    if (!CheckForwardSize(N)) return false;
    CheckSpan(x.size(), N);

    long double sum = 0.0L;
    for (int i = 1; i <= N; ++i) sum += x[i];
    const double mean = static_cast<double>(sum / N);

    complexe* o = out.Pt.Data();  // o[k] is bin k + 1
    if (N == 1) {
        o[0] = {2.0 * (x[1] - mean) + mean, 0.0};
        return true;
    }

    // The N real samples are transformed as N/2 complex ones (even samples as the
    // real parts, odd ones as the imaginary parts); a last pass separates the two
    // interleaved spectra and combines them into the N bins.
    const int n = N / 2;
    std::vector<double> re = WorkArray(n), im = WorkArray(n);
    for (int m = 0; m < n; ++m) {
        re[m] = x[2 * m + 1] - mean;
        im[m] = x[2 * m + 2] - mean;
    }
    const FftPlan plan(n, N);
    plan.Forward(re.data(), im.data());

    // X[k] = (Z[k] + conj Z[n-k]) / 2 - j w^k (Z[k] - conj Z[n-k]) / 2 with
    // w = e^(-2 pi j / N); bins are 2/N X, the upper half the conjugates.
    const double scale = 1.0 / N;
    for (int k = 0; k <= n / 2; ++k) {
        const int nk = (n - k) % n;
        const double ar = re[k], ai = im[k];
        const double br = re[nk], bi = -im[nk];  // conj Z[n-k]
        const double sr = ar + br, si = ai + bi;
        const double dr = ar - br, di = ai - bi;
        const double er = di, ei = -dr;  // -j (Z[k] - conj Z[n-k])
        const double wr = plan.RootRe(k), wi = plan.RootIm(k);
        const double pr = wr * er - wi * ei, pi = wr * ei + wi * er;
        // Bin k and, through the symmetry Z[n-k] <-> Z[k], bin n - k.
        o[k] = {scale * (sr + pr), scale * (si + pi)};
        if (k == 0) {
            o[n] = {scale * (sr - pr), scale * (si - pi)};  // w^n = -1
        } else if (nk != k) {
            // For n - k: the sum becomes conj(s), the difference -conj(d), the root
            // -conj(w), so the product is conj(p).
            o[n - k] = {scale * (sr - pr), scale * (-si + pi)};
        }
    }
    for (int k = 1; k < n; ++k) o[N - k] = {o[k].Re, -o[k].Im};
    o[0].Re += mean;
    return true;
}

bool FFTComplex(int N, const SignalComplexeRecord& z, SignalComplexeRecord& out) {
    if (!CheckForwardSize(N)) return false;
    std::vector<double> re = WorkArray(N), im = WorkArray(N);
    const complexe* in = z.Pt.Data();
    for (int i = 0; i < N; ++i) {
        re[i] = in[i].Re;
        im[i] = in[i].Im;
    }
    const FftPlan plan(N, N);
    plan.Forward(re.data(), im.data());
    const double scale = 2.0 / N;
    complexe* o = out.Pt.Data();
    for (int i = 0; i < N; ++i) o[i] = {scale * re[i], scale * im[i]};
    return true;
}

bool InverseFFTReal(int N, const SignalComplexeRecord& spec, std::span<double> out) {
    if (!IsPowerOfTwo(N)) return false;
    CheckSpan(out.size(), N);
    // Re(sum P[k] e^(+j..)) = Re(sum conj(P[k]) e^(-j..)): the forward transform
    // of the conjugate spectrum, real parts only.
    std::vector<double> re = WorkArray(N), im = WorkArray(N);
    const complexe* p = spec.Pt.Data();
    for (int i = 0; i < N; ++i) {
        re[i] = p[i].Re;
        im[i] = -p[i].Im;
    }
    const FftPlan plan(N, N);
    plan.Forward(re.data(), im.data());
    // Bins 2..N carry 2/N of the transform and are halved; bin 1 carries the mean
    // itself and counts in full.
    const double dc = 0.5 * p[0].Re;
    for (int i = 0; i < N; ++i) out[i + 1] = 0.5 * re[i] + dc;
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
