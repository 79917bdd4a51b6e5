/*
 * Reads a package symbol file into a SipPackage and derives what the scene and pin table need from
 * it. ReadSipPackage skips the header lines and reads two outline corners to find the centre. It
 * then walks the PIN and LIG lines: each PIN line sets the name that the following LIG lines take,
 * and each LIG line becomes a lead in millimetres with y mirrored about the centre.
 * ApplySipPinTypes later fills each lead's type from the [Pin] section of an IBIS file.
 * SipPinTable turns the result into rows of text.
 */
#include "ibis/views/sip_package.h"

#include "util/eng_number.h"
#include "util/text_words.h"

#include <cctype>
#include <cmath>
#include <map>
#include <numbers>

int SipTypeFromText(const std::string& text) {
    static const char* const names[] = {"BGA", "PGA", "CSP", "DIL", "SOP", "TSSOP", "QFP"};
    for (int i = 0; i < 7; ++i)
        if (text == names[i]) return i;
    return 3;
}

int PinClassFromType(const std::string& type) {
    if (type.size() <= 1) return -1;
    std::string t = type;
    // Only ASCII letters are raised, so the prefix tests below compare capitals.
    for (char& c : t)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    // rfind from position 0 succeeds only at position 0, making this a prefix test: "vdd_core"
    // becomes "VDD_CORE" and gives 1, "nc3" gives 2.
    const auto starts = [&](const char* p) { return t.rfind(p, 0) == 0; };
    if (starts("GND") || starts("VSS")) return 0;
    if (starts("POW") || starts("VDD") || starts("VCC")) return 1;
    if (starts("NC")) return 2;
    return 3;
}

double SipAngleOf(double dx, double dy) {
    constexpr double pi = std::numbers::pi;
    // A zero dx would divide by zero in atan, so the vertical directions are answered here.
    if (dx == 0) return dy >= 0 ? pi / 2 : -pi / 2;
    const double a = std::atan(dy / dx);
    if (dx > 0) return a;
    // atan alone gives only -pi/2..pi/2, so a left-pointing vector is moved by pi: (-1, 1) gives
    // -pi/4 + pi = 3pi/4, and (-1, -1) gives pi/4 - pi = -3pi/4.
    return dy >= 0 ? a + pi : a - pi;
}

std::array<float, 4> ColorToMaterial(std::uint32_t colour, double factor) {
    // Shift 0 reads the red byte, 8 green and 16 blue; dividing by 256 maps a full 0xFF channel
    // with factor 1 to 255/256, about 0.996.
    const auto ch = [&](int shift) { return static_cast<float>(((colour >> shift) & 0xFF) / 256.0 * factor); };
    return {ch(0), ch(8), ch(16), 0.0f};
}

namespace {

// Only the first three characters are compared, so "LIG(" and "LIGX" both match "LIG".
bool Begins(const std::string& line, const char* tag) { return line.compare(0, 3, tag) == 0; }

// The integers of a "LIG(a,b,c,d[,label])" line: up to `count` numbers from the
// fifth character, each ended by ',' or ')'; the text after the fourth number
// up to ')' is the label. False when a number is missing or not an integer.
bool LeadNumbers(const std::string& line, int count, std::array<long, 4>& v, std::string* label = nullptr) {
    // Position 4 is just after the four characters "LIG(".
    std::size_t pos = 4;
    for (int i = 0; i < count; ++i) {
        const std::size_t end = line.find_first_of(",)", pos);
        if (end == std::string::npos) return false;
        // Blanks around a number are dropped, and a leftover suffix is refused by the check on
        // used, so "12x" fails while " 12 " reads as 12.
        const std::string text = TrimBlanks(line.substr(pos, end - pos));
        std::size_t used = 0;
        try {
            v[static_cast<std::size_t>(i)] = std::stol(text, &used);
        } catch (const std::exception&) {
            return false;
        }
        if (used != text.size()) return false;
        pos = end + 1;
        // A ')' before the last wanted number means the line has too few numbers.
        if (line[end] == ')' && i + 1 < count) return false;
        // The label exists only when the last number ends with ','; for "LIG(1,2,3,4,VDD_A1)" it
        // is "VDD_A1", and with no ')' after it, the rest of the line.
        if (label && i + 1 == count && line[end] == ',') {
            const std::size_t close = line.find(')', pos);
            *label = line.substr(pos, close == std::string::npos ? std::string::npos : close - pos);
        }
    }
    return true;
}

// Example: 2.5 gives 2 and 3.5 gives 4, in the default rounding mode.
long Round(double v) { return std::lround(std::nearbyint(v)); }  // halves to even

}  // namespace

