#include "util/fft_kernels.h"

#include "util/vector_kernel.h"

#include <atomic>
#include <cstddef>

#if RUDEVI_HAS_AVX2_FMA
#include <immintrin.h>
#endif

namespace fft_kernels {
namespace {

// ---- Scalar kernels ---------------------------------------------------------

// The radix-4 butterfly: a..d in, the four outputs in the order of the bins
// 4k, 4k + 1, 4k + 2, 4k + 3 of the sub-transform, twiddles not yet applied.
struct Butterfly {
    double y0r, y0i, y1r, y1i, y2r, y2i, y3r, y3i;
};

inline Butterfly Radix4(double ar, double ai, double br, double bi, double cr, double ci, double dr, double di) {
    const double t0r = ar + cr, t0i = ai + ci;
    const double t1r = ar - cr, t1i = ai - ci;
    const double t2r = br + dr, t2i = bi + di;
    const double t3r = br - dr, t3i = bi - di;
    return {t0r + t2r, t0i + t2i,   // sum
            t1r + t3i, t1i - t3r,   // t1 - j t3
            t0r - t2r, t0i - t2i,   // t0 - t2
            t1r - t3i, t1i + t3r};  // t1 + j t3
}

inline void Rotate(double& r, double& i, double wr, double wi) {
    const double xr = r * wr - i * wi;
    i = r * wi + i * wr;
    r = xr;
}

// Where a step reads its complex inputs: split arrays, or the real samples taken
// in pairs less a shift (Z[m] = (x[2m] - shift, x[2m + 1] - shift)), so that the
// first step of a real transform reads the samples themselves.
struct SplitInput {
    const double* re;
    const double* im;
    void At(long i, double& r, double& m) const { r = re[i], m = im[i]; }
};

struct SampleInput {
    const double* x;
    double shift;
    void At(long i, double& r, double& m) const { r = x[2 * i] - shift, m = x[2 * i + 1] - shift; }
};

template <typename Input>
void Radix4InPlaceFrom(const Input& in, double* re, double* im, int q, const Radix4Roots& w) {
    for (int j = 0; j < q; ++j) {
        double v[8];
        for (int r = 0; r < 4; ++r) in.At(j + r * q, v[2 * r], v[2 * r + 1]);
        Butterfly y = Radix4(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]);
        Rotate(y.y1r, y.y1i, w.w1r[j], w.w1i[j]);
        Rotate(y.y2r, y.y2i, w.w2r[j], w.w2i[j]);
        Rotate(y.y3r, y.y3i, w.w3r[j], w.w3i[j]);
        re[j] = y.y0r, im[j] = y.y0i;
        re[j + q] = y.y2r, im[j + q] = y.y2i;
        re[j + 2 * q] = y.y1r, im[j + 2 * q] = y.y1i;
        re[j + 3 * q] = y.y3r, im[j + 3 * q] = y.y3i;
    }
}

// y[q + s(4p + r)] = bin r of the butterfly over x[q + s(p + r l/4)], rotated by w^rp.
template <typename Input>
void Radix4PassFrom(const Input& in, double* yr, double* yi, int l, int s, const Radix4Roots* roots) {
    const int q4 = l / 4;
    const long step = static_cast<long>(s) * q4;
    for (int p = 0; p < q4; ++p) {
        double* or_ = yr + 4L * s * p;
        double* oi = yi + 4L * s * p;
        for (int q = 0; q < s; ++q) {
            double v[8];
            for (int r = 0; r < 4; ++r) in.At(static_cast<long>(s) * p + q + r * step, v[2 * r], v[2 * r + 1]);
            Butterfly y = Radix4(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]);
            if (roots) {
                Rotate(y.y1r, y.y1i, roots->w1r[p], roots->w1i[p]);
                Rotate(y.y2r, y.y2i, roots->w2r[p], roots->w2i[p]);
                Rotate(y.y3r, y.y3i, roots->w3r[p], roots->w3i[p]);
            }
            or_[q] = y.y0r, oi[q] = y.y0i;
            or_[q + s] = y.y1r, oi[q + s] = y.y1i;
            or_[q + 2 * s] = y.y2r, oi[q + 2 * s] = y.y2i;
            or_[q + 3 * s] = y.y3r, oi[q + 3 * s] = y.y3i;
        }
    }
}

