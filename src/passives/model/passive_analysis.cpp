// The measured impedance smoothed, fitted with a rational function and searched
// for its primary and secondary resonances.
#include "passives/model/passive_model.h"
#include "passives/fits/rational_fit.h"

#include "util/fft.h"
#include "util/scalar_math.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// The four capacitor kinds. The resonance searches use this to decide the sign the imaginary part
// has below the first resonance: negative for capacitors, positive for every other kind.
bool IsCapacitor(ComposantType k) {
    return k == ComposantType::CeramicCapa || k == ComposantType::AluCapa || k == ComposantType::TantalumCapa ||
           k == ComposantType::FilmCapa;
}

// Smooths re and im of a complex curve of n points into the four smoothed curves.
bool SmoothCurve(const CourbeZComplex& z, int n, CourbeZ& re, CourbeZ& im, CourbeZ& abs, CourbeZ& phase) {
    // Both buffers are sized n + 1 so that indices 1..n line up with the one-based curves; element
    // 0 is never read.
    std::vector<double> in(static_cast<size_t>(n) + 1), out(static_cast<size_t>(n) + 1);
    bool ok = true;
    for (int part = 0; part < 2; ++part) {
        for (int i = 1; i <= n; ++i) in[static_cast<size_t>(i)] = part == 0 ? z[i].Re : z[i].Im;
        // Each pass overwrites ok, so the value returned is that of the imaginary-part pass.
        ok = SavitzkyGolaySmooth(in, out, n, 9);
        CourbeZ& target = part == 0 ? re : im;
        for (int i = 1; i <= n; ++i) target[i] = out[static_cast<size_t>(i)];
    }
    for (int i = 1; i <= n; ++i) {
        // Modulus and phase are derived from the smoothed real and imaginary parts rather than
        // being smoothed themselves.
        abs[i] = std::sqrt(re[i] * re[i] + im[i] * im[i]);
        phase[i] = PhaseAngle(im[i], re[i]);
    }
    return ok;
}

// The frequency where the line through points k - 1 and k of y reaches 0; the
// lower point's frequency when the two values are equal or k is the first point.
double ZeroCrossing(const CourbeZ& y, const CourbeZ& freq, int k) {
    if (k < 2) return freq[1];
    if (y[k] == y[k - 1]) return freq[k - 1];
    // The linear interpolation to zero. For example, y = -2 then 2 at 10 and 20 Hz gives 10 -
    // (-2)(10)/4 = 15 Hz.
    return freq[k - 1] - y[k - 1] * (freq[k] - freq[k - 1]) / (y[k] - y[k - 1]);
}

}  // namespace

bool Passive::SmoothMeasResults(int /*Largeur*/) {
    // NbFreq is clamped to 0..PassiveMaxPoints so that a bad count cannot index past the curves,
    // which would throw RangeError.
    const int n = std::clamp(NbFreq, 0, PassiveMaxPoints);
    bool ok = SmoothCurve(Zmes, n, Zliss_re, Zliss_im, Zliss_abs, Zliss_phase);
    // For a choke the differential-mode curves are smoothed too, and LissageDone then reflects
    // only that second result.
    if (CompoType == ComposantType::CMC) ok = SmoothCurve(Zmes_dm, n, Zliss_dm_re, Zliss_dm_im, Zliss_dm_abs, Zliss_dm_phase);
    LissageDone = ok;
    return ok;
}

bool Passive::FitPolyOnZsmmoth(int myOrder, int indFreqMax) {
    // The fit reads the smoothed curves, so smoothing must have succeeded after the measurement
    // was loaded.
    if (!Meas_loaded || !LissageDone) return false;
    OrdreFitZ = myOrder;
    const int last = std::clamp(indFreqMax, 0, std::clamp(NbFreq, 0, PassiveMaxPoints));
    RationalFunction f;
    f.ResetMeasToFit();
    // Each point is placed at s = jω with its smoothed impedance; only points 1..last enter the
    // fit.
    for (int i = 1; i <= last; ++i) f.AddMeasToFitPoint(MakeComplex(0, Puls[i]), MakeComplex(Zliss_re[i], Zliss_im[i]));
    // The point count is divided by 70 to give the factor passed on; for example, 350 points pass
    // 5.
    if (f.NbPt > 0) f.Precond_DivideNbPt_MeasToFit(static_cast<double>(f.NbPt) / 70);
    f.SetOrdreDeno(OrdreFitZ);
    f.SetOrdreNum(OrdreFitZ);
    f.Fit_RationalFunction_on_CurvePrec();
    for (int i = 1; i <= last; ++i) {
        const complexe z = f.Eval_Rational(MakeComplex(0, Puls[i]));
        Zfit_re[i] = z.Re;
        Zfit_im[i] = z.Im;
    }
    // Modulus and phase are recomputed over the whole grid, so points past last reuse whatever
    // Zfit_re and Zfit_im already held.
    for (int i = 1; i <= std::clamp(NbFreq, 0, PassiveMaxPoints); ++i) {
        Zfit_abs[i] = std::sqrt(Zfit_re[i] * Zfit_re[i] + Zfit_im[i] * Zfit_im[i]);
        Zfit_phase[i] = PhaseAngle(Zfit_im[i], Zfit_re[i]);
    }
    return true;
}

