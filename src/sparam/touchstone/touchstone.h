#pragma once
// Touchstone files (version 1), the program's one reader and writer of them:
// reading a file of 1 to 20 ports, and writing a set.
//
// Reading: '!' starts a comment anywhere on a line; blank lines are skipped;
// any run of blanks and TABs separates fields; LF, CRLF and lone CR lines. The
// first option line ("#" and its words, in any order and case) gives the unit
// (HZ, KHZ, MHZ, GHZ; GHz when absent), the parameter (S, Y, Z or ABCD; H and G
// are refused), the format (MA, DB, RI; MA when absent) and "R" with the
// reference resistance (50 when absent; one per port when several numbers
// follow it); later option lines are ignored. Every read starts from these
// defaults, and they hold for the whole file, data lines before the option line
// included. Z and Y data are normalised to R and are de-normalised on reading
// (Z R, Y / R). A frequency point is the frequency and n * n value pairs:
// two-port pairs in the order 11, 21, 12, 22, rows one after the other for
// three ports and more. A point begins on a line of its own and may go on over
// the next lines (rows wrapped), each holding whole pairs; a line that runs
// past the end of its point, cuts a pair, or ends the file inside a point is
// refused, naming the file, the line and the values it holds and takes. In a
// two-port file, a line of the five numbers of a noise line whose frequency is
// not above the previous point's starts the noise block, whose lines are read
// for numbers that are not finite and otherwise passed over;
// a line of any other length goes on with the points, so a file cut inside its
// last frequency is reported as cut. Keyword lines ("[Version] 2.0" and the like)
// are refused, and so are a file without a point and a file that is not text.
// A value, frequency, reference or noise number that is not a finite number
// ("nan", "inf", "-inf", "1e400") is refused naming the file, the line and the
// field, and so is a value that becomes one once read (a frequency scaled by
// its unit, a magnitude from decibels or de-normalised).
// The file is read one block at a time and the reading stops at the last point
// kept, so the memory a read takes follows the points it keeps, not the file's
// size.
#include "sparam/data/sparam_convert.h"
#include "sparam/viewer/sparam_data.h"
#include "util/errors.h"
#include "util/file_io.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

// The option line's settings.
struct TouchstoneOptions {
    double freqFactor = 1e9;  // Hz per unit of the frequency column
    std::string unit;         // "HZ", "KHZ", "MHZ" or "GHZ" as named; empty when none is
    char parameter = 'S';     // S, Y, Z, H, G, or A for ABCD
    enum Format { MA, DB, RI } format = MA;
    double reference = 50;            // the first number after R
    std::vector<double> references;   // every number after R
    // The reference of port k (1-based) of an n-port: its own when the line
    // gives one per port, the first otherwise.
    double Reference(int k, int ports) const;
};
// `nonFinite`, when given, receives the first of the references that is a
// number but no finite one ("nan", "inf", "1e400"); a reader refuses the file
// for it rather than take the default 50.
TouchstoneOptions ReadTouchstoneOptions(const std::string& line, std::string* nonFinite = nullptr);

// The lines of a Touchstone file as every reader of it takes them, one at a
// time: the file is read in blocks, so it is never whole in memory and a reader
// that has what it keeps stops reading. A line whose first character is '!' is a
// comment; elsewhere '!' starts a comment that runs to the end of the line; a
// line blank (spaces and TABs) up to there is passed over. Of the others, a line
// whose first character after blanks is '[' is a keyword line (version 2), '#'
// the option line, anything else a data line. Lines end at LF, CRLF or a lone
// CR; a byte-order mark at the start is passed over. Throws InOutError for a
// file it cannot read, TouchstoneError(TouchstoneBinaryMessage) for a file
// holding a NUL byte, which no text file does.
class TouchstoneLineReader {
public:
    enum class Kind { Data, Option, Keyword, Comment };
    struct Line {
        Kind kind = Kind::Data;
        // Data: from the first field up to the '!' or the end; option and
        // keyword: from the '#' or '[' up to the '!' or the end; comment: the line.
        std::string_view text;
        std::string_view whole;  // the line as read, without its end
    };
    explicit TouchstoneLineReader(const std::string& path);
    ~TouchstoneLineReader();
    TouchstoneLineReader(const TouchstoneLineReader&) = delete;
    TouchstoneLineReader& operator=(const TouchstoneLineReader&) = delete;
    // The next line that is not passed over; false at the end of the file. Its
    // views hold until the next call.
    bool Next(Line& line);
    // Whether every line so far was passed over (a file of blanks only).
    bool Blank() const { return blank_; }
    // The number in the file (from 1) of the line Next gave last; a CRLF ends
    // one line.
    std::size_t LineNumber() const { return lineNumber_; }

private:
    void Fill();  // reads the next block, or notes the end of the file
    std::string path_;
    int fd_ = -1;
    std::string buffer_;
    std::size_t begin_ = 0, end_ = 0;  // the bytes not yet handed out
    std::size_t searched_ = 0;         // of them, those known to hold no line end
    bool atEnd_ = false, first_ = true, blank_ = true;
    std::size_t lineNumber_ = 0;
    bool afterCr_ = false;  // the last line ended at a CR
};

