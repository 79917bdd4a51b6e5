/*
 * Builds the cut window's curves from the simulated scan maps, and computes their plot bounds and
 * colours. AddCut validates the request and snaps the typed coordinate to a grid line through
 * GridLineOfCoordinate. It then samples the chosen map along that line into a named curve and
 * clears ManualBounds in the caller's CutState. AutoCutBounds later reads the finite values of all
 * stored curves to pick decade-rounded value bounds, and hands them to WidenEqualBounds so no axis
 * collapses. CutQuantityTexts, CutQuantityMap and CutQuantityInDb tie a quantity index to its
 * label, its map and its dB conversion.
 */
#include "nearfield/scan/nf_cut.h"

#include "spectrum/fft/fft_engine.h"
#include "util/scalar_math.h"

#include <algorithm>
#include <cmath>
#include <limits>

// The static array is built on the first call and shared afterwards. Its order must match the
// quantity indices, because CutQuantityMap casts indices 0..15 straight to map ids and AddCut
// builds titles from the same index.
const std::array<std::string, CutQuantityCount>& CutQuantityTexts() {
    static const std::array<std::string, CutQuantityCount> texts = {
        "Htotal (dBA/m)",      "Hx (dBA/m)",          "Hy (dBA/m)",     "Hz (dBA/m)",
        "Hx ph. (deg.)",       "Hy ph. (deg.)",       "Hz ph. (deg.)",  "Htang (dBA/m)",
        "Etotal (dBV/m)",      "Ex (dBV/m)",          "Ey (dBV/m)",     "Ez (dBV/m)",
        "Ex ph. (deg.)",       "Ey ph. (deg.)",       "Ez ph. (deg.)",  "Etang (dBV/m)",
        "Simu-measure (abs)",  "Simu-measure (pond)", "Simu-Mem (abs)", "Simu-Mem (pond)",
        "Measure-Mem (abs)",   "Measure-Mem (pond)"};
    return texts;
}

// The cut's quantity list follows the first 16 maps of the store one for one.
ScanMapId CutQuantityMap(int quantity) { return static_cast<ScanMapId>(quantity); }

bool CutQuantityInDb(int quantity) {
    const ScanMapId m = CutQuantityMap(quantity);
    // Only the six phase maps stay in degrees; every other index, including those without a map,
    // is reported as dB.
    return m != HxPhaseMap && m != HyPhaseMap && m != HzPhaseMap && m != ExPhaseMap && m != EyPhaseMap &&
           m != EzPhaseMap;
}

int GridLineOfCoordinate(double mm, double stepMetres) {
    const double stepMm = stepMetres * 1000;
    // The negated test also rejects a NaN step, as well as a zero or negative step.
    if (!(stepMm > 0) || !std::isfinite(mm)) return -1;
    const int i = static_cast<int>(std::lround(mm / stepMm));
    if (i < 0 || i > ScanGridLast) return -1;
    const double line = i * stepMm;
    const double tolerance = 1e-9 * std::max(std::fabs(line), 1.0);
    return std::fabs(mm - line) <= tolerance ? i : -1;
}