void Radix4InPlaceScalar(double* re, double* im, int q, const Radix4Roots& w) {
    Radix4InPlaceFrom(SplitInput{re, im}, re, im, q, w);
}

void Radix4InPlaceSamplesScalar(const double* x, double shift, double* re, double* im, int q,
                                const Radix4Roots& w) {
    Radix4InPlaceFrom(SampleInput{x, shift}, re, im, q, w);
}

void Radix4PassScalar(const double* xr, const double* xi, double* yr, double* yi, int l, int s,
                      const Radix4Roots* roots) {
    Radix4PassFrom(SplitInput{xr, xi}, yr, yi, l, s, roots);
}

void Radix4FirstSamplesScalar(const double* x, double shift, double* yr, double* yi, int l,
                              const Radix4Roots* roots) {
    Radix4PassFrom(SampleInput{x, shift}, yr, yi, l, 1, roots);
}

void Radix2PassScalar(const double* xr, const double* xi, double* yr, double* yi, int s) {
    for (int q = 0; q < s; ++q) {
        const double ar = xr[q], ai = xi[q], br = xr[q + s], bi = xi[q + s];
        yr[q] = ar + br, yi[q] = ai + bi;
        yr[q + s] = ar - br, yi[q + s] = ai - bi;
    }
}

constexpr double kRootHalf = 0.70710678118654752440;  // cos(pi/4)

// The 8-point transform of x[q + s m] (m < 8) into y[q + s k], as two 4-point
// transforms of the even and the odd points joined by the roots of 8. Written
// once for plain doubles and for vectors of four (T; U is the same value read
// and written at any address). Only the built-in operators act on T and no T
// passes through a call, so that the vector form, always inlined into a kernel
// built for AVX, never hands a vector to a function built without AVX (whose
// calling convention would differ, which Clang refuses and GCC warns about).
template <typename U>
inline const U& At(const double* p) {
    return *reinterpret_cast<const U*>(p);
}

template <typename U>
inline U& At(double* p) {
    return *reinterpret_cast<U*>(p);
}

template <typename T, typename U = T>
__attribute__((always_inline)) inline void Dft8(const double* xr, const double* xi, double* yr, double* yi, int q,
                                                int s) {
    T er[4], ei[4], orr[4], oi[4];
    for (int half = 0; half < 2; ++half) {
        const int m0 = half;  // even points for half 0, odd points for half 1
        const T a0r = At<U>(xr + q + s * m0), a0i = At<U>(xi + q + s * m0);
        const T a1r = At<U>(xr + q + s * (m0 + 2)), a1i = At<U>(xi + q + s * (m0 + 2));
        const T a2r = At<U>(xr + q + s * (m0 + 4)), a2i = At<U>(xi + q + s * (m0 + 4));
        const T a3r = At<U>(xr + q + s * (m0 + 6)), a3i = At<U>(xi + q + s * (m0 + 6));
        const T t0r = a0r + a2r, t0i = a0i + a2i;
        const T t1r = a0r - a2r, t1i = a0i - a2i;
        const T t2r = a1r + a3r, t2i = a1i + a3i;
        const T t3r = a1r - a3r, t3i = a1i - a3i;
        T* fr = half == 0 ? er : orr;
        T* fi = half == 0 ? ei : oi;
        fr[0] = t0r + t2r, fi[0] = t0i + t2i;
        fr[1] = t1r + t3i, fi[1] = t1i - t3r;  // t1 - j t3
        fr[2] = t0r - t2r, fi[2] = t0i - t2i;
        fr[3] = t1r - t3i, fi[3] = t1i + t3r;  // t1 + j t3
    }
    // The odd half times e^(-2 pi j k / 8): 1, c(1 - j), -j, -c(1 + j); a
    // double times a vector multiplies each lane by it.
    const double c = kRootHalf;
    const T o1r = c * (orr[1] + oi[1]), o1i = c * (oi[1] - orr[1]);
    const T o2r = oi[2], o2i = -orr[2];
    const T o3r = c * (oi[3] - orr[3]), o3i = -(c * (orr[3] + oi[3]));
    const T wr[4] = {orr[0], o1r, o2r, o3r}, wi[4] = {oi[0], o1i, o2i, o3i};
    for (int k = 0; k < 4; ++k) {
        At<U>(yr + q + s * k) = er[k] + wr[k];
        At<U>(yi + q + s * k) = ei[k] + wi[k];
        At<U>(yr + q + s * (k + 4)) = er[k] - wr[k];
        At<U>(yi + q + s * (k + 4)) = ei[k] - wi[k];
    }
}

