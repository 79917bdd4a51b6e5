#pragma once
// The schematic drawn on a printed page by the same drawing as the screen: in
// print colours (black on white), as large as the page allows with its
// proportions kept, and centred. Names and values keep the room that the view's
// fit gives them right of and below the symbols. No grid is drawn: it is a
// help for the mouse, not part of the drawing. The view, the canvas rectangle,
// the mode and the drawing canvas in force come back as they were.
#include "util/canvas_port.h"

// width x height: the page in the canvas's drawing units.
void DrawSchematicOnPage(CanvasPort& page, int width, int height);