// The fields of a data text one after the other (runs of characters between
// blanks and TABs), as text or as numbers.
class TouchstoneFields {
public:
    explicit TouchstoneFields(std::string_view text) : p_(text.data()), end_(text.data() + text.size()) {}
    bool Next(std::string_view& field);
    // The next field read as a number: plain decimal forms directly, the others
    // (a scale letter, a decimal comma, a leading '+') through ParseEngValue;
    // ConversionError with the whole field for a field it cannot read. false at
    // the end. The value is the one the field writes even when it is not finite:
    // NaN for "nan", "inf" and their kin, an infinity for a number beyond the
    // range of a double ("1e400"); a number below its smallest ("1e-400") is 0
    // or a denormal.
    bool NextNumber(double& value);
    // The text of the field NextNumber read last.
    std::string_view Field() const { return last_; }
    // The fields left.
    int Remaining() const;

private:
    void SkipBlanks();
    const char* p_;
    const char* end_;
    std::string_view last_;
};

// A file the reader refuses, with the text the user sees.
class TouchstoneError : public RudeviError {
public:
    using RudeviError::RudeviError;
};

inline constexpr const char* TouchstoneVersion2Message =
    "This Touchstone file uses version 2 keywords ([...] lines): only version 1 files can be read.";
inline constexpr const char* TouchstoneParameterMessage =
    "Only S, Y, Z and ABCD parameters can be read from a Touchstone file.";
inline constexpr const char* TouchstoneAbcdMessage = "ABCD parameters can be read from a 2-port Touchstone file only.";
inline constexpr const char* TouchstoneEmptyMessage = "This Touchstone file is empty.";
inline constexpr const char* TouchstoneNoPointMessage = "This Touchstone file holds no frequency point.";
inline constexpr const char* TouchstoneBinaryMessage =
    "This file is not a Touchstone file: it holds binary data, not text.";
// The text of a file of more ports than its reader holds.
std::string TouchstoneTooManyPortsMessage(int maxPorts);
inline constexpr int MaxTouchstonePorts = 20;

// Whether a name is a Touchstone name: the last extension of its file name
// (after its last '.', so "hfss_18.2.s3p" is a three-port) has at least 3
// characters, those between its first and last all digits forming 1 .. 20. The
// port count of such a name, 0 otherwise.
bool IsTouchstoneFile(const std::string& path);
int ReturnNbPortFromExtensionTouchstone(const std::string& path);

// What a file holds, whatever its port count (1 .. 20).
struct TouchstoneNetwork {
    TouchstoneOptions Options;
    char Parameter = 'S';  // of Values: 'S', 'Y' (siemens), 'Z' (ohms) or 'A' (ABCD)
    std::string HeaderLine;
    std::vector<std::string> Comments;
    int Ports = 0;
    std::vector<double> Freq;       // hertz, one per point
    // Ports * Ports per point, row by row, de-normalised: magnitude and phase
    // (degrees) as the file gives them (RI pairs turned into them).
    std::vector<SType> Values;
    bool Truncated = false;  // more points than asked for; the first are kept
    int Points() const { return static_cast<int>(Freq.size()); }
    const SType& Pair(int f, int i, int j) const {
        return Values[(static_cast<std::size_t>(f - 1) * Ports + (i - 1)) * Ports + (j - 1)];
    }
    complexe At(int f, int i, int j) const { return ComplexOfPoint(Pair(f, i, j)); }
};
// Reads at most maxPoints points of a file of `ports` ports (1 .. 20;
// TouchstoneError with TouchstoneTooManyPortsMessage above). Throws
// TouchstoneError for a file it refuses, ConversionError for a number it
// cannot read, InOutError for a file it cannot read.
TouchstoneNetwork ReadTouchstoneNetwork(const std::string& path, int ports, int maxPoints,
                                        char defaultParameter = 'S');
