// The FFT window's transform (ComputeFFT) at 16384 points beside the same job
// done with FFTW: the mean removed, the Blackman weights applied, FFTW's
// real-to-complex transform (plan made once beforehand with FFTW_MEASURE), then
// the level |X(k)| / (N/2) and the phase of bins 0 .. N/2 and the empty bins above.
// The two run alternately in one loop; counter ratio is our time over FFTW's.
#include "side_by_side.h"

#include "spectrum/fft/fft_engine.h"

#include <fftw3.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

void BM_ComputeFFT(benchmark::State& state) {
    const int n = 16384;
    auto d = std::make_unique<FftData>();
    d->comboFFT = 6;
    UpdateFreqStep(*d);
    d->comboWindow = 0;
    for (int i = 0; i < n; ++i) d->points[i] = std::sin(0.001 * i * i) + 0.25 * std::cos(0.37 * i) + 0.1;
    FillBlackmanTable(*d);

    double* in = fftw_alloc_real(n);
    fftw_complex* out = fftw_alloc_complex(n / 2 + 1);
    const fftw_plan plan = fftw_plan_dft_r2c_1d(n, in, out, FFTW_MEASURE);
    std::vector<double> level(FftBinLast + 1), phase(FftBinLast + 1);
    auto reference = [&] {
        double sum = 0;
        for (int i = 0; i < n; ++i) sum += d->points[i];
        const double mean = sum / n;
        for (int i = 0; i < n; ++i) in[i] = (d->points[i] - mean) * d->blackmanTable[i];
        fftw_execute(plan);
        for (int k = 0; k <= n / 2; ++k) {
            level[k] = std::sqrt(out[k][0] * out[k][0] + out[k][1] * out[k][1]) / (n / 2);
            phase[k] = std::atan2(out[k][1], out[k][0]);
        }
        std::fill(level.begin() + n / 2 + 1, level.end(), NoBinValue);
        benchmark::DoNotOptimize(level.data());
        benchmark::ClobberMemory();
    };
    auto ours = [&] {
        ComputeFFT(*d, 1, 0);
        benchmark::DoNotOptimize(d->energy[0].data());
        benchmark::ClobberMemory();
    };
    bench::SideBySide(state, static_cast<std::int64_t>(n) * 8, ours, reference);
    fftw_destroy_plan(plan);
    fftw_free(in);
    fftw_free(out);
}

}  // namespace

BENCHMARK(BM_ComputeFFT)->Unit(benchmark::kMicrosecond);
