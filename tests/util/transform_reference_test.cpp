// The transforms against FFTW and the large complex inverse against LAPACK
// (zgetrf + zgetri): relative error below 1e-12 over the sizes in use.
#include "util/fft.h"
#include "util/fft_kernels.h"
#include "util/matrices.h"
#include "matrix_lapack.h"

#include <gtest/gtest.h>

#include <fftw3.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <memory>
#include <random>
#include <vector>

namespace {

// Errors are measured against the largest reference magnitude, so one bound serves every size from
// 1 to 2^18.
constexpr double kTolerance = 1e-12;

// Largest difference over the largest reference magnitude.
class RelativeError {
public:
    void Add(std::complex<double> ours, std::complex<double> reference) {
        diff_ = std::max(diff_, std::abs(ours - reference));
        scale_ = std::max(scale_, std::abs(reference));
    }
    // With an all-zero reference, the raw difference is returned rather than dividing by zero.
    double Value() const { return scale_ > 0 ? diff_ / scale_ : diff_; }

private:
    double diff_ = 0, scale_ = 0;
};

// FFTW's unscaled transform of n complex values, sign -1 (forward) or +1.
std::vector<std::complex<double>> Fftw(std::vector<std::complex<double>> in, int sign) {
    const int n = static_cast<int>(in.size());
    std::vector<std::complex<double>> out(in.size());
    // FFTW_ESTIMATE plans without trial runs that would overwrite the arrays. std::complex<double>
    // has the double[2] layout that fftw_complex expects.
    fftw_plan plan = fftw_plan_dft_1d(n, reinterpret_cast<fftw_complex*>(in.data()),
                                      reinterpret_cast<fftw_complex*>(out.data()), sign, FFTW_ESTIMATE);
    fftw_execute(plan);
    fftw_destroy_plan(plan);
    return out;
}

const int kSizes[] = {1, 2, 4, 8, 16, 1024, 4096, 1 << 15, 1 << 18};

// The transforms run once with each set of kernels: the vector ones (when the
// processor has them) and the scalar ones every processor runs.
class TransformKernels : public testing::TestWithParam<FftKernels> {
protected:
    void SetUp() override {
        // UseFftKernels returns the set it actually selected. If asking for the vector set yields
        // another, the processor lacks it and the case is skipped.
        if (UseFftKernels(GetParam()) != GetParam()) GTEST_SKIP() << "no vector kernels on this processor";
    }
    // The vector set is selected again after each case, whichever set the case used.
    void TearDown() override { UseFftKernels(FftKernels::Vector); }
};

INSTANTIATE_TEST_SUITE_P(TransformReference, TransformKernels,
                         testing::Values(FftKernels::Vector, FftKernels::Scalar),
                         [](const testing::TestParamInfo<FftKernels>& info) {
                             return info.param == FftKernels::Vector ? "Vector" : "Scalar";
                         });

TEST_P(TransformKernels, ForwardTransformsMatchFftw) {
    std::mt19937_64 rng(7);
    std::uniform_int_distribution<int> level(-1000, 1000);
    auto out = std::make_unique<SignalComplexeRecord>();
    auto z = std::make_unique<SignalComplexeRecord>();
    for (int N : kSizes) {
        SCOPED_TRACE(N);
        // Whole-numbered samples that sum to 7 N: the mean is exactly 7.
        std::vector<double> x(N + 1);
        long long sum = 0;
        // Samples are 1-based, with x[0] unused. Whole-number values keep the long long sum exact,
        // so x[N] brings the total to exactly 7N.
        for (int i = 1; i < N; ++i) sum += x[i] = level(rng);
        x[N] = 7.0 * N - sum;
        ASSERT_TRUE(FFTReal(N, x, *out));
        // Bin 0 is stored as the mean, X[0]/N, exactly 7 here. Bins 1 to N-1 sit in Pt[k+1],
        // scaled by 2/N.
        EXPECT_EQ(out->Pt[1].Re, 7.0);
        EXPECT_EQ(out->Pt[1].Im, 0.0);
        std::vector<std::complex<double>> in(N);
        for (int i = 0; i < N; ++i) in[i] = x[i + 1];
        const std::vector<std::complex<double>> X = Fftw(in, FFTW_FORWARD);
        RelativeError real;
        for (int k = 1; k < N; ++k) real.Add({out->Pt[k + 1].Re, out->Pt[k + 1].Im}, 2.0 / N * X[k]);
        EXPECT_LT(real.Value(), kTolerance);

        // The complex case puts the samples in Re and sin(0.1 i) in Im, and compares bin 0 with
        // the same 2/N scaling.
        for (int i = 1; i <= N; ++i) z->Pt[i] = {x[i], std::sin(0.1 * i)};
        ASSERT_TRUE(FFTComplex(N, *z, *out));
        for (int i = 0; i < N; ++i) in[i] = {z->Pt[i + 1].Re, z->Pt[i + 1].Im};
        const std::vector<std::complex<double>> Z = Fftw(in, FFTW_FORWARD);
        RelativeError complex;
        for (int k = 0; k < N; ++k) complex.Add({out->Pt[k + 1].Re, out->Pt[k + 1].Im}, 2.0 / N * Z[k]);
        EXPECT_LT(complex.Value(), kTolerance);
    }
}

// The inverse of any spectrum, symmetric or not: out = P[0].Re / 2 plus half the
// real part of the backward transform, as FFTW computes it in full.
TEST_P(TransformKernels, InverseMatchesFftwAndUndoesTheForward) {
    std::mt19937_64 rng(11);
    std::uniform_real_distribution<double> u(-1, 1);
    auto spec = std::make_unique<SignalComplexeRecord>();
    for (int N : kSizes) {
        SCOPED_TRACE(N);
        std::vector<std::complex<double>> P(N);
        // Each random bin goes into P, 0-based for FFTW, and into spec->Pt[k+1].
        for (int k = 0; k < N; ++k) spec->Pt[k + 1] = {(P[k] = {u(rng), u(rng)}).real(), P[k].imag()};
        std::vector<double> out(N + 1);
        ASSERT_TRUE(InverseFFTReal(N, *spec, out));
        const std::vector<std::complex<double>> y = Fftw(P, FFTW_BACKWARD);
        RelativeError inverse;
        for (int m = 0; m < N; ++m) inverse.Add(out[m + 1], 0.5 * P[0].real() + 0.5 * y[m].real());
        EXPECT_LT(inverse.Value(), kTolerance);

        std::vector<double> x(N + 1), back(N + 1);
        // The offset of 3 gives the signal a clear mean, so the round trip must restore bin 0
        // along with the rest.
        for (int i = 1; i <= N; ++i) x[i] = u(rng) + 3.0;
        ASSERT_TRUE(FFTReal(N, x, *spec));
        ASSERT_TRUE(InverseFFTReal(N, *spec, back));
        RelativeError roundTrip;
        for (int i = 1; i <= N; ++i) roundTrip.Add(back[i], x[i]);
        EXPECT_LT(roundTrip.Value(), kTolerance);
    }
}

TEST(TransformReference, LargeInverseMatchesLapack) {
    std::mt19937_64 rng(5);
    std::uniform_real_distribution<double> u(-1, 1);
    auto A = std::make_unique<MatrixComplexRecord>();
    auto X = std::make_unique<MatrixComplexRecord>();
    for (int n : {1, 3, 63, 64, 65, 200, 517}) {
        SCOPED_TRACE(n);
        std::vector<std::complex<double>> a(static_cast<size_t>(n) * n);  // column-major for LAPACK
        for (int i = 1; i <= n; ++i)
            for (int j = 1; j <= n; ++j) {
                (*A)(i, j) = {u(rng), u(rng)};
                // Element (i, j), 1-based, goes to index (j-1)·n + (i-1). For n = 3, (2, 1) lands
                // at 1 and (1, 2) at 3.
                a[static_cast<size_t>(j - 1) * n + (i - 1)] = {(*A)(i, j).Re, (*A)(i, j).Im};
            }
        ASSERT_TRUE(MatrixComplexInverse(*A, *X, n, n));
        lapack::InverseAreas areas(n);
        // The inverse replaces a in place, so a then serves as the reference for X.
        ASSERT_EQ(lapack::Invert(a.data(), n, areas), 0);
        RelativeError error;
        for (int i = 1; i <= n; ++i)
            for (int j = 1; j <= n; ++j)
                error.Add({(*X)(i, j).Re, (*X)(i, j).Im}, a[static_cast<size_t>(j - 1) * n + (i - 1)]);
        EXPECT_LT(error.Value(), kTolerance);
    }
}

}  // namespace
