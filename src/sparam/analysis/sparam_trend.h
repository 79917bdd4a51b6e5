#pragma once
// The trend curve of the S-parameter analysis window: the response of an ideal
// model computed over a sweep of its own, laid beside simulated or measured
// curves. The model is one of 13 lumped R, L, C combinations (whose impedance
// the caller gives, computed as end load 1 of a line: interconnect/trend_loads.h)
// or an ideal transmission line computed here.
#include "sparam/data/port_data.h"
#include "util/complex_math.h"

#include <string>
#include <vector>

// The "Model" list, by index: 0 .. 12 are the lumped models, 13 the ideal line.
inline constexpr int TrendIdealLineModel = 13;
const std::vector<std::string>& TrendModelItems();
bool IsTrendIdealLine(int model);

// The frequency sweep of a trend: at most 4000 points.
inline constexpr int TrendMaxPoints = 4000;
inline constexpr const char* TrendPointLimitMessage = "The number of frequency for is limited to 4000 points.";
struct TrendSweep {
    bool Logarithmic = true;
    double FminHz = 1e6;
    double FmaxHz = 1e9;
    int Points = 100;
};
// The frequencies of the sweep: Points clamped to 1 .. 4000 (one point gives
// Fmin); `limited` tells that more than 4000 were asked.
std::vector<double> TrendFrequencies(const TrendSweep& sweep, bool& limited);

// The ideal line as entered: its characteristic impedance, its propagation
// (a time over 1 m, or a velocity and a length) and its attenuation in dB/m.
struct TrendLineValues {
    double Zc = 50;      // ohms
    double Td = 5e-9;    // s, over the whole length
    double Vp = 2e8;     // m/s
    double Len = 1;      // m
    double AttenDb = 0;  // dB/m
    double Alpha = 0;    // nepers/m
};
// Given by its propagation time: the length is 1 m, so the attenuation acts
// over 1 m whatever the physical length.
TrendLineValues TrendLineByDelay(double zc, double td, double attenDbPerMetre);
TrendLineValues TrendLineByVelocity(double zc, double vp, double len, double attenDbPerMetre);
// Nepers per metre of an attenuation in dB per metre: dB / (20 log10 e), that
// is dB / 8.686.
double AttenuationNepers(double dbPerMetre);

// What the trend computes, apart from the model's own values.
struct TrendSettings {
    int Model = 0;                    // index of TrendModelItems
    TypeSParam Type = TypeSParam::Z;  // S, Z, Y or ABCD
    int Param = 1;                    // 1 = 11, 2 = 12, 3 = 21, 4 = 22 (ideal line only)
    double Zref = 50;                 // reference of the S-parameters, ohms
    bool Lossy = false;
    TrendLineValues Line;
};

// The complex value the trend shows at frequency f against frequency. For a
// lumped model `load` is its impedance at f (not a number when it cannot be
// computed); the ideal line ignores it. A lumped S of exactly 0 becomes 1e-6 so
// that its dB value stays finite.
complexe TrendFreqValue(const TrendSettings& s, double f, complexe load);
// The reflection coefficient the trend shows on the Smith chart: S11 of the
// line, or (Z - Zref) / (Z + Zref) of the load.
complexe TrendSmithValue(const TrendSettings& s, double f, complexe load);
// The ideal line's parameter `param` of kind `type` at frequency f.
complexe IdealLineValue(const TrendSettings& s, double f);

// A displayed value held under the plot's ceiling: min(y, 1e6), and 1e6 for a
// value that is not a number.
double TrendCeiling(double y);

// The curve names: prefix + "11-Trend" + n + "-" + format name against
// frequency (prefix "S", "Z", "Y" or "ABCD"; "Z" for ABCD of the model "R"),
// "S11-Trend" + n on the Smith chart.
std::string TrendCurveName(const TrendSettings& s, int n, const std::string& formatName);
std::string TrendSmithCurveName(int n);
