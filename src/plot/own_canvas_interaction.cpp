/*
 * Turns mouse actions on a plot into changes of its window and into read-out texts. The ladder and
 * shift functions move one axis's bounds, and the two zoom functions rewrite the frame's four
 * bounds. OwnCanvasZoom carries a press through its mode: MouseDown either zooms the frame or
 * stores the press pixel, and the following MouseUp says whether that press starts a measurement.
 * Its customDone_ flag outlives Stop so that the release after a custom zoom does not measure.
 */
#include "plot/own_canvas_interaction.h"

#include "plot/number_format.h"
#include "util/eng_number.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

// r is taken before hi moves, so each step uses the old range. Growing cycles through steps
// 1→3→2→1: lo 0, hi 10, step 1 gives hi 15, step 3. A refused shrink leaves both hi and step
// unchanged.
void OwnCanvasLadder(double lo, double& hi, int& step, bool grow) {
    const double r = hi - lo;
    if (step < 1 || step > 3) return;
    if (grow) {
        static constexpr double by[] = {0.5, 0.2, 0.2};
        static constexpr int next[] = {3, 1, 2};
        hi += by[step - 1] * r;
        step = next[step - 1];
        return;
    }
    static constexpr double by[] = {0.2, 0.2, 0.5};
    static constexpr int next[] = {2, 3, 1};
    const double d = hi - by[step - 1] * r;
    if (lo < d) hi = d, step = next[step - 1];
}

void OwnCanvasShift(double& lo, double& hi, double fifths) {
    // A negative `fifths` moves the window down; the range stays the same.
    const double d = 0.2 * (hi - lo) * fifths;
    lo += d;
    hi += d;
}

void OwnCanvasZoomAt(OwnCanvasFrame& f, Point2DType c, double factor) {
    // Nothing is clamped: range 10 at centre 3 with factor 0.5 gives 0.5..5.5.
    const double rx = (f.Xmax - f.Xmin) * factor / 2, ry = (f.Ymax - f.Ymin) * factor / 2;
    f.Xmin = c.x - rx, f.Xmax = c.x + rx, f.Ymin = c.y - ry, f.Ymax = c.y + ry;
}

bool OwnCanvasZoomTo(OwnCanvasFrame& f, Point2DType a, Point2DType b) {
    if (a.x == b.x || a.y == b.y) return false;
    f.Xmin = std::min(a.x, b.x), f.Xmax = std::max(a.x, b.x);
    f.Ymin = std::min(a.y, b.y), f.Ymax = std::max(a.y, b.y);
    return true;
}

OwnCanvasGesture OwnCanvasGestureOf(int pressX, int pressY, int releaseX, int releaseY) {
    // A move of exactly 2 pixels still counts as no move.
    const bool movedX = std::abs(releaseX - pressX) > 2, movedY = std::abs(releaseY - pressY) > 2;
    if (movedX && movedY) return OwnCanvasGesture::DiagonalMeasure;
    if (movedX) return OwnCanvasGesture::HorizontalMeasure;
    if (movedY) return OwnCanvasGesture::VerticalMeasure;
    return OwnCanvasGesture::PointReadOut;
}

std::string FormatTrimmedDecimals(double v, int decimals) {
    std::string s = FormatRealWithPattern("%." + std::to_string(decimals) + "f", v);
    // Zeros are trimmed only after a separator, so "100" from 0 decimals stays whole; -0.0001 with
    // 3 decimals becomes "-0.000", then "-0", then "0".
    if (s.find(DecimalSeparator()) != std::string::npos) {
        while (s.back() == '0') s.pop_back();
        if (s.back() == DecimalSeparator()) s.pop_back();
    }
    return s == "-0" ? "0" : s;
}

std::string MantissaExponentText(double v, int decimals, bool keepZeros) {
    const auto mantissa = [&](double m) {
        return keepZeros ? FormatRealWithPattern("%." + std::to_string(decimals) + "f", m)
                         : FormatTrimmedDecimals(m, decimals);
    };
    if (!std::isfinite(v)) return FloatToStrDot(v);
    if (v == 0) return mantissa(0) + "E+0";
    int e = static_cast<int>(std::floor(std::log10(std::fabs(v))));
    double m = v / std::pow(10.0, e);
    const double scale = std::pow(10.0, decimals);
    // Rounding can carry the mantissa to 10: 9.996 with 2 decimals rounds to 1000 ≥ 1000, so m
    // becomes 0.9996 and e rises, giving "1E+1" or "1.00E+1".
    if (std::round(std::fabs(m) * scale) >= 10 * scale) {
        m /= 10;
        ++e;
    }
    return mantissa(m) + "E" + (e < 0 ? "-" : "+") + std::to_string(std::abs(e));
}

