#pragma once
// The data of the I-V(t) viewer: the first two signals of a transient result
// (the first plotted as the current, the second as the voltage), the Start/Stop
// window of samples in nanoseconds, and the cursor's read-outs and slopes.
// Plain C++.
#include "simresults/sim_result.h"

#include <string>
#include <vector>

inline constexpr int IVtMaxPoints = 10000;
inline constexpr std::string_view IVtTooFewSignals = "The simulation file does not contain enough signals (< 2) !";

struct IVtData {
    bool Loaded = false;
    std::string ReadError;  // the reason after " not valid. No input data loaded ! "
    std::string Kind[2];    // "Voltage" or "Current" of the first and second signal
    std::vector<double> Time, First, Second;
    bool PointsLeftOut = false;  // the file holds samples past IVtMaxPoints, not read

    int PointCount() const { return static_cast<int>(Time.size()); }
};

// Reads the text listing or the raw file (by extension) for the viewer: up to
// 2 signals of up to IVtMaxPoints samples, currents named as the transient
// readers do. Fewer than 2 signals: not loaded, ReadError IVtTooFewSignals.
IVtData ReadIVtFile(const std::string& fileName);

// What the window says of a file read only up to IVtMaxPoints: how many of its
// samples are shown, to which time, and that the later ones are not read.
// Empty when the whole file was read.
std::string IVtBoundNote(const IVtData& d);

// The samples the window plots: the first and the number of them, or the
// reason the Start/Stop pair is refused (a field empty or no number, the Start
// above the Stop, no sample between them); the caller then keeps its plots.
struct IVtWindow {
    int First = 0;  // index of the first plotted sample, from 0
    int Count = 0;
    std::string Fault;
};
// The samples with Start <= t <= Stop (times in the texts in nanoseconds).
IVtWindow FindSkipPts(const std::vector<double>& time, const std::string& startText, const std::string& stopText);

// The cursor's texts at plotted sample k (from 0) of the window's curves t, v
// (V(t) plot) and i (I(t) plot), in the units of the signals' kinds ("Voltage"
// or "Current"): V or A for the values, and the slopes' units made of them.
struct IVtReadout {
    std::string XVt, YVt, XIt, YIt;       // time and value of each time plot
    std::string VdIdt, IdVdt, dVdI;       // the three slopes
};
IVtReadout IVtCursorReadout(const std::vector<double>& t, const std::vector<double>& v, const std::vector<double>& i,
                            int k, const std::string& vKind = "Voltage", const std::string& iKind = "Current");