void Radix8PassScalar(const double* xr, const double* xi, double* yr, double* yi, int s) {
    for (int q = 0; q < s; ++q) Dft8<double>(xr, xi, yr, yi, q, s);
}

constexpr int kLanes = 16;

// s + b into s with its rounding error added to e (two-sum).
inline void TwoSum(double& s, double& e, double b) {
    const double t = s + b;
    const double bb = t - s;
    e += (s - (t - bb)) + (b - bb);
    s = t;
}

// Adds x[i..n-1] to lane 0 and combines the lanes: the true mean correctly
// rounded but for sums of near-cancelling huge values.
double FinishMean(double* sum, double* error, const double* x, int i, int n) {
    for (; i < n; ++i) TwoSum(sum[0], error[0], x[i]);
    double total = 0.0, errors = 0.0;
    for (int l = 0; l < kLanes; ++l) {
        TwoSum(total, errors, sum[l]);
        errors += error[l];
    }
    return (total + errors) / n;
}

double MeanScalar(const double* x, int n) {
    double sum[kLanes] = {}, error[kLanes] = {};
    int i = 0;
    for (; i + kLanes <= n; i += kLanes)
        for (int l = 0; l < kLanes; ++l) TwoSum(sum[l], error[l], x[i + l]);
    return FinishMean(sum, error, x, i, n);
}

void SplitSamplesScalar(const double* x, double shift, double* re, double* im, int n) {
    for (int m = 0; m < n; ++m) {
        re[m] = x[2 * m] - shift;
        im[m] = x[2 * m + 1] - shift;
    }
}

// X[k] = (Z[k] + conj Z[n-k]) / 2 - j r^k (Z[k] - conj Z[n-k]) / 2; for n - k the
// sum becomes conj(s), the difference -conj(d), the root -conj(r^k), so the
// product is -conj(p). The upper half of the spectrum is the conjugate of the
// lower one.
void RealPairsFrom(int k0, const double* zr, const double* zi, int N, const double* rootRe, const double* rootIm,
                   double scale, complexe* o) {
    const int n = N / 2;
    for (int k = k0; k < n / 2; ++k) {
        const double ar = zr[k], ai = zi[k];
        const double br = zr[n - k], bi = zi[n - k];
        const double sr = ar + br, si = ai - bi;
        const double dr = ar - br, di = ai + bi;
        const double rr = rootRe[k], ri = rootIm[k];
        const double pr = rr * di + ri * dr, pi = ri * di - rr * dr;  // -j r^k d
        o[k] = {scale * (sr + pr), scale * (si + pi)};
        o[N - k] = {o[k].Re, -o[k].Im};
        o[n - k] = {scale * (sr - pr), scale * (pi - si)};
        o[n + k] = {o[n - k].Re, -o[n - k].Im};
    }
}

void RealPairsScalar(const double* zr, const double* zi, int N, const double* rootRe, const double* rootIm,
                     double scale, complexe* o) {
    RealPairsFrom(1, zr, zi, N, rootRe, rootIm, scale, o);
}

// With H[k] = (P[k] + conj P[N-k]) / 2, S = H[k] + conj H[n-k] and
// T = w^k (H[k] - conj H[n-k]) (w = e^(2 pi j / N) = conj r): the transform runs
// forward on conj Z, Z[k] = S + jT, Z[n-k] = conj S + j conj T.
void InversePairsFrom(int k0, const complexe* p, int N, const double* rootRe, const double* rootIm, double* re,
                      double* im) {
    const int n = N / 2;
    for (int k = k0; k < n / 2; ++k) {
        const double ar = 0.5 * (p[k].Re + p[N - k].Re), ai = 0.5 * (p[k].Im - p[N - k].Im);
        const double br = 0.5 * (p[n - k].Re + p[n + k].Re), bi = 0.5 * (p[n - k].Im - p[n + k].Im);
        const double sr = ar + br, si = ai - bi;
        const double dr = ar - br, di = ai + bi;
        const double rr = rootRe[k], ri = -rootIm[k];
        const double tr = rr * dr - ri * di, ti = rr * di + ri * dr;
        re[k] = sr - ti;
        im[k] = -(si + tr);
        re[n - k] = sr + ti;
        im[n - k] = si - tr;
    }
}

