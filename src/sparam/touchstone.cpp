/*
 * Reads and writes Touchstone text for n-port sets. SplitTouchstone strips '!' comments, notes '['
 * keyword lines, and reads only the first '#' option line. ReadTouchstone then collects every
 * number and cuts them into points of one frequency and 2n² values. Each pair becomes magnitude
 * and phase under the file's parameter order and format, with Z and Y turned into ohms and siemens
 * by the reference. MeasuredSets derives both S and Z from whichever parameter was read.
 * TouchstoneText writes magnitude and angle in Hz, dividing Z by the reference again.
 */
#include "sparam/touchstone.h"

#include "schematic/spice_names.h"
#include "util/ascii.h"
#include "util/eng_number.h"
#include "util/file_io.h"
#include "util/text_words.h"

#include <cmath>
#include <numbers>
#include <string_view>

namespace {

// The blank- and TAB-separated words of a text.
std::vector<std::string_view> Fields(std::string_view text) {
    // The views point into `text`, so it must outlive them.
    std::vector<std::string_view> w;
    std::size_t i = 0;
    while (true) {
        i = text.find_first_not_of(" \t", i);
        if (i == std::string_view::npos) return w;
        // The min turns npos, meaning no later blank, into the end of the text.
        const std::size_t end = std::min(text.find_first_of(" \t", i), text.size());
        w.push_back(text.substr(i, end - i));
        i = end;
    }
}

// The parameter index k of the i-th pair (from 0) of a frequency point.
int PairParameter(int pair, int ports) {
    if (ports == 2) {
        // Example: pair 1 of a 2-port file is k = 3, which ParameterName reads as S21.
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
    // DB is turned into linear magnitude, so 20 dB becomes 10. In every format only the magnitude
    // is scaled and the phase is kept.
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

// k counts row by row: k 6 of a 4-port gives (5 / 4) + 1 = 2 and 5 % 4 + 1 = 2, so S22.
std::string ParameterName(int k, int ports) { return "S" + Str((k - 1) / ports + 1) + Str((k - 1) % ports + 1); }

}  // namespace

TouchstoneOptions ReadTouchstoneOptions(const std::string& line) {
    TouchstoneOptions o;
    // Without a '#', npos + 1 wraps to 0 and the whole line is read.
    const std::string words = line.substr(std::min(line.size(), line.find('#') + 1));
    const std::vector<std::string_view> w = Fields(std::string_view(words).substr(0, words.find('!')));
    for (std::size_t i = 0; i < w.size(); ++i) {
        const std::string u = AsciiUpperCase(std::string(w[i]));
        if (u == "HZ") o.freqFactor = 1;
        else if (u == "KHZ") o.freqFactor = 1e3;
        else if (u == "MHZ") o.freqFactor = 1e6;
        else if (u == "GHZ") o.freqFactor = 1e9;
        else if (u == "MA") o.format = TouchstoneOptions::MA;
        else if (u == "DB") o.format = TouchstoneOptions::DB;
        else if (u == "RI") o.format = TouchstoneOptions::RI;
        else if (u.size() == 1 && std::string("SYZHG").find(u[0]) != std::string::npos) o.parameter = u[0];
        else if (u == "R" && i + 1 < w.size()) {
            double r = 50;
            bool ok = false;
            // `++i` consumes the value word. The reference changes only when that word parses
            // within 0 to 1e12.
            ParseSpiceReal(std::string(w[++i]), r, ok, 0, 1e12, 50);
            if (ok) o.reference = r;
        }
    }
    return o;
}

TouchstoneLines SplitTouchstone(const TextLines& lines) {
    TouchstoneLines t;
    for (std::size_t l = 0; l < lines.size(); ++l) {
        std::string_view line = lines[l];
        line = line.substr(0, line.find('!'));
        const std::size_t first = line.find_first_not_of(" \t");
        if (first == std::string_view::npos) continue;
        if (line[first] == '[') {
            t.Keywords = true;
        } else if (line[first] == '#') {
            // Only the first option line sets the options; each row records whether one came
            // before it.
            if (!t.OptionLine) t.Options = ReadTouchstoneOptions(std::string(line.substr(first)));
            t.OptionLine = true;
        } else {
            t.Rows.push_back({Fields(line), t.OptionLine});
        }
    }
    return t;
}

int TouchstonePortCount(const std::string& path) {
    if (path.size() < 2) throw ConversionError(path);
    // The port digit is the second-to-last character: "x.s2p" gives 2.
    const char c = path[path.size() - 2];
    if (c < '0' || c > '9') throw ConversionError(std::string(1, c));
    return c - '0';
}

TouchstoneData ReadTouchstone(const std::string& path, int ports, char defaultParameter) {
    if (ports < 1 || ports > MaxSParamPorts) throw RangeError();
    const TextLines lines = ReadTextFileLines(path);
    const TouchstoneLines split = SplitTouchstone(lines);
    // Keyword lines belong to Touchstone version 2, which is refused as a whole.
    if (split.Keywords) throw TouchstoneError(TouchstoneVersion2Message);
    TouchstoneData d;
    d.Options = split.Options;
    if (!split.OptionLine) d.Options.parameter = defaultParameter;
    // Example: a 2-port point holds 1 + 2·4 = 9 numbers.
    const std::size_t perPoint = 1 + 2 * static_cast<std::size_t>(ports * ports);
    std::vector<double> numbers;  // of every point read, frequency first
    for (const TouchstoneLines::Row& row : split.Rows) {
        for (std::string_view w : row.Fields) {
            // Reading stops after MaxSParamPoints points, and Truncated records it.
            if (numbers.size() == perPoint * MaxSParamPoints) {
                d.Truncated = true;
                break;
            }
            numbers.push_back(ParseEngValue(w));
        }
        if (d.Truncated) break;
    }
    // Numbers left over after the last full point are refused.
    if (numbers.size() % perPoint != 0) throw TouchstoneError(TouchstoneIncompleteMessage);
    const char p = AsciiUpper(d.Options.parameter);
    if (p != 'S' && p != 'Y' && p != 'Z') throw TouchstoneError(TouchstoneParameterMessage);
    d.Parameter = p;
    // Z and Y values are normalised to R.
    const double scale = p == 'Z' ? d.Options.reference : p == 'Y' ? 1 / d.Options.reference : 1;
    const int points = static_cast<int>(numbers.size() / perPoint);
    d.Values.Resize(ports, points);
    for (int f = 1; f <= points; ++f) {
        const double* v = numbers.data() + static_cast<std::size_t>(f - 1) * perPoint;
        const double freq = v[0] * d.Options.freqFactor;
        for (int pair = 0; pair < ports * ports; ++pair) {
            SType& s = d.Values.At(PairParameter(pair, ports), f);
            // Example: a Z value of 1 read with R 50 is stored as 50 ohms.
            s = PairValue(v[1 + 2 * pair], v[2 + 2 * pair], d.Options.format, scale);
            s.freq = freq;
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
        // The report of the first step is kept when that step failed somewhere; otherwise the Z to
        // S report is used.
        if (m.Report.SingularPoints == 0) m.Report = toS;
    }
    return m;
}

std::string TouchstoneFileName(const std::string& chosen, int ports) {
    return StripExtension(chosen) + ".s" + Str(ports) + "p";
}

std::string TouchstoneText(const SParamSet& set, char parameter, double reference,
                           const std::vector<std::string>& comments) {
    const int n = set.Ports();
    // Any letter other than Z is written as S.
    const bool z = parameter == 'Z';
    std::string text;
    for (const std::string& c : comments) text += c + "\n";
    text += std::string("# HZ ") + (z ? "Z" : "S") + " MA R " + FloatToStrDot(reference) + "\n";
    const std::vector<int> order = WrittenOrder(n);
    text += "!freq ";
    for (int k : order) text += "mag" + ParameterName(k, n) + " ph" + ParameterName(k, n) + " ";
    text += "\n";
    // Z is stored in ohms and written normalised: 50 ohms with R 50 is written as 1.
    const double scale = z ? 1 / reference : 1;
    for (int f = 1; f <= set.PointCount(); ++f) {
        text += FloatToStrDot(set.At(1, f).freq);
        for (std::size_t pair = 0; pair < order.size(); ++pair) {
            // One line per matrix row beyond two ports, four pairs at most a line.
            if (n > 2 && pair > 0 && pair % static_cast<std::size_t>(n) % 4 == 0) text += "\n";
            const SType& v = set.At(order[pair], f);
            text += " " + FloatToStrDot(v.mag * scale) + " " + FloatToStrDot(v.phase);
        }
        text += "\n";
    }
    return text;
}

void WriteTouchstone(const std::string& path, const SParamSet& set, char parameter, double reference,
                     const std::vector<std::string>& comments) {
    WriteTextFileAtomic(path, TouchstoneText(set, parameter, reference, comments));
}
