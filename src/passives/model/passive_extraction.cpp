// The one-parameter search of the fits and the extraction of primary values
// from flat stretches of the smoothed measurement.
#include "passives/model/passive_model.h"

#include "util/eng_number.h"

#include <algorithm>
#include <cmath>
#include <vector>

// This is a step search of at most 25 trials. Trial 1 evaluates ValInit and trial 2 steps down 5
// %. While the error does not rise it keeps stepping the same way. A rise at trial 3 turns it
// upward from the current value: from 100, trial 2 gives 95 and trial 3 gives 99.75. A later rise
// undoes the last step, reverses the direction and halves the step.
double Passive::OptimizParamDichotomie(const std::string& myParam, double ValInit, int NbPasseMax, int indmin,
                                       int indmax, bool UpdateParam) {
    const int n = std::min(NbPasseMax, 25);
    // Any name containing "DM" is scored on the differential-mode error.
    const bool dm = myParam.find("DM") != std::string::npos;
    double s = -1, f = 0.05;
    double value = ValInit, best = ValInit, bestError = 0;
    int bestTrial = 0;
    double before = 0, last = 0;  // E(k-2), E(k-1)
    for (int k = 1; k <= n; ++k) {
        if (k == 2) {
            value = (1 + s * f) * value;
        } else if (k >= 3) {
            if (before >= last) {
                value = (1 + s * f) * value;
            } else if (k == 3) {
                s = 1;
                value = (1 + f) * value;
            } else {
                value /= 1 + s * f;
                s = -s;
                f /= 2;
                value = (1 + s * f) * value;
            }
        }
        SetParamModel(myParam, value);
        LaunchCalculModele(indmin, indmax);
        // A parameter of a choke's differential-mode circuit changes only the DM term.
        const double e = dm ? Erreur_dm_RMS_rel : Erreur_RMS_rel;
        // The strict comparison keeps the earliest of equal errors.
        if (bestTrial == 0 || e < bestError) {
            bestError = e;
            best = value;
            bestTrial = k;
        }
        before = last;
        last = e;
    }
    // Without UpdateParam the model keeps the last trial's value, neither the best nor ValInit.
    if (UpdateParam) SetParamModel(myParam, best);
    if (DebugMode) {
        AddDebugResultLine("Optimum found at step #" + std::to_string(bestTrial));
        AddDebugResultLine("Error RMS (%) =" + FormatFixed(100 * bestError, 2));
    }
    return best;
}

namespace {

std::string MHz(double f) { return FormatFixed(f / 1e6, 2); }

// Both means must be positive, so a zero or negative mean never counts as a plateau.
bool Near(double now, double old, double threshold) {
    return old > 0 && now > 0 && std::fabs(now - old) / old < threshold;
}

struct Band {
    int lo = 0, hi = 0;
};

// Moves the band through the windows `next` gives while `go` holds, until the
// means of two successive windows lie within 5 %; `old` is the mean of the
// band on entry and of the last window on return.
template <typename Mean, typename Next, typename Go>
bool SearchPlateau(Band& band, double& old, Mean mean, Next next, Go go) {
    bool found = false;
    while (!found && go(band)) {
        const Band w = next(band);
        const double now = mean(w.lo, w.hi);
        found = Near(now, old, 0.05);
        old = now;
        band = w;
    }
    return found;
}

}  // namespace

double Passive::ExtractResistorFromZre(int indRmin, int indRmax, bool UpdateR0, bool Optimize) {
    const int n = std::min(NbFreq, PassiveMaxPoints);
    // Windows are kept within the grid: a search that would pass its end stops.
    auto mean = [&](int lo, int hi) { return MeanValueCurve(Zliss_abs, lo, std::min(hi, n)); };
    // The first window covers 18 points from indRmin. Later windows move forward 10 points at a
    // time and overlap the previous one by 8.
    Band band{std::max(indRmin, 1), std::max(indRmin + 17, 1)};
    double old = mean(band.lo, band.hi);
    const bool found = SearchPlateau(
        band, old, mean, [n](Band b) { return Band{std::max(b.hi - 8, 1), std::min(b.hi + 10, n)}; },
        [&](Band b) { return b.lo < indRmax && b.hi < n; });
    int lo = band.lo, hi = band.hi;
    if (found) {
        // The upper edge is pushed 10 points at a time while the next window's mean stays within 5
        // % and the edge stays more than 10 below indRmax.
        while (hi < indRmax - 10 && hi + 10 <= n) {
            const double candidate = mean(std::max(hi - 8, 1), hi + 10);
            // The negated test also stops the extension when the ratio is NaN.
            if (!(std::fabs(candidate - old) / old < 0.05)) break;
            hi += 10;
            old = mean(lo, hi);
        }
    }
    // The band is recorded even when no plateau was found.
    ind_Fres_min = lo;
    ind_Fres_max = hi;
    if (!found) {
        if (UpdateR0) R0 = 0;
        return 0;
    }
    const double saved = R0, prefit = old;
    if (DebugMode) {
        AddDebugResultLine("Res. behav between (MHz):" + MHz(Freq[lo]) + "and" + MHz(Freq[hi]));
        AddDebugResultLine("Res prefit (ohms)=" + FormatFixed(prefit, 3));
    }
    double result = prefit;
    if (Optimize) {
        result = OptimizParamDichotomie("R0", prefit, 24, lo, hi, false);
        if (DebugMode) AddDebugResultLine("Res. optim (ohms)=" + FormatFixed(result, 3));
    }
    // The optimizer leaves R0 at its last trial value, so R0 is set here either to the result or
    // back to its entry value.
    R0 = UpdateR0 ? result : saved;
    return result;
}

