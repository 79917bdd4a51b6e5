// The rational order scan of the component fits (orders 1 to 5 on a band
// decimated to 70 points, each fit followed by its poles and residues) beside
// LAPACK's dgelsd, the least-squares solver behind numpy.linalg.lstsq, on the
// identical five linearised systems (numpy itself is not installed; its lstsq is
// a call of this routine). Counters: ms and ref_ms per scan, ratio (ours over
// the reference) and peak_MB, the process's peak resident size.
#include "passives/fits/rational_fit.h"

#include "side_by_side.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <cmath>
#include <complex>
#include <vector>

extern "C" {
void dgelsd_(const int* m, const int* n, const int* nrhs, double* a, const int* lda, double* b, const int* ldb,
             double* s, const double* rcond, int* rank, double* work, const int* lwork, int* iwork, int* info);
void openblas_set_num_threads(int);
}

namespace {

// A band of three R-L cells in series, as the ESR fits see it.
void FillBand(RationalFunction& f, int points) {
    f.ResetMeasToFit();
    for (int i = 0; i < points; ++i) {
        const double w = 2 * M_PI * 1e5 * std::pow(1e4, static_cast<double>(i) / (points - 1));
        const std::complex<double> x(0, w);
        std::complex<double> z = 0.01;
        const double R[] = {0.1, 0.5, 2}, L[] = {1e-7, 1e-8, 1e-9};
        for (int k = 0; k < 3; ++k) z += R[k] * x * L[k] / (R[k] + x * L[k]);
        f.AddMeasToFitPoint(MakeComplex(0, w), MakeComplex(z.real(), z.imag()));
    }
}

// The linearised system of one order pair on the decimated points, column-major.
struct System {
    int rows = 0, cols = 0;
    std::vector<double> a, b;
};

System Levy(const RationalFunction& f, int M, int N) {
    System s;
    const int P = f.NbPtPrec;
    s.rows = 2 * P;
    s.cols = M + N + 1;
    s.a.assign(static_cast<size_t>(s.rows) * s.cols, 0);
    s.b.assign(static_cast<size_t>(s.rows), 0);
    const double w0 = ComplexAbs(f.XmeasPrec[0]);
    for (int i = 0; i < P; ++i) {
        const std::complex<double> x(f.XmeasPrec[static_cast<size_t>(i)].Re / w0, f.XmeasPrec[static_cast<size_t>(i)].Im / w0);
        const std::complex<double> y(f.YmeasPrec[static_cast<size_t>(i)].Re, f.YmeasPrec[static_cast<size_t>(i)].Im);
        auto put = [&](int col, std::complex<double> v) {
            s.a[static_cast<size_t>(col) * s.rows + static_cast<size_t>(i)] = v.real();
            s.a[static_cast<size_t>(col) * s.rows + static_cast<size_t>(P + i)] = v.imag();
        };
        for (int k = 0; k <= M; ++k) put(k, std::pow(x, k));
        for (int k = 1; k <= N; ++k) put(M + k, -y * std::pow(x, k));
        s.b[static_cast<size_t>(i)] = y.real();
        s.b[static_cast<size_t>(P + i)] = y.imag();
    }
    return s;
}

double PeakMegabytes() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_maxrss) / 1024.0;
}

void BM_RationalOrderScan70(benchmark::State& state) {
    openblas_set_num_threads(1);
    RationalFunction f;
    FillBand(f, 70);
    ScanRationalOrders(f, NumeratorOrder::SameAsDenominator, ComplexPoles::Void);  // the 70 points it fits
    std::vector<System> systems;
    for (int d = 1; d <= 5; ++d) systems.push_back(Levy(f, d, d));
    std::vector<System> work = systems;
    std::vector<double> sv(64), lwork(1 << 14);
    std::vector<int> iwork(1 << 12);
    const auto ours = [&] {
        FillBand(f, 70);
        benchmark::DoNotOptimize(ScanRationalOrders(f, NumeratorOrder::SameAsDenominator, ComplexPoles::Void));
    };
    const auto reference = [&] {
        for (System& s : work) {
            const int one = 1, lw = static_cast<int>(lwork.size());
            int rank = 0, info = 0;
            const double rcond = -1;
            dgelsd_(&s.rows, &s.cols, &one, s.a.data(), &s.rows, s.b.data(), &s.rows, sv.data(), &rcond, &rank,
                    lwork.data(), &lw, iwork.data(), &info);
            benchmark::DoNotOptimize(info);
        }
    };
    const auto prepare = [&] { work = systems; };
    const bench::PassSeconds t = bench::TimeSideBySide(state, ours, reference, prepare);
    const double n = static_cast<double>(state.iterations());
    state.counters["ms"] = 1e3 * t.ours / n;
    state.counters["ref_ms"] = 1e3 * t.reference / n;
    state.counters["ratio"] = t.ratio;
    state.counters["peak_MB"] = PeakMegabytes();
}
BENCHMARK(BM_RationalOrderScan70)->Unit(benchmark::kMillisecond);

}  // namespace