std::vector<std::string> ReadSipPackage(const std::vector<std::string>& lines, bool second, SipPackage& p) {
    std::vector<std::string> messages;
    // The message numbers lines from 1, as a text editor shows them.
    const auto bad = [&](std::size_t i) {
        messages.push_back("Line " + std::to_string(i + 1) + " cannot be read: " + lines[i]);
    };
    // Everything is built in a local package and moved into p only at the end, so the early
    // refusal below leaves p as it was.
    SipPackage out;
    // With a "PCK " line as the third line, the first outline line is 7 lines further on (index
    // 9). Without one, the family stays DIL and the outline starts at index 8.
    std::size_t i = 2;  // the third line
    if (i < lines.size() && Begins(lines[i], "PCK")) {
        out.Type = SipTypeFromText(lines[i].size() > 4 ? lines[i].substr(4) : std::string());
        i += 7;
    } else {
        out.Type = 3;
        i += 6;
    }
    // The first and third outline lines start at opposite corners.
    std::array<std::array<long, 4>, 2> corner{};
    for (int k = 0; k < 2; ++k, i += 2) {
        // A corner whose line is missing or is not a LIG line stays at 0 with no message; only a
        // LIG line that cannot be parsed is reported.
        if (i < lines.size() && Begins(lines[i], "LIG") && !LeadNumbers(lines[i], 2, corner[static_cast<std::size_t>(k)]))
            bad(i);
    }
    const double a1 = corner[0][0] / kSymbolUnitsPerMm, b1 = corner[0][1] / kSymbolUnitsPerMm;
    const double a2 = corner[1][0] / kSymbolUnitsPerMm, b2 = corner[1][1] / kSymbolUnitsPerMm;
    // Example: corners of (200, 100) and (600, 300) units are (10, 5) and (30, 15) mm. Package 1
    // gets the centre (20, 10); package 2 gets (10, 5).
    out.CenterX = static_cast<int>(Round((second ? a2 - a1 : a2 + a1) / 2));
    out.CenterY = static_cast<int>(Round((second ? b2 - b1 : b2 + b1) / 2));

    int leadLines = 0;
    // Only LIG lines after the outline are counted, and the limit is checked before any lead is
    // read.
    for (std::size_t j = i; j < lines.size(); ++j) leadLines += Begins(lines[j], "LIG") ? 1 : 0;
    if (leadLines > kSipMaxPins)
        return {"Too many lead lines in the package: " + std::to_string(leadLines) + " (at most " +
                std::to_string(kSipMaxPins) + ")"};

    std::string pinName;
    for (; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        if (Begins(line, "PIN")) {
            // The pin name is the text after the first ')' from position 3 on. It stays set for
            // every following LIG line until the next PIN line; a PIN line without ')' clears it.
            const std::size_t close = line.find(')', 3);
            pinName = close == std::string::npos ? std::string() : line.substr(close + 1);
        } else if (Begins(line, "LIG")) {
            std::array<long, 4> m{};
            SipPin pin;
            if (!LeadNumbers(line, 4, m, &pin.Lead)) {
                bad(i);
                continue;
            }
            // y is mirrored about the centre: the symbol's y grows downwards.
            pin.XDep = m[0] / kSymbolUnitsPerMm;
            // Example: with CenterY 10, a y of 240 units (12 mm) becomes 2 * 10 - 12 = 8 mm.
            pin.YDep = 2.0 * out.CenterY - m[1] / kSymbolUnitsPerMm;
            pin.XDest = m[2] / kSymbolUnitsPerMm;
            pin.YDest = 2.0 * out.CenterY - m[3] / kSymbolUnitsPerMm;
            pin.PinName = pinName;
            out.Pins.push_back(std::move(pin));
        }
    }
    // The package counts as loaded even when some lines were reported and skipped.
    out.Loaded = true;
    p = std::move(out);
    return messages;
}

std::string SipIbisFileName(const std::string& symbolFile) {
    // The last four characters are dropped whatever they are: "pkg.sym" gives "pkg.ibs", while a
    // name of at most four characters, such as "a.sy", gives "a.sy.ibs".
    return (symbolFile.size() > 4 ? symbolFile.substr(0, symbolFile.size() - 4) : symbolFile) + ".ibs";
}

void ApplySipPinTypes(const std::vector<std::string>& ibisLines, SipPackage& p) {
    // Pin names as the IBIS tables keep them: the first four characters.
    const auto key = [](const std::string& name) { return TrimBlanks(name.substr(0, 4)); };
    std::map<std::string, std::string> models;
    bool inPins = false;
    for (const std::string& line : ibisLines) {
        const std::string t = TrimLeftBlanks(line);
        // Lines starting with '|' are IBIS comments.
        if (t.empty() || t[0] == '|') continue;
        if (t[0] == '[') {
            // Any bracketed keyword ends the current section; only one starting exactly with
            // "[Pin]" opens the pin list.
            inPins = line.compare(0, 5, "[Pin]") == 0;
            continue;
        }
        // The first word is the pin and the third is its model; emplace keeps the first entry when
        // a pin is listed twice.
        if (inPins && WordCount(t) >= 3) models.emplace(key(FirstWord(t)), NthWord(t, 3));
    }
    for (SipPin& pin : p.Pins) {
        // The pin is the text after the last '_': "DQ0_B10" is looked up as "B10", and a lead
        // label without '_' gets no type.
        const std::size_t us = pin.Lead.rfind('_');
        const auto it = us == std::string::npos ? models.end() : models.find(key(pin.Lead.substr(us + 1)));
        pin.PinType = it == models.end() ? std::string() : it->second;
    }
}

// The header row comes first, so row k holds lead k, numbered from 1.
std::vector<std::array<std::string, 6>> SipPinTable(const SipPackage& p) {
    std::vector<std::array<std::string, 6>> rows = {
        {"pin number", "pin name", "pin xdep (mm)", "pin ydep (mm)", "pin length (mm)", "pin type"}};
    int k = 0;
    for (const SipPin& pin : p.Pins)
        rows.push_back({std::to_string(++k), pin.PinName, FloatToStrDot(pin.XDep), FloatToStrDot(pin.YDep),
                        FloatToStrDot(std::hypot(pin.XDest - pin.XDep, pin.YDest - pin.YDep)), pin.PinType});
    return rows;
}
