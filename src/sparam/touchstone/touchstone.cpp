#include "sparam/touchstone/touchstone.h"

#include "schematic/spice_names.h"
#include "util/ascii.h"
#include "util/eng_number.h"
#include "util/file_io.h"
#include "util/text_words.h"

#include <charconv>
#include <cmath>
#include <numbers>
#include <string_view>

namespace {

// The blank- and TAB-separated words of a text.
std::vector<std::string_view> Fields(std::string_view text) {
    std::vector<std::string_view> w;
    w.reserve(9);  // a frequency and four pairs, the longest data line
    std::size_t i = 0;
    while (true) {
        i = text.find_first_not_of(" \t", i);
        if (i == std::string_view::npos) return w;
        const std::size_t end = std::min(text.find_first_of(" \t", i), text.size());
        w.push_back(text.substr(i, end - i));
        i = end;
    }
}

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
    case TouchstoneOptions::RI: StoreComplex(p, {a, b}); break;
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

std::string ParameterName(int k, int ports) { return "S" + Str((k - 1) / ports + 1) + Str((k - 1) % ports + 1); }

// A number of a data line: the plain decimal forms directly, the others (a
// scale letter, a decimal comma, a leading '+') through ParseEngValue.
double ReadNumber(std::string_view w) {
    double v = 0;
    const auto r = std::from_chars(w.data(), w.data() + w.size(), v);
    if (r.ec == std::errc() && r.ptr == w.data() + w.size() && std::isfinite(v)) return v;
    return ParseEngValue(w);
}

}  // namespace

double TouchstoneOptions::Reference(int k, int ports) const {
    return static_cast<int>(references.size()) == ports ? references[static_cast<std::size_t>(k - 1)] : reference;
}

TouchstoneOptions ReadTouchstoneOptions(const std::string& line) {
    TouchstoneOptions o;
    const std::string words = line.substr(std::min(line.size(), line.find('#') + 1));
    const std::vector<std::string_view> w = Fields(std::string_view(words).substr(0, words.find('!')));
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
                if (!ok) break;
                o.references.push_back(r);
                ++i;
            }
            if (!o.references.empty()) o.reference = o.references.front();
        }
    }
    return o;
}

TouchstoneLines SplitTouchstone(const TextLines& lines) {
    TouchstoneLines t;
    t.Rows.reserve(lines.size());
    for (std::size_t l = 0; l < lines.size(); ++l) {
        std::string_view line = lines[l];
        if (!line.empty() && line[0] == '!' && t.Comments.size() < 100) t.Comments.emplace_back(line);
        line = line.substr(0, line.find('!'));
        const std::size_t first = line.find_first_not_of(" \t");
        if (first == std::string_view::npos) continue;
        if (line[first] == '[') {
            t.Keywords = true;
        } else if (line[first] == '#') {
            if (!t.OptionLine) {
                t.Options = ReadTouchstoneOptions(std::string(line.substr(first)));
                t.HeaderLine = std::string(lines[l]);
            }
            t.OptionLine = true;
        } else {
            t.Rows.push_back({Fields(line), t.OptionLine});
        }
    }
    return t;
}

std::string TouchstoneTooManyPortsMessage(int maxPorts) {
    return "This Touchstone file has too many ports (" + Str(maxPorts) + " ports max).";
}

