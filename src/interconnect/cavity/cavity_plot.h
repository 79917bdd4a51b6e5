#pragma once
// The cavity window's own graph: the automatic and shown ranges of its curves,
// the scale checks, the mapping between pixels and data, the drawing of axes,
// grid, curves and legend on a canvas port, and the read-out of a clicked point.
#include "interconnect/cavity/cavity_display.h"
#include "util/canvas_port.h"
#include "util/points.h"

#include <string>

struct CavityRange {
    double XMin = 1e6, XMax = 1e9;  // Hz
    double YMin = 0, YMax = 1;
};

// The plot's state between refreshes.
struct CavityPlot {
    bool ManualBounds = false;
    bool XLog = false, YLog = false;
    CavityRange Auto;   // from the curves, reset by every refresh
    CavityRange Shown;  // the limits the last plot used
    bool BadLogScale = false, BadScale = false;
    int Width = 0, Height = 0;  // of the paint box
};

// The range of the curves: X from the first and last point of the first
// simulated curve, widened to those of the first measured one (1 Hz each side
// for a single frequency); Y from every point.
CavityRange CavityAutoRange(const CavityCurves& curves);
// The shown range the automatic one gives: X from 0 (FloorDecade of the minimum
// on a logarithmic axis) to CeilDecade of the maximum; Y by decades on a
// logarithmic axis, else rounded outwards to a step of its span.
CavityRange CavityShownRange(const CavityRange& a, bool xLog, bool yLog);
// Sets the two error flags of `plot` for its shown range and the curves.
void CavityCheckScale(CavityPlot& plot);

// Pixel and data on the shown range (10-pixel margins).
Point2DType CavityPixelToData(int x, int y, const CavityPlot& plot);
PortPoint CavityDataToPixel(Point2DType p, const CavityPlot& plot);

// Draws the frame; with curves and sound scales the axes, grid, curves and legend.
void DrawCavityPlot(CanvasPort& port, const CavityPlot& plot, const CavityCurves& curves);

// The read-out of a click: "(" + frequency (GHz, MHz, KHz or none) + " ; " +
// value + " ohm)", numbers "0.###"; and where its text goes.
std::string CavityReadoutText(double freq, double value);
PortPoint CavityReadoutPosition(int x, int y, int height);

inline constexpr const char* CavityLogMessage = "Log of a negative number";
inline constexpr const char* CavityScaleMessage = "Scale Problem";
