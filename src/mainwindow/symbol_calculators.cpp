/*
 * Backs the symbol properties dialog without any window code: schematic texts locate a SPICE
 * library, ".model" lines from it fill the model lists, a switch line or an I/O buffer file
 * supplies field values, and typed texts become formatted delays, lengths, frequencies and RLC
 * values. The number formatters build on FormatFixed and the locale separator, and lower ones feed
 * higher ones: FormatWidth pads, TrimDecimals strips zeros, FormatLength chooses between fixed and
 * exponent form. The storing helpers write straight into the placed symbol they are given.
 */
#include "mainwindow/symbol_calculators.h"

#include "schematic/messages.h"
#include "schematic/spice_names.h"
#include "util/eng_number.h"
#include "util/file_io.h"
#include "util/globals.h"
#include "util/rounding.h"
#include "util/text_words.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr const char* LibPrefix = ".lib ";

// The lines of a text file, each cut to 255 characters; none when it cannot be read.
std::vector<std::string> ReadShortLines(const std::string& path) {
    // The path's separators are normalized before the lookup; a missing file or an InOutError
    // during reading both give an empty list, so every caller treats an unreadable library as one
    // with no models.
    const std::string found = FindExistingFile(NormalizeSeparators(path));
    if (found.empty()) return {};
    std::vector<std::string> lines;
    try {
        lines = ReadTextLines(found);
    } catch (const InOutError&) {
        return {};
    }
    for (std::string& l : lines) l = ShortText(l);
    return lines;
}

bool StartsWith(const std::string& text, const std::string& prefix) { return text.compare(0, prefix.size(), prefix) == 0; }

// Calls f(word 2, the word table) for every ".model" line of the library whose
// third word begins with the type.
template <class F>
void ForEachModelLine(const std::string& libFile, const std::string& type, F f) {
    // Words are 1-based in Util().LineWords: word 1 must begin with ".mode", word 2 is the model
    // name and word 3 must begin with the type. Lines with fewer than three words are skipped. The
    // word table is shared, so f may read other words of the same line but only during the call.
    for (const std::string& line : ReadShortLines(libFile)) {
        SplitLineIntoWords(line);
        const auto& w = Util().LineWords;
        if (Util().LineWordCount < 3 || !StartsWith(w[1], ".mode") || !StartsWith(w[3], type)) continue;
        f(w[2]);
    }
}

// Range and default go to ParseSpiceReal; okOut is optional so callers that accept the fallback
// value can ignore whether the text parsed.
double Read(const std::string& text, double minimum, double maximum, double def, bool* okOut = nullptr) {
    double v = 0;
    bool ok = false;
    ParseSpiceReal(text, v, ok, minimum, maximum, def);
    if (okOut) *okOut = ok;
    return v;
}

}  // namespace

std::string FindLibFile(const std::string& defaultLib, bool& found) {
    const SchematicState& s = Sch();
    const std::string dir = ExtractDirPart(NormalizeSeparators(s.CurrentFileName));
    const std::string folder = dir.empty() ? std::string(".") : dir;
    for (int i = 1; i <= s.TextCount; ++i) {
        const SchematicText& t = s.Texts[i];
        // A text that is exactly ".lib " names no file and is skipped; only texts with Active
        // equal to 1 count, taken in table order from index 1, and the first one that is found
        // wins.
        if (t.Active != 1 || !StartsWith(t.Text, LibPrefix) || t.Text.size() == 5) continue;
        // Relative names are searched from the schematic's folder, or "." when the schematic has
        // no folder yet.
        const std::string path = LocateFile(t.Text.substr(5), folder);
        if (!path.empty() && FileExists(path)) {
            found = true;
            return path;
        }
    }
    // The default is returned even when it does not exist; found then tells the caller it is
    // missing.
    found = !FindExistingFile(NormalizeSeparators(defaultLib)).empty();
    return defaultLib;
}

ModelListSpec ModelListOf(SymbolKindType kind) {
    switch (kind) {
    case skDiode: return {"D", " diode models found in ", "DIOD"};
    case skNmos:
    case skNmos4: return {"NMOS", " MOS models found in ", "MN"};
    case skPmos:
    case skPmos4: return {"PMOS", " MOS models found in ", "MN"};
    case skNpn: return {"NPN", " Bipolar models found in ", "QMODN"};
    case skPnp: return {"PNP", " Bipolar models found in ", "QMODN"};
    case skSwitch: return {"SW", " Switch models found in ", ""};
    default: return {};
    }
}

