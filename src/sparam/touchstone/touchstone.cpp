#include "sparam/touchstone/touchstone.h"

#include "schematic/spice_names.h"
#include "simresults/sample_checks.h"
#include "util/ascii.h"
#include "util/eng_number.h"
#include "util/file_io.h"
#include "util/text_words.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <string_view>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// The parameter index k of the i-th pair (from 0) of a frequency point.
int PairParameter(int pair, int ports) {
    if (ports == 2) {
        static constexpr int order[] = {1, 3, 2, 4};  // 11, 21, 12, 22
        return order[pair];
    }
    return pair + 1;
}

// A pair as magnitude and phase (degrees), the magnitude scaled by `scale` (> 0).
SType PairValue(double a, double b, TouchstoneOptions::Format format, double scale) {
    SType p;
    switch (format) {
    case TouchstoneOptions::RI:
        StoreComplex(p, {a, b});
        // The squares of parts beyond 1E154 overflow where their modulus does not.
        if (std::isinf(p.mag)) p.mag = std::hypot(a, b);
        break;
    case TouchstoneOptions::DB: p = {0, std::pow(10.0, a / 20), b}; break;
    default: p = {0, a, b}; break;
    }
    p.mag *= scale;
    return p;
}

// The pairs (in the file's order) of parameter k of an n-port.
std::vector<int> WrittenOrder(int ports) {
    std::vector<int> order;
    for (int pair = 0; pair < ports * ports; ++pair) order.push_back(PairParameter(pair, ports));
    return order;
}

// The name of parameter k (from 1, row by row) of an n-port: "S21".
std::string ParameterName(int k, int ports, char letter = 'S') {
    return letter + Str((k - 1) / ports + 1) + Str((k - 1) % ports + 1);
}

// The block a read takes from the file at once.
constexpr std::size_t BlockSize = 1 << 18;

// The value a field writes: a number in any form ParseEngValue reads, an
// infinity for one beyond the range of a double (0 or a denormal for one below
// its smallest), NaN for the words of a value that is not a number or infinite
// ("nan", "-inf", "1.#INF"), which ParseEngValue alone would read as 0 nano or
// refuse as a bare character. ConversionError with the whole field for a field
// that is no number.
double FieldValue(std::string_view field) {
    if (IsNonFiniteWord(field)) return std::numeric_limits<double>::quiet_NaN();
    try {
        return ParseEngValue(field);
    } catch (const ConversionError&) {
        throw ConversionError(std::string(field));  // the whole word, not the character that stopped it
    } catch (const OverflowError&) {
        return std::numeric_limits<double>::infinity();  // an exponent past the 32-bit range
    }
}

// Whether a field writes a number that is not a finite one ("nan", "inf", "1e400").
bool NonFiniteNumber(std::string_view field) {
    try {
        return !std::isfinite(FieldValue(field));
    } catch (const ConversionError&) {
        return false;  // no number at all
    }
}

// Refuses a value read from `field` on line `line` of the file when it is not
// a finite number, naming the file, the line and the field.
void RefuseNonFinite(double value, std::string_view field, const std::string& path, std::size_t line) {
    if (std::isfinite(value)) return;
    if (IsNonFiniteWord(field)) throw SampleValueError(path, line, field, "which is not a finite number");
    CheckedSample(value, field, path, line);  // beyond the range of a double
}

}  // namespace

TouchstoneLineReader::TouchstoneLineReader(const std::string& path) : path_(NormalizeSeparators(path)) {
    fd_ = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd_ < 0) throw InOutError(FileExists(path_) ? 5 : 2, path_);
    struct stat st {};
    if (::fstat(fd_, &st) != 0) {
        ::close(fd_);
        throw InOutError(100, path_);
    }
    atEnd_ = S_ISDIR(st.st_mode);  // opens, but holds no text
}

TouchstoneLineReader::~TouchstoneLineReader() { ::close(fd_); }

