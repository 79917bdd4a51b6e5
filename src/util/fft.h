#pragma once
// Signal operations of the spectrum and filtering tools: radix-2 FFT of real and
// of complex samples, the inverse for real signals, Savitzky-Golay smoothing and
// the extrema of a sample array.
//
// Every array is indexed from 1 as the program's tables are. A real sample array
// is passed as a span whose element 0 is unused: x[1..N] are the samples, so the
// span must hold at least N + 1 doubles (a std::vector<double>(N + 1) will do).
// A span too short for N, or N above SignalCapacity, raises RangeError.
//
// The functions keep no state; each takes its work buffers on entry and returns
// them before it returns. A failed allocation raises OutOfMemoryError.
#include "util/complex_math.h"
#include "util/fixed_matrix.h"

#include <span>

// Capacity of every signal array: 2^18 samples.
constexpr int SignalCapacity = 262144;

// SignalCapacity complex samples indexed 1..SignalCapacity, zeroed, on the heap
// (4 MiB). Handled by reference: neither copied nor moved.
class SignalPoints {
public:
    complexe& operator[](int i) { return store_.get()[fixed_matrix_detail::CheckedIndex(i, SignalCapacity)]; }
    const complexe& operator[](int i) const {
        return store_.get()[fixed_matrix_detail::CheckedIndex(i, SignalCapacity)];
    }
    // Element 1 first, SignalCapacity elements.
    complexe* Data() { return store_.get(); }
    const complexe* Data() const { return store_.get(); }

private:
    fixed_matrix_detail::HeapStore<complexe, SignalCapacity> store_;
};

// A complex signal or a spectrum. Spectrum layout for samples spaced dt: bin k
// (1..N) is the frequency (k - 1) / (N dt); bins N/2 + 2 .. N are the negative
// frequencies in the usual order.
struct SignalComplexeRecord {
    SignalPoints Pt;
};
using SignalComplexeElement = SignalComplexeRecord*;

// Transform of N real samples x[1..N] into out.Pt[1..N]: bin 1 holds the mean of
// the samples, every other bin 2/N times the discrete Fourier transform (kernel
// e^(-2 pi j k n / N)) of the samples less their mean, that is the single-sided
// peak amplitude of each harmonic. False, with out untouched, when N is not a
// power of two; RangeError when N < 1 or N > SignalCapacity.
bool FFTReal(int N, std::span<const double> x, SignalComplexeRecord& out);

// Transform of N complex samples z.Pt[1..N] into out.Pt[1..N], every bin (bin 1
// included) scaled by 2/N. z and out may be the same record. Failures as FFTReal.
bool FFTComplex(int N, const SignalComplexeRecord& z, SignalComplexeRecord& out);

// Real signal out[1..N] from a spectrum scaled as FFTReal writes it:
// out[i] = spec[1].Re + 0.5 Re(sum over k = 2..N of spec[k] e^(+2 pi j (k-1)(i-1) / N)),
// so that FFTReal followed by InverseFFTReal gives the samples back, mean
// included. False when N < 1 or N is not a power of two; RangeError when
// N > SignalCapacity.
bool InverseFFTReal(int N, const SignalComplexeRecord& spec, std::span<double> out);

// dst.Pt[i] := (src.Pt[i].Im, src.Pt[i].Re) for i = 1 .. min(N, SignalCapacity).
// src and dst may be the same record.
void SwapReIm(const SignalComplexeRecord& src, SignalComplexeRecord& dst, int N);

// Savitzky-Golay smoothing (quadratic/cubic fit) over windows of w = 5, 7 or 9
// points: out[s] is the weighted sum of in[s - w/2 .. s + w/2] for the points
// whose window lies inside 1..N; the first and last w/2 points, and every point
// when N < w, are copied unchanged. False, with nothing done, when w is not 5, 7
// or 9 or N > SignalCapacity. in and out must be different arrays.
bool SavitzkyGolaySmooth(std::span<const double> in, std::span<double> out, int N, int w);

// Smallest of x[1..N]; 0 when N < 1.
double MinOfArray(std::span<const double> x, int N);
// Index of the first smallest / first largest of x[1..N]; 0 when N < 1. Only a
// strictly smaller (larger) later element replaces the current one, so ties keep
// the first index and a not-a-number element never wins.
int IndexOfMinimum(std::span<const double> x, int N);
int IndexOfMaximum(std::span<const double> x, int N);
