/*
 * Checks the transform and array helpers against independent references. A long-double direct DFT
 * checks FFTComplex and FFTReal bin by bin with their 2/N scaling and the mean in bin 1. A round
 * trip checks InverseFFTReal, and Parseval and pure tones check energy and bin placement. Further
 * tests cover refused sizes, in-place use, SwapReIm, Savitzky-Golay smoothing and the extrema
 * helpers. Every array is 1-based, so a size N uses reals x[1..N] in a vector of N + 1, or a
 * record's Pt[1..N]. The kernel set chosen through UseFftKernels is global, so it stays selected
 * for the tests that follow.
 */
#include "util/fft.h"

#include "util/errors.h"
#include "util/fft_kernels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <random>
#include <vector>

namespace {

constexpr double kPi = std::numbers::pi;

// Returns N + 1 values: x[0] stays 0 and x[1..N] are uniform in [offset - 1, offset + 1). A fixed
// seed makes each size reproducible; for example N = 4 gives five elements with the last four
// random.
std::vector<double> RandomSamples(int N, unsigned seed, double offset = 0.0) {
    std::mt19937 gen(seed);
    std::uniform_real_distribution<double> d(-1.0, 1.0);
    std::vector<double> x(N + 1, 0.0);
    for (int i = 1; i <= N; ++i) x[i] = offset + d(gen);
    return x;
}

// Direct DFT in extended precision, kernel e^(-2 pi j k n / N), exact root table.
std::vector<complexe> DirectDft(const std::vector<complexe>& z) {
    const int N = static_cast<int>(z.size());
    // The tables hold only the N roots e^(-2 pi j k / N). Every product k * n is reduced modulo N,
    // so cos and sin are never evaluated at large angles, where long double loses digits.
    std::vector<long double> c(N), s(N);
    for (int k = 0; k < N; ++k) {
        c[k] = std::cos(2.0L * std::numbers::pi_v<long double> * k / N);
        s[k] = -std::sin(2.0L * std::numbers::pi_v<long double> * k / N);
    }
    std::vector<complexe> X(N);
    for (int k = 0; k < N; ++k) {
        long double re = 0, im = 0;
        for (int n = 0; n < N; ++n) {
            // The product is formed in long long so k * n cannot overflow int before the
            // reduction. For example, N = 8, k = 3, n = 5 gives 15 mod 8 = 7, the root at angle -2
            // pi 7/8.
            const int r = static_cast<int>((static_cast<long long>(k) * n) % N);
            // s already carries the minus sign, so these two lines are the plain complex product
            // z[n] * (c + j s).
            re += z[n].Re * c[r] - z[n].Im * s[r];
            im += z[n].Re * s[r] + z[n].Im * c[r];
        }
        X[k] = {static_cast<double>(re), static_cast<double>(im)};
    }
    return X;
}

// Sizes on both sides of every branch of the transform: tiny, odd and even
// powers of four, and blocks above the cache-sized leaves.
const int kSizes[] = {1, 2, 4, 8, 16, 32, 128, 512, 2048, 4096, 8192};

TEST(FFT, ComplexAndRealMatchDirectTransformWithTheirScaling) {
    auto z = std::make_unique<SignalComplexeRecord>();
    auto out = std::make_unique<SignalComplexeRecord>();
    for (int N : kSizes) {
        SCOPED_TRACE(N);
        // The seeds depend on N so each size draws its own data. b gets an offset of 0.3 so the
        // real test has a mean clearly away from zero.
        const std::vector<double> a = RandomSamples(N, 1u + N), b = RandomSamples(N, 7u * N, 0.3);
        std::vector<complexe> zz(N);
        for (int i = 0; i < N; ++i) {
            // zz is 0-based for DirectDft while the record is 1-based, so sample i lands in Pt[i +
            // 1] and bin k + 1 of the output holds X[k].
            zz[i] = {a[i + 1], b[i + 1]};
            z->Pt[i + 1] = zz[i];
        }
        const std::vector<complexe> X = DirectDft(zz);
        // The error of a radix transform grows roughly like sqrt(N): N = 4096 allows 6.4e-12.
        const double tol = 1e-13 * std::sqrt(static_cast<double>(N));
        ASSERT_TRUE(FFTComplex(N, *z, *out));
        for (int k = 0; k < N; ++k) {
            // FFTComplex scales every bin by 2/N, bin 1 included.
            ASSERT_NEAR(out->Pt[k + 1].Re, 2.0 * X[k].Re / N, tol) << "bin " << k + 1;
            ASSERT_NEAR(out->Pt[k + 1].Im, 2.0 * X[k].Im / N, tol) << "bin " << k + 1;
        }

        // Real samples: bin 1 the mean, the others 2/N of the transform.
        long double sum = 0;
        // The reference mean is summed in long double so it is accurate to double precision before
        // it is compared.
        for (int i = 1; i <= N; ++i) sum += b[i];
        const double mean = static_cast<double>(sum / N);
        std::vector<complexe> xr(N);
        // Removing the mean only changes X[0], so XR gives the reference for every other bin while
        // bin 1 is checked against the mean itself.
        for (int i = 0; i < N; ++i) xr[i] = {b[i + 1] - mean, 0.0};
        const std::vector<complexe> XR = DirectDft(xr);
        ASSERT_TRUE(FFTReal(N, b, *out));
        EXPECT_NEAR(out->Pt[1].Re, mean, tol);
        // For real input the mean bin has an imaginary part of exactly zero, not merely a small
        // one.
        EXPECT_EQ(out->Pt[1].Im, 0.0);
        // The loop starts at k = 1 because bin 1 holds the mean, not 2 X[0] / N.
        for (int k = 1; k < N; ++k) {
            ASSERT_NEAR(out->Pt[k + 1].Re, 2.0 * XR[k].Re / N, tol) << "bin " << k + 1;
            ASSERT_NEAR(out->Pt[k + 1].Im, 2.0 * XR[k].Im / N, tol) << "bin " << k + 1;
        }
    }
}

TEST(FFT, ForwardThenInverseGivesTheSignalBack) {
    auto spec = std::make_unique<SignalComplexeRecord>();
    // The sizes reach SignalCapacity, and the offset of 2.5 makes the mean large enough that its
    // handling in bin 1 must survive the round trip.
    for (int N : {1, 2, 8, 1024, 65536, SignalCapacity}) {
        SCOPED_TRACE(N);
        const std::vector<double> x = RandomSamples(N, 11u + N, 2.5);  // a clear mean
        // Element 0 is preset to -99 so any write to it by InverseFFTReal shows up.
        std::vector<double> back(N + 1, -99.0);
        ASSERT_TRUE(FFTReal(N, x, *spec));
        ASSERT_TRUE(InverseFFTReal(N, *spec, back));
        double worst = 0.0;
        for (int i = 1; i <= N; ++i) worst = std::max(worst, std::fabs(back[i] - x[i]));
        EXPECT_LT(worst, 1e-12);
        EXPECT_EQ(back[0], -99.0);  // element 0 is not part of the array
    }
}

// Bin 1 is the mean from a compensated sum; the vector kernels must add in the
// same order with the same roundings as the scalar ones, so both give the same
// bits, whatever the spread of magnitudes.
TEST(FFT, MeanIsTheSameBitsWithEitherKernelSet) {
    // The test needs both kernel sets, so it is skipped where only the scalar one exists.
    if (!FftVectorKernelsAvailable()) GTEST_SKIP() << "no vector kernels on this processor";
    auto out = std::make_unique<SignalComplexeRecord>();
    std::mt19937 gen(5);
    std::uniform_real_distribution<double> mantissa(-1.0, 1.0), exponent(-12.0, 12.0);
    for (int N : {1, 2, 8, 16, 64, 4096, SignalCapacity}) {
        SCOPED_TRACE(N);
        std::vector<double> x(N + 1);
        // The magnitudes span 10^-12 to 10^12 around 0.1, so any change in the order of the
        // compensated additions would change the last bits of the mean.
        for (int i = 1; i <= N; ++i) x[i] = 0.1 + mantissa(gen) * std::pow(10.0, exponent(gen));
        // Both runs use the same input and output record, and only the global kernel choice
        // differs between them.
        UseFftKernels(FftKernels::Scalar);
        ASSERT_TRUE(FFTReal(N, x, *out));
        const double scalar = out->Pt[1].Re;
        UseFftKernels(FftKernels::Vector);
        ASSERT_TRUE(FFTReal(N, x, *out));
        // The comparison is exact equality, not a tolerance.
        EXPECT_EQ(out->Pt[1].Re, scalar);
    }
}

TEST(FFT, ParsevalHolds) {
    const int N = 4096;
    auto z = std::make_unique<SignalComplexeRecord>();
    auto out = std::make_unique<SignalComplexeRecord>();
    // b has an offset of 1.0, so its large mean must be left out of the real-input comparison.
    const std::vector<double> a = RandomSamples(N, 3), b = RandomSamples(N, 4, 1.0);
    long double energy = 0, acEnergy = 0, sumB = 0;
    for (int i = 1; i <= N; ++i) {
        z->Pt[i] = {a[i], b[i]};
        energy += a[i] * a[i] + b[i] * b[i];
        sumB += b[i];
    }
    const long double meanB = sumB / N;
    // FFTReal puts the mean in bin 1 instead of 2/N of the sum, so its bins are compared with the
    // energy about the mean.
    for (int i = 1; i <= N; ++i) acEnergy += (b[i] - meanB) * (b[i] - meanB);

    // Bins are 2/N of the transform, so the sum of |bin|^2 is 4/N of the energy.
    ASSERT_TRUE(FFTComplex(N, *z, *out));
    long double bins = 0;
    // Each bin is 2X/N, so |bin|^2 = 4|X|^2 / N^2. Summing over N bins gives 4/N^2 times N times
    // the energy, which is why the sum is multiplied by N/4.
    for (int k = 1; k <= N; ++k) bins += out->Pt[k].Re * out->Pt[k].Re + out->Pt[k].Im * out->Pt[k].Im;
    EXPECT_NEAR(static_cast<double>(bins * N / 4), static_cast<double>(energy), 1e-9 * static_cast<double>(energy));

    ASSERT_TRUE(FFTReal(N, b, *out));
    long double acBins = 0;
    // Starting at bin 2 drops the mean, matching acEnergy. The tolerance is relative, 1e-9 of the
    // energy.
    for (int k = 2; k <= N; ++k) acBins += out->Pt[k].Re * out->Pt[k].Re + out->Pt[k].Im * out->Pt[k].Im;
    EXPECT_NEAR(static_cast<double>(acBins * N / 4), static_cast<double>(acEnergy),
                1e-9 * static_cast<double>(acEnergy));
}

TEST(FFT, ToneLandsInItsBinWithItsAmplitudeAndPhase) {
    struct Case {
        int N;
        int harmonic;
        double amplitude, phase, dc;
    };
    const Case cases[] = {
        {8, 0, 0.0, 0.0, 3.0},            // constant 3: bin 1 = (3, 0), the rest zero
        {8, 1, 1.0, 0.0, 0.0},            // cos(2 pi n / 8): bins 2 and 8 = (1, 0)
        {1024, 37, 2.5, 0.7, -1.25},
        {SignalCapacity, 1000, 0.125, -2.0, 0.5},
        {16, 8, 1.0, 0.0, 0.0},           // Nyquist: (-1)^n gives 2 in bin 9
    };
    auto out = std::make_unique<SignalComplexeRecord>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.N);
        std::vector<double> x(c.N + 1);
        for (int n = 0; n < c.N; ++n)
            x[n + 1] = c.dc + c.amplitude * std::cos(2 * kPi * c.harmonic * n / c.N + c.phase);
        ASSERT_TRUE(FFTReal(c.N, x, *out));
        for (int k = 1; k <= c.N; ++k) {
            complexe expect{0.0, 0.0};
            if (k == 1) expect = {c.dc, 0.0};
            // For 0 < h < N/2 the cosine splits into two conjugate halves of A/2 each. The 2/N
            // scaling then gives A(cos phase, sin phase) in bin h + 1 and the conjugate in the
            // mirror bin N - h + 1. For example, N = 8, h = 1 gives (1, 0) in bins 2 and 8.
            if (c.harmonic > 0 && c.harmonic < c.N / 2 && (k == c.harmonic + 1 || k == c.N - c.harmonic + 1)) {
                const double sign = k == c.harmonic + 1 ? 1.0 : -1.0;
                expect = {c.amplitude * std::cos(c.phase), sign * c.amplitude * std::sin(c.phase)};
            }
            // At h = N/2 both halves fall in one bin. With phase 0, (-1)^n sums to N there, and
            // the 2/N scaling gives 2A. The strict h < N/2 above keeps this bin from also matching
            // the pair rule.
            if (c.harmonic == c.N / 2 && k == c.harmonic + 1) expect = {2.0 * c.amplitude, 0.0};
            ASSERT_NEAR(out->Pt[k].Re, expect.Re, 1e-12) << "bin " << k;
            ASSERT_NEAR(out->Pt[k].Im, expect.Im, 1e-12) << "bin " << k;
        }
    }
}