double Passive::ExtractCapaFromZimag(int a, int b, bool u, bool o) { return ExtractReactive(a, b, u, o, true, false); }
double Passive::ExtractCapaDMFromZimag(int a, int b, bool u, bool o) { return ExtractReactive(a, b, u, o, true, true); }
double Passive::ExtractInducFromZimag(int a, int b, bool u, bool o) { return ExtractReactive(a, b, u, o, false, false); }
double Passive::ExtractInducDMFromZimag(int a, int b, bool u, bool o) { return ExtractReactive(a, b, u, o, false, true); }

double Passive::ExtractReactive(int indMin, int indMax, bool update, bool optimize, bool capacitance, bool dm) {
    const int n = std::min(NbFreq, PassiveMaxPoints);
    const CourbeZ& im = dm ? Zliss_dm_im : Zliss_im;
    // The curve by the same formula at every index the windows may read; a point
    // where it is undefined (a zero angular frequency or imaginary part) is left
    // out of the means.
    const int top = std::clamp(indMax, 1, n);
    std::vector<double> curve(static_cast<size_t>(top) + 1, 0);
    std::vector<bool> defined(static_cast<size_t>(top) + 1, false);
    for (int k = 1; k <= top; ++k) {
        // C = -1/(Im·ω) and L = Im/ω. For example, Im = -10 ohm at ω = 1e8 rad/s gives C = 1 nF.
        const double v = capacitance ? -1 / (im[k] * Puls[k]) : im[k] / Puls[k];
        defined[static_cast<size_t>(k)] = std::isfinite(v);
        curve[static_cast<size_t>(k)] = std::isfinite(v) ? v : 0;
    }
    auto mean = [&](int lo, int hi) {
        double sum = 0;
        int count = 0;
        for (int k = std::max(lo, 1); k <= std::min(hi, top); ++k)
            if (defined[static_cast<size_t>(k)]) sum += curve[static_cast<size_t>(k)], ++count;
        return count ? sum / count : 0.0;
    };
    // The search starts at the top of the range and moves toward lower frequencies.
    Band band{std::max(top - 17, 1), top};
    double old = mean(band.lo, band.hi);
    const bool found = SearchPlateau(
        band, old, mean,
        [&](Band b) {
            // Capacitance windows move down 8 points and overlap; inductance windows are adjacent
            // 18-point blocks.
            return capacitance ? Band{std::max(b.lo - 8, 1), std::min(b.lo + 9, top)} : Band{std::max(b.lo - 17, 1), b.lo};
        },
        [&](Band b) { return capacitance ? b.lo > indMin : b.lo > 1; });
    int lo = band.lo, hi = band.hi;
    if (found) {
        // The lower edge is extended while the mean stays within 7.5 %, stopping once it falls to
        // 10 or below.
        while (lo > 10) {
            const int clo = std::max(lo - (capacitance ? 8 : 17), 1);
            const double candidate = mean(clo, lo);
            if (!(std::fabs(candidate - old) / old < 0.075)) break;
            lo = clo;
            old = mean(lo, hi);
        }
    }
    int& bandLo = capacitance ? (dm ? ind_Fcapa_dm_min : ind_Fcapa_min) : (dm ? ind_Finduc_dm_min : ind_Finduc_min);
    int& bandHi = capacitance ? (dm ? ind_Fcapa_dm_max : ind_Fcapa_max) : (dm ? ind_Finduc_dm_max : ind_Finduc_max);
    bandLo = lo;
    bandHi = hi;
    double& field = capacitance ? (dm ? C0DM : C0) : (dm ? L0DM : L0);
    if (!found) {
        // On failure only a capacitance is zeroed; an inductance keeps its value.
        if (update && capacitance) field = 0;
        return 0;
    }
    const char* what = capacitance ? (dm ? "DM capa" : "Capa") : (dm ? "DM induc" : "Induc");
    const std::string unit = capacitance ? " (nF)=" : " (nH)=";
    const double saved = field, prefit = old;
    if (DebugMode) {
        AddDebugResultLine(std::string(what) + " behav between (MHz):" + MHz(Freq[lo]) + "and" + MHz(Freq[hi]));
        AddDebugResultLine(std::string(what) + " prefit" + unit + FormatFixed(prefit * 1e9, 3));
    }
    double result = prefit;
    if (optimize) {
        const std::string name = std::string(capacitance ? "C0" : "L0") + (dm ? "DM" : "");
        result = OptimizParamDichotomie(name, prefit, 24, lo, hi, capacitance ? false : update);
        if (DebugMode) AddDebugResultLine(std::string(what) + " optim" + unit + FormatFixed(result * 1e9, 3));
    }
    // Assigning here also undoes the optimizer's trial values whenever update is false.
    field = update ? result : saved;
    return result;
}