void InversePairsScalar(const complexe* p, int N, const double* rootRe, const double* rootIm, double* re,
                        double* im) {
    InversePairsFrom(1, p, N, rootRe, rootIm, re, im);
}

void UnscrambleScalar(const double* xr, const double* xi, const int* block, int r, int l, double* yr, double* yi) {
    for (int j = 0; j < l; ++j)
        for (int t = 0; t < r; ++t) {
            const std::size_t from = static_cast<std::size_t>(block[t]) * l + j;
            yr[static_cast<std::size_t>(j) * r + t] = xr[from];
            yi[static_cast<std::size_t>(j) * r + t] = xi[from];
        }
}

void InterleaveScalar(const double* zr, const double* zi, int count, double a, double b, double c, double* out) {
    for (int i = 0; i < count; ++i) {
        out[2 * i] = a * zr[i] + c;
        out[2 * i + 1] = b * zi[i] + c;
    }
}

constexpr Set kScalar{Radix4InPlaceScalar, Radix4PassScalar,   Radix2PassScalar,         Radix8PassScalar,
                      MeanScalar,          SplitSamplesScalar, Radix4InPlaceSamplesScalar, Radix4FirstSamplesScalar,
                      RealPairsScalar,     InversePairsScalar, UnscrambleScalar,           InterleaveScalar};

#if RUDEVI_HAS_AVX2_FMA
// ---- AVX2 + FMA kernels: four lanes, the loops of the scalar ones -----------

using V = __m256d;

RUDEVI_AVX2_FMA_KERNEL inline V Load(const double* p) { return _mm256_loadu_pd(p); }
RUDEVI_AVX2_FMA_KERNEL inline void Store(double* p, V v) { _mm256_storeu_pd(p, v); }
RUDEVI_AVX2_FMA_KERNEL inline V Splat(double x) { return _mm256_set1_pd(x); }
RUDEVI_AVX2_FMA_KERNEL inline V Reverse(V v) { return _mm256_permute4x64_pd(v, 0x1B); }
RUDEVI_AVX2_FMA_KERNEL inline V Add(V a, V b) { return _mm256_add_pd(a, b); }
RUDEVI_AVX2_FMA_KERNEL inline V Sub(V a, V b) { return _mm256_sub_pd(a, b); }
RUDEVI_AVX2_FMA_KERNEL inline V Mul(V a, V b) { return _mm256_mul_pd(a, b); }
RUDEVI_AVX2_FMA_KERNEL inline V Neg(V a) { return _mm256_xor_pd(a, _mm256_set1_pd(-0.0)); }

struct VButterfly {
    V y0r, y0i, y1r, y1i, y2r, y2i, y3r, y3i;
};

RUDEVI_AVX2_FMA_KERNEL inline VButterfly Radix4(V ar, V ai, V br, V bi, V cr, V ci, V dr, V di) {
    const V t0r = Add(ar, cr), t0i = Add(ai, ci);
    const V t1r = Sub(ar, cr), t1i = Sub(ai, ci);
    const V t2r = Add(br, dr), t2i = Add(bi, di);
    const V t3r = Sub(br, dr), t3i = Sub(bi, di);
    return {Add(t0r, t2r), Add(t0i, t2i), Add(t1r, t3i), Sub(t1i, t3r),
            Sub(t0r, t2r), Sub(t0i, t2i), Sub(t1r, t3i), Add(t1i, t3r)};
}

RUDEVI_AVX2_FMA_KERNEL inline void Rotate(V& r, V& i, V wr, V wi) {
    const V xr = _mm256_fmsub_pd(r, wr, Mul(i, wi));
    i = _mm256_fmadd_pd(r, wi, Mul(i, wr));
    r = xr;
}

// Four neighbouring complex inputs from i on, for the vector steps.
struct SplitVectors {
    const double* re;
    const double* im;
    RUDEVI_AVX2_FMA_KERNEL void At(long i, V& r, V& m) const { r = Load(re + i), m = Load(im + i); }
};

