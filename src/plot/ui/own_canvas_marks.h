#pragma once
// Marks the user's mouse leaves on an own-canvas plot, drawn straight on its
// paint box's canvas until the next redraw: the cross of a first zoom corner,
// the rubber band of a custom zoom, and the legs of a drag measurement.
#include "platform/canvas.h"
#include "plot/own_canvas_interaction.h"

#include <string>
#include <vector>

// A black cross of 3 pixels around (X, Y).
void DrawZoomCross(plat::Canvas& c, int X, int Y);
// The dotted black outline from the first corner (pixels, truncated) to (X, Y).
void DrawRubberBand(plat::Canvas& c, Point2DType first, int X, int Y);
// The red dotted legs of a drag from (X0, Y0) to (X, Y) with their labels: the
// horizontal leg "(dx = ...)" unless the gesture is vertical, then the vertical
// leg "(dy = ...)" unless it is horizontal. Returns the labels written.
std::vector<std::string> DrawMeasureLegs(plat::Canvas& c, const OwnCanvasFrame& f, int X0, int Y0, int X, int Y,
                                         OwnCanvasGesture g);
