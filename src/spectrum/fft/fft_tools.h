#pragma once
// The tools of the FFT window on its data: the impedance of an ideal R, L or C
// against frequency, the two curve memories, the envelope of a curve, the fit
// of the time plot, the cursor read-outs, saving the shown curves as a spectrum
// table, inserting the ideal component into the schematic and stepping one
// component value for a new netlist.
#include "spectrum/fft/fft_engine.h"
#include "spectrum/emission/spectrum_table.h"

#include <array>
#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// The ideal component of the page "Z(f)", in the order of its list.
enum class IdealPart { R = 0, L = 1, C = 2 };

// The value text the list puts in the value field: "50.0", "10n", "10p".
std::string IdealDefaultText(IdealPart part);
// The value of the field: R 0.001 .. 1e9 ohms (default 50), L 1e-18 .. 1e-6 H,
// C 1e-18 .. 1e-3 F (both default 1e-9).
double IdealValue(IdealPart part, const std::string& text);
// Stores the impedance of the part into plane 3 at bins 1, 2, 4, .. 16384 (the
// other bins keep their contents) and returns the curve's name, "Z(f) of C 10p".
std::string PlotIdealImpedance(FftData& d, IdealPart part, const std::string& text);

// Copies bins 0 .. 8192 of plane `from` into plane `to`, with its points and axis kind;
// `to` becomes the active plane.
void PlaneToPlane(FftData& d, int from, int to);
// The memory buttons "1" (memo 2) and "2" (memo 3): the status text of the copy
// from the active plane (one above 4 counts as 0), or empty when the memory is
// the active plane itself and nothing is to be done.
std::string MemoStoreStatus(int activePlane, int memo);

// The active plane after a click on one of the curve boxes (0 simulation,
// 1 measure, 2 memo 1, 3 memo 2), from the boxes' states after the click.
int ActivePlaneAfterCheck(int box, const std::array<bool, 4>& checked, int current);

// Keeps the highest bin of each window of `plane` and clears all others; the
// windows are 8192 / pointsPerDecade bins on a linear axis and about one
// pointsPerDecade-th of a decade on a logarithmic one (freqStart in MHz).
void ComputeEnvelope(FftData& d, int plane, int pointsPerDecade, bool linearX, double freqStart);
// The points per decade of the envelope field (default 10, bounds 1 .. 5000).
int EnvelopePoints(const std::string& text);

// The ranges of the time plot.
struct TimeFit {
    double timeMin = 0, timeMax = 1e-6, yMin = 0, yMax = 5;
};
// Fits the level range to the samples shown (with a tenth of margin each side)
// and the time range to the longer of the buffers (at least 200 samples).
TimeFit AutoFit(const FftData& d);
// The typed ranges ("X start", "X stop", "Y start", "Y stop"); a text that is
// empty or no number, or a range whose start is not below its stop, is refused:
// the message naming the field is returned and fit is left as it was ("" when
// the ranges are taken).
std::string ManualFit(const std::string& xStart, const std::string& xStop, const std::string& yStart,
               const std::string& yStop, TimeFit& fit);

// The ranges that the scale and shift buttons of the plots change.
struct PlotRanges {
    double scaleEnergy = 0.25, freqStop = 10000;                   // frequency plot
    double yMin = 0, yMax = 0, yStartLog = -20;                    // level axis
    double timeMin = 0, timeMax = 5e-7, measTimeShift = 0;         // time plot, seconds
    bool linearY = true;                                           // simulation's level axis
};
enum class ScaleButton {
    ScaleUp, ScaleDown,            // level scale x 1.4 or / 1.4
    FScaleSmall, FScaleLarge,      // frequency stop / 1.5 or x 1.5
    VoltDown, VoltUp,              // level range / 1.5 or x 1.5
    TimeLarge, TimeSmall,          // time span x 1.5 or / 1.5
    ShiftUp, ShiftDown,            // level range by a fifth of itself
    ShiftLeft, ShiftRight,         // time start by a fifth of the span
    ShiftTimeRight, ShiftTimeLeft, // measured waveform by the "Shift Time" field
    LogY, LinY                     // level axis kind
};
// Applies one button; shiftTimeText is the "Shift Time" field in ns (default 1,
// bounds -1e6 .. 1e6), read by the two time-shift buttons only.
void ApplyScaleButton(ScaleButton b, PlotRanges& r, const std::string& shiftTimeText = "");
// The "Level start" field (-100 .. 200 dB); empty when it is not a number in range.
std::optional<double> LevelStartValue(const std::string& text);

