#pragma once
// The drawing of the mask generation window: the reference and, once built, the
// lower and upper limits, on a grid with rounded steps, and a legend. A range
// that collapses (a flat reference) gives no grid and no curves: the plot area
// says "Scale Problem" instead, so nothing modal is raised while painting.
//
// Plain C++ over the canvas port.
#include "spectrum/susceptibility/mask_generation.h"
#include "util/canvas_port.h"

#include <string>
#include <vector>

struct MaskScale {
    double XMin = 0, XMax = 1, YMin = 0, YMax = 1;
    double StepX = 1, StepY = 1;
    bool Valid() const { return XMin < XMax && YMin < YMax; }
};

// The rounded axes for the drawn curves: curveCount 1 draws the reference, 3
// the reference and both limits.
MaskScale NiceMaskScale(const std::vector<MaskPoint>& reference, const MaskCurves& mask, int curveCount);

// The text of a scale that cannot be drawn, shown in the plot area.
constexpr const char* MaskScaleProblemText = "Scale Problem";

// Draws the whole picture into a box of w x h pixels through the own-canvas
// plot kit (10 pixels of margin): cleared, then (with a reference) the grid,
// the reference marked at its points, the limits dashed and dash-dotted, and
// the legend. Returns false when the scale could not be drawn.
bool DrawMaskGraph(CanvasPort& c, int w, int h, const std::vector<MaskPoint>& reference, const MaskCurves& mask,
                   int curveCount);

// The mark of a click: a circle and the point's time and voltage beside it.
void DrawMaskClick(CanvasPort& c, int w, int h, const MaskScale& s, int x, int y);