std::string OwnCanvasPointText(Point2DType p) {
    return "(" + FormatEngValue(p.x, 3) + " ; " + FormatTrimmedDecimals(p.y, 3) + ")";
}

std::string OwnCanvasDxText(double dx, bool diagonal) {
    if (!diagonal) return "(dx = " + FormatEngValue(dx, 2) + ")";
    static constexpr struct {
        double from, scale;
        const char* letter;
    } rows[] = {{0.1, 1, ""}, {1e-3, 1e3, "m"}, {1e-6, 1e6, "u"}, {1e-9, 1e9, "n"}, {1e-12, 1e12, "p"},
                {1e-15, 1e15, "f"}};
    // Rows run from the largest threshold down, and the first one |dx| reaches sets the letter:
    // 0.0042 gives "4.20m".
    for (const auto& r : rows)
        if (std::fabs(dx) >= r.from) return "(dx = " + FormatRealWithPattern("%.2f", dx * r.scale) + r.letter + ")";
    return "(dx = )";
}

std::string ScientificText(double v) {
    // Zero and non-finite values skip the logarithm and always show exponent "+0".
    if (v == 0 || !std::isfinite(v)) return FormatRealWithPattern("%.2f", v) + "E+0";
    int e = static_cast<int>(std::floor(std::log10(std::fabs(v))));
    double m = v / std::pow(10.0, e);
    // This is the same carry check at two decimals: 9.999 becomes "1.00E+1".
    if (std::fabs(std::round(m * 100) / 100) >= 10) m /= 10, ++e;
    return FormatRealWithPattern("%.2f", m) + "E" + (e < 0 ? "-" : "+") + std::to_string(std::abs(e));
}

std::string OwnCanvasDyText(double dy) { return "(dy = " + ScientificText(dy) + ")"; }

void OwnCanvasZoom::Choose(OwnCanvasZoomMode m) {
    mode_ = m;
    firstSet_ = false;
    customDone_ = false;
    // Only a custom zoom restarts the rubber-band move count.
    if (m == OwnCanvasZoomMode::Custom) moveCount_ = 0;
}

void OwnCanvasZoom::Stop() {
    mode_ = OwnCanvasZoomMode::None;
    firstSet_ = false;
}

void OwnCanvasZoom::Reset() {
    Stop();
    customDone_ = false;
}

OwnCanvasZoom::PressResult OwnCanvasZoom::MouseDown(OwnCanvasFrame& f, int X, int Y) {
    const Point2DType p = OwnCanvasPixelToData(f, {double(X), double(Y)});
    switch (mode_) {
    case OwnCanvasZoomMode::In:
    case OwnCanvasZoomMode::Out:
        OwnCanvasZoomAt(f, p, mode_ == OwnCanvasZoomMode::In ? 0.5 : 2);
        return {Press::ZoomedAt, p};
    case OwnCanvasZoomMode::Custom:
        if (!firstSet_) {
            first_ = p;
            firstSet_ = true;
            return {Press::FirstCorner, p};
        }
        customDone_ = OwnCanvasZoomTo(f, first_, p);
        // Stop clears the mode, but customDone_ stays set so the coming MouseUp does not measure.
        Stop();
        return {customDone_ ? Press::ZoomedTo : Press::NotZoomed, p};
    case OwnCanvasZoomMode::None:
        break;
    }
    // Only a press made with no zoom mode is stored for measuring.
    pressX_ = X, pressY_ = Y;
    return {Press::Measure, p};
}

bool OwnCanvasZoom::MouseMove() {
    if (mode_ != OwnCanvasZoomMode::Custom || !firstSet_) return false;
    // The counter resets only when it reaches 8.
    if (++moveCount_ < 8) return false;
    moveCount_ = 0;
    return true;
}

bool OwnCanvasZoom::MouseUp() {
    const bool measures = mode_ == OwnCanvasZoomMode::None && !customDone_;
    customDone_ = false;
    return measures;
}
