#pragma once
// A picture kept as the drawing calls that made it (RecordingCanvas's record)
// and drawn again on any canvas. A plot whose ranges and marks are computed by
// plain rules records them once; its window replays them on the paint box, and
// a test reads the same record.
#include "util/recording_canvas.h"

#include <vector>

// Draws the calls in order on c, each with the pen, brush and font it was recorded with.
void ReplayCanvasCalls(CanvasPort& c, const std::vector<CanvasCall>& calls);