std::vector<std::string> ReadModelList(const std::string& libFile, const std::string& type) {
    std::vector<std::string> names;
    ForEachModelLine(libFile, type, [&](const std::string& name) { names.push_back(name); });
    return names;
}

std::string ModelListLabel(int count, const ModelListSpec& spec, const std::string& libFile) {
    return std::to_string(count) + spec.LabelText + "\"" + libFile + "\"";
}

std::vector<std::string> ModelListWithFallback(const std::string& libFile, SymbolKindType kind) {
    const ModelListSpec spec = ModelListOf(kind);
    std::vector<std::string> names = ReadModelList(libFile, spec.Type);
    // The switch spec has an empty Fallback, so a library without switch models gives an empty
    // list rather than one placeholder item.
    if (names.empty() && spec.Fallback[0] != '\0') names.emplace_back(spec.Fallback);
    return names;
}

SwitchModelParams ReadSwitchModel(const std::string& libFile, const std::string& model) {
    SwitchModelParams p;
    ForEachModelLine(libFile, "SW", [&](const std::string& name) {
        if (name != model) return;
        // Only words 4 to 7 are examined. A word lacking '=' or with nothing after it is ignored,
        // and keys match only in the three spellings listed, all upper, capitalized or all lower
        // case. A later matching line overwrites values from an earlier one.
        for (int k = 4; k <= 7; ++k) {
            const std::string& word = Util().LineWords[k];
            const size_t eq = word.find('=');
            if (eq == std::string::npos || eq + 1 >= word.size()) continue;
            const std::string key = word.substr(0, eq), value = word.substr(eq + 1);
            if (key == "RON" || key == "Ron" || key == "ron") p.Ron = value;
            else if (key == "ROFF" || key == "Roff" || key == "roff") p.Roff = value;
            else if (key == "VT" || key == "Vt" || key == "vt") p.Vt = value;
            else if (key == "VH" || key == "Vh" || key == "vh") p.Vh = value;
        }
    });
    return p;
}

IOModelParams ReadIOModelFile(const std::string& path) {
    IOModelParams p;
    const struct {
        const char* tag;
        std::optional<std::string> IOModelParams::*field;
    } tags[] = {{"Vt_high = ", &IOModelParams::VtHigh},
                {"Vt_low = ", &IOModelParams::VtLow},
                {"Rpck = ", &IOModelParams::Rpck},
                {"Lpck = ", &IOModelParams::Lpck},
                {"Cpck = ", &IOModelParams::Cpck}};
    // The tag includes the blanks around '=', so "SPI **PARAM Rpck = 0.2" sets Rpck to "0.2" while
    // "Rpck=0.2" is not recognized. A later line for the same tag wins.
    for (const std::string& line : ReadShortLines(path)) {
        if (!StartsWith(line, "SPI ")) continue;
        const std::string r = line.substr(4);
        if (!StartsWith(r, "**PARAM ")) continue;
        const std::string rest = r.substr(8);
        for (const auto& t : tags)
            if (StartsWith(rest, t.tag)) p.*(t.field) = rest.substr(std::string(t.tag).size());
    }
    return p;
}

std::string FormatWidth(double value, int decimals, int width) {
    std::string text = FormatFixed(value, decimals);
    if (static_cast<int>(text.size()) < width) text = std::string(static_cast<size_t>(width) - text.size(), ' ') + text;
    return text;
}

std::string LineDelayText(const std::string& epsrText, const std::string& lengthText) {
    const double epsr = Read(epsrText, 0.1, 1000, 2.2);
    const double length = Read(lengthText, 1e-9, 1e6, 10);
    // Length is in mm and the speed of light is in m/s. For example, epsr 4 and length 100 give 2
    // × 0.1 / 2.999e8 ≈ 0.667e-9 s, written as "0.667" ns.
    const double delay = std::sqrt(epsr) * (length * 0.001) / 2.999e8;
    return FormatWidth(delay * 1e9, 3, 5);
}