// The status text of a click on row r of the page "Freq": the bin's frequency,
// its simulated voltage in mV and dBuV. Empty for r outside 1 .. 16383.
std::string FreqGridClickText(const FftData& d, int row);

// The read-outs of a mouse press at (x0, y0) released at (x1, y1).
struct ReadOut {
    std::vector<std::string> memoLines;  // the lines for the text memo
    std::string text, second;            // the texts drawn on the plot
    int markX = 0, markY = 0;            // where the texts are anchored
};
// On the time plot (timeScale in pixels per second): a click reads the time
// and the level, a horizontal drag the time difference and its frequency, a
// vertical drag the voltage difference.
ReadOut TimeReadOut(const FftPlotScale& s, double timeScale, double timeMin, int x0, int y0, int x1, int y1);
// With a coupler in the circuit, a horizontal drag on the time plot ending at
// pixel x reads the incident wave there for the susceptibility window: the time
// "T=..ns", the RFI voltage "V=.. V" of the first buffer and the incident power
// "Pinc=.. dBm" (6 dB under the forward power of the second buffer). Empty
// when the sample at that time lies outside 1 .. pointNumber.
struct CouplerLabels {
    std::string time, voltage, power;
};
std::optional<CouplerLabels> CouplerDragLabels(const FftData& d, double timeScale, int x);
// On the frequency plot: a click reads the frequency and the level, a drag
// their differences; power modes read in dBm (W when linear).
ReadOut FrequencyReadOut(const FftPlotScale& s, bool linearY, int x0, int y0, int x1, int y1);
// On the impedance plot: the impedance and frequency at the point, and the
// value of the ideal part that has that impedance there (valueText).
ReadOut ImpedanceReadOut(const FftPlotScale& s, IdealPart part, int x, int y, std::string& valueText);

// The date and time on a saved table's first line: "2026-12-14 00:05:09".
std::string SaveDateText(std::time_t when);
// The level unit of the saved table for a mode.
std::string SaveUnitText(FFTdisplayType mode);
// The checked curves (simulation, measure, memo 1, memo 2).
struct SavedPlanes {
    bool simu = true, measure = false, memo = false, memo2 = false;
};
// The table of the shown curves: one row per frequency where a checked curve
// holds a value (its bins, or its own frequencies for a plane held as points),
// the missing levels of a row -100; the simulation in dBuV (FFT mode), dBm
// (power mode) or as stored.
SpectrumTabContent FftSaveContent(const FftData& d, const SavedPlanes& planes, const std::string& created,
                                  std::vector<std::vector<Point2DType>>& storage);
// The lines of the text memo in place of the curves, after the same first lines.
SpectrumTabContent FftMemoContent(FFTdisplayType mode, const std::string& created, std::vector<std::string> lines);
// Writes the table; an existing file only when confirmOverwrite says yes.
// False when nothing was written.
bool SaveFftTable(const std::string& path, const SpectrumTabContent& content,
                  const std::function<bool()>& confirmOverwrite);

// Inserts the ideal part into the schematic 40 units right of the insertion
// point, through the schematic's insertion and naming, with the value text;
// the step can be undone. The new symbol's index, 0 when none was inserted.
int InsertIdealPart(IdealPart part, const std::string& valueText);

// The page "Parametric": the resistors, then inductors, then capacitors that
// are active, as (instance name, symbol index).
struct ParamEntry {
    std::string name;
    int symbol = 0;
};
std::vector<ParamEntry> ParamEntries();
// The value text times coef, in scientific notation (default 1, bounds 1e-18 .. 1e18).
std::string StepParamValue(const std::string& text, double coef);
// Gives the symbol (0: none) the value and writes a plain netlist of the
// schematic into netlistName through the netlist writer. The writer's refusal
// text, empty when the netlist was written.
std::string WriteSteppedNetlist(int symbol, const std::string& value, const std::string& netlistName);
