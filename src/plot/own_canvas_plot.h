#pragma once
// The plot that a result window draws on its own canvas, without the Graph2D
// engine: a curve area with 10-pixel margins (or, left and below, margins as
// wide as its numbers), automatic bounds and grid steps, a dotted grid with
// value labels and axis titles, the curves (polylines,
// density bars, folded traces or marked points) and a legend at the top. The
// transient window, the eye diagram and the parametric viewer draw through it,
// each with its own constants and texts (OwnCanvasStyle).
#include "util/canvas_port.h"
#include "util/points.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

inline constexpr int OwnCanvasMargin = 10;

// The window of the plot and the size of its canvas. The curve area keeps
// OwnCanvasMargin pixels to the canvas's top and right edges, Left pixels to
// its left edge and Bottom pixels to its bottom one. With LabelsOutside the
// grid numbers stand in those margins, left of and under the curve area
// (OwnCanvasFitLabels makes them wide enough); otherwise they are written
// inside the curve area along its left and bottom edges.
struct OwnCanvasFrame {
    int Width = 700, Height = 600;
    double Xmin = 0, Xmax = 1, Ymin = 0, Ymax = 1;
    int Left = OwnCanvasMargin, Bottom = OwnCanvasMargin;
    bool LabelsOutside = false;
};

// Data units to pixels (whole numbers, halves to even) and back.
Point2DType OwnCanvasDataToPixel(const OwnCanvasFrame& f, Point2DType data);
Point2DType OwnCanvasPixelToData(const OwnCanvasFrame& f, Point2DType pixel);

// The automatic window and grid step of one axis from the extent of its curves.
struct OwnCanvasAxis {
    double Min = 0, Max = 1, Step = 0.5;
};
// The plot kit's automatic linear axis (AutoLinearAxis).
OwnCanvasAxis OwnCanvasAutoAxis(double lo, double hi);
// The grid step of a range: 0.2, 0.5 or 1 times its decade by its mantissa
// (1..2, 2..5, 5..10).
double OwnCanvasGridStep(double range);

enum class OwnCurveForm {
    Polyline,      // a line through the points
    Bars,          // density classes of width ClassWidth standing on y = 0
    FoldedTraces,  // a polyline that lifts the pen where x goes back
    MarkedPoints,  // the points inside the window joined and marked by circles
    MarkedSquares, // the points inside the window joined: a circle on the first, squares on the others
};

struct OwnCanvasCurve {
    const Point2DType* Points = nullptr;
    int Count = 0;
    TColor Color = 0;
    std::string Name;         // the legend text
    double ClassWidth = 0;    // Bars only
    bool SquareMark = false;  // the legend marks the curve with a square, not a circle
};

struct OwnCanvasStyle {
    std::string XTitle, YTitle;
    int FontSize = 12;      // points; 0 leaves the canvas's font
    int CurvePenWidth = 1;
    OwnCurveForm Form = OwnCurveForm::Polyline;
    PortPenStyle GridPen = PortPenStyle::Dot;
    // Grid lines: vertical ones at k = 0 .. round(span / step) + XLinesAdjust,
    // horizontal ones at k = 1 .. round(span / step) + YLinesAdjust.
    int XLinesAdjust = 0, YLinesAdjust = 0;
    // The numbers' own format; none: engineering text, 2 decimals, one notation
    // for the whole axis (OwnCanvasAxisLabels).
    std::function<std::string(double)> LabelX, LabelY;
    // Left end of the legend's name column: Width - LegendFromRight, or
    // LegendLeft when LegendFromRight is 0.
    int LegendFromRight = 180, LegendLeft = 100;
};

// The grid steps of both axes, in data units.
struct OwnCanvasGrid {
    double StepX = 0.5, StepY = 0.5;
};

// The numbers of one axis's grid lines, (value, text) in increasing order: the
// lines from the window's lower end in steps (x from k = 0, y from k = 1, as
// the grid draws them). Without the style's own format all take one notation,
// decided once for the axis (AxisLabelTexts of "suffix_2": the scale letter of
// the largest, or E-notation for all below 1 f), never "1.00f" beside
// "8.00E-016".
std::vector<std::pair<double, std::string>> OwnCanvasAxisLabels(const OwnCanvasFrame& f, const OwnCanvasGrid& grid,
                                                                const OwnCanvasStyle& style, bool xAxis);
// The frame with its numbers outside the curve area: Left as wide as the widest
// y number and Bottom as high as a line of x numbers, each with a gap, in the
// style's font; never narrower than OwnCanvasMargin.
OwnCanvasFrame OwnCanvasFitLabels(CanvasPort& c, OwnCanvasFrame f, const OwnCanvasGrid& grid,
                                  const OwnCanvasStyle& style);

// The frame (clearing the canvas with its brush), then, when the window is not
// empty on either axis, the grid, titles and curves; the legend always. Returns
// false for an empty or inverted window (the caller reports the scale problem).
bool DrawOwnCanvasPlot(CanvasPort& c, const OwnCanvasFrame& f, const OwnCanvasGrid& grid,
                       const std::vector<OwnCanvasCurve>& curves, const OwnCanvasStyle& style);
// The steps of DrawOwnCanvasPlot. With labelsOnly the grid writes its labels and
// titles again without its lines (over the bars of a density display).
void DrawOwnCanvasGrid(CanvasPort& c, const OwnCanvasFrame& f, const OwnCanvasGrid& grid,
                       const OwnCanvasStyle& style,
                       bool labelsOnly = false);
// A curve of one point, which has no line, shows as a dot of the curve's
// colour 3 pixels around the point when it lies in the window, whatever its
// form but Bars (a lone class is its bar).
void DrawOwnCanvasCurve(CanvasPort& c, const OwnCanvasFrame& f, const OwnCanvasCurve& curve, OwnCurveForm form);
void DrawOwnCanvasLegend(CanvasPort& c, const OwnCanvasFrame& f, const std::vector<OwnCanvasCurve>& curves,
                         const OwnCanvasStyle& style);
// The mark of a clicked point: a circle of 3 pixels around (x, y) in the solid
// black pen, of the pen's width, filled with the canvas brush.
void DrawOwnCanvasClickMark(CanvasPort& c, int x, int y);
