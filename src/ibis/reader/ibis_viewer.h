#pragma once
// The model viewer of the IBIS window as plain rules: one table of one buffer
// model plotted as current against voltage (pullup, pulldown, GND clamp, POWER
// clamp) or voltage against time (rising, falling), with an overlay curve read
// from a simulator's or a measurement's text file. The ranges, grid steps and
// scales persist between drawings (IbisViewer()); each drawing returns the
// picture as drawing calls, which the window replays on its paint box.
#include "ibis/reader/ibis_tables.h"
#include "util/recording_canvas.h"

#include <string>
#include <vector>

enum class IbisCurveKind { Pullup, Pulldown, GndClamp, PowerClamp, Rising, Falling };

inline bool IsWaveform(IbisCurveKind k) { return k == IbisCurveKind::Rising || k == IbisCurveKind::Falling; }
const IbisCurve& CurveOf(const IbisModel& m, IbisCurveKind k);

struct IbisViewerState {
    double XScale = 1.0, YScale = 1.0;   // pixels per unit
    double Xmin = -2.0, Xmax = 5.0;      // volt: x of an I-V plot, y of a waveform
    double Ymin = -0.01, Ymax = 0.1;     // ampere
    double Ystep = 0.001;                // current grid step
    double Xstep = 0.1;                  // voltage grid step of a waveform
    double Tmin = 0, Tmax = 1e-9;        // second
    double SavedYmin = -0.01, SavedYmax = 0.1;  // the range "All" returns to
    std::vector<IbisPoint> Overlay;      // (value, sweep), at most 512 points
};
IbisViewerState& IbisViewer();

struct IbisViewRequest {
    const IbisModel* Model = nullptr;  // nullptr draws an empty model
    IbisCurveKind Curve = IbisCurveKind::Pullup;
    bool Sign = false;  // the overlay drawn with its sign inverted
    bool Rescale = false, AutoFit = false;
    int Width = 560, Height = 346;
    double TechVdd = 1.5;
};

struct IbisView {
    // The texts the rescale sets: the range label, and the current range before
    // it is widened to whole steps (empty when unchanged).
    std::string LabelV, YFrom, YTo;
    std::vector<CanvasCall> Picture;
};

// Draws the plot (DoViewModel): with Rescale the ranges and scales are
// recomputed, with AutoFit the ranges are first taken from the data. Grid lines
// are drawn at most 4 per pixel of the box, so that absurd ranges of a damaged
// file cannot stall the window.
IbisView DrawIbisModel(IbisViewerState& s, const IbisViewRequest& r);

// "Ion": the current range around the on-current of the pullup or pulldown
// table shown (0 for the other tables); false, nothing changed, when that
// current is exactly 1e-6.
bool ZoomOnCurrent(IbisViewerState& s, const IbisModel& m, IbisCurveKind k);
// "Full": the voltage range -V to 2 V (V the model's supply, else the
// technology's); returns the range label.
std::string ViewFullVoltage(IbisViewerState& s, const IbisModel& m, double techVdd, int width);
class FieldReader;

// "Draw": the current range from the two edits "Y from" and "Y to", each held to
// -100..100 A. A text that is no number or a range that runs downwards is refused
// in `fields` and leaves the range as it was.
void SetCurrentRange(IbisViewerState& s, const std::string& from, const std::string& to, FieldReader& fields);

// The overlay file: five header lines passed over, then (value, sweep) pairs
// from words 2 and 3 (option 1, a simulator's text output) or words 1 and 2
// (option 2, two-column data) of each line; lines that do not give two clean
// numbers are skipped; at most 512 points. Found is false for a missing file.
struct IbisOverlayFile {
    bool Found = false;
    std::vector<IbisPoint> Points;
};
IbisOverlayFile ReadIbisOverlay(const std::string& path, int option);