void TouchstoneLineReader::Fill() {
    // The bytes not handed out move to the front; a line longer than the
    // buffer makes it grow.
    buffer_.erase(0, begin_);
    end_ -= begin_;
    begin_ = 0;
    if (buffer_.size() < end_ + BlockSize) buffer_.resize(end_ + BlockSize);
    ssize_t got;
    do {
        got = ::read(fd_, buffer_.data() + end_, buffer_.size() - end_);
    } while (got < 0 && errno == EINTR);
    if (got < 0) throw InOutError(100, path_);
    if (got == 0) {
        atEnd_ = true;
        return;
    }
    // No text file holds a NUL byte; every binary format (an image, an archive) does.
    if (std::memchr(buffer_.data() + end_, '\0', static_cast<std::size_t>(got)))
        throw TouchstoneError(TouchstoneBinaryMessage);
    end_ += static_cast<std::size_t>(got);
    if (first_ && end_ >= 3 && std::memcmp(buffer_.data(), "\xEF\xBB\xBF", 3) == 0) begin_ = 3;
    first_ = false;
}

bool TouchstoneLineReader::Next(Line& line) {
    for (;;) {
        const char* b = buffer_.data() + begin_;
        const std::size_t left = end_ - begin_;
        // The line ends at the first LF or CR: a CRLF leaves an empty line,
        // which is passed over like any blank line. The bytes of a long line
        // searched before the last block came are not searched again.
        const char* from = b + searched_;
        const char* stop = static_cast<const char*>(std::memchr(from, '\n', left - searched_));
        if (const void* cr = std::memchr(from, '\r', stop ? static_cast<std::size_t>(stop - from) : left - searched_))
            stop = static_cast<const char*>(cr);
        if (!stop) {
            if (!atEnd_) {
                searched_ = left;
                Fill();  // moves the bytes left to the front of the buffer
                continue;
            }
            if (left == 0) return false;
            stop = b + left;  // the last line, without an end
        }
        searched_ = 0;
        const std::string_view whole(b, static_cast<std::size_t>(stop - b));
        const bool atCr = stop < b + left && *stop == '\r';
        // The LF of a CRLF leaves an empty line that is no line of the file.
        if (!(afterCr_ && whole.empty() && stop < b + left && *stop == '\n')) ++lineNumber_;
        afterCr_ = atCr;
        begin_ = std::min(end_, static_cast<std::size_t>(stop - buffer_.data()) + 1);
        if (!whole.empty() && whole[0] == '!') {
            line = {Kind::Comment, whole, whole};
            blank_ = false;
            return true;
        }
        std::string_view text = whole.substr(0, std::min(whole.size(), whole.find('!')));
        std::size_t first = 0;
        while (first < text.size() && IsBlank(text[first])) ++first;
        if (first == text.size()) {
            if (text.size() < whole.size()) blank_ = false;  // a comment after blanks
            continue;
        }
        blank_ = false;
        text.remove_prefix(first);
        line = {text[0] == '[' ? Kind::Keyword : text[0] == '#' ? Kind::Option : Kind::Data, text, whole};
        return true;
    }
}

void TouchstoneFields::SkipBlanks() {
    while (p_ < end_ && IsBlank(*p_)) ++p_;
}

bool TouchstoneFields::Next(std::string_view& field) {
    SkipBlanks();
    if (p_ == end_) return false;
    const char* start = p_;
    while (p_ < end_ && !IsBlank(*p_)) ++p_;
    field = std::string_view(start, static_cast<std::size_t>(p_ - start));
    return true;
}

bool TouchstoneFields::NextNumber(double& value) {
    SkipBlanks();
    if (p_ == end_) return false;
    const char* start = p_;
    // from_chars finds the end of a plain decimal number itself; a field it
    // does not read whole, or reads as no finite number, goes the long way.
    const auto r = std::from_chars(p_, end_, value);
    if (r.ec == std::errc() && (r.ptr == end_ || IsBlank(*r.ptr)) && std::isfinite(value)) {
        p_ = r.ptr;
        last_ = std::string_view(start, static_cast<std::size_t>(p_ - start));
        return true;
    }
    Next(last_);
    value = FieldValue(last_);
    return true;
}

int TouchstoneFields::Remaining() const {
    TouchstoneFields rest = *this;
    int n = 0;
    for (std::string_view f; rest.Next(f);) ++n;
    return n;
}