TEST(FFT, SizesThatAreNotAllowed) {
    auto z = std::make_unique<SignalComplexeRecord>();
    auto out = std::make_unique<SignalComplexeRecord>();
    // The sentinel in Pt[1] detects any write to the output by a call that refuses its size.
    out->Pt[1] = {42.0, -42.0};
    // Both arrays are longer than any size tried, so only N decides whether a call is refused.
    const std::vector<double> x(SignalCapacity + 2, 1.0);
    std::vector<double> y(SignalCapacity + 2, 0.0);

    // Not a power of two: false, out untouched.
    for (int N : {3, 6, 1000, 262143}) {
        EXPECT_FALSE(FFTReal(N, x, *out)) << N;
        EXPECT_FALSE(FFTComplex(N, *z, *out)) << N;
        EXPECT_FALSE(InverseFFTReal(N, *z, y)) << N;
    }
    EXPECT_EQ(out->Pt[1].Re, 42.0);
    EXPECT_EQ(out->Pt[1].Im, -42.0);
    // InverseFFTReal answers false for sizes below 1, whereas the forward transforms throw
    // RangeError for them below.
    EXPECT_FALSE(InverseFFTReal(0, *z, y));
    EXPECT_FALSE(InverseFFTReal(-4, *z, y));

    // Sizes below 1 and powers of two above the capacity are range errors.
    for (int N : {0, -8, 2 * SignalCapacity}) {
        EXPECT_THROW(FFTReal(N, x, *out), RangeError) << N;
        EXPECT_THROW(FFTComplex(N, *z, *out), RangeError) << N;
    }
    EXPECT_THROW(InverseFFTReal(2 * SignalCapacity, *z, y), RangeError);

    // A real array shorter than N + 1 elements.
    const std::vector<double> shortX(8, 1.0);
    std::vector<double> shortY(8);
    EXPECT_THROW(FFTReal(8, shortX, *out), RangeError);
    EXPECT_THROW(InverseFFTReal(8, *z, shortY), RangeError);
    // Pt checks its index, so 0 and SignalCapacity + 1 throw.
    EXPECT_THROW(out->Pt[0], RangeError);
    EXPECT_THROW(out->Pt[SignalCapacity + 1], RangeError);
}

