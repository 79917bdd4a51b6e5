#pragma once
// Filling the FFT window's sample buffers and spectrum planes from the
// simulator's result files, through the shared readers of simresults: the
// transient print table resampled on the window's step (FFT and waveform
// modes), the AC print table as impedance (Z mode) or as power in dBm (AC power
// mode).
#include "spectrum/fft/fft_engine.h"

#include <string>
#include <vector>

// Resampling of rows on a fixed step: for each target time from t0 the first row
// at or after it (a row is taken again while the next target is not past it),
// handed to take(row, the next target time), which returns whether its buffer
// has room for another sample. Stops after the last row or when the buffer is
// full, so a file of a few rows spanning seconds takes no more targets than
// the buffer holds.
template <typename Take>
void ResampleRows(const std::vector<double>& time, double t0, double step, Take take) {
    const int rows = static_cast<int>(time.size());
    double t = t0;
    int next = 0, current = -1;
    while (true) {
        while ((current < 0 || time[current] < t) && next < rows) current = next++;
        if (current < 0) break;
        if (time[current] >= t) {
            t += step;
            if (!take(current, t)) break;
        }
        if (next >= rows) break;
    }
}

// The time step of a transient print table: the difference of the times of the
// two rows before its last row (of its first two rows when it has fewer than
// three). 1e-10 when the file is missing, is named "example.txt", has fewer than
// two rows, or when that difference is not positive.
double ReadFileTimeStep(const std::string& fileName);

// The magnitudes of the first two signals of an AC print table against
// frequency, the frequency word found by the file's layout (one real word from
// ngspice, a complex pair from WinSPICE). Empty when the file holds no AC result.
struct AcCurves {
    std::vector<double> freq;           // Hz
    std::vector<double> first, second;  // second empty when one signal was printed
};
AcCurves ReadAcCurves(const std::string& fileName);

// What the loading needs besides the window's data.
struct FftLoadRequest {
    std::string fileName;         // the text of the file field
    std::string skipText = "10.0";  // "Skip (ns) : "
    int probeCount = 1;           // voltage probes the netlist printed
    bool couplerPresent = false;
};

// What the window shows after a loading.
struct FftLoadOutcome {
    bool found = false;        // false: the file was missing (or the placeholder)
    bool checkMemo = false;    // two signals were stored, or a second power
    std::string status;        // status panel 1, or the main window's status when not found
    std::string envelopName;   // item 0 of the curve names, when found
    std::string missingName;   // the file part of the name, for the "not found" message
};

// Reads the file for the mode in d.displayMode: time modes resample on dTime
// (1e-10, or the file's own step in the waveform mode) from the skip time (0 in
// the waveform mode), taking for each target time the first row at or after it;
// the Z mode stores the magnitude of the first printed signal per bin; the AC
// power mode stores the first (and second) printed power in dBm. The FFT mode
// then chooses the size for the count read. d.lastSampleTime is the time after
// the last stored sample. A transient table whose time column cannot be
// resampled (TimeColumnRefusal) stores no point; the status says why.
FftLoadOutcome LoadDataFromFile(FftData& d, const FftLoadRequest& request);