double TouchstoneOptions::Reference(int k, int ports) const {
    return static_cast<int>(references.size()) == ports ? references[static_cast<std::size_t>(k - 1)] : reference;
}

TouchstoneOptions ReadTouchstoneOptions(const std::string& line, std::string* nonFinite) {
    TouchstoneOptions o;
    const std::string_view words = std::string_view(line).substr(std::min(line.size(), line.find('#') + 1));
    std::vector<std::string_view> w;
    TouchstoneFields fields(words.substr(0, words.find('!')));
    for (std::string_view f; fields.Next(f);) w.push_back(f);
    for (std::size_t i = 0; i < w.size(); ++i) {
        const std::string u = AsciiUpperCase(std::string(w[i]));
        static constexpr std::pair<const char*, double> units[] = {{"HZ", 1}, {"KHZ", 1e3}, {"MHZ", 1e6}, {"GHZ", 1e9}};
        bool unit = false;
        for (const auto& [name, factor] : units)
            if (u == name) {
                o.unit = name;
                o.freqFactor = factor;
                unit = true;
            }
        if (unit) continue;
        if (u == "MA") o.format = TouchstoneOptions::MA;
        else if (u == "DB") o.format = TouchstoneOptions::DB;
        else if (u == "RI") o.format = TouchstoneOptions::RI;
        else if (u == "ABCD") o.parameter = 'A';
        else if (u.size() == 1 && std::string("SYZHG").find(u[0]) != std::string::npos) o.parameter = u[0];
        else if (u == "R") {
            // One reference, or one per port.
            while (i + 1 < w.size()) {
                double r = 50;
                bool ok = false;
                ParseSpiceReal(std::string(w[i + 1]), r, ok, 0, 1e12, 50);
                if (!ok) {
                    if (nonFinite && nonFinite->empty() && NonFiniteNumber(w[i + 1])) *nonFinite = w[i + 1];
                    break;
                }
                o.references.push_back(r);
                ++i;
            }
            if (!o.references.empty()) o.reference = o.references.front();
        }
    }
    return o;
}

std::string TouchstoneTooManyPortsMessage(int maxPorts) {
    return "This Touchstone file has too many ports (" + Str(maxPorts) + " ports max).";
}

int ReturnNbPortFromExtensionTouchstone(const std::string& path) {
    const std::string name = ExtractFileNamePart(NormalizeSeparators(path));
    const std::size_t dot = name.rfind('.');
    if (dot == std::string::npos) return 0;
    const std::string ext = name.substr(dot + 1);
    if (ext.size() < 3) return 0;
    const std::string middle = ext.substr(1, ext.size() - 2);
    if (!IsAllDigits(middle) || middle.size() > 3) return 0;
    return std::stoi(middle);
}

bool IsTouchstoneFile(const std::string& path) {
    const int n = ReturnNbPortFromExtensionTouchstone(path);
    return n >= 1 && n <= MaxTouchstonePorts;
}

int TouchstonePortCount(const std::string& path) {
    const int n = ReturnNbPortFromExtensionTouchstone(path);
    if (n < 1) throw ConversionError(ExtractFileNamePart(path));
    return n;
}

