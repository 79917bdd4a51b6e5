#pragma once
// The inner loops of the FFT (util/fft.h), in two builds: vector kernels for
// processors with AVX2 and fused multiply-adds, and scalar kernels for any
// other. The set is chosen once from the processor; a test may choose the scalar
// set to check it on any machine. Both give the same results within rounding.
//
// Complex arrays are split: real parts and imaginary parts in separate arrays.
#include "util/complex_math.h"

enum class FftKernels { Scalar, Vector };

// True when the processor runs the vector kernels.
bool FftVectorKernelsAvailable();
// Chooses the kernels every later transform runs (Vector falls back to Scalar
// on a processor without them) and returns the set now in use.
FftKernels UseFftKernels(FftKernels kernels);

namespace fft_kernels {

// The twiddles of a radix-4 step over blocks of l points: w^p, w^2p, w^3p for
// p < l/4 with w = e^(-2 pi j / l).
struct Radix4Roots {
    const double *w1r, *w1i, *w2r, *w2i, *w3r, *w3i;
};

struct Set {
    // One decimation-in-frequency radix-4 step in place over 4q points: the
    // quarter sums stay in quarter 0, the parts of the bins 4k + 2, 4k + 1 and
    // 4k + 3 go to quarters 1, 2 and 3.
    void (*radix4InPlace)(double* re, double* im, int q, const Radix4Roots& w);
    // One radix-4 pass of the self-sorting transform from x to y: sub-transforms
    // of l points, interleaved with stride s (l s points in all). roots is null
    // when l == 4 (every twiddle 1).
    void (*radix4Pass)(const double* xr, const double* xi, double* yr, double* yi, int l, int s,
                       const Radix4Roots* roots);
    // The last pass when it is a radix-2 one (sub-transforms of 2 points with
    // stride s) or a radix-8 one (8 points with stride s, every twiddle 1).
    void (*radix2Pass)(const double* xr, const double* xi, double* yr, double* yi, int s);
    void (*radix8Pass)(const double* xr, const double* xi, double* yr, double* yi, int s);
    // Mean of x[0..n-1] from a compensated sum in sixteen lanes (the same
    // arithmetic in both sets, so the same result).
    double (*mean)(const double* x, int n);
    // re[m] = x[2m] - shift, im[m] = x[2m + 1] - shift for m < n.
    void (*splitSamples)(const double* x, double shift, double* re, double* im, int n);
    // radix4InPlace and radix4Pass with s = 1 (l points) as the first step of a
    // real transform: the complex inputs are the samples x in pairs less shift,
    // as splitSamples would give them; the results go to re/im or to y.
    void (*radix4InPlaceSamples)(const double* x, double shift, double* re, double* im, int q,
                                 const Radix4Roots& w);
    void (*radix4FirstSamples)(const double* x, double shift, double* yr, double* yi, int l,
                               const Radix4Roots* roots);
    // The spectrum of N = 2n real samples from the transform Z of n complex ones
    // (even samples as real parts, odd ones as imaginary parts): from Z[k] and
    // Z[n - k], bins k, N - k, n - k and n + k of o with their scale, for
    // 0 < k < n/2; rootRe/rootIm hold r^k, r = e^(-2 pi j / N).
    void (*realPairs)(const double* zr, const double* zi, int N, const double* rootRe, const double* rootIm,
                      double scale, complexe* o);
    // The inverse's input, the conjugates of Z[k] and Z[n - k], into re/im for
    // 0 < k < n/2 from the spectrum p (bins k, N - k, n - k and n + k); roots as
    // for realPairs.
    void (*inversePairs)(const complexe* p, int N, const double* rootRe, const double* rootIm, double* re,
                         double* im);
    // Blocks of l points in bit-reversed block order into natural order:
    // y[t + r j] = x[block[t] l + j] for t < r, j < l (r and l multiples of 4).
    void (*unscramble)(const double* xr, const double* xi, const int* block, int r, int l, double* yr, double* yi);
    // out[2i] = a zr[i] + c, out[2i + 1] = b zi[i] + c for i < count.
    void (*interleave)(const double* zr, const double* zi, int count, double a, double b, double c, double* out);
};

// The set in use.
const Set& Active();

}  // namespace fft_kernels
