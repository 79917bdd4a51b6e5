// The multi-resonant fit of an inductor with five secondary cells measured over
// the full 2001-point grid (100 kHz to 100 GHz, logarithmic), the measurement
// made by the model itself; the final relative RMS error of the modulus is
// reported beside the time.
#include "passives/model/passive_model.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>

namespace {

std::unique_ptr<Passive> MeasuredInductor() {
    constexpr double L[] = {500e-9, 100e-9, 20e-9, 4e-9, 0.8e-9};
    constexpr double Peak[] = {300e6, 1.2e9, 5e9, 20e9, 80e9};
    constexpr double Rp[] = {2000, 1500, 1000, 800, 600};
    auto p = CreatePassive(false);
    p->CompoType = ComposantType::Inductor;
    p->ModelCompoType = ModeleComposantType::MultiResonant;
    p->NbFreq = PassiveMaxPoints;
    p->FillFreqVector(1e5, 1e11, false);
    p->R0 = 0.2, p->L0 = 10e-6, p->C0 = 2e-12, p->Rp0 = 20000;
    p->NbCellSecond = 5;
    for (int k = 1; k <= 5; ++k) {
        const double w = 2 * std::numbers::pi * Peak[k - 1];
        p->L_n[k] = L[k - 1], p->C_n[k] = 1 / (w * w * L[k - 1]), p->Rp_n[k] = Rp[k - 1];
    }
    p->LaunchCalculModele(1, p->NbFreq);
    for (int i = 1; i <= p->NbFreq; ++i) p->Zmes[i] = p->Zsimu[i];
    p->Meas_loaded = true;
    p->ComputeZModule("Meas", 2);
    // The fit starts from the values of a fresh model.
    const auto fresh = CreatePassive(false);
    p->R0 = fresh->R0, p->L0 = fresh->L0, p->C0 = fresh->C0, p->Rp0 = fresh->Rp0;
    p->NbCellSecond = 0;
    p->L_n = fresh->L_n, p->C_n = fresh->C_n, p->Rp_n = fresh->Rp_n;
    return p;
}

void BM_MultiResonantInductorFit(benchmark::State& state) {
    const auto measured = MeasuredInductor();
    auto p = CreatePassive(false);
    bool fitted = false;
    for (auto _ : state) {
        state.PauseTiming();
        *p = *measured;
        state.ResumeTiming();
        fitted = p->FitInductorModel_MultiResonant();
        benchmark::DoNotOptimize(p->L_n[1]);
    }
    // The relative RMS error of the modulus over the whole grid.
    double sum = 0;
    for (int i = 1; i <= p->NbFreq; ++i) {
        const double r = p->Zsimu_abs[i] / p->Zmes_abs[i] - 1;
        sum += r * r;
    }
    state.counters["fitted"] = fitted;
    state.counters["cells"] = p->NbCellSecond;
    state.counters["points"] = p->NbFreq;
    state.counters["rms_rel_pct"] = 100 * std::sqrt(sum / p->NbFreq);
}
BENCHMARK(BM_MultiResonantInductorFit)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
