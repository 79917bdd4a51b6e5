/*
 * Implements the waveform equation engine and the AllNumeric test that the field checks share.
 * Prepare chains the three preparation steps, and each later step is skipped once EquationError is
 * set. EvaluateEquation then walks the rewritten text with pos_ while cursor_ steps through
 * TokenTable. Both move left to right, so the n-th run of '$' must match table entry n. Function
 * works out the built-in functions. On a domain fault it returns 0 and sets domainError_.
 */
#include "spectrum/generators/waveform_equation.h"

#include "schematic/spice_names.h"
#include "util/errors.h"
#include "util/random.h"
#include "util/rounding.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace {

// '.' is grouped with the digits, so decimal points join numbers and names alike.
bool IsNumberChar(char c) { return c == '.' || (c >= '0' && c <= '9'); }
bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsAlphaNum(char c) { return IsNumberChar(c) || IsLetter(c); }
// The syntax check accepts '='. EvaluateLevel has no branch for it and steps over it.
bool IsOperatorChar(char c) {
    switch (c) {
    case ' ': case '(': case ')': case '*': case '+': case '-': case '/': case '=': return true;
    default: return false;
    }
}

// Upper-cases ASCII letters only; names are matched case-insensitively through this.
std::string UpperCase(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

// The names of the kind table: kind 1 the time, 2.. the functions.
struct NamedKind {
    const char* name;
    int kind;
};
// The kind numbers are the case labels of Function. X, T and NOW all stand for the time. The first
// name that matches wins.
constexpr NamedKind Names[] = {
    {"X", 1},       {"T", 1},      {"NOW", 1},     {"COS", 2},    {"SIN", 3},     {"TAN", 4},     {"EXP", 5},
    {"LN", 6},      {"LOG", 7},    {"POS", 8},     {"NORM", 9},   {"ABS", 10},    {"ARCOS", 11},  {"ARCSIN", 12},
    {"ARCTAN", 13}, {"COSH", 14},  {"SINH", 15},   {"TANH", 16},  {"SQR", 17},    {"SQRT", 18},   {"U", 19},
    {"DIRAC", 20},  {"RANDOM", 21}, {"CLOCK", 22}, {"GAUSS", 23}, {"WHITE", 24},  {"RMS", 25},    {"AVG", 26},
    {"TRI", 27},
};

// Divides ln(x) to give LOG in base 10.
const double Ln10Value = std::log(10.0);

}  // namespace

// "1e-9" and "" are numeric. "-5", "e5" and "1--" are not; "1e-" is.
bool AllNumeric(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (IsNumberChar(c)) continue;
        if ((c == 'E' || c == 'e') && i > 0) continue;
        if (c == '-' && i > 0 && (text[i - 1] == 'E' || text[i - 1] == 'e')) continue;
        return false;
    }
    return true;
}

bool WaveformEquation::Prepare(const std::string& text, bool evaluated) {
    // The token table is not cleared here; TokenizeEquation rewrites it.
    EquationError = NoError;
    EquationText = text;
    CheckEquationSyntax();
    if (evaluated && EquationError == NoError) {
        // The whole text is evaluated or refused, never a cut part of it.
        if (static_cast<int>(EquationText.size()) > MaxText) EquationError = TooLong;
        if (EquationError == NoError) TokenizeEquation();
        if (EquationError == NoError) BracketSignedTerms();
    }
    return EquationError == NoError;
}

// Only the final count of parentheses is tested, so ")(" balances.
void WaveformEquation::CheckEquationSyntax() {
    int depth = 0;
    for (char c : EquationText) {
        if (c == '(') ++depth;
        else if (c == ')') --depth;
        else if (!IsAlphaNum(c) && !IsOperatorChar(c)) {
            // The scan goes on, so the last unknown character is the one kept.
            EquationError = UnknownCharacter;
            UnknownName = std::string(1, c);
        }
    }
    // Blanks move to the end one at a time: of two adjacent blanks the second
    // takes the place of the first and stays.
    const std::size_t n = EquationText.size();
    // n is taken before the loop, so pushed blanks are revisited. "a  b" becomes "a b ".
    for (std::size_t i = 0; i < n; ++i) {
        if (EquationText[i] != ' ') continue;
        EquationText.erase(i, 1);
        EquationText.push_back(' ');
    }
    // An unbalanced count replaces code 1 when both occur.
    if (depth != 0) EquationError = UnbalancedParentheses;
}