TEST(FFT, ComplexTransformMayWriteOverItsInput) {
    auto z = std::make_unique<SignalComplexeRecord>();
    auto copy = std::make_unique<SignalComplexeRecord>();
    auto expect = std::make_unique<SignalComplexeRecord>();
    for (int i = 1; i <= 64; ++i) z->Pt[i] = copy->Pt[i] = {std::sin(0.3 * i), std::cos(0.17 * i * i)};
    ASSERT_TRUE(FFTComplex(64, *copy, *expect));
    // Passing the same record as input and output must give exactly the bits of the out-of-place
    // run on the copy.
    ASSERT_TRUE(FFTComplex(64, *z, *z));
    for (int k = 1; k <= 64; ++k) {
        EXPECT_EQ(z->Pt[k].Re, expect->Pt[k].Re);
        EXPECT_EQ(z->Pt[k].Im, expect->Pt[k].Im);
    }
}

TEST(FFT, SwapReImExchangesThePartsUpToN) {
    auto src = std::make_unique<SignalComplexeRecord>();
    auto dst = std::make_unique<SignalComplexeRecord>();
    for (int i = 1; i <= 4; ++i) src->Pt[i] = {double(i), -double(i)};
    dst->Pt[4] = {7.0, 7.0};
    // With N = 3 only elements 1 to 3 are written, each with Re and Im exchanged: (2, -2) becomes
    // (-2, 2), and element 4 keeps its 7.
    SwapReIm(*src, *dst, 3);
    EXPECT_EQ(dst->Pt[2].Re, -2.0);
    EXPECT_EQ(dst->Pt[2].Im, 2.0);
    EXPECT_EQ(dst->Pt[4].Re, 7.0);  // beyond N
    // An N above the capacity is clamped rather than refused, and src as both arguments exchanges
    // the parts in place.
    SwapReIm(*src, *src, 2 * SignalCapacity);  // clamped to the capacity, in place
    EXPECT_EQ(src->Pt[4].Re, -4.0);
    EXPECT_EQ(src->Pt[4].Im, 4.0);
}

