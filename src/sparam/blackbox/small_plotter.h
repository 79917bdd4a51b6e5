#pragma once
// The small Cartesian plotter of the black-box window: curves of (x in Hz, y)
// points on linear or logarithmic axes whose bounds come from the data (rounded
// out to decades) or from the four bound edits, a dotted grid with labels,
// curves joined from visible point to visible point with small markers, and a
// legend at the top right. Value-pixel mapping, decade rounding and data range
// are the de-embedding graph's (deembed_graph.h).
//
// Plain C++ over the canvas port.
#include "sparam/deembed/deembed_graph.h"
#include "util/canvas_port.h"

#include <string>
#include <vector>

struct PlotCurve {
    std::vector<Point2DType> Points;
    TColor Colour = 0;
    bool Square = false;  // square markers (else circles)
    std::string Legend;
};

// Curve colour c (1 .. 20, any other wraps into that range).
TColor SmallPlotColour(int c);

struct SmallPlot {
    int Width = 600, Height = 560;
    bool XLog = false, YLog = false;
    bool ManualBounds = false;
    // X in MHz, written with '.' whatever the locale.
    DeembedAxisTexts Edits{"1.0", "1000.0", "0.1", "1.0"};
    // The bounds last drawn: kept while the edits hold no pair that reads.
    DeembedAxes Shown{1e6, 1e9, 0.1, 1.0};
};

inline constexpr const char* PlotLogMessage = "Log of a negative number";
inline constexpr const char* PlotScaleMessage = "Scale Problem";

struct SmallPlotFrame {
    bool Drawable = false;  // curves and a valid scale
    DeembedAxes Axes;
    std::string Warning;  // PlotLogMessage or PlotScaleMessage when the scale is refused
};

// The bounds of the next drawing. Manual bounds are read from the edits, or
// when they do not read (DeembedReadTypedAxes) the bounds last drawn are kept
// and written back into them; automatic ones are the data range rounded out to
// decades and are written back into the edits.
SmallPlotFrame ResolveSmallPlot(SmallPlot& p, const std::vector<PlotCurve>& curves);

// The white box with its border and, when the frame is drawable, the grid, the
// curves and the legend.
void DrawSmallPlot(CanvasPort& c, const SmallPlot& p, const SmallPlotFrame& f, const std::vector<PlotCurve>& curves);

// The bound edit text of a value: '.' decimals.
std::string PlotBoundText(double v);
// The four edits' texts of the bounds (X in MHz).
DeembedAxisTexts PlotBoundTexts(const DeembedAxes& a);