struct SampleVectors {
    const double* x;
    V shift;
    RUDEVI_AVX2_FMA_KERNEL void At(long i, V& r, V& m) const {
        const V a = Load(x + 2 * i), b = Load(x + 2 * i + 4);
        r = Sub(_mm256_permute4x64_pd(_mm256_unpacklo_pd(a, b), 0xD8), shift);
        m = Sub(_mm256_permute4x64_pd(_mm256_unpackhi_pd(a, b), 0xD8), shift);
    }
};

// The butterfly over the inputs at i + r step (r < 4), its outputs 1..3 rotated
// by the twiddles j..j + 3.
template <typename Input>
RUDEVI_AVX2_FMA_KERNEL inline VButterfly RotatedButterfly(const Input& in, long i, long step, const Radix4Roots& w,
                                                          int j) {
    V v[8];
    for (int r = 0; r < 4; ++r) in.At(i + r * step, v[2 * r], v[2 * r + 1]);
    VButterfly y = Radix4(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]);
    Rotate(y.y1r, y.y1i, Load(w.w1r + j), Load(w.w1i + j));
    Rotate(y.y2r, y.y2i, Load(w.w2r + j), Load(w.w2i + j));
    Rotate(y.y3r, y.y3i, Load(w.w3r + j), Load(w.w3i + j));
    return y;
}

template <typename Input>
RUDEVI_AVX2_FMA_KERNEL void Radix4InPlaceVectors(const Input& in, double* re, double* im, int q,
                                                 const Radix4Roots& w) {
    for (int j = 0; j < q; j += 4) {
        const VButterfly y = RotatedButterfly(in, j, q, w, j);
        Store(re + j, y.y0r), Store(im + j, y.y0i);
        Store(re + j + q, y.y2r), Store(im + j + q, y.y2i);
        Store(re + j + 2 * q, y.y1r), Store(im + j + 2 * q, y.y1i);
        Store(re + j + 3 * q, y.y3r), Store(im + j + 3 * q, y.y3i);
    }
}

RUDEVI_AVX2_FMA_KERNEL void Radix4InPlaceAvx(double* re, double* im, int q, const Radix4Roots& w) {
    if (q % 4 != 0) return Radix4InPlaceScalar(re, im, q, w);
    Radix4InPlaceVectors(SplitVectors{re, im}, re, im, q, w);
}

RUDEVI_AVX2_FMA_KERNEL void Radix4InPlaceSamplesAvx(const double* x, double shift, double* re, double* im, int q,
                                                    const Radix4Roots& w) {
    if (q % 4 != 0) return Radix4InPlaceSamplesScalar(x, shift, re, im, q, w);
    Radix4InPlaceVectors(SampleVectors{x, Splat(shift)}, re, im, q, w);
}

// Rows a..d of a 4 x 4 block become its columns.
RUDEVI_AVX2_FMA_KERNEL inline void Transpose(V& a, V& b, V& c, V& d) {
    const V t0 = _mm256_unpacklo_pd(a, b), t1 = _mm256_unpackhi_pd(a, b);
    const V t2 = _mm256_unpacklo_pd(c, d), t3 = _mm256_unpackhi_pd(c, d);
    a = _mm256_permute2f128_pd(t0, t2, 0x20);
    b = _mm256_permute2f128_pd(t1, t3, 0x20);
    c = _mm256_permute2f128_pd(t0, t2, 0x31);
    d = _mm256_permute2f128_pd(t1, t3, 0x31);
}

// The first pass (s = 1) of the self-sorting transform: four neighbouring p at
// once; their 4 x 4 outputs are transposed so that each p writes its four bins
// side by side.
template <typename Input>
RUDEVI_AVX2_FMA_KERNEL void Radix4FirstVectors(const Input& in, double* yr, double* yi, int l,
                                               const Radix4Roots& roots) {
    const int q4 = l / 4;
    for (int p = 0; p < q4; p += 4) {
        VButterfly y = RotatedButterfly(in, p, q4, roots, p);
        Transpose(y.y0r, y.y1r, y.y2r, y.y3r);
        Transpose(y.y0i, y.y1i, y.y2i, y.y3i);
        double* or_ = yr + 4 * p;
        double* oi = yi + 4 * p;
        Store(or_, y.y0r), Store(or_ + 4, y.y1r), Store(or_ + 8, y.y2r), Store(or_ + 12, y.y3r);
        Store(oi, y.y0i), Store(oi + 4, y.y1i), Store(oi + 8, y.y2i), Store(oi + 12, y.y3i);
    }
}