TEST(Smoothing, PolynomialsUpToDegreeThreePassUnchanged) {
    const int N = 40;
    struct Poly {
        double c0, c1, c2, c3;
    };
    const Poly polys[] = {{2.0, -0.5, 0, 0}, {1.0, 0.3, -0.02, 0}, {-3.0, 0.1, 0.05, -0.001}};
    for (int w : {5, 7, 9}) {
        for (const Poly& p : polys) {
            std::vector<double> in(N + 1), out(N + 1, 0.0);
            // The cubic is evaluated in Horner form. A symmetric quadratic fit reproduces every
            // polynomial up to degree three at the window centre, and the edge points are copied,
            // so every point must come back unchanged.
            for (int s = 1; s <= N; ++s) in[s] = p.c0 + s * (p.c1 + s * (p.c2 + s * p.c3));
            ASSERT_TRUE(SavitzkyGolaySmooth(in, out, N, w));
            for (int s = 1; s <= N; ++s) ASSERT_NEAR(out[s], in[s], 1e-11) << "w " << w << " point " << s;
        }
    }
}

TEST(Smoothing, WeightsEdgesAndRefusals) {
    struct Case {
        int w;
        std::vector<double> weights;  // the response to a unit impulse, around it
    };
    // The weights are symmetric, so a unit impulse at the centre reproduces the weight table
    // around it.
    const Case cases[] = {
        {5, {-3 / 35.0, 12 / 35.0, 17 / 35.0, 12 / 35.0, -3 / 35.0}},
        {7, {-2 / 21.0, 3 / 21.0, 6 / 21.0, 7 / 21.0, 6 / 21.0, 3 / 21.0, -2 / 21.0}},
        {9, {-21 / 231.0, 14 / 231.0, 39 / 231.0, 54 / 231.0, 59 / 231.0, 54 / 231.0, 39 / 231.0, 14 / 231.0,
             -21 / 231.0}},
    };
    const int N = 20, centre = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.w);
        const int h = c.w / 2;
        std::vector<double> in(N + 1, 0.0), out(N + 1, -1.0);
        in[centre] = 1.0;
        // The end points take values of 5 and -5 so that windows reaching them show both their
        // copying and their weight in nearby smoothed points.
        in[1] = 5.0;  // an edge point: copied, not smoothed
        in[N] = -5.0;
        ASSERT_TRUE(SavitzkyGolaySmooth(in, out, N, c.w));
        // Only points whose whole window fits inside 1..N are smoothed, that is h + 1 to N - h.
        for (int s = h + 1; s <= N - h; ++s) {
            const int d = s - centre;
            double expect = (d >= -h && d <= h) ? c.weights[d + h] : 0.0;
            // Point 1 lies in the window of s when s - h <= 1, and with symmetric weights the
            // offset 1 - s reads the same weight as s - 1. For example, w = 5, h = 2, s = 3 adds 5
            // times weights[4], which is -3/35.
            if (s - h <= 1) expect += 5.0 * c.weights[s - 1 + h];  // the window reaching point 1
            if (s + h >= N) expect += -5.0 * c.weights[N - s + h];
            ASSERT_NEAR(out[s], expect, 1e-15) << "point " << s;
        }
        // The first and last h points are copied unchanged.
        for (int s = 1; s <= h; ++s) {
            EXPECT_EQ(out[s], in[s]);
            EXPECT_EQ(out[N + 1 - s], in[N + 1 - s]);
        }
        EXPECT_EQ(out[0], -1.0);

        // Fewer points than the window: all copied.
        std::vector<double> few(c.w, 0.0), fewOut(c.w, 9.0);
        // Quartic values would be changed by any smoothing, so an exact copy is visible.
        for (int s = 1; s < c.w; ++s) few[s] = s * s * s * s;
        ASSERT_TRUE(SavitzkyGolaySmooth(few, fewOut, c.w - 1, c.w));
        for (int s = 1; s < c.w; ++s) EXPECT_EQ(fewOut[s], few[s]);
    }

    std::vector<double> in(N + 1, 1.0), out(N + 1, 3.0);
    // These widths are refused with false: 0, 3, even widths, and 11, beyond the tabulated 9.
    for (int w : {0, 3, 4, 6, 8, 11}) EXPECT_FALSE(SavitzkyGolaySmooth(in, out, N, w)) << w;
    EXPECT_FALSE(SavitzkyGolaySmooth(in, out, SignalCapacity + 1, 5));
    // A refused call leaves the output untouched.
    EXPECT_EQ(out[5], 3.0);
    // N = 21 needs 22 elements, and the vectors hold 21.
    EXPECT_THROW(SavitzkyGolaySmooth(in, out, N + 1, 5), RangeError);  // arrays too short
}

