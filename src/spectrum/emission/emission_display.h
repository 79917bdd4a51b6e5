#pragma once
// What the "Emission vs. Frequency" window keeps and shows beside its plot: the
// simulated-signal store and its kept samples with the spectrum buffers (held
// from a refresh to the next close and reused by a second refresh), the records
// of its curves, the Y-axis title, the data grid headings, the status texts and
// the limit's points in the unit on display.
#include "spectrum/emission/emission_limits.h"
#include "spectrum/emission/emission_spectrum.h"
#include "simresults/sim_result.h"
#include "util/points.h"

#include <string>
#include <vector>

// One curve of the window (the window's own record, apart from the plot
// engine's look of a curve).
struct EmissionCurveRecord {
    std::string Name;   // the signal name shown in the grids
    int Value = 0;      // the signal the curve was computed from (1..5); own number of a memorised curve
    std::string Form = "Spectrum";
    bool Visible = true;
    std::string TypeData = "Voltage";  // "Voltage" or "Current"
};

// The records of one curve family; record k describes curve k of the plot's
// family, also after a removal (the later records move up as the plot's
// curves do).
using EmissionCurves = std::vector<EmissionCurveRecord>;
inline constexpr int EmissionFamilyCapacity = 5;

// The simulated data of the window: the file as read, the kept samples and the
// spectrum computation with its grid, weights and transform area.
class EmissionStore {
public:
    // Reserves the buffers for a showing of the window; buffers already held
    // are kept and reused, never reserved a second time.
    void Acquire();
    // Releases every buffer (the window's close); a second call changes nothing.
    void Release();
    bool Held() const { return held_; }

    // Takes a read result: true when it was read; the loaded flag is reset.
    bool Load(SimResult result);
    // Keeps the samples from the skip time (in seconds) on; sets SimuLoaded.
    bool Skip(double skipSeconds);
    int SignalCount() const { return simu_.NbSignals(); }
    const SimResult& Simu() const { return simu_; }
    const KeptSignals& Kept() const { return kept_; }
    EmissionSpectrum& Spectrum() { return spectrum_; }
    bool SimuLoaded = false;
    // The points of the last spectrum computed (its buffer reused).
    EmissionSpectrum::Spectrum Last;

private:
    SimResult simu_;
    KeptSignals kept_;
    EmissionSpectrum spectrum_;
    bool held_ = false;
};

// The Y-axis title from the data types of the simulated curves on the plot.
std::string EmissionYAxisTitle(const EmissionCurves& simu, bool decibel);
// The title of a curve's column in a data grid.
std::string EmissionDataHeading(const EmissionCurveRecord& curve, bool simulated, bool decibel);
// The status text of a read and skipped file.
std::string EmissionReadText(const std::string& file, int signalCount, int kept, const std::string& skipText);
// "0x" and the colour in at least four hexadecimal digits.
std::string EmissionColorText(unsigned color);

// Points 1..NbPts of category C of limit L in the unit on display: the table's
// levels in decibels (dBuV or dBuA), or converted to volts (amperes).
std::vector<Point2DType> LimitPointsOnDisplay(const LimitTable& table, int L, int C, bool decibel);

// The item of a list that a typed text names exactly, -1 when none.
int ItemNamed(const std::vector<std::string>& items, const std::string& text);
