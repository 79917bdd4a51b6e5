/*
 * Builds the curve points and parameter name lists that the cavity window shows. A curve stores
 * only its cell, value kind and name. FillCurve derives its points from a CavityTable: x comes
 * from a frequency cell and y from CavityPointValue. This lets SetParameterType rebuild every
 * stored curve from the Z, Y or S table of a new letter, and then swap the first character of each
 * name to match. Simulated curves take their frequencies from Z cell 1, and measured curves from
 * their own cell.
 */
#include "interconnect/cavity/cavity_display.h"

#include <algorithm>

namespace {

template <typename Results>
const CavityTable& TableOf(const Results& r, char letter) {
    return letter == 'Y' ? r.Y : letter == 'S' ? r.S : r.Z;
}

// The points of cell k of `values` for the first `points` samples, x from the
// frequencies of cell `freqCell` of `freqs`.
void FillCurve(CavityCurve& c, const CavityTable& values, const CavityTable& freqs, int freqCell, int points) {
    c.Points.clear();
    // A cell outside the table leaves the curve with no points instead of throwing from At.
    if (c.Value < 1 || c.Value > values.Cells()) return;
    // Capped by the requested count and by the table's own size, so At stays inside the table even
    // when it holds fewer points than asked.
    const int n = std::min({points, values.Points(), CavityMaxPoints});
    c.Points.reserve(static_cast<std::size_t>(n));
    for (int h = 1; h <= n; ++h)
        c.Points.push_back({freqs.At(freqCell, h).Freq, CavityPointValue(values.At(c.Value, h), c.Form)});
}

void Rename(CavityCurve& c, char letter) {
    if (!c.Name.empty()) c.Name[0] = letter;
}

// Example for two ports: row order gives Z11, Z12, Z21, Z22; column order gives Z11, Z21, Z12,
// Z22, which matches the measured cell layout.
std::vector<std::string> ParamNames(char letter, int ports, bool rowOrder) {
    std::vector<std::string> names;
    for (int a = 1; a <= ports; ++a)
        for (int b = 1; b <= ports; ++b)
            names.push_back(std::string(1, letter) + std::to_string(rowOrder ? a : b) + std::to_string(rowOrder ? b : a));
    return names;
}

}  // namespace

const CavityTable& CavityTableOf(const CavityResults& r, char letter) { return TableOf(r, letter); }
const CavityTable& CavityTableOf(const CavityMeasurement& m, char letter) { return TableOf(m, letter); }

std::vector<std::string> CavitySimuParamNames(char letter, int ports) { return ParamNames(letter, ports, true); }
std::vector<std::string> CavityMeasParamNames(char letter, int ports) { return ParamNames(letter, ports, false); }

bool CavityCurves::AddSimu(const CavityResults& r, int k, int kind, const std::string& parameterText,
                           const std::string& kindText) {
    if (k < 1 || k > r.Ports * r.Ports || r.NbFreq <= 0 || int(Simu.size()) >= CavityMaxCurves) return false;
    CavityCurve c{parameterText + " " + kindText, k, kind, {}};
    FillCurve(c, CavityTableOf(r, Letter), r.Z, 1, r.NbFreq);
    Simu.push_back(std::move(c));
    return true;
}

bool CavityCurves::AddMeas(const CavityMeasurement& m, int k, int kind, const std::string& parameterText,
                           const std::string& kindText) {
    if (k < 1 || k > m.Cells || int(Meas.size()) >= CavityMaxCurves) return false;
    // The measured curve is first filled from the Z table and named with a Z prefix, whatever
    // Letter is; SetParameterType later refills and renames it from the table of the chosen
    // letter.
    CavityCurve c{CavityCurveName(parameterText, kindText), k, kind, {}};
    FillCurve(c, m.Z, m.Z, k, m.Points);
    Meas.push_back(std::move(c));
    return true;
}

void CavityCurves::SetParameterType(char letter, const CavityResults& r, const CavityMeasurement& m) {
    Letter = letter;
    for (CavityCurve& c : Simu) {
        FillCurve(c, CavityTableOf(r, letter), r.Z, 1, r.NbFreq);
        Rename(c, letter);
    }
    for (CavityCurve& c : Meas) {
        FillCurve(c, CavityTableOf(m, letter), m.Z, c.Value, m.Points);
        Rename(c, letter);
    }
}

void CavityCurves::Clear() {
    Simu.clear();
    Meas.clear();
}
