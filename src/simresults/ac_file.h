#pragma once
// The readers of AC analysis result files, for the AC analysis window:
//   the print table (".txt") of WinSPICE and ngspice: a title, "AC Analysis",
//     dashes, the header "Index frequency <signals>", dashes, then one row per
//     frequency: index, frequency (one word, or a complex pair "re, im" as
//     WinSPICE writes it, told apart per row by the word count), and per signal
//     either a complex pair "re,<TAB>im" or one magnitude word for the columns
//     "db(...)" and "mag(...)";
//   the ASCII raw file (".raw") of an LTspice AC analysis.
// Each returns the complex signals against frequency, or why nothing was read,
// with the message and caption the window shows in a box.
#include "util/complex_math.h"

#include <string>
#include <string_view>
#include <vector>

inline constexpr std::string_view AcFileMissingMessage = "This file does not exist !";
inline constexpr std::string_view NoAcResultsMessage = "This file does not contain AC simulation results !";
inline constexpr std::string_view NoAcSignalMessage = "This file does not contain any signals !";
inline constexpr std::string_view ErroneousAcFileMessage = "Erroneous AC results file !";
inline constexpr std::string_view TooManyAcSignalsMessage =
    "This file holds more than 5 signals: print at most 5 signals for the AC window !";

struct AcLimits {
    int MaxSignals = 5;
    int MaxPoints = 5000;
    // Every column of the print table is one real word, whatever its header
    // (the magnitude and phase columns of the S-parameter script); the value's
    // real part holds it.
    bool OneWordColumns = false;
};

struct AcSignal {
    std::string Name;
    std::string Kind;  // "Voltage", "Current", or a raw file's other type word as written
    std::vector<complexe> Values;  // one per frequency
};

struct AcResult {
    bool Ok = false;
    std::string Message;  // a box's text, empty when there is none
    std::string Caption;  // "Error" or "Warning"
    std::vector<double> Freq;  // Hz
    std::vector<AcSignal> Signals;

    int NbPoint() const { return static_cast<int>(Freq.size()); }
    int NbSignal() const { return static_cast<int>(Signals.size()); }
};

// The kind of a listing's signal name: "Current" for a probe's name ("Vcurr..."
// or "vcurr...") and for "i(...)" in either case, "Voltage" otherwise.
std::string AcSignalKind(std::string_view name);

// The print table. A table whose header is followed by no row is not read (no
// box, no point). More signals than the limit: refused with
// TooManyAcSignalsMessage. Rows beyond the point limit are ignored.
// A number that cannot be read throws the number reader's ConversionError.
AcResult ReadACTxtSimuFile(const std::string& fileName, const AcLimits& limits = {});

// The raw file: "Title:", "Date:", "Plotname: AC Analysis", the variable count,
// "Variables:" with frequency first, "Values:", then per point an index line
// with the frequency and one "re,im" line per signal. Variables numbered above
// the limit are refused like too many signals; a file of no signal besides the
// frequency is refused with NoAcSignalMessage (caption "Warning").
AcResult ReadACRawSimuFile(const std::string& fileName, const AcLimits& limits = {});
