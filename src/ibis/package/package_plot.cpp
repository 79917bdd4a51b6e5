/*
 * Draws the R, L, C distribution plot on a canvas and keeps its scale in PackagePlotState.
 * DrawPackagePlot paints the background, the frame, the pin ticks and the value ticks. It then
 * draws one point per pin cell of the current die, joined by blue lines. It records the plot area
 * and the largest value it met, and FitPackagePlot turns that value into the next scale top.
 * Peripheral families read cells [1, n]; grid families number their non-empty cells column by
 * column.
 */
#include "ibis/package/package_plot.h"

#include "ibis/reader/ibis_tables.h"
#include "plot/pixel.h"
#include "util/eng_number.h"

#include <algorithm>

namespace {
// Colours are 0x00BBGGRR, so 0xFF0000 is blue.
constexpr TColor kBlack = 0x000000, kWhite = 0xFFFFFF, kBlue = 0xFF0000;

// Scales each value to its axis unit: inductances to nH and capacitances to pF, with resistance
// kept in ohms.
double PinValue(const IbisPinCell& c, PackagePlotValue v) {
    switch (v) {
    case PackagePlotValue::Resistance: return c.PinR;
    case PackagePlotValue::SelfInductance: return c.PinL * 1e9;
    case PackagePlotValue::Capacitance: return c.PinC * 1e12;
    case PackagePlotValue::MutualInductance: return c.MutualL * 1e9;
    case PackagePlotValue::MutualCapacitance: return c.MutualC * 1e12;
    }
    return 0;
}

void Line(CanvasPort& c, int x1, int y1, int x2, int y2) {
    c.MoveTo(x1, y1);
    c.LineTo(x2, y2);
}
// Puts the pen back to solid so the ticks and point squares drawn next are not dotted.
void DottedLine(CanvasPort& c, int x1, int y1, int x2, int y2) {
    c.SetPenColor(kBlack);
    c.SetPenStyle(PortPenStyle::Dot);
    Line(c, x1, y1, x2, y2);
    c.SetPenStyle(PortPenStyle::Solid);
}
void Text(CanvasPort& c, int x, int y, const std::string& text) {
    c.SetBrushStyle(PortBrushStyle::Clear);
    c.SetFontColor(kBlack);
    c.TextOut(x, y, text);
}
}  // namespace

// Example: a scale top of 3 is first below the bound 5, so the step is 0.5. A top of exactly 1 is
// not below 1, so it gets 0.2.
double PackagePlotStep(double yMax) {
    const double bounds[] = {0.1, 0.2, 0.5, 1, 2, 5, 10, 20, 50, 100, 200, 500};
    const double steps[] = {0.01, 0.02, 0.05, 0.1, 0.2, 0.5, 1, 2, 5, 10, 20, 50};
    for (size_t k = 0; k < std::size(bounds); ++k)
        if (yMax < bounds[k]) return steps[k];
    return 100;
}

// Indexed by the enumerator's value, so the order must follow PackagePlotValue.
std::string PackagePlotLabel(PackagePlotValue value) {
    static const char* const labels[] = {"Res(Ohm)", "L(nH)", "C(pF)", "Mutual L(nH)", "Mutual C(pF)"};
    return labels[static_cast<int>(value)];
}

TColor PackagePinColor(int pinType) {
    switch (pinType) {
    case pkGround: return 0xFF0000;
    case pkPower: return 0x0000FF;
    case pkNotConnected: return 0x808080;
    case pkSignal: return 0x00BFBF;
    default: return 0x008000;
    }
}

