#pragma once
// Touchstone files (version 1): reading a file of one to six ports and writing
// a set as the S-parameter window saves it.
//
// Reading: '!' starts a comment anywhere on a line; blank lines are skipped;
// blanks and TABs separate fields. The first option line ("#" and its words, in
// any order and case) gives the unit (HZ, KHZ, MHZ, GHZ; GHz when absent), the
// parameter (S, Y or Z), the format (MA, DB, RI; MA when absent) and "R" with the
// reference resistance (50 when absent); later option lines are ignored. Z and
// Y data are normalised to R and are de-normalised on reading. A frequency point
// is the frequency and n * n value pairs, whatever the lines they are spread
// over: two-port pairs in the order 11, 21, 12, 22, rows one after the other for
// three ports and more. Keyword lines ("[Version] 2.0" and the like) are refused.
#include "sparam/sparam_convert.h"
#include "sparam/sparam_data.h"
#include "util/errors.h"
#include "util/file_io.h"

#include <string>
#include <string_view>
#include <vector>

// The option line's settings.
struct TouchstoneOptions {
    double freqFactor = 1e9;  // Hz per unit of the frequency column
    char parameter = 'S';     // S, Y, Z, H or G
    enum Format { MA, DB, RI } format = MA;
    double reference = 50;
};
TouchstoneOptions ReadTouchstoneOptions(const std::string& line);

// The lines of a Touchstone file as every reader of it takes them: the first
// option line's settings, and the fields of each data line (what follows '!'
// removed, blank lines skipped) with whether the option line came before it.
// Keyword lines ("[...]") are not data lines; they are noted.
struct TouchstoneLines {
    TouchstoneOptions Options;
    bool OptionLine = false;
    bool Keywords = false;
    struct Row {
        std::vector<std::string_view> Fields;  // views into the text read
        bool AfterOptions = false;
    };
    std::vector<Row> Rows;
};
TouchstoneLines SplitTouchstone(const TextLines& lines);

// A file the reader refuses, with the text the user sees.
class TouchstoneError : public RudeviError {
public:
    using RudeviError::RudeviError;
};

inline constexpr const char* TouchstoneVersion2Message =
    "This Touchstone file uses version 2 keywords ([...] lines): only version 1 files can be read.";
inline constexpr const char* TouchstoneIncompleteMessage =
    "This Touchstone file ends inside a frequency point: values are missing.";
inline constexpr const char* TouchstoneParameterMessage =
    "Only S, Y and Z parameters can be read from a Touchstone file.";

// The port count a Touchstone name gives: the digit before its last character
// ("x.s2p" 2). ConversionError when that character is not a digit.
int TouchstonePortCount(const std::string& path);

struct TouchstoneData {
    TouchstoneOptions Options;
    char Parameter = 'S';  // of Values: 'S', 'Y' (siemens) or 'Z' (ohms)
    SParamSet Values;      // as the file gives them, de-normalised
    bool Truncated = false;  // the file held more than 5001 frequencies; the first 5001 are kept
};

// Reads a file of `ports` ports; `defaultParameter` stands where the file has
// no option line. Throws TouchstoneError for a file it refuses, ConversionError
// for a number it cannot read, InOutError for a file it cannot read.
TouchstoneData ReadTouchstone(const std::string& path, int ports, char defaultParameter = 'S');

// The S and Z sets of what was read, on the file's reference resistance.
struct MeasuredSParams {
    SParamSet S, Z;
    double ReferenceImpedance = 50;
    ConversionReport Report;
};
MeasuredSParams MeasuredSets(const TouchstoneData& data);

// The name a set of n ports is saved under: `chosen` without its extension,
// then ".s<n>p".
std::string TouchstoneFileName(const std::string& chosen, int ports);

// The text of a Touchstone file of `set`: the comment lines given (each written
// as it stands), the option line "# HZ S MA R <reference>" ('Z' for a Z set,
// written normalised to the reference), the column comment "!freq magS11 phS11
// ...", then per frequency the frequency in hertz and the magnitude and phase
// (degrees) pairs, '.' decimals whatever the locale: one line for one and two
// ports (order 11, 21, 12, 22), one line per matrix row, at most four pairs a
// line, for more.
std::string TouchstoneText(const SParamSet& set, char parameter, double reference,
                           const std::vector<std::string>& comments);
// Writes that text to `path`, whole or not at all.
void WriteTouchstone(const std::string& path, const SParamSet& set, char parameter, double reference,
                     const std::vector<std::string>& comments);
