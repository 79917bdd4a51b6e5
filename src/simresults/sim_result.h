#pragma once
// What the readers of simulator result files give back: the signals of one file
// (their names as the viewers list them, their kinds, their samples on a shared
// time axis), or why nothing was read. Every viewer reads these files through
// the readers of this folder and passes its own limits and naming rules.
#include "simresults/sample_checks.h"
#include "util/points.h"

#include <limits>
#include <string>
#include <string_view>
#include <vector>

enum class SignalKind { Voltage, Current };
// "Voltage" or "Current".
const char* SignalKindText(SignalKind kind);

// How much of a file a caller keeps: signals (columns or variables after the
// time) and samples beyond these are ignored without a message. A sample that
// is not finite is refused whatever the caller (SampleValueError, naming its
// line); so is a signal's sample whose magnitude exceeds MaxMagnitude.
struct ResultLimits {
    int MaxSignals = 5;
    int MaxPoints = 200000;
    double MaxMagnitude = NoSampleBound;
};

struct ReadOptions {
    ResultLimits Limits;
    // Print-table header words as ngspice writes them (lower case) are named like
    // their upper-case forms: "l1#branch" is the current I(l1), "vcurrr1#branch"
    // the probe current r1, and any "...#branch" word a current. Off, the rules
    // test the case as written: "L1#branch" and "VCurrR1#branch" only.
    bool NgspiceNames = true;
};
// The transient analysis window: 5 signals of up to 200000 samples.
ReadOptions TransientWindowOptions();
// The spectrum tools: 5 signals of up to 262144 samples of at most
// TransformSampleBound.
ReadOptions SpectrumToolOptions();

enum class ResultStatus {
    Read,          // the file was read
    Missing,       // no such file
    NotValid,      // its layout is not the one of the reader
    NoData,        // a valid layout without a single sample
    TooFewPoints,  // a measured file of fewer than 2 rows
};

// The messages the readers give with their statuses.
inline constexpr std::string_view NoTransientResultMessage = "No transient simulation result file (.txt) found!";
inline constexpr std::string_view InvalidTranFileMessage = "Invalid .tran file ! Verify its syntax.";
inline constexpr std::string_view TooFewTranPointsMessage = "No enough points in the input file to compute the FFT.";
// Said by a window whose print table ended inside a row (SimResult::Cut).
inline constexpr std::string_view CutRowMessage = "The file ended inside a row: that row was left out.";

struct ResultSignal {
    std::string Name;    // as the viewers list it
    std::string Column;  // the header word or variable name as the file writes it
    SignalKind Kind = SignalKind::Voltage;
    std::vector<double> Values;  // one per sample, volts or amperes
};

// The signals of a file. Every signal has one value per entry of Time; indices
// here start at 0 (the windows' tables start at 1).
struct SimResult {
    ResultStatus Status = ResultStatus::Missing;
    std::string Message;       // the reader's message; empty when read
    std::vector<double> Time;  // seconds
    std::vector<ResultSignal> Signals;
    // The file ended inside its last row (a value missing, as when the
    // simulator was still writing it): the table ends before that row.
    bool Cut = false;
    // The file holds samples past Limits.MaxPoints: they were not read.
    bool PointsLeftOut = false;
    // With PointsLeftOut, the time (the sweep value) of the file's last sample
    // where the reader looks for it (the sweep tables'); not a number otherwise.
    double FileEndTime = std::numeric_limits<double>::quiet_NaN();

    bool Read() const { return Status == ResultStatus::Read; }
    int NbPt() const { return static_cast<int>(Time.size()); }
    int NbSignals() const { return static_cast<int>(Signals.size()); }
    // Sample i of signal s as a point (time, value).
    Point2DType Sample(int s, int i) const { return {Time[i], Signals[s].Values[i]}; }
};

// The text a window shows after reading r, followed by a blank and
// CutRowMessage when the file ended inside a row.
std::string WithCutNote(const SimResult& r, std::string text);

// A result that read nothing, with the status and its message.
SimResult FailedResult(ResultStatus status, std::string_view message);

// The name and kind a print-table header word lists its signal under (tested in
// this order; "up to '#'" keeps the word up to its first '#'):
//   first character 'L'          current "I(" + the word up to '#' + ")"
//   second character 'C'         current, the word without its first 5 characters, up to '#'
//   first character 'i' or 'I'   current, the whole word
//   second character '_'         current, the word without its first 2 characters, up to '#'
//   otherwise                    voltage, the whole word
// With ngspiceNames, see ReadOptions.
struct ColumnSignal {
    std::string Name;
    SignalKind Kind;
};
ColumnSignal PrintColumnSignal(std::string_view word, bool ngspiceNames);
