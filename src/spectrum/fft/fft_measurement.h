#pragma once
// The measurement files of the FFT window: a spectrum table (".tab"), an
// impedance table (".z"), a reflection table (".s"), Touchstone one- and
// two-ports (".s1p", ".s2p"), a 50-ohm one-port reflection table (".s50") and a
// measured waveform (".tran"), read into the measurement plane (plane 1; a
// second ".tab" column into plane 2) or, for a waveform, into points2 resampled
// on 0.1 ns.
#include "sparam/touchstone/touchstone.h"
#include "spectrum/fft/fft_engine.h"
#include "util/errors.h"

#include <string>

// The kinds, as the filter index of the measurement dialog gives them (1 .. 8).
enum MeasurementKind : int {
    mkTab = 1, mkZ = 2, mkS = 3, mkS1p = 4, mkS50 = 5, mkS2p = 6, mkTran = 7, mkAny = 8
};

// The filter of the measurement dialog, in the kinds' order.
inline constexpr const char* MeasurementFilter =
    "Tab file (*.tab)|*.tab|Impedance file (*.z)|*.z|s-parameter file (*.s)|*.s|[S] One port (*.s1p)|*.s1p|"
    "[S] One port 50 ohm  (*.s50)|*.s50|[S] Two ports (*.s2p)|*.s2p|Volt vs Time (*.tran)|*.tran|All files (*.*)|*.*";

// What the window does after a reading.
struct MeasurementOutcome {
    std::string openingStatus;  // "Measurement : opening <name>..."
    bool checkMeasure = false;
    bool checkMemo = false;  // a ".tab" file with a second column
};

// A measured file that gives nothing to show, with the reader's message.
class MeasurementFileError : public RudeviError {
public:
    using RudeviError::RudeviError;
};

// Reads the file of the kind into the planes (and points2). A missing file
// raises InOutError with plane 1 cleared; a waveform file that gives no sample
// raises MeasurementFileError with the reader's message; kind 8 reads nothing.
MeasurementOutcome ReadMeasurementFile(FftData& d, const std::string& fileName, int kind);