TEST(Extrema, FirstIndexWinsAndEmptyGivesZero) {
    const double nan = std::nan("");
    struct Case {
        std::vector<double> x;  // x[0] unused
        int n;
        double min;
        int iMin, iMax;
    };
    // On ties the first index wins for both minimum and maximum. An n of 0 or less gives 0 for the
    // value and both indices, and not-a-number entries are skipped.
    const Case cases[] = {
        {{0, 1, 5, 5, 2}, 4, 1, 1, 2},
        {{0, 4, 4}, 2, 4, 1, 1},
        {{0, 3, -1, 7, -1, 7}, 5, -1, 2, 3},
        {{0, 3, -1, 7}, 2, -1, 2, 1},  // only the first N count
        {{0}, 0, 0, 0, 0},
        {{0, 8}, -3, 0, 0, 0},
        {{0, 2, nan, 1, nan, 3}, 5, 1, 3, 5},  // not-a-number never wins
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MinOfArray(c.x, c.n), c.min);
        EXPECT_EQ(IndexOfMinimum(c.x, c.n), c.iMin);
        EXPECT_EQ(IndexOfMaximum(c.x, c.n), c.iMax);
    }
    const std::vector<double> three{0, 1, 2, 3};
    // n = 4 needs five elements, and the vector holds four.
    EXPECT_THROW(IndexOfMaximum(three, 4), RangeError);
    EXPECT_THROW(MinOfArray(three, 4), RangeError);
}

}  // namespace
