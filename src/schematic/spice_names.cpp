/*
 * Reads SPICE-style real numbers with scale letters and exponents, clamped into a range with a
 * fallback, and turns names into forms a netlist accepts by mapping or dropping characters.
 * ParseSpiceReal does the scanning; SpiceRealOr wraps it for callers that only need the value, and
 * NetlistName and CountedElementName build on MakeSpiceName.
 */
#include "schematic/spice_names.h"

#include "schematic/tables.h"

#include <cmath>

namespace {

// ASCII only; other bytes pass unchanged.
char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The factor of a scale letter (already upper case), 0 when the letter is none.
long double ScaleOf(char c) {
    switch (c) {
    case 'K': return 1e3L;
    case 'G': return 1e9L;
    case 'T': return 1e12L;
    case 'M': return 1e-3L;
    case 'P': return 1e-12L;
    case 'U': return 1e-6L;
    case 'N': return 1e-9L;
    case 'F': return 1e-15L;
    case 'A': return 1e-18L;
    default: return 0;
    }
}

}  // namespace

// b raised to a through exp and log; a base of 0 or below gives 0, e.g. RealPower(-8, 1.0 / 3) is
// 0.
double RealPower(double b, double a) {
    if (b > 0) return std::exp(a * std::log(b));
    return 0;
}

void ParseSpiceReal(const std::string& text, double& value, bool& ok, double minimum, double maximum, double def) {
    ok = true;
    if (text.empty()) {
        value = def;
        ok = false;
        return;
    }
    size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    if (i < text.size() && text[i] == '+') ++i;
    const size_t first = i;

    long double v = 0, decimalScale = 1, exponent = 0, scale = 1;
    int sign = 1, exponentSign = 1;
    bool decimal = false, hasExponent = false, hasScale = false, digit = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        const char u = Upper(c);
        // Both '.' and ',' start decimals; a second one just continues them, so "1.2.3" reads
        // 1.23.
        if (c == '.' || c == ',') {
            decimal = true;
        } else if (c == '+') {
        } else if (c == '-') {
            // '-' negates the value before an exponent letter and the exponent after it, as in
            // "1e-3".
            if (hasExponent)
                exponentSign = -1;
            else
                sign = -1;
        } else if (IsDigit(c)) {
            const int d = c - '0';
            digit = true;
            if (hasExponent) {
                exponent = 10 * exponent + d;
            } else if (decimal) {
                decimalScale /= 10;
                v += d * decimalScale;
            } else {
                v = 10 * v + d;
            }
        } else if (c == ' ' || c == '(' || c == ')' || c == '/' || c == ';') {
            // These characters end the number; the rest of the text is ignored.
            break;
        } else if (i != first && !hasScale && !hasExponent && (u == 'E' || ScaleOf(u) != 0)) {
            if (u == 'E') {
                hasExponent = true;
            } else {
                hasScale = true;
                scale = ScaleOf(u);
                // "MEG" is mega, as in SPICE netlists.
                if (u == 'M' && i + 2 < text.size() && Upper(text[i + 1]) == 'E' && Upper(text[i + 2]) == 'G') {
                    scale = 1e6L;
                    i += 2;
                }
            }
        } else if (hasScale || hasExponent) {
            break;
        } else {
            // Any other character before a scale marks the text not ok, but scanning goes on.
            ok = false;
        }
    }
    v *= sign;
    // The exponent is skipped for a zero value.
    if (hasExponent && v != 0) v *= std::exp(exponentSign * exponent * std::log(10.0L));
    v *= scale;
    if (!digit) ok = false;
    // A text not ok falls back on def; an out-of-range value is then clamped to the bound, not to
    // def.
    value = ok ? static_cast<double>(v) : def;
    if (value < minimum) {
        value = minimum;
        ok = false;
    }
    if (value > maximum) {
        value = maximum;
        ok = false;
    }
}

double SpiceRealOr(const std::string& text, double minimum, double maximum, double def) {
    double v = def;
    bool ok = false;
    // The ok flag is dropped; only the clamped or default value is returned.
    ParseSpiceReal(text, v, ok, minimum, maximum, def);
    return v;
}

void MakeSpiceName(std::string& name) {
    // A leading digit gets an 'n' prefix: "1k" becomes "n1k".
    std::string result = (!name.empty() && IsDigit(name[0])) ? "n" : "";
    for (size_t i = 0; i < name.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(name[i]);
        // à, è, é, ê (two bytes in UTF-8) lose their accents.
        if (c == 0xC3 && i + 1 < name.size()) {
            const unsigned char n = static_cast<unsigned char>(name[i + 1]);
            if (n == 0xA0 || n == 0xA8 || n == 0xA9 || n == 0xAA) {
                result += n == 0xA0 ? 'a' : 'e';
                ++i;
                continue;
            }
        }
        switch (c) {
        case '/':
        case '\\': result += 'b'; break;
        case '=': result += 'e'; break;
        case '+': result += 'p'; break;
        case '>': result += 's'; break;
        case '<': result += 'i'; break;
        case ' ': result += '_'; break;
        case '&': result += "and"; break;
        case '|': result += "or"; break;
        case '^': result += "xor"; break;
        case '~': result += "inv"; break;
        case '(':
        case ')':
        case ',':
        case ';': break;
        // What a simulator's command line would read as a command, a variable,
        // a quote, a glob or an index becomes '_', and so does a control character.
        case '`': case '$': case '!': case '"': case '\'': case '{': case '}':
        case '[': case ']': case '*': case '?': case '%': case '@': result += '_'; break;
        // Other bytes from 0x80 up pass through unchanged.
        default: result += (c < 0x20 || c == 0x7F) ? '_' : static_cast<char>(c);
        }
    }
    // A name whose characters were all dropped, such as "()", becomes "null".
    if (result.empty()) result = "null";
    name = ShortText(result);
}

std::string NetlistName(std::string name) {
    MakeSpiceName(name);
    // Every byte left outside ASCII letters, digits and '_' becomes '_': "a-b" gives "a_b", and
    // each byte of a multi-byte character becomes its own '_'.
    for (char& c : name)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || IsDigit(c) || c == '_')) c = '_';
    return name;
}

std::string CountedElementName(char letter, const std::string& name, int counter) {
    // The first character is upper-cased before the comparison, so letter must be upper case to
    // match: ('R', "r5", 3) gives "r5", ('R', "x1", 3) gives "R3".
    if (name.empty() || Upper(name[0]) != letter) return std::string(1, letter) + std::to_string(counter);
    return NetlistName(name);
}