namespace {
// No trailing zeros, no separator without decimals.
std::string TrimDecimals(std::string t, char sep) {
    // The separator check keeps integers intact: without it, "100" would lose its zeros and become
    // "1". "2.500" becomes "2.5" and "3.000" becomes "3".
    if (t.find(sep) != std::string::npos) {
        while (!t.empty() && t.back() == '0') t.pop_back();
        if (!t.empty() && t.back() == sep) t.pop_back();
    }
    return t;
}
}  // namespace

std::string FormatUpToDecimals(double value, int decimals) {
    const char sep = DecimalSeparator();
    std::string t = TrimDecimals(FormatFixed(value, decimals), sep);
    const size_t digit = !t.empty() && t[0] == '-' ? 1 : 0;
    // Drops the zero before the separator, so "0.25" becomes ".25" and "-0.25" becomes "-.25". A
    // lone "0" is kept because the string has no second character.
    if (t.size() > digit + 1 && t[digit] == '0' && t[digit + 1] == sep) t.erase(digit, 1);
    return t;
}

std::string FormatLength(double length) {
    // Both bounds are exclusive, so 0.01 and 10000 themselves take the exponent form.
    if (length > 0.01 && length < 10000) return FormatUpToDecimals(length, 3);
    if (!std::isfinite(length)) return FloatToStrDot(length);
    // The exponent comes from the absolute value so negative lengths also work. For example, 0.005
    // gives exponent -3 and mantissa 5, written "5E-3". Zero gives "0E0".
    int exponent = length == 0 ? 0 : static_cast<int>(std::floor(std::log10(std::fabs(length))));
    double mantissa = length == 0 ? 0 : length / std::pow(10.0, exponent);
    std::string m = TrimDecimals(FormatFixed(mantissa, 3), DecimalSeparator());
    // For example, 9.9996e-3 gives a mantissa that rounds to "10.000", trimmed to "10", and the
    // result becomes "1E-2".
    if (m == "10") {  // rounding carried into the next power of ten
        m = "1";
        ++exponent;
    }
    return m + "E" + std::to_string(exponent);
}

std::string IntercoLengthText(const std::string& xStart, const std::string& xStop, const std::string& yStart,
                              const std::string& yStop, const std::string& zStart, const std::string& zStop) {
    const double x0 = ParseEngValue(xStart), x1 = ParseEngValue(xStop);
    const double y0 = ParseEngValue(yStart), y1 = ParseEngValue(yStop);
    const double z0 = ParseEngValue(zStart), z1 = ParseEngValue(zStop);
    return FormatLength(std::sqrt((x1 - x0) * (x1 - x0) + (y1 - y0) * (y1 - y0) + (z1 - z0) * (z1 - z0)));
}

std::string ISourceFrequencyLabel(const std::string& periodText) {
    const double period = Read(periodText, 0.001, 1e6, 1);
    // The period is in ns, so 1000 / period gives MHz. A period of 2 gives "500.000".
    return "Isource frequency :" + FormatWidth(1000 / period, 3, 5) + " MHz";
}

std::optional<std::string> VSourceFrequencyLabel(const std::string& periodText) {
    bool ok = false;
    const double period = Read(periodText, 1e-6, 1e6, 100, &ok);
    if (!ok) return std::nullopt;
    return "eq. to f=" + FormatWidth(1000 / period, 3, 5) + " MHz";
}

std::vector<std::string> CoupledInductorNames() {
    std::vector<std::string> names;
    const SchematicState& s = Sch();
    // Interconnects are offered through the inductor that their name carries with "L_" in front.
    // The "<empty>" item keeps the list from being empty.
    for (const auto& [i, p] : ActiveRecords(s.Symbols, s.SymbolCount)) {
        if (p.Kind == skInductor) names.push_back(p.SymbolName);
        if (p.Kind == skInterco || p.Kind == skLossyInterco) names.push_back("L_" + p.SymbolName);
    }
    if (names.empty()) names.emplace_back("<empty>");
    return names;
}