CutAddResult AddCut(CutState& s, const ScanMaps* maps, double stepMetres, CutAxis axis, int quantity,
                    const std::string& coordText, double coordMm, int freq) {
    // The checks run in this order, so a full state reports Full even when other arguments are
    // also bad.
    if (static_cast<int>(s.Curves.size()) >= CutCurveMax) return CutAddResult::Full;
    if (quantity < 0 || quantity >= CutMapQuantities) return CutAddResult::NoMap;
    if (!maps) return CutAddResult::NoMaps;
    if (freq < 1 || freq > ScanFreqMax) return CutAddResult::NoFrequency;
    // Computed is indexed by the 1-based frequency directly; freq was range-checked just above.
    if (!maps->Computed[static_cast<std::size_t>(freq)]) return CutAddResult::NotComputed;
    const int line = GridLineOfCoordinate(coordMm, stepMetres);
    if (line < 0) return CutAddResult::NoLine;
    CutCurve c;
    // Example: quantity 1, axis X and coordText "2.4" give "Hx (dBA/m) along X axis at Y = 2.4
    // mm".
    c.Name = CutQuantityTexts()[quantity] + (axis == CutAxis::X ? " along X axis at Y = " : " along Y axis at X = ") +
             coordText + " mm";
    const ScanMap& map = (*maps)[CutQuantityMap(quantity)];
    const bool db = CutQuantityInDb(quantity);
    // A magnitude of 0 (outside the computed scan area) has no level in dB:
    // the point is left without value instead of at AmplitudeToDb's -200 floor,
    // which would stretch the value axis down to the decade of -1000.
    for (int i = 0; i <= ScanGridLast; ++i) {
        // Along X the cut line is the second (Y) grid index and i walks the first; along Y the
        // roles swap.
        const double v = axis == CutAxis::X ? map.At(i, line, freq) : map.At(line, i, freq);
        const double y = !db ? v : v > 0 ? AmplitudeToDb(v) : std::numeric_limits<double>::quiet_NaN();
        // The abscissa is in mm: with a 0.0002 m step, point 150 sits at 30 mm.
        c.Points[i] = {(i * 1000) * stepMetres, y};
    }
    s.Curves.push_back(std::move(c));
    // Adding a curve returns the window to automatic bounds.
    s.ManualBounds = false;
    return CutAddResult::Added;
}

CutBounds AutoCutBounds(const CutState& s, double stepMetres) {
    CutBounds b;
    // Xmax matches the last point's abscissa; Xmin keeps its default 0.
    b.Xmax = 150 * stepMetres * 1000;
    // The values span the points that have one.
    double lo = std::numeric_limits<double>::infinity(), hi = -lo;
    for (const CutCurve& c : s.Curves)
        for (const Point2DType& p : c.Points)
            if (std::isfinite(p.y)) {
                lo = std::min(lo, p.y);
                hi = std::max(hi, p.y);
            }
    // With no curve or no finite value, the default 0..1 value range is returned with the computed
    // Xmax.
    if (lo > hi) return b;
    // The second argument carries the sign of the bound being rounded.
    b.Ymin = FloorDecade(lo, lo < 0 ? -1 : 1);
    b.Ymax = CeilDecade(hi, hi < 0 ? -1 : 1);
    return WidenEqualBounds(b);
}

CutBounds WidenEqualBounds(CutBounds b) {
    auto widen = [](double& lo, double& hi) {
        if (lo != hi) return;
        // Example: bounds 0 and 0 become -1 and 1; bounds -40 and -40 become -44 and -36.
        const double d = std::max(1.0, std::fabs(lo) / 10);
        lo -= d;
        hi += d;
    };
    widen(b.Xmin, b.Xmax);
    widen(b.Ymin, b.Ymax);
    return b;
}

TColor CutCurveColor(int index) {
    static const std::array<std::array<int, 3>, 20> rgb = {{{255, 0, 0},     {0, 255, 0},     {0, 0, 255},
                                                            {255, 255, 0},   {255, 0, 255},   {0, 255, 255},
                                                            {0, 0, 0},       {8, 8, 240},     {8, 0, 248},
                                                            {8, 0, 248},     {170, 170, 170}, {160, 160, 160},
                                                            {160, 160, 160}, {160, 10, 160},  {160, 160, 255},
                                                            {10, 160, 10},   {10, 255, 160},  {255, 160, 160},
                                                            {10, 255, 255},  {255, 255, 10}}};
    // Indices outside 0..19 take the nearest end of the table. Red is packed into the low byte,
    // then green, then blue.
    const auto& c = rgb[std::clamp(index, 0, 19)];
    return static_cast<TColor>(c[0] | (c[1] << 8) | (c[2] << 16));
}