bool Passive::FindPrimaryResonance(int indFmin, int indFMax, bool DM) {
    if (!Meas_loaded || !Simu_Loaded || NbFreq <= 0) return false;
    const int n = std::min(NbFreq, PassiveMaxPoints);
    const CourbeZ& y = DM ? Zliss_dm_im : Zliss_im;
    int& index = DM ? indResDM : indRes;
    double& fres = DM ? Fres0DM : Fres0;
    // The range is kept within the grid.
    const int from = std::clamp(indFmin, 1, n), to = std::min(indFMax, n);
    int k = from;
    bool found;
    // A capacitor's imaginary part starts negative, and the scan stops at the first non-negative
    // point. For example, y = -3, -1, 2 from index 1 gives k = 3, and the crossing is taken
    // between points 2 and 3.
    if (IsCapacitor(CompoType)) {
        while (k <= to && y[k] < 0) ++k;
        // k >= 2 guarantees that a preceding point exists for the interpolation, and the value
        // must be strictly positive.
        found = k >= 2 && k <= n && y[k] > 0;
    } else {
        while (k <= to && y[k] > 0) ++k;
        // k != from requires at least one positive point before the sign change.
        found = k != from && k <= to && y[k] < 0;
    }
    // The index is stored even on failure; the frequency is written only when a crossing is found.
    index = k;
    if (found) fres = ZeroCrossing(y, Freq, k);
    return found;
}

double Passive::MeanValueCurve(const CourbeZ& myCurve, int indMin, int indMax) {
    // An empty range gives 0. Any other index outside 1..N of the curve throws RangeError.
    if (indMax < indMin) return 0;
    double sum = 0;
    for (int i = indMin; i <= indMax; ++i) sum += myCurve[i];
    return sum / (indMax - indMin + 1);
}

bool Passive::FindResoAntiRes(bool NoisyCurve) { return SecondaryEvents(NoisyCurve, false); }
bool Passive::FindResoAntiResDM(bool NoisyCurve) { return SecondaryEvents(NoisyCurve, true); }

bool Passive::SecondaryEvents(bool NoisyCurve, bool DM) {
    if (!Meas_loaded || !Simu_Loaded || NbFreq <= 0) return false;
    const int n = std::min(NbFreq, PassiveMaxPoints);
    // This runs the primary search over the whole grid first; it sets indRes or indResDM, where
    // the secondary scan starts.
    if (!FindPrimaryResonance(1, n, DM)) return false;
    // w is the half-width of the averaging window: 9 points on a noisy curve, 3 otherwise.
    const int w = NoisyCurve ? 4 : 1;
    // A noisy curve is read from the smoothed imaginary part, a clean one from the measured
    // imaginary part.
    const CourbeZ& y = DM ? (NoisyCurve ? Zliss_dm_im : Zmes_dm_im) : (NoisyCurve ? Zliss_im : Zmes_im);
    int& cells = DM ? NbCellSecondDM : NbCellSecond;
    int& resonances = DM ? NbResoSecondDM : NbResoSecond;
    int& antiResonances = DM ? NbAntiResoSecondDM : NbAntiResoSecond;
    CellArray& fres = DM ? Fres_n_DM : Fres_n;
    CellArray& fanti = DM ? Fanti_res_n_DM : Fanti_res_n;
    CellIndexArray& indFres = DM ? indFres_n_DM : indFres_n;
    CellIndexArray& indFanti = DM ? indFanti_res_n_DM : indFanti_res_n;
    const bool capacitor = IsCapacitor(CompoType);
    cells = resonances = antiResonances = 0;
    // A capacitor has already passed its primary resonance, so its next event is an
    // anti-resonance; other kinds expect a resonance first.
    bool awaitResonance = !capacitor;
    // The scan starts 9 points past the primary resonance and stops at the grid end or after
    // PassiveMaxCells cells.
    for (int i = (DM ? indResDM : indRes) + 9; i <= n && cells < PassiveMaxCells; ++i) {
        const int lo = std::max(1, i - w), hi = std::min(n, i + w);
        const double now = MeanValueCurve(y, lo, hi);
        // The comparison window is centred 3 points earlier, so a sign change between the two
        // means marks a crossing.
        const double before = MeanValueCurve(y, std::max(1, i - 3 - w), std::min(n, i - 3 + w));
        if (awaitResonance && now >= 0 && before <= 0) {
            // The count rises on resonance for non-capacitors and on anti-resonance for
            // capacitors, so each resonance and anti-resonance pair shares one cell number.
            if (!capacitor) ++cells;
            resonances = cells;
            awaitResonance = false;
            int p = lo;
            while (y[p] < 0 && p < hi) ++p;
            if (cells >= 1) {
                fres[cells] = ZeroCrossing(y, Freq, p);
                indFres[cells] = p;
            }
            // Jumping to hi, followed by the loop's ++i, skips the rest of the window so that the
            // same crossing is not counted twice.
            i = hi;
        } else if (!awaitResonance && now <= 0 && before >= 0) {
            if (capacitor) ++cells;
            antiResonances = cells;
            awaitResonance = true;
            int p = lo;
            while (y[p] > 0 && p < hi) ++p;
            if (cells >= 1) {
                fanti[cells] = ZeroCrossing(y, Freq, p);
                indFanti[cells] = p;
            }
            i = hi;
        }
    }
    // True whenever the primary resonance was found, even if no secondary event was detected.
    return true;
}