RUDEVI_AVX2_FMA_KERNEL void Radix4PassAvx(const double* xr, const double* xi, double* yr, double* yi, int l, int s,
                                          const Radix4Roots* roots) {
    const int q4 = l / 4;
    const int step = s * q4;
    if (s % 4 == 0) {
        // Four neighbouring sub-transforms at once, one twiddle for all four.
        for (int p = 0; p < q4; ++p) {
            const double* ar = xr + s * p;
            const double* ai = xi + s * p;
            double* or_ = yr + 4 * s * p;
            double* oi = yi + 4 * s * p;
            V w1r = Splat(1.0), w1i = Splat(0.0), w2r = w1r, w2i = w1i, w3r = w1r, w3i = w1i;
            if (roots) {
                w1r = Splat(roots->w1r[p]), w1i = Splat(roots->w1i[p]);
                w2r = Splat(roots->w2r[p]), w2i = Splat(roots->w2i[p]);
                w3r = Splat(roots->w3r[p]), w3i = Splat(roots->w3i[p]);
            }
            for (int q = 0; q < s; q += 4) {
                VButterfly y = Radix4(Load(ar + q), Load(ai + q), Load(ar + q + step), Load(ai + q + step),
                                      Load(ar + q + 2 * step), Load(ai + q + 2 * step), Load(ar + q + 3 * step),
                                      Load(ai + q + 3 * step));
                if (roots) {
                    Rotate(y.y1r, y.y1i, w1r, w1i);
                    Rotate(y.y2r, y.y2i, w2r, w2i);
                    Rotate(y.y3r, y.y3i, w3r, w3i);
                }
                Store(or_ + q, y.y0r), Store(oi + q, y.y0i);
                Store(or_ + q + s, y.y1r), Store(oi + q + s, y.y1i);
                Store(or_ + q + 2 * s, y.y2r), Store(oi + q + 2 * s, y.y2i);
                Store(or_ + q + 3 * s, y.y3r), Store(oi + q + 3 * s, y.y3i);
            }
        }
    } else if (s == 1 && roots && q4 % 4 == 0) {
        Radix4FirstVectors(SplitVectors{xr, xi}, yr, yi, l, *roots);
    } else {
        Radix4PassScalar(xr, xi, yr, yi, l, s, roots);
    }
}

RUDEVI_AVX2_FMA_KERNEL void Radix4FirstSamplesAvx(const double* x, double shift, double* yr, double* yi, int l,
                                                  const Radix4Roots* roots) {
    if (!roots || l % 16 != 0) return Radix4FirstSamplesScalar(x, shift, yr, yi, l, roots);
    Radix4FirstVectors(SampleVectors{x, Splat(shift)}, yr, yi, l, *roots);
}

RUDEVI_AVX2_FMA_KERNEL void Radix2PassAvx(const double* xr, const double* xi, double* yr, double* yi, int s) {
    if (s % 4 != 0) return Radix2PassScalar(xr, xi, yr, yi, s);
    for (int q = 0; q < s; q += 4) {
        const V ar = Load(xr + q), ai = Load(xi + q), br = Load(xr + q + s), bi = Load(xi + q + s);
        Store(yr + q, Add(ar, br)), Store(yi + q, Add(ai, bi));
        Store(yr + q + s, Sub(ar, br)), Store(yi + q + s, Sub(ai, bi));
    }
}

// V at any address, and read through pointers to double (what _mm256_loadu_pd
// and _mm256_storeu_pd allow).
typedef double UnalignedV __attribute__((vector_size(32), aligned(1), may_alias));


RUDEVI_AVX2_FMA_KERNEL void Radix8PassAvx(const double* xr, const double* xi, double* yr, double* yi, int s) {
    if (s % 4 != 0) return Radix8PassScalar(xr, xi, yr, yi, s);
    for (int q = 0; q < s; q += 4) Dft8<V, UnalignedV>(xr, xi, yr, yi, q, s);
}