// The same for a holder of `capacity` ports: the name test ("The Touchstone
// file is not valid !"), the capacity (TouchstoneTooManyPortsMessage) and the
// reader's refusals give false and the message; true with t filled.
bool ReadTouchstoneFor(const std::string& path, int capacity, int maxPoints, TouchstoneNetwork& t,
                       std::string& message);

// The settings of a written file.
struct TouchstoneWriteOptions {
    std::string unit = "HZ";  // HZ, KHZ, MHZ or GHZ in any case of letters, written as given
    char parameter = 'S';     // S, Z or Y (Z and Y written normalised)
    TouchstoneOptions::Format format = TouchstoneOptions::MA;
    std::vector<double> references{50};  // one, or one per port
    // The layout of the S-parameter sets' files: no column comment, and from
    // five ports two blanks before the pairs of every line. Otherwise the
    // column comment "!freq magS11 phS11 ..." follows the option line.
    bool setLayout = false;
};

// What the S-parameter holders keep of the last file read: its folder and
// name, port count, points, comment and option lines, unit ("HZ" .. "GHZ" as
// named, "Hz" when none is), format ("MA", "DB", "RI") and R.
struct TouchstoneRecord {
    std::string FilePath;  // folder of the file, up to its last separator
    std::string FileName;  // file name without its folder
    int PtNb = 0;          // port count of the extension
    int FreqNb = 0;        // points read
    std::vector<std::string> CommentLines;  // each beginning with "!", at most 100
    std::string HeaderLine;                 // the option line as read
    std::string FormatFreq = "Hz";
    std::string FormatData = "MA";
    double RefResistance = 50;  // ohms
    void Describe(const std::string& fileName, const TouchstoneNetwork& t);
    // The settings the S-parameter sets write a file with: the unit of
    // FormatFreq as their option line spells it ("Hz", "KHz", "MHz", "GHz";
    // "Hz" for any other text), the format of FormatData (MA for any other
    // text), the given kind and references, and their layout.
    TouchstoneWriteOptions WriteOptions(char parameter, std::vector<double> references) const;
    // Appends "!" + line (the line itself when it begins with "!"), while fewer
    // than 100 are stored.
    void AddCommentLine(const std::string& line);
};

// The port count a Touchstone name gives, as ReturnNbPortFromExtensionTouchstone
// ("x.s2p" 2). ConversionError when the name gives none.
int TouchstonePortCount(const std::string& path);

struct TouchstoneData {
    TouchstoneOptions Options;
    char Parameter = 'S';  // of Values: 'S', 'Y' (siemens) or 'Z' (ohms)
    SParamSet Values;      // as the file gives them, de-normalised
    bool Truncated = false;  // the file held more than 5001 frequencies; the first 5001 are kept
};

// Reads a file of `ports` ports (at most 6: TouchstoneError with
// TouchstoneTooManyPortsMessage above); `defaultParameter` stands where the
// file has no option line. ABCD data of a 2-port come as S on the reference R.
// Throws TouchstoneError for a file it refuses, ConversionError for a number it
// cannot read, InOutError for a file it cannot read.
TouchstoneData ReadTouchstone(const std::string& path, int ports, char defaultParameter = 'S');

// The S and Z sets of what was read, on the file's reference resistance.
struct MeasuredSParams {
    SParamSet S, Z;
    double ReferenceImpedance = 50;
    ConversionReport Report;
};
MeasuredSParams MeasuredSets(const TouchstoneData& data);

// The name a set of n ports is saved under: `chosen` without the extension of
// its file name (never a part of its folder), then ".s<n>p".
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
// The dB level of a magnitude: 20 log10 |v|, with a floor of -240 dB for 0.
double TouchstoneDb(double magnitude);
// The text of a file of n ports and `points` points: value(f, k) gives
// parameter k (row by row) of point f as magnitude and phase (degrees), its
// freq in hertz.
std::string TouchstoneNetworkText(int ports, int points, const std::function<SType(int f, int k)>& value,
                                  const TouchstoneWriteOptions& options, const std::vector<std::string>& comments);
// Writes that text to `path`, whole or not at all.
void WriteTouchstone(const std::string& path, const SParamSet& set, char parameter, double reference,
                     const std::vector<std::string>& comments);