TouchstoneNetwork ReadTouchstoneNetwork(const std::string& path, int ports, int maxPoints, char defaultParameter) {
    if (ports > MaxTouchstonePorts) throw TouchstoneError(TouchstoneTooManyPortsMessage(MaxTouchstonePorts));
    if (ports < 1) throw RangeError();
    TouchstoneLineReader file(path);
    TouchstoneNetwork d;
    d.Ports = ports;
    const std::size_t n = static_cast<std::size_t>(ports);
    const std::size_t pairs = n * n;
    // Where the i-th pair of a point goes among the point's values (row by row).
    std::vector<std::size_t> slot(pairs);
    for (std::size_t pair = 0; pair < pairs; ++pair)
        slot[pair] = static_cast<std::size_t>(PairParameter(static_cast<int>(pair), ports) - 1);
    // The numbers are stored as read (frequency, first and second number of
    // each pair); units, format and normalisation are applied once the option
    // line is known, since it holds for lines before it too.
    std::size_t read = 0;  // numbers of the point being read, its frequency first
    bool options = false, done = false;
    // Once a two-port file's noise block has begun, its lines are read for
    // numbers that are not finite and nothing else: the other kinds of lines
    // and the counts of values are passed over.
    bool noise = false;
    const auto parameter = [&](char kind) {
        const char k = AsciiUpper(kind);
        if (k != 'S' && k != 'Y' && k != 'Z' && k != 'A') throw TouchstoneError(TouchstoneParameterMessage);
        if (k == 'A' && ports != 2) throw TouchstoneError(TouchstoneAbcdMessage);
        return k;
    };
    // Every data line holds whole pairs, after the frequency when it begins a
    // point, and ends before the next point: a line with a value too many or
    // too few is refused where it stands rather than shifting every later
    // value. A point may go on over several lines (the rows of three ports and
    // more).
    const std::size_t whole = 1 + 2 * pairs;  // the numbers of a point
    std::size_t pointLine = 0;                 // the line the point being read begins on
    std::vector<std::size_t> pointLines;       // the line each point begins on
    std::size_t lastLine = 0, lastCount = 0, lastBefore = 0;  // the last data line read
    const auto countRefusal = [&](std::size_t lineNumber, std::size_t found, std::size_t before) {
        std::string text = "Line " + std::to_string(lineNumber) + " of " + Quoted(path) + " holds " +
                           std::to_string(found) + (found == 1 ? " value" : " values") + " where ";
        if (before == 0)
            text += "a frequency point of a " + std::to_string(ports) + "-port file takes " + std::to_string(whole) +
                    " (the frequency and " + std::to_string(pairs) + (pairs == 1 ? " pair)" : " pairs)");
        else
            text += "the frequency point of line " + std::to_string(pointLine) + " takes " +
                    std::to_string(whole - before) + " more (" + std::to_string((whole - before) / 2) +
                    (whole - before == 2 ? " pair)" : " pairs)");
        return TouchstoneError(text + ": the file is not read.");
    };
    TouchstoneLineReader::Line line;
    while (!done && file.Next(line)) {
        if (noise && line.kind != TouchstoneLineReader::Kind::Data) continue;
        switch (line.kind) {
        case TouchstoneLineReader::Kind::Comment:
            if (d.Comments.size() < 100) d.Comments.push_back(DecodeText(std::string(line.whole)));
            continue;
        case TouchstoneLineReader::Kind::Keyword: throw TouchstoneError(TouchstoneVersion2Message);
        case TouchstoneLineReader::Kind::Option:
            if (!options) {
                std::string nonFinite;
                d.Options = ReadTouchstoneOptions(std::string(line.text), &nonFinite);
                if (!nonFinite.empty()) RefuseNonFinite(FieldValue(nonFinite), nonFinite, path, file.LineNumber());
                d.HeaderLine = DecodeText(std::string(line.whole));
                parameter(d.Options.parameter);
                options = true;
            }
            continue;
        case TouchstoneLineReader::Kind::Data: break;
        }
        TouchstoneFields fields(line.text);
        const std::size_t lineNumber = file.LineNumber();
        const std::size_t before = read;  // numbers of the point read on earlier lines
        std::size_t onLine = 0;
        double v;
        while ([&] {
            try {
                if (!fields.NextNumber(v)) return false;
            } catch (const ConversionError& e) {
                throw SampleValueError(path, lineNumber, e.Text(), NotANumberWhy);
            }
            RefuseNonFinite(v, fields.Field(), path, lineNumber);
            return true;
        }()) {
            if (noise) continue;  // its values are checked, not kept
            ++onLine;
            if (read == 0) {
                // The point ended on this line and values follow.
                if (onLine > 1)
                    throw countRefusal(lineNumber, onLine + static_cast<std::size_t>(fields.Remaining()), before);
                // A two-port noise line starts the noise block: a frequency not
                // above the last point's and four numbers (minimum noise
                // figure, reflection magnitude and angle, resistance). A line
                // of another length there is a point: the end of a file cut
                // inside its last frequency is then reported as cut.
                if (ports == 2 && !d.Freq.empty() && v <= d.Freq.back() && fields.Remaining() == 4) {
                    noise = true;
                    continue;
                }
                if (d.Points() == maxPoints) {
                    d.Truncated = true;
                    done = true;
                    break;
                }
                pointLine = lineNumber;
                pointLines.push_back(lineNumber);
                d.Freq.push_back(v);
                d.Values.resize(d.Values.size() + pairs);
                ++read;
                continue;
            }
            SType& p = d.Values[d.Values.size() - pairs + slot[(read - 1) / 2]];
            (read % 2 ? p.mag : p.phase) = v;
            if (++read == whole) read = 0;
        }
        // A pair cut by the end of the line.
        if (!done && read % 2 == 0 && read != 0) throw countRefusal(lineNumber, onLine, before);
        lastLine = lineNumber;
        lastCount = onLine;
        lastBefore = before;
    }
    // The file ends inside a point.
    if (read != 0) throw countRefusal(lastLine, lastCount, lastBefore);
    if (d.Freq.empty()) throw TouchstoneError(file.Blank() ? TouchstoneEmptyMessage : TouchstoneNoPointMessage);
    if (!options) d.Options.parameter = defaultParameter;
    const char p = d.Parameter = parameter(d.Options.parameter);
    // Z and Y values are normalised to R (per port: sqrt(R_i R_j)).
    std::vector<double> scale(pairs, 1.0);
    if (p == 'Z' || p == 'Y')
        for (std::size_t at = 0; at < pairs; ++at) {
            const double r = std::sqrt(d.Options.Reference(static_cast<int>(at / n) + 1, ports) *
                                       d.Options.Reference(static_cast<int>(at % n) + 1, ports));
            scale[at] = p == 'Z' ? r : 1 / r;
        }
    // Numbers that are finite as written may not be once read: a frequency
    // scaled by its unit, a magnitude from decibels or de-normalised.
    static constexpr const char* formats[] = {"MA", "DB", "RI"};
    for (std::size_t f = 0; f < d.Freq.size(); ++f) {
        const double written = d.Freq[f];
        d.Freq[f] *= d.Options.freqFactor;
        if (!std::isfinite(d.Freq[f]))
            throw TouchstoneError("Line " + std::to_string(pointLines[f]) + " of " + Quoted(path) +
                                  " holds the frequency " + FloatToStrDot(written) + " " +
                                  (d.Options.unit.empty() ? "GHZ" : d.Options.unit) +
                                  ", which is no finite number of hertz: the file is not read.");
        SType* values = d.Values.data() + f * pairs;
        for (std::size_t at = 0; at < pairs; ++at) {
            const double a = values[at].mag, b = values[at].phase;
            values[at] = PairValue(a, b, d.Options.format, scale[at]);
            values[at].freq = d.Freq[f];
            if (std::isfinite(values[at].mag)) continue;
            std::string text = "The frequency point of line " + std::to_string(pointLines[f]) + " of " +
                               Quoted(path) + " gives " + ParameterName(static_cast<int>(at) + 1, ports, p) +
                               " no finite value (" + FloatToStrDot(a) + " " + FloatToStrDot(b) + " as " +
                               formats[d.Options.format];
            if (p == 'Z' || p == 'Y')
                text += ", normalised to " + FloatToStrDot(p == 'Z' ? scale[at] : 1 / scale[at]) + " ohms";
            throw TouchstoneError(text + "): the file is not read.");
        }
    }
    return d;
}

