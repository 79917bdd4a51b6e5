// The black-box rational fit: one fit of order 10 on 1024 points beside LAPACK's
// least-squares driver dgelsd (the one numpy.linalg.lstsq calls) on the identical
// system, built the same way; and the full order search of a two-port.
#include "sparam/blackbox/blackbox_fit.h"

#include "side_by_side.h"

#include <algorithm>
#include <cmath>
#include <vector>

extern "C" void dgelsd_(const int* m, const int* n, const int* nrhs, double* a, const int* lda, double* b,
                        const int* ldb, double* s, const double* rcond, int* rank, double* work, const int* lwork,
                        int* iwork, int* info);

namespace {

// Z of an RC ladder of order n (ohms, farads) at 1024 frequencies from 1 MHz to 10 GHz.
std::vector<SType> LadderPoints(int n, double scale) {
    std::vector<SType> pts(1024);
    for (int i = 0; i < 1024; ++i) {
        const double f = 1e6 * std::pow(1e4, i / 1023.0);
        const double w = 2 * 3.14159265358979323846 * f;
        complexe z{10 * scale, 0};
        for (int m = 0; m < n; ++m) {
            const complexe y = ComplexAdd({0, w * (1 + m) * 1e-12}, ComplexDiv({1, 0}, z));
            z = ComplexAdd({scale * (5 + 3 * m), 0}, ComplexDiv({1, 0}, y));
        }
        pts[i].freq = f;
        StoreComplex(pts[i], z);
    }
    return pts;
}

// The same linearised system as the fit (column-major), solved by dgelsd.
void ReferenceFit(const std::vector<SType>& pts, int n, std::vector<double>& a, std::vector<double>& b,
                  std::vector<double>& sv) {
    const int m = 2 * static_cast<int>(pts.size()), c = 2 * n + 1;
    LevySystem(pts, n, a, b);
    // Work areas as large as the driver asks for, sized once.
    static std::vector<double> work;
    static std::vector<int> iwork;
    const int one = 1;
    const double rcond = -1;
    int rank = 0, info = 0;
    if (work.empty()) {
        double size = 0;
        int isize = 0, query = -1;
        dgelsd_(&m, &c, &one, a.data(), &m, b.data(), &m, sv.data(), &rcond, &rank, &size, &query, &isize, &info);
        work.resize(static_cast<std::size_t>(size));
        iwork.resize(static_cast<std::size_t>(std::max(isize, 1)));
    }
    const int lwork = static_cast<int>(work.size());
    dgelsd_(&m, &c, &one, a.data(), &m, b.data(), &m, sv.data(), &rcond, &rank, work.data(), &lwork, iwork.data(),
            &info);
}

void BM_FitOrder10On1024Points(benchmark::State& state) {
    const std::vector<SType> pts = LadderPoints(6, 1);
    const int n = 10, m = 2 * 1024, c = 2 * n + 1;
    std::vector<double> a(static_cast<std::size_t>(m) * c), b(m), sv(c);
    bench::SideBySide(
        state, static_cast<std::int64_t>(a.size() * sizeof(double)),
        [&] { benchmark::DoNotOptimize(FitRationalLevy(pts, n)); }, [&] { ReferenceFit(pts, n, a, b, sv); });
}
BENCHMARK(BM_FitOrder10On1024Points)->Unit(benchmark::kMillisecond);

void BM_TwoPortOrderSearch(benchmark::State& state) {
    BlackBoxMeasurement m;
    m.Ports = 2;
    m.Points = 1024;
    m.Z = {LadderPoints(5, 2), LadderPoints(3, 1), LadderPoints(3, 1), LadderPoints(6, 1.5)};
    m.S = ConvertBlackBox(m.Z, 2, 'S');
    // Targets no order reaches: every order from 1 to 10 of every parameter is fitted.
    const OrderSearchSettings settings{1, 10, 0, 0};
    for (auto _ : state) {
        BlackBoxParams zFit;
        benchmark::DoNotOptimize(SearchOrders(m, m.Z, settings, zFit));
    }
}
BENCHMARK(BM_TwoPortOrderSearch)->Unit(benchmark::kMillisecond);

}  // namespace
