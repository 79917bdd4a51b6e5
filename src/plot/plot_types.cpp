/*
 * Holds the default colour and point-mark tables of the seven curve families and the lookups
 * between families, their text keys and those defaults. The key table follows the order of
 * CurveFamily, so a family's enumerator value is its position in the table. Per-curve defaults are
 * numbered from 1 and read with at(). A curve number outside 1..5 (1..3 for Gab) therefore throws
 * std::out_of_range.
 */
#include "plot/plot_types.h"

const std::array<TColor, 5> DefaultColorSimu = {0x0000FF, 0x008000, 0xFF0000, 0x0080FF, 0xFF00FF};
const std::array<TColor, 5> DefaultColorMeas = {0x000080, 0x0FF000, 0xFF8000, 0x00FFFF, 0x400080};
const std::array<TColor, 5> DefaultColorMem = {0x4B4B4B, 0x6A6A6A, 0x949494, 0xACACAC, 0xC3C3C3};
const std::array<TColor, 5> DefaultColorTrendSimu = {0x1040FF, 0x008000, 0xFF0000, 0x0080FF, 0xFF00FF};
const std::array<TColor, 5> DefaultColorTrendMeas = {0xFFFF00, 0x000000, 0xF00808, 0xF80008, 0xF80008};
const std::array<TColor, 5> DefaultColorTrendMem = {0x0FFFFF00, 0x0F000000, 0x0FF00808, 0x0FF80008, 0x0FF80008};
const std::array<TColor, 3> DefaultColorGabarit = {0x400000, 0x0A0A0000, 0x0AF0A808};

namespace {
// Every five-slot family shares these marks, so slots 1..5 of each get the same five names.
constexpr std::array<const char*, 5> kPointForms = {"Ellipse", "Carre", "Triangle", "Plus", "Croix"};
// Must keep the order of CurveFamily, because FamilyOfKey turns a position into the enumerator and
// FamilyKey indexes by FamilyIndex.
constexpr std::array<const char*, CurveFamilyCount> kKeys = {"Simu",      "Meas",     "Mem", "TrendSimu",
                                                             "TrendMeas", "TrendMem", "Gab"};
}  // namespace

const std::array<const char*, 5> DefaultPointFormSimu = kPointForms;
const std::array<const char*, 5> DefaultPointFormMeas = kPointForms;
const std::array<const char*, 5> DefaultPointFormMem = kPointForms;
const std::array<const char*, 5> DefaultPointFormTrendSimu = kPointForms;
const std::array<const char*, 5> DefaultPointFormTrendMeas = kPointForms;
const std::array<const char*, 5> DefaultPointFormTrendMem = kPointForms;
const std::array<const char*, 3> DefaultPointFormGabarit = {"Ellipse", "Carre", "Triangle"};

CurveFamily FamilyOfKey(const std::string& key) {
    // E.g. "TrendMeas" matches position 4 and gives TrendMeas, while "trendmeas" or "None" give
    // None.
    for (int i = 0; i < CurveFamilyCount; ++i)
        if (key == kKeys[static_cast<std::size_t>(i)]) return static_cast<CurveFamily>(i);
    return CurveFamily::None;
}

const char* FamilyKey(CurveFamily f) {
    // None is handled first because its index, 7, lies past the seven keys.
    return f == CurveFamily::None ? "" : kKeys[static_cast<std::size_t>(FamilyIndex(f))];
}

TColor DefaultCurveColor(CurveFamily f, int k) {
    // k - 1 becomes an unsigned index, so k = 0 wraps to a huge value and at() throws; None
    // returns 0 without looking at k.
    const auto i = static_cast<std::size_t>(k - 1);
    switch (f) {
    case CurveFamily::Simu: return DefaultColorSimu.at(i);
    case CurveFamily::Meas: return DefaultColorMeas.at(i);
    case CurveFamily::Mem: return DefaultColorMem.at(i);
    case CurveFamily::TrendSimu: return DefaultColorTrendSimu.at(i);
    case CurveFamily::TrendMeas: return DefaultColorTrendMeas.at(i);
    case CurveFamily::TrendMem: return DefaultColorTrendMem.at(i);
    case CurveFamily::Gab: return DefaultColorGabarit.at(i);
    case CurveFamily::None: break;
    }
    return 0;
}

const char* DefaultPointForm(CurveFamily f, int k) {
    // Only Gab has its own three-entry table; every other family, None included, reads the shared
    // five marks.
    if (f == CurveFamily::Gab) return DefaultPointFormGabarit.at(static_cast<std::size_t>(k - 1));
    return kPointForms.at(static_cast<std::size_t>(k - 1));
}