// Lane l of the scalar mean is lane l % 4 of vector l / 4: the same additions.
RUDEVI_AVX2_FMA_KERNEL double MeanAvx(const double* x, int n) {
    V sum[4], error[4];
    for (int v = 0; v < 4; ++v) sum[v] = error[v] = _mm256_setzero_pd();
    const V one = Splat(1.0);
    int i = 0;
    for (; i + kLanes <= n; i += kLanes) {
        for (int v = 0; v < 4; ++v) {
            // The differences as u - 1 v on the multiply-add units (an exact
            // product and one rounding: the same results), which leaves the
            // adders less to do.
            const V b = Load(x + i + 4 * v);
            const V t = Add(sum[v], b);
            const V bb = _mm256_fnmadd_pd(sum[v], one, t);
            const V a = _mm256_fnmadd_pd(_mm256_fnmadd_pd(bb, one, t), one, sum[v]);
            error[v] = Add(error[v], Add(a, _mm256_fnmadd_pd(bb, one, b)));
            sum[v] = t;
        }
    }
    double s[kLanes], e[kLanes];
    for (int v = 0; v < 4; ++v) {
        Store(s + 4 * v, sum[v]);
        Store(e + 4 * v, error[v]);
    }
    return FinishMean(s, e, x, i, n);
}

// Four complex values (re, im pairs from c upwards) as split vectors.
RUDEVI_AVX2_FMA_KERNEL inline void LoadComplex(const complexe* c, V& re, V& im) {
    const double* d = &c->Re;
    const V a = Load(d), b = Load(d + 4);
    re = _mm256_permute4x64_pd(_mm256_unpacklo_pd(a, b), 0xD8);
    im = _mm256_permute4x64_pd(_mm256_unpackhi_pd(a, b), 0xD8);
}

// Lanes 0..3 of (re, im) as four complex values from `at` upwards, or, with
// down, from `at` downwards (lane 0 at `at`, lane 3 three values below).
RUDEVI_AVX2_FMA_KERNEL inline void StoreRun(double* at, bool down, V re, V im) {
    const V lo = _mm256_unpacklo_pd(re, im), hi = _mm256_unpackhi_pd(re, im);  // lanes 0, 2 / 1, 3
    if (down) {
        Store(at - 6, _mm256_permute2f128_pd(hi, lo, 0x31));  // lanes 3, 2
        Store(at - 2, _mm256_permute2f128_pd(hi, lo, 0x20));  // lanes 1, 0
    } else {
        Store(at, _mm256_permute2f128_pd(lo, hi, 0x20));
        Store(at + 4, _mm256_permute2f128_pd(lo, hi, 0x31));
    }
}

RUDEVI_AVX2_FMA_KERNEL void RealPairsAvx(const double* zr, const double* zi, int N, const double* rootRe,
                                         const double* rootIm, double scale, complexe* o) {
    const int n = N / 2;
    const V sc = Splat(scale);
    int k = 1;
    for (; k + 4 <= n / 2; k += 4) {
        const V ar = Load(zr + k), ai = Load(zi + k);
        const V br = Reverse(Load(zr + n - k - 3)), bi = Reverse(Load(zi + n - k - 3));
        const V rr = Load(rootRe + k), ri = Load(rootIm + k);
        const V sr = Add(ar, br), si = Sub(ai, bi);
        const V dr = Sub(ar, br), di = Add(ai, bi);
        const V pr = _mm256_fmadd_pd(rr, di, Mul(ri, dr)), pi = _mm256_fmsub_pd(ri, di, Mul(rr, dr));
        const V xr = Mul(sc, Add(sr, pr)), xi = Mul(sc, Add(si, pi));
        const V yr = Mul(sc, Sub(sr, pr)), yi = Mul(sc, Sub(pi, si));
        StoreRun(&o[k].Re, false, xr, xi);
        StoreRun(&o[N - k].Re, true, xr, Neg(xi));
        StoreRun(&o[n - k].Re, true, yr, yi);
        StoreRun(&o[n + k].Re, false, yr, Neg(yi));
    }
    RealPairsFrom(k, zr, zi, N, rootRe, rootIm, scale, o);
}