// Each token's characters become '$' in place, so the text keeps its length and operator
// positions. Two tokens are always separated by a non-name character, so each run of '$' is
// exactly one token.
void WaveformEquation::TokenizeEquation() {
    TokenCount = 0;
    std::string& s = EquationText;
    std::size_t i = 0;
    while (i < s.size()) {
        if (!IsAlphaNum(s[i])) {
            ++i;
            continue;
        }
        const bool numberLed = IsNumberChar(s[i]);
        std::string token;
        for (;;) {
            const char c = s[i];
            token += c;
            s[i] = '$';
            ++i;
            if (i >= s.size()) break;
            const char next = s[i];
            // "1e-9" is one token: a '-' continues a number right after its E.
            if (next == '-') {
                // "2e-3" stays one token. In "t-1" the '-' ends the token "t", because that token
                // does not start with a digit.
                if (numberLed && (c == 'E' || c == 'e')) continue;
                break;
            }
            if (!IsAlphaNum(next)) break;
        }
        // The table starts at index 1, so the 65th token is refused.
        if (TokenCount == MaxTokens) {
            EquationError = TooLong;
            return;
        }
        TokenRecord& r = TokenTable[static_cast<std::size_t>(++TokenCount)];
        r.Name = token;
        const std::string upper = UpperCase(token);
        // Numbers, PI and P2 all become kind 0 constants, with their value taken at this point.
        if (AllNumeric(token)) {
            bool ok = false;
            ParseSpiceReal(token, r.Value, ok, -1e16, 1e16, 1.0);
            r.Kind = 0;
            continue;
        }
        if (upper == "PI" || upper == "P2") {
            r.Kind = 0;
            r.Value = upper == "PI" ? std::numbers::pi : 2 * std::numbers::pi;
            continue;
        }
        bool found = false;
        for (const NamedKind& k : Names)
            if (upper == k.name) {
                r.Kind = k.kind;
                found = true;
                break;
            }
        // Scanning goes on, so the last unknown name is the one reported.
        if (!found) {
            EquationError = UnknownFunction;
            UnknownName = upper;
        }
    }
}

// "$*$+$*$" becomes "$*$+($*$)". Tokenizing comes first so that the '-' of "1e-9", already a '$',
// is never taken as a sign.
void WaveformEquation::BracketSignedTerms() {
    std::string& s = EquationText;
    std::size_t i = 0;
    while (i < s.size()) {
        if (s[i] != '+' && s[i] != '-') {
            ++i;
            continue;
        }
        if (i + 1 >= s.size()) break;  // a sign that ends the text stays alone
        // A sign already followed by '(' needs no bracket.
        if (s[i + 1] == '(') {
            ++i;
            continue;
        }
        // Refused before the two parentheses are inserted. Text already bracketed stays as it is.
        if (static_cast<int>(s.size()) + 2 > MaxText) {
            EquationError = TooLong;
            return;
        }
        s.insert(i + 1, 1, '(');
        std::size_t j = i + 2;
        int depth = 0;
        while (j < s.size()) {
            const char c = s[j];
            // The trailing blanks end a term that runs to the end of the text, so its ')' goes
            // before them.
            if (depth == 0 && (c == ' ' || c == ')' || c == '+' || c == '-')) break;
            if (c == '(') ++depth;
            else if (c == ')') --depth;
            ++j;
        }
        s.insert(j, 1, ')');
        // Signs inside the term's own parentheses are passed over, not bracketed.
        i = j;  // the scan goes on from the inserted ')'
    }
}

// Resets the per-call positions to 0, so EvaluateLevel's first increment lands on character 1.
double WaveformEquation::EvaluateEquation(double t) {
    pos_ = 0;
    cursor_ = 0;
    domainError_ = false;
    t_ = t;
    return EvaluateLevel();
}

void WaveformEquation::SkipTokenMarks() {
    const int len = static_cast<int>(EquationText.size());
    while (pos_ <= len && EquationText[static_cast<std::size_t>(pos_ - 1)] == '$') ++pos_;
}

void WaveformEquation::SkipToOpenParen() {
    const int len = static_cast<int>(EquationText.size());
    while (pos_ <= len && EquationText[static_cast<std::size_t>(pos_ - 1)] != '(') ++pos_;
}

// The default branch is '/'. Dividing by 0 gives 0 and sets domainError_.
void WaveformEquation::ApplyOperator(char op, double& acc, double operand) {
    switch (op) {
    case '+': acc += operand; break;
    case '-': acc -= operand; break;
    case '*': acc *= operand; break;
    default:
        if (operand == 0) {
            acc = 0;
            domainError_ = true;
        } else {
            acc /= operand;
        }
    }
}

