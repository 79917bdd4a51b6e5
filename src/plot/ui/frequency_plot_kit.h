#pragma once
// What the windows that plot spectra and frequency responses on a Graph2D share:
// the plot's frequency-mode settings and curve looks, the four axis-bound edits,
// the zoom buttons and the mouse of the paint box.
#include "plot/Graph2D.h"
#include "util/field_reader.h"

#include <functional>
#include <initializer_list>
#include <string>

namespace plat {
class Edit;
class Label;
class PaintBox;
class SpeedButton;
}  // namespace plat

// A text style of the plot: black and shown.
PoliceText PlotFont(int size, const char* style, OrientationText orientation, const char* format = "");

// A curve's look: its colour, pen style and point form, the line drawn or not,
// the points hidden and no legend name.
void SetCurveLook(CourbeProperties& c, TColor color, const char* line, bool lineVisible, const char* form);

// The frequency-mode settings: silver around a white curve area, black grid with
// outside labels, logarithmic X and linear Y, titles "Frequency (Hz)" and yTitle,
// the label and legend fonts (Y labels in yFormat), the legend at the top right,
// the cursor (X read-out "suffix_3", Y "%.3f", zoom mode "ShiftY"), the default
// X windows (linear 0 to 1e10 Hz by 1e9, logarithmic from 1e6), and the looks of
// the simulated, measured (solid) and limit (dotted, line hidden) curves.
void SetFrequencyPlotDefaults(Graph2D& g, const char* yTitle, const char* yFormat);

// The tool windows' plot: "Time" mode, silver around a white curve area, black
// grid with outside labels, both axes linear and fixed, empty titles (bold 11,
// the Y title vertical), axis numbers of size 10 in xFormat and yFormat, the
// legend hidden at the top right, cursor read-outs "suffix_3" and the ellipse
// cursor in "DisplayPoint" zoom mode.
void SetToolPlotDefaults(Graph2D& g, const char* xFormat, const char* yFormat);

// The cursor as a small black ellipse of radius 2 on the curve, zooming in by 2
// and out by 0.5.
void SetEllipseCursor(Curseur2D& c);

// The cursor drawn as a small black ellipse with a red dotted arrow, zooming
// in by 2 and out by 0.5.
void SetDottedCursor(Graph2D& g);
// The cursor of the tool windows: a black ellipse of radius 2 on the point
// nearest the mouse ("DisplayPoint"), zooming in by 2 and out by 0.5.
void SetDisplayPointCursor(Graph2D& g);

// The axis bounds in force into their edits: X with an engineering letter, Y in
// fixed notation, both with 3 decimals.
void ShowAxisBounds(const Graph2D& g, plat::Edit* xMin, plat::Edit* xMax, plat::Edit* yMin, plat::Edit* yMax);

// Enter in a bound edit sets that bound ("Min" or "Max" of X or Y) and shows
// the bound in force; then changed runs. A text that is no number, or a minimum
// not below the maximum (or the reverse), changes nothing: the status shows the
// message naming the field by its caption, and the edit shows the bound in force.
// After a valid entry the status shows the bound now in force in the refusal's place.
void BindAxisBoundEdit(plat::Edit* edit, Graph2D& g, bool xAxis, const char* which, std::string caption,
                       std::function<void()> changed, FieldStatus status);

// A zoom button: down starts the plot's zoom action, up stops any.
void BindZoomButton(plat::SpeedButton* button, Graph2D& g, const char* operation);
// A click on one zoom button of a group: the others are raised, and the plot,
// when there is one, starts the button's operation when it is down and ends any
// zoom action when it is up.
void ZoomButtonClick(Graph2D* g, plat::SpeedButton* button, std::initializer_list<plat::SpeedButton*> group,
                     const char* operation);
// Stops any zoom action and raises the zoom buttons.
void StopZoom(Graph2D& g, std::initializer_list<plat::SpeedButton*> buttons);

// The paint box's mouse drives the plot's cursor and zoom: after a press or a
// release `bounds` runs, after a move `moved`.
void ConnectPlotMouse(plat::PaintBox* box, Graph2D& g, std::function<void()> bounds, std::function<void()> moved);

// After the paint box's own mouse-move handler, x and y show "X = " and "Y = "
// with the cursor read-outs of the plot that graph() gives (nullptr: nothing).
void ChainCursorReadouts(plat::PaintBox* box, std::function<Graph2D*()> graph, plat::Label* x, plat::Label* y);

// The plot engine moves the points of the curves after a removed one down one
// number; their looks move with them and the removed curve's goes last.
void MoveLooksDown(FixedVector<CourbeProperties, 5>& looks, int k);
