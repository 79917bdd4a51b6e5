#pragma once
// The graph of the de-embedding window, drawn on its own canvas: |S11| or |Z11|
// against frequency for the measurement (red) and the de-embedded result
// (lime), on linear or logarithmic axes whose automatic bounds are rounded out
// to decades, with a grid, a legend and the read-out of a clicked point.
//
// Plain C++ over the canvas port. The plot area runs from (10, 10) to
// (W - 10, H - 10); y grows downwards. Nothing is clipped: a value outside the
// bounds lands outside the plot area, a value without a place on the axes
// (not finite, or not positive on a logarithmic axis) is left out.
#include "util/canvas_port.h"
#include "util/points.h"

#include <optional>
#include <string>
#include <vector>

struct DeembedAxes {
    double Xmin = 0, Xmax = 1;  // Hz
    double Ymin = 0, Ymax = 1;  // |S11| or ohms
};

struct DeembedGraphView {
    int Width = 600, Height = 500;
    DeembedAxes Axes;
    bool XLog = false, YLog = false;
};

// Curve units to pixels (whole numbers, halves to even) and back.
Point2DType DeembedToScreen(const DeembedGraphView& v, Point2DType p);
Point2DType DeembedFromScreen(const DeembedGraphView& v, Point2DType p);

// The decade at or below and at or above x for its sign (1, 0 or -1):
// 50 -> 10 and 100, 10 -> 1 and 10, 1 -> 0.1 and 10, 0.05 -> 0.01 and 0.1,
// -50 -> -100 and -10, 0 -> 1e-9 and 1. A value that is not finite is returned.
double DeembedDecadeBelow(int sign, double x);
double DeembedDecadeAbove(int sign, double x);

// The bounds of the data: x from the first and last point of curve 1, y over
// every finite point of every curve; a single point widens x by 1 Hz on each
// side once per curve. False when curve 1 has no finite point.
bool DeembedAutoRange(const std::vector<std::vector<Point2DType>>& curves, DeembedAxes& a);

// The axis edits: X in MHz, Y in the curve unit.
struct DeembedAxisTexts {
    std::string Xmin, Xmax, Ymin, Ymax;
};

// The bounds the user typed, read by the edits' captions ("F min (MHz)",
// "F max (MHz)", "Y min", "Y max"): X given back in Hz. A text that is empty or
// no number, or a minimum above its maximum, gives nothing and `error` names
// the field.
std::optional<DeembedAxes> DeembedReadTypedAxes(const DeembedAxisTexts& edits, std::string& error);
// The edits' texts of the bounds (X in MHz) in the general form.
DeembedAxisTexts DeembedAxesTexts(const DeembedAxes& a);

// The typed bounds checked against the axes they are drawn on. Besides what
// DeembedReadTypedAxes refuses, a minimum equal to its maximum, a frequency
// below 0, and a bound at or below 0 on a logarithmic axis give nothing, with
// `error` naming the first field refused and why. A linear frequency axis may
// start at 0.
std::optional<DeembedAxes> DeembedReadAxesFor(const DeembedAxisTexts& edits, bool xLog, bool yLog,
                                              std::string& error);

// The drawn bounds. With userAxes the edits (read as DeembedReadAxesFor reads
// them) give them; when they are refused, userAxes is cleared and `refused`
// says which field and why (it is empty otherwise), so a typed bound is never
// dropped without a word. Without typed bounds, the automatic bounds rounded
// out to decades (a linear axis following the data by whole grid steps), and
// the edits are rewritten with them. False when there is nothing to range.
bool DeembedResolveAxes(const std::vector<std::vector<Point2DType>>& curves, bool xLog, bool yLog, bool& userAxes,
                        DeembedAxisTexts& edits, DeembedAxes& axes, std::string& refused);

// The legend text of curve c (1 or 2).
std::string DeembedLegendText(int c, bool zParams);

// The whole picture: the white box with its black border and, when there are
// curves and bounds, the dotted grid with its labels, the curves marked at every
// point and the legend.
void DrawDeembedGraph(CanvasPort& c, const DeembedGraphView& v, const std::vector<std::vector<Point2DType>>& curves,
                      bool zParams, bool withAxes);

// "(x ; y)" of a clicked point: x "0.00E+0", y "0.###".
std::string DeembedReadOutText(Point2DType p);
// That text written at (X - 10, Y - 15) for the pixel (X, Y).
void DrawDeembedReadOut(CanvasPort& c, const DeembedGraphView& v, int X, int Y);