// Each '(' opens a nested call that returns after its matching ')'. acc starts at 0 with op '+',
// so a leading "-x" gives 0 - x. Two operands in a row reuse the last operator, so "2(3)"
// evaluates to 5.
double WaveformEquation::EvaluateLevel() {
    ++pos_;  // over the '(' that opened the level, or onto the first character
    double acc = 0;
    char op = '+';
    const int len = static_cast<int>(EquationText.size());
    while (pos_ <= len) {
        const char c = EquationText[static_cast<std::size_t>(pos_ - 1)];
        if (c == '*' || c == '/' || c == '+' || c == '-') {
            op = c;
            ++pos_;
        } else if (c == '(') {
            const double v = EvaluateLevel();
            ApplyOperator(op, acc, v);
        } else if (c == ')') {
            ++pos_;
            break;
        } else if (c == '$') {
            // More '$' runs than tokens throws instead of reading past the table.
            if (cursor_ >= TokenCount) throw RangeError();
            const TokenRecord& tk = TokenTable[static_cast<std::size_t>(++cursor_)];
            if (tk.Kind == 0 || tk.Kind == 1) {
                ApplyOperator(op, acc, tk.Kind == 0 ? tk.Value : t_);
                SkipTokenMarks();
            } else {
                SkipTokenMarks();
                SkipToOpenParen();  // what lies between is ignored: pos*(x) is pos(x)
                const double x = EvaluateLevel();
                ApplyOperator(op, acc, Function(tk.Kind, x));
            }
        } else {
            ++pos_;
        }
    }
    return acc;
}

// Domain faults (tan where the cosine is 0, logarithms of x ≤ 0, arcsin or arccos outside (-1, 1),
// hyperbolic functions beyond ±50, negative square roots) return 0 and set domainError_.
double WaveformEquation::Function(int kind, double x) {
    const auto inside50 = [](double v) { return v >= -50 && v <= 50; };
    switch (kind) {
    case 2: return std::cos(x);
    case 3: return std::sin(x);
    case 4: {
        const double c = std::cos(x);
        if (c == 0) {
            domainError_ = true;
            return 0;
        }
        return std::sin(x) / c;
    }
    // The argument is clamped to ±50, so the result stays finite; exp(50) is about 5.2e21.
    case 5: return std::exp(std::clamp(x, -50.0, 50.0));
    case 6:
    case 7:
        if (x <= 0) {
            domainError_ = true;
            return 0;
        }
        return kind == 6 ? std::log(x) : std::log(x) / Ln10Value;
    case 8: return x >= 0 ? x : 0;
    case 9: return (1 / x) * std::exp(-t_ * t_ / (2 * x * x));
    case 10: return std::fabs(x);
    case 11:
    case 12:
        if (x > -1 && x < 1) {
            // arcsin x = atan(x / sqrt(1 - x²)), and ARCOS is pi/2 minus that.
            const double a = std::atan(x / std::sqrt(1 - x * x));
            return kind == 11 ? std::numbers::pi / 2 - a : a;
        }
        domainError_ = true;
        return 0;
    case 13: return std::atan(x);
    case 14:
    case 15:
    case 16:
        if (!inside50(x)) {
            domainError_ = true;
            return 0;
        }
        if (kind == 14) return (std::exp(x) + std::exp(-x)) / 2;
        if (kind == 15) return (std::exp(x) - std::exp(-x)) / 2;
        return (std::exp(x) - std::exp(-x)) / (std::exp(x) + std::exp(-x));
    case 17: return x * x;
    case 18:
        if (x < 0) {
            domainError_ = true;
            return 0;
        }
        return std::sqrt(x);
    case 19: return x > 0 ? 1 : 0;
    // DIRAC gives 100 within 1e-4 of zero and 0 elsewhere.
    case 20: return std::fabs(x) < 0.0001 ? 100 : 0;
    case 21: {
        // n = Round(x + 1), capped at INT32_MAX before it goes to Random; n ≤ 0 gives 0.
        const std::int64_t n = Round(x + 1);
        return n <= 0 ? 0 : Random(static_cast<int>(std::min<std::int64_t>(n, INT32_MAX)));
    }
    // CLOCK is the parity of Round(t / x). With t = 0.013 and x = 0.01, Round(1.3) = 1 gives 1.
    case 22: return static_cast<double>(Round(t_ / x) % 2);
    case 23: {
        double sum = 0;
        // Twelve terms Random(1000) / 500 - 1 are summed and then scaled by x / 2.
        for (int k = 0; k < 12; ++k) sum += Random(1000) / 500.0 - 1;
        return x / 2 * sum;
    }
    case 24: return Random(1000) * x / 500 - x;
    case 25:
        // These sums and counts run over every call in the object's life.
        RmsSum += x * x;
        ++RmsCount;
        return std::sqrt(RmsSum / RmsCount);
    case 26:
        AvgSum += x;
        ++AvgCount;
        return AvgSum / AvgCount;
    // With x = 0.25, Round(0.75) = 1 gives 0.75; with x = 0.75, Round(1.25) = 1 gives 0.25.
    case 27: return static_cast<double>(Round(x + 0.5)) - x;
    default: return 0;
    }
}

// Only one code is held, so only the last error set is reported. The default covers TooLong and
// any other code.
std::string WaveformEquation::ErrorMessage() const {
    switch (EquationError) {
    case NoError: return {};
    case UnknownCharacter: return "Unknow character";
    case UnbalancedParentheses: return "Incorrect parenthesis";
    case UnknownFunction: return "Function or variable \"" + UnknownName + "\" unknown.";
    default: return "equation too long";
    }
}