RUDEVI_AVX2_FMA_KERNEL void InversePairsAvx(const complexe* p, int N, const double* rootRe, const double* rootIm,
                                            double* re, double* im) {
    const int n = N / 2;
    const V half = Splat(0.5);
    int k = 1;
    for (; k + 4 <= n / 2; k += 4) {
        V pr, pi, qr, qi, ur, ui, vr, vi;
        LoadComplex(p + k, pr, pi);          // P[k]
        LoadComplex(p + N - k - 3, qr, qi);  // P[N-k], downwards
        LoadComplex(p + n - k - 3, ur, ui);  // P[n-k], downwards
        LoadComplex(p + n + k, vr, vi);      // P[n+k]
        qr = Reverse(qr), qi = Reverse(qi), ur = Reverse(ur), ui = Reverse(ui);
        const V ar = Mul(half, Add(pr, qr)), ai = Mul(half, Sub(pi, qi));
        const V br = Mul(half, Add(ur, vr)), bi = Mul(half, Sub(ui, vi));
        const V sr = Add(ar, br), si = Sub(ai, bi);
        const V dr = Sub(ar, br), di = Add(ai, bi);
        const V rr = Load(rootRe + k), ri = Neg(Load(rootIm + k));
        const V tr = _mm256_fmsub_pd(rr, dr, Mul(ri, di)), ti = _mm256_fmadd_pd(rr, di, Mul(ri, dr));
        Store(re + k, Sub(sr, ti));
        Store(im + k, Neg(Add(si, tr)));
        Store(re + n - k - 3, Reverse(Add(sr, ti)));
        Store(im + n - k - 3, Reverse(Sub(si, tr)));
    }
    InversePairsFrom(k, p, N, rootRe, rootIm, re, im);
}

// 4 x 4 tiles: four points of four blocks, transposed.
RUDEVI_AVX2_FMA_KERNEL void UnscrambleAvx(const double* xr, const double* xi, const int* block, int r, int l,
                                          double* yr, double* yi) {
    for (int j = 0; j < l; j += 4) {
        for (int t = 0; t < r; t += 4) {
            const double* fr[4];
            const double* fi[4];
            for (int c = 0; c < 4; ++c) {
                const std::size_t from = static_cast<std::size_t>(block[t + c]) * l + j;
                fr[c] = xr + from;
                fi[c] = xi + from;
            }
            V a = Load(fr[0]), b = Load(fr[1]), c = Load(fr[2]), d = Load(fr[3]);
            Transpose(a, b, c, d);
            double* to = yr + static_cast<std::size_t>(j) * r + t;
            Store(to, a), Store(to + r, b), Store(to + 2 * r, c), Store(to + 3 * r, d);
            a = Load(fi[0]), b = Load(fi[1]), c = Load(fi[2]), d = Load(fi[3]);
            Transpose(a, b, c, d);
            to = yi + static_cast<std::size_t>(j) * r + t;
            Store(to, a), Store(to + r, b), Store(to + 2 * r, c), Store(to + 3 * r, d);
        }
    }
}

RUDEVI_AVX2_FMA_KERNEL void InterleaveAvx(const double* zr, const double* zi, int count, double a, double b, double c,
                                       double* out) {
    const V va = Splat(a), vb = Splat(b), vc = Splat(c);
    int i = 0;
    for (; i + 4 <= count; i += 4)
        StoreRun(out + 2 * i, false, _mm256_fmadd_pd(va, Load(zr + i), vc), _mm256_fmadd_pd(vb, Load(zi + i), vc));
    InterleaveScalar(zr + i, zi + i, count - i, a, b, c, out + 2 * i);
}

constexpr Set kVector{Radix4InPlaceAvx, Radix4PassAvx,      Radix2PassAvx,           Radix8PassAvx,
                      MeanAvx,          SplitSamplesScalar, Radix4InPlaceSamplesAvx, Radix4FirstSamplesAvx,
                      RealPairsAvx,     InversePairsAvx,    UnscrambleAvx,           InterleaveAvx};
#else
constexpr Set kVector = kScalar;
#endif

std::atomic<const Set*>& Chosen() {
    static std::atomic<const Set*> chosen{ProcessorHasAvx2Fma() ? &kVector : &kScalar};
    return chosen;
}

}  // namespace

const Set& Active() { return *Chosen().load(std::memory_order_relaxed); }

}  // namespace fft_kernels

bool FftVectorKernelsAvailable() { return RUDEVI_HAS_AVX2_FMA && ProcessorHasAvx2Fma(); }

FftKernels UseFftKernels(FftKernels kernels) {
    const bool vector = kernels == FftKernels::Vector && FftVectorKernelsAvailable();
    fft_kernels::Chosen().store(vector ? &fft_kernels::kVector : &fft_kernels::kScalar);
    return vector ? FftKernels::Vector : FftKernels::Scalar;
}
