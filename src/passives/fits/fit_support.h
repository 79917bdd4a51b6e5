#pragma once
// What the fit procedures share: the fitting mark, the resonance formula, the
// frequency text of the fit log and the final error report.
#include "passives/fits/fit_scope.h"
#include "passives/model/passive_model.h"

#include "util/eng_number.h"

#include <algorithm>
#include <numbers>
#include <string>

namespace fit_support {

// The width the fits smooth the measurement with.
constexpr int SmoothWidth = 9;

inline std::string MHz(double f) { return FormatFixed(f / 1e6, 2); }

// The capacitance (or inductance) resonating with `other` at f.
inline double Resonating(double f, double other) {
    const double w = 2 * std::numbers::pi * f;
    return 1 / (w * w * other);
}

// The model over the whole grid once a fit has succeeded, so that the error
// terms (Erreur_RMS_rel the first) report the fit as it stands.
inline bool ReportFinalError(Passive& p) {
    p.LaunchCalculModele(1, std::clamp(p.NbFreq, 1, PassiveMaxPoints));
    if (p.DebugMode) p.AddDebugResultLine("Final error RMS (%) =" + FormatFixed(100 * p.Erreur_RMS_rel, 2));
    return true;
}

}  // namespace fit_support