bool ReadTouchstoneFor(const std::string& path, int capacity, int maxPoints, TouchstoneNetwork& t,
                       std::string& message) {
    if (!IsTouchstoneFile(path)) {
        message = "The Touchstone file is not valid !";
        return false;
    }
    const int n = ReturnNbPortFromExtensionTouchstone(path);
    try {
        if (n > capacity) throw TouchstoneError(TouchstoneTooManyPortsMessage(capacity));
        t = ReadTouchstoneNetwork(path, n, maxPoints);
    } catch (const TouchstoneError& e) {
        message = e.what();
        return false;
    }
    return true;
}

void TouchstoneRecord::Describe(const std::string& fileName, const TouchstoneNetwork& t) {
    static constexpr const char* formats[] = {"MA", "DB", "RI"};
    const std::string path = NormalizeSeparators(fileName);
    FilePath = ExtractDirPart(path);
    FileName = ExtractFileNamePart(path);
    PtNb = t.Ports;
    FreqNb = t.Points();
    CommentLines = t.Comments;
    HeaderLine = t.HeaderLine;
    FormatFreq = t.Options.unit.empty() ? "Hz" : t.Options.unit;
    FormatData = formats[t.Options.format];
    RefResistance = t.Options.reference;
}

TouchstoneWriteOptions TouchstoneRecord::WriteOptions(char parameter, std::vector<double> references) const {
    TouchstoneWriteOptions o;
    const std::string unit = AsciiUpperCase(FormatFreq);
    o.unit = unit == "KHZ" ? "KHz" : unit == "MHZ" ? "MHz" : unit == "GHZ" ? "GHz" : "Hz";
    const std::string format = AsciiUpperCase(FormatData);
    o.format = format == "DB" ? TouchstoneOptions::DB : format == "RI" ? TouchstoneOptions::RI : TouchstoneOptions::MA;
    o.parameter = parameter;
    o.references = std::move(references);
    o.setLayout = true;
    return o;
}