int ReturnNbPortFromExtensionTouchstone(const std::string& path) {
    const std::string name = ExtractFileNamePart(NormalizeSeparators(path));
    const std::size_t dot = name.find('.');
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
    const TextLines lines = ReadTextFileLines(path);
    const TouchstoneLines split = SplitTouchstone(lines);
    if (split.Keywords) throw TouchstoneError(TouchstoneVersion2Message);
    TouchstoneNetwork d;
    d.Options = split.Options;
    d.HeaderLine = split.HeaderLine;
    d.Comments = split.Comments;
    d.Ports = ports;
    if (!split.OptionLine) d.Options.parameter = defaultParameter;
    const char p = AsciiUpper(d.Options.parameter);
    if (p != 'S' && p != 'Y' && p != 'Z' && p != 'A') throw TouchstoneError(TouchstoneParameterMessage);
    if (p == 'A' && ports != 2) throw TouchstoneError(TouchstoneAbcdMessage);
    d.Parameter = p;
    const std::size_t pairs = static_cast<std::size_t>(ports * ports);
    const std::size_t perPoint = 1 + 2 * pairs;
    std::vector<double> numbers;  // of the point being read, frequency first
    numbers.reserve(perPoint);
    const auto store = [&] {
        d.Freq.push_back(numbers[0] * d.Options.freqFactor);
        const std::size_t at = d.Values.size();
        d.Values.resize(at + pairs);
        for (std::size_t pair = 0; pair < pairs; ++pair) {
            SType& v = d.Values[at + static_cast<std::size_t>(PairParameter(static_cast<int>(pair), ports) - 1)];
            v = PairValue(numbers[1 + 2 * pair], numbers[2 + 2 * pair], d.Options.format, 1);
            v.freq = d.Freq.back();
        }
        numbers.clear();
    };
    for (const TouchstoneLines::Row& row : split.Rows) {
        if (d.Points() == maxPoints) {
            d.Truncated = true;
            break;
        }
        bool noise = false;
        for (std::string_view w : row.Fields) {
            numbers.push_back(ReadNumber(w));
            // A two-port point whose frequency does not rise starts the noise block.
            if (ports == 2 && numbers.size() == 1 && !d.Freq.empty() &&
                numbers[0] * d.Options.freqFactor <= d.Freq.back()) {
                noise = true;
                break;
            }
            if (numbers.size() == perPoint) store();
        }
        if (noise) {
            numbers.clear();
            break;
        }
    }
    if (!numbers.empty()) throw TouchstoneError(TouchstoneIncompleteMessage);
    // Z and Y values are normalised to R (per port: sqrt(R_i R_j)).
    if (p == 'Z' || p == 'Y') {
        std::vector<double> root(static_cast<std::size_t>(ports));
        for (int k = 1; k <= ports; ++k) root[static_cast<std::size_t>(k - 1)] = std::sqrt(d.Options.Reference(k, ports));
        for (std::size_t at = 0; at < d.Values.size(); ++at) {
            const std::size_t i = at / static_cast<std::size_t>(ports) % static_cast<std::size_t>(ports);
            const std::size_t j = at % static_cast<std::size_t>(ports);
            const double r = root[i] * root[j];
            d.Values[at].mag *= p == 'Z' ? r : 1 / r;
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
        if (options.unit == name) unit = factor;
    static constexpr const char* formats[] = {"MA", "DB", "RI"};
    static constexpr const char* columns[][2] = {{"mag", "ph"}, {"db", "ph"}, {"re", "im"}};
    std::string text;
    for (const std::string& c : comments) text += c + "\n";
    text += "# " + options.unit + " " + std::string(1, parameter) + " " + formats[options.format] + " R";
    for (double r : options.references) text += " " + FloatToStrDot(r);
    text += "\n";
    const std::vector<int> order = WrittenOrder(n);
    text += "!freq ";
    for (int k : order)
        text += std::string(columns[options.format][0]) + ParameterName(k, n) + " " + columns[options.format][1] +
                ParameterName(k, n) + " ";
    text += "\n";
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
        text += FloatToStrDot(value(f, 1).freq / unit);
        for (std::size_t pair = 0; pair < order.size(); ++pair) {
            // One line per matrix row beyond two ports, four pairs at most a line.
            if (n > 2 && pair > 0 && pair % static_cast<std::size_t>(n) % 4 == 0) text += "\n";
            SType v = value(f, order[pair]);
            v.mag *= scale[static_cast<std::size_t>(order[pair] - 1)];
            double a = v.mag, b = v.phase;
            if (options.format == TouchstoneOptions::DB) a = TouchstoneDb(v.mag);
            if (options.format == TouchstoneOptions::RI) {
                const complexe c = ComplexOfPoint(v);
                a = c.Re;
                b = c.Im;
            }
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