int RebuildBoxOutline(int symbol) {
    PlacedSymbol& p = Sch().Symbols[symbol];
    // The width comes from P1 (default 50) and the height from P2 (default 20), both limited to
    // 0–1000. The box's far corner is moved before b is copied so the outline uses the new size.
    const auto w = RoundToInt(Read(p.Props[1], 0, 1000, 50));
    const auto h = RoundToInt(Read(p.Props[2], 0, 1000, 20));
    p.Box.x2 = p.Box.x1 + w;
    p.Box.y2 = p.Box.y1 + h;
    // The count is reset so storing again replaces the old outline instead of adding to it.
    p.FigureLineCount = 0;
    const IntRect b = p.Box;
    std::int32_t err = 0;
    // Each side gets a dash 2 units long every 4 units. A 50 × 20 box asks for 12 dashes on the
    // top and bottom and 5 on the left and right, 34 lines in all. The err value from
    // AddFigureLine is not examined.
    for (std::int32_t k = 0; k < w / 4; ++k) {
        AddFigureLine(symbol, b.x1 + 4 * k, b.y1, b.x1 + 4 * k + 2, b.y1, err);
        AddFigureLine(symbol, b.x1 + 4 * k, b.y2, b.x1 + 4 * k + 2, b.y2, err);
    }
    for (std::int32_t k = 0; k < h / 4; ++k) {
        AddFigureLine(symbol, b.x1, b.y1 + 4 * k, b.x1, b.y1 + 4 * k + 2, err);
        AddFigureLine(symbol, b.x2, b.y1 + 4 * k, b.x2, b.y1 + 4 * k + 2, err);
    }
    ShowStatusRight("shapes: " + std::to_string(p.FigureLineCount));
    return p.FigureLineCount;
}

std::optional<std::int32_t> ReadTitleCoordinate(const std::string& text) {
    bool ok = false;
    const double v = Read(text, -2000, 2000, 0, &ok);
    if (!ok) return std::nullopt;
    return RoundToInt(v);
}

void SetInductorScanRect(PlacedSymbol& symbol) {
    auto coord = [&](int prop, double def) {
        return RoundToInt(Read(symbol.Props[prop], -10000, 10000, def));
    };
    symbol.Rect = {coord(3, 10), coord(4, 10), coord(5, 20), coord(6, 20)};
}

std::string RfiAnalysisText(const std::string& durationText) {
    // The duration in µs is limited to 0.001–1000 with default 1, which gives ".tran 1n 1.00us".
    std::string d = FormatWidth(Read(durationText, 0.001, 1000, 1), 2, 4);
    return ".tran 1n " + d + "us";
}

std::string StoredPinName(const std::string& typed) {
    std::string name = typed;
    MakeSpiceName(name);
    return name;
}

InductorPackageTexts InductorFromPackage(const PackagePinPath& p, const std::string& pinText) {
    InductorPackageTexts t;
    // Metres become mm. The start fields are padded to 3 characters and the stop fields to 4.
    t.XStart = FormatWidth(p.Xs * 1000, 1, 3);
    t.YStart = FormatWidth(p.Ys * 1000, 1, 3);
    t.XStop = FormatWidth(p.Xe * 1000, 1, 4);
    t.YStop = FormatWidth(p.Ye * 1000, 1, 4);
    t.Name = "L" + pinText;
    // The inductance is the per-metre value times the straight length in the plane. For example,
    // 1e-6 H/m from (0,0) to (0.003,0.004) is 0.005 m, giving 5e-9 H and the text "5.00n".
    const double l = p.BondInductancePerLength * std::sqrt((p.Xe - p.Xs) * (p.Xe - p.Xs) + (p.Ye - p.Ys) * (p.Ye - p.Ys));
    t.Value = FormatWidth(l * 1e9, 2, 4) + "n";
    t.Altitude = FormatUpToDecimals(p.LeadAltitude * 1000, 2);
    return t;
}

std::optional<RlcFieldTexts> RlcForLength(const LineRlcPerMetre& perMetre, const std::string& lengthMm, bool halfC) {
    double len = 10;
    bool ok = true;
    // len and ok are set before the call; a parse failure yields nothing, so no field is changed.
    ParseSpiceReal(lengthMm, len, ok, 0, 10000, 10);
    if (!ok) return std::nullopt;
    const double metres = len * 1e-3;
    // C is in pF. For example, per-metre values R 5, L 4e-7 and C 1e-10 at 10 mm give "0.05" Ω,
    // "4.00" nH and "1.00" pF, or "0.50" pF with halfC. R is never written below 0.01.
    const double c = perMetre.C * metres * 1e12;
    return RlcFieldTexts{FormatWidth(std::max(perMetre.R * metres, 0.01), 2, 4), FormatWidth(perMetre.L * metres * 1e9, 2, 4),
                         FormatWidth(halfC ? c / 2 : c, 2, 4)};
}