void DrawPackagePlot(CanvasPort& c, int width, int height, PackagePlotValue value, PackagePlotState& st) {
    const IbisState& s = Ibis();
    c.SetPenMode(PortPenMode::Copy);
    c.SetPenWidth(1);
    c.SetPenStyle(PortPenStyle::Solid);
    c.SetBrushStyle(PortBrushStyle::Solid);
    c.SetBrushColor(kWhite);
    c.FillRect(0, 0, width, height);
    // The bottom margin is wider to leave room for the pin numbers and the "lead number" title.
    st.Left = 30, st.Top = 30, st.Right = width - 30, st.Bottom = height - 50;
    st.YLabel = PackagePlotLabel(value);
    const double step = PackagePlotStep(st.YMax);
    // At least one column, so a package with no pins does not divide by zero.
    const int pins = std::max(1, s.PinCount);
    const double sx = static_cast<double>(st.Right - st.Left) / pins;
    const double sy = (st.Bottom - st.Top) / st.YMax;

    c.SetPenColor(kBlack);
    c.SetBrushStyle(PortBrushStyle::Clear);
    c.Rectangle(st.Left - 1, st.Top - 1, st.Right + 2, st.Bottom + 2);

    // Numbers and dotted lines appear every tenth of the pins: 250 pins label every 25th, and
    // under 20 pins label every one.
    const int every = std::max(1, s.PinCount / 10);
    for (int i = 0; i <= s.PinCount; ++i) {
        const int x = st.Left + Pixel(i * sx);
        if (x > st.Right) continue;
        c.SetPenColor(kBlack);
        Line(c, x, st.Bottom + 5, x, st.Bottom);
        if (i % every != 0) continue;
        Text(c, x - 5, st.Bottom + 5, Str(i));
        DottedLine(c, x, st.Top, x, st.Bottom);
    }
    // Ticks run from 0 while k * step stays within the top: with a top of 3 and a step of 0.5 they
    // are 0, 0.5, ... 3.
    for (int k = 0;; ++k) {
        const double v = k * step;
        if (v > st.YMax) break;
        const int y = st.Bottom - Pixel(v * sy);
        if (y < st.Top || y > st.Bottom) continue;
        Text(c, st.Left - 30, y - 8, FixedDot(v, 4, 2));
        c.SetPenColor(kBlack);
        Line(c, st.Left - 5, y, st.Left, y);
        DottedLine(c, st.Left, y, st.Right, y);
    }
    Text(c, st.Left + 100, st.Bottom + 20, "lead number");
    Text(c, st.Left - 15, st.Top - 25, st.YLabel);

    // Reset before the points. It stays 0 when nothing is plotted, and a later Fit then gives
    // 0.001.
    st.MaxValue = 0;
    const int d = s.CurrentDie;
    if (d < 1 || d > IbisDies) return;
    const size_t di = static_cast<size_t>(d);
    const bool grid = s.PackageType == pfBga || s.PackageType == pfPga;
    const bool peripheral = s.PackageType >= pfDil && s.PackageType <= pfSoic;
    bool first = true;
    int px = 0, py = 0;
    const auto point = [&](int number, const IbisPinCell& cell) {
        const double v = PinValue(cell, value);
        st.MaxValue = std::max(st.MaxValue, v);
        const int x = Pixel(st.Left + number * sx);
        // Values above the top are pinned to the top edge, while MaxValue keeps the true value for
        // Fit.
        const int y = std::max(st.Top, Pixel(st.Bottom - v * sy));
        // No line leads to the first point. Grid plots also skip the line to a point lying exactly
        // on the right edge.
        if (!first && (grid ? x < st.Right : x <= st.Right)) {
            c.SetPenColor(kBlue);
            Line(c, px, py, x, y);
        }
        first = false;
        px = x, py = y;
        c.SetPenColor(PackagePinColor(cell.PinType));
        c.SetBrushStyle(PortBrushStyle::Clear);
        c.Rectangle(x - 1, y - 1, x + 2, y + 2);
    };
    if (peripheral) {
        for (int n = 1; n <= std::min(s.PinCount, IbisGridSize); ++n) {
            const IbisPinCell* cell = s.PinGrid.Find(1, n, d);
            // A pin with no cell is drawn from a default cell, so the pin numbers stay
            // consecutive.
            point(n, cell ? *cell : IbisPinCell{});
        }
    } else if (grid) {
        // The x position is the rank among non-empty cells, not a pin number.
        int number = 0;
        for (int i = 1; i <= std::min(s.GridMaxColumn[di], IbisGridSize); ++i)
            for (int j = 1; j <= std::min(s.GridMaxRow[di], IbisGridSize); ++j)
                if (const IbisPinCell* cell = s.PinGrid.Find(i, j, d); cell && !cell->Empty()) point(++number, *cell);
    }
}

// Example: a largest value of 2.5 gives a top of 3, and hence a step of 0.5.
void FitPackagePlot(PackagePlotState& st) { st.YMax = std::max(1.2 * st.MaxValue, 0.001); }