void TouchstoneRecord::AddCommentLine(const std::string& line) {
    if (CommentLines.size() >= 100) return;
    CommentLines.push_back(line.empty() ? "!" : line[0] == '!' ? line : "!" + line);
}

TouchstoneData ReadTouchstone(const std::string& path, int ports, char defaultParameter) {
    if (ports > MaxSParamPorts) throw TouchstoneError(TouchstoneTooManyPortsMessage(MaxSParamPorts));
    if (ports < 1) throw RangeError();
    const TouchstoneNetwork n = ReadTouchstoneNetwork(path, ports, MaxSParamPoints, defaultParameter);
    TouchstoneData d;
    d.Options = n.Options;
    d.Parameter = n.Parameter == 'A' ? 'S' : n.Parameter;
    d.Truncated = n.Truncated;
    d.Values.Resize(ports, n.Points());
    PortMatrix m(ports), s(ports);
    std::vector<complexe> refs;
    for (int k = 1; k <= ports; ++k) refs.push_back({n.Options.Reference(k, ports), 0});
    const PortReferences r(ports, refs.data());
    for (int f = 1; f <= n.Points(); ++f) {
        if (n.Parameter == 'A')
            for (int i = 1; i <= ports; ++i)
                for (int j = 1; j <= ports; ++j) m(i, j) = n.At(f, i, j);
        if (n.Parameter == 'A') ABCDToS(m, r, s);
        for (int i = 1; i <= ports; ++i)
            for (int j = 1; j <= ports; ++j) {
                SType& p = d.Values.Element(i, j, f);
                p = n.Pair(f, i, j);
                if (n.Parameter == 'A') StoreComplex(p, s(i, j));
            }
    }
    return d;
}

MeasuredSParams MeasuredSets(const TouchstoneData& data) {
    MeasuredSParams m;
    m.ReferenceImpedance = data.Options.reference;
    const double r = m.ReferenceImpedance;
    if (data.Parameter == 'S') {
        m.S = data.Values;
        m.Report = ConvertSToZ(m.S, r, m.Z);
    } else {
        if (data.Parameter == 'Z') m.Z = data.Values;
        else m.Report = InvertEach(data.Values, m.Z);
        const ConversionReport toS = ConvertZToS(m.Z, r, m.S);
        if (m.Report.SingularPoints == 0) m.Report = toS;
    }
    return m;
}

std::string TouchstoneFileName(const std::string& chosen, int ports) {
    return StripExtension(chosen) + ".s" + Str(ports) + "p";
}

double TouchstoneDb(double magnitude) { return 20 * std::log10(std::max(magnitude, 1e-12)); }

