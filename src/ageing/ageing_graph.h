#pragma once
// The graphs of the ageing expert (measurements and analysis results), drawn on
// their own canvas with the plot kit: frequency on a linear or decade axis with
// 10-pixel margins, bounds fitted to the decades of the data or typed by the
// user, a dotted grid, curves in the expert's twenty colours, a legend, and the
// read-out of a clicked point.
#include "ageing/ageing_import.h"
#include "util/canvas_port.h"
#include "util/types.h"

#include <string>
#include <vector>

// The colour of the k-th curve (1..20; others wrap).
TColor AgeingCurveColour(int k);

struct AgeingBounds {
    double Fmin = 1e6, Fmax = 1e9, Amin = 0, Amax = 100;
};
// The extent of curves: the frequencies from the first to the last point of the
// first curve, the amplitudes over every point; curves of a single point widen
// the frequencies by 1 Hz on each side once per curve. Empty (all 0) without points.
struct AgeingExtent {
    double Fmin = 0, Fmax = 0, Amin = 0, Amax = 0;
    bool Empty() const { return Fmin == Fmax; }
};
AgeingExtent CurvesExtent(const std::vector<const std::vector<MeasPoint>*>& curves);
// The automatic bounds: the decade below the smallest and above the largest values.
AgeingBounds DecadeBounds(const AgeingExtent& e);

struct AgeingGraphCurve {
    std::vector<MeasPoint> Points;
    std::string Name;
    bool Extracted = false;  // a harmonics or envelope curve: squares, and its own colour count
};

enum class AgeingGraphCheck { Ok, LogOfNegative, ScaleProblem };
AgeingGraphCheck CheckAgeingGraph(const AgeingBounds& b, bool logFreq, const AgeingExtent& data);
// The message of a failed check.
std::string AgeingGraphCheckText(AgeingGraphCheck c);

// Data to pixels (halves to even) and back, on a canvas of w x h.
PortPoint AgeingDataToPixel(const AgeingBounds& b, bool logFreq, int w, int h, MeasPoint p);
MeasPoint AgeingPixelToData(const AgeingBounds& b, bool logFreq, int w, int h, int x, int y);

// The frame, the grid, the curves and (when asked) the legend.
void DrawAgeingGraph(CanvasPort& c, int w, int h, const AgeingBounds& b, bool logFreq,
                     const std::vector<AgeingGraphCurve>& curves, bool legend);
// The empty graph: a black frame on white.
void DrawAgeingFrame(CanvasPort& c, int w, int h);

// The read-out of a clicked point: "(f ; a)" with f "0.00E+0" and a "0.###",
// written beside the click so that it stays on the canvas.
std::string AgeingReadOutText(MeasPoint p);
PortPoint AgeingReadOutPlace(int x, int y, int w, int h);
void DrawAgeingReadOut(CanvasPort& c, int x, int y, int w, int h, MeasPoint p);
