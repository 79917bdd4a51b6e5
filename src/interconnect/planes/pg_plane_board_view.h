#pragma once
// What the power-ground plane window shows of its model's board, ports and
// loads: the drawing of the board with its ports, the cursor texts of the
// drawing, the port and load tables and the load details text. Plain C++: the
// window copies the texts into its controls and hands its canvas over.
#include "interconnect/planes/pg_plane.h"
#include "util/canvas_port.h"

#include <string>
#include <vector>

// Pixels per metre of the board drawn in a w x h box: the board fills 80 % of
// its limiting side.
double PGBoardScale(int w, int h, double W, double L);

// A board point (metres, origin at the board centre, y upwards) in box pixels,
// not rounded.
Point2DType BoardPointToScreen(Point2DType p, double scale, int w, int h);

struct PGBoardLook {
    bool ShowAxis = true;
    bool ShowPortName = true;
};

// Draws the board of the model into the w x h box: silver background, green
// board centred, the axes in red, one square per port, yellow when observed
// and fuchsia otherwise, with its name. Returns the scale used.
double DrawPGBoard(CanvasPort& c, const PGPlane& model, int w, int h, const PGBoardLook& look);

// The board coordinate in millimetres under a pixel of the box (x, or y
// upwards), with three decimals and the system's decimal separator.
std::string PGBoardCursorText(int pixel, int boxSize, double scale, bool yAxis);

// The millimetres of a picked position: the text as typed, a trailing "mm"
// (as the drawing writes it) left aside.
double PGPickedMillimetres(const std::string& text);

using PGGridRows = std::vector<std::vector<std::string>>;
// The port table: the header, then per port its number, name, x and y in
// millimetres (four decimals) and "yes" or "no" for the observation.
PGGridRows PGPortTableRows(const PGPlane& model);
// The load table: the header, then per port its number, name, "yes" or "no"
// for its loads, their count and the nature of each of the three loads.
PGGridRows PGLoadTableRows(const PGPlane& model);
// The load details: per port a title line, then its loads or "  No load.".
std::vector<std::string> PGLoadDetailsLines(const PGPlane& model);