std::string TouchstoneNetworkText(int ports, int points, const std::function<SType(int f, int k)>& value,
                                  const TouchstoneWriteOptions& options, const std::vector<std::string>& comments) {
    const int n = ports;
    const char parameter = options.parameter;
    static constexpr std::pair<const char*, double> units[] = {{"HZ", 1}, {"KHZ", 1e3}, {"MHZ", 1e6}, {"GHZ", 1e9}};
    double unit = 1;
    for (const auto& [name, factor] : units)
        if (AsciiUpperCase(options.unit) == name) unit = factor;
    static constexpr const char* formats[] = {"MA", "DB", "RI"};
    static constexpr const char* columns[][2] = {{"mag", "ph"}, {"db", "ph"}, {"re", "im"}};
    std::string text;
    for (const std::string& c : comments) text += c + "\n";
    // A number that is not finite would be written "NAN" or "INF", which no
    // reader takes back: the text is refused instead, naming the number.
    const auto refuse = [](const std::string& what, double value) {
        return TouchstoneError(what + " is not a finite number (" + FloatToStrDot(value) +
                               "): no Touchstone file is written.");
    };
    text += "# " + options.unit + " " + std::string(1, parameter) + " " + formats[options.format] + " R";
    for (double r : options.references) {
        if (!std::isfinite(r)) throw refuse("The reference impedance", r);
        text += " " + FloatToStrDot(r);
    }
    text += "\n";
    const std::vector<int> order = WrittenOrder(n);
    if (!options.setLayout) {
        text += "!freq ";
        for (int k : order)
            text += std::string(columns[options.format][0]) + ParameterName(k, n) + " " + columns[options.format][1] +
                    ParameterName(k, n) + " ";
        text += "\n";
    }
    // The sets write the pairs of five ports and more after two blanks.
    const std::string lead = options.setLayout && n > 4 ? " " : "";
    // Z and Y are written normalised to the references: Z / sqrt(R_i R_j), Y sqrt(R_i R_j).
    std::vector<double> scale(static_cast<std::size_t>(n * n), 1.0);
    if (parameter == 'Z' || parameter == 'Y') {
        TouchstoneOptions refs;
        refs.references = options.references;
        refs.reference = options.references.empty() ? 50 : options.references.front();
        for (int k = 1; k <= n * n; ++k) {
            const double r = std::sqrt(refs.Reference((k - 1) / n + 1, n) * refs.Reference((k - 1) % n + 1, n));
            scale[static_cast<std::size_t>(k - 1)] = parameter == 'Z' ? 1 / r : r;
        }
    }
    for (int f = 1; f <= points; ++f) {
        const double freq = value(f, 1).freq;
        if (!std::isfinite(freq)) throw refuse("The frequency of point " + Str(f), freq);
        text += FloatToStrDot(freq / unit) + lead;
        for (std::size_t pair = 0; pair < order.size(); ++pair) {
            // One line per matrix row beyond two ports, four pairs at most a line.
            if (n > 2 && pair > 0 && pair % static_cast<std::size_t>(n) % 4 == 0) text += "\n" + lead;
            SType v = value(f, order[pair]);
            v.mag *= scale[static_cast<std::size_t>(order[pair] - 1)];
            double a = v.mag, b = v.phase;
            if (options.format == TouchstoneOptions::DB) a = TouchstoneDb(v.mag);
            if (options.format == TouchstoneOptions::RI) {
                const complexe c = ComplexOfPoint(v);
                a = c.Re;
                b = c.Im;
            }
            if (!std::isfinite(a) || !std::isfinite(b))
                throw refuse(ParameterName(order[pair], n, parameter) + " at " + FloatToStrDot(freq) + " Hz",
                             std::isfinite(a) ? b : a);
            text += " " + FloatToStrDot(a) + " " + FloatToStrDot(b);
        }
        text += "\n";
    }
    return text;
}

std::string TouchstoneText(const SParamSet& set, char parameter, double reference,
                           const std::vector<std::string>& comments) {
    TouchstoneWriteOptions o;
    o.parameter = parameter == 'Z' ? 'Z' : 'S';
    o.references = {reference};
    return TouchstoneNetworkText(
        set.Ports(), set.PointCount(), [&](int f, int k) { return set.At(k, f); }, o, comments);
}

void WriteTouchstone(const std::string& path, const SParamSet& set, char parameter, double reference,
                     const std::vector<std::string>& comments) {
    WriteTextFileAtomic(path, TouchstoneText(set, parameter, reference, comments));
}
