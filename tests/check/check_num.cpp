// rudevi-check num parse TEXT | num format VALUE DECIMALS | words LINE
#include "check.h"

#include "util/eng_number.h"
#include "util/errors.h"
#include "util/globals.h"
#include "util/text_words.h"

#include <charconv>
#include <iostream>

namespace {

// Reports a reader's error the way the checks expect: on standard output for
// the comparison, on standard error for a person.
int ReportError(const RudeviError& e) {
    // Both streams get the same text, so a comparison of standard output still sees the failure
    // while the exit code is 1.
    std::cout << "error: " << e.what() << "\n";
    std::cerr << "rudevi-check: " << e.what() << "\n";
    return 1;
}

int Parse(const std::string& text) {
    try {
        // The text is parsed in engineering notation, so suffixed forms such as 4.7k are read as
        // numbers.
        const double value = ParseEngValue(text);
        char buf[64];
        // Seventeen significant digits in general form are printed instead of ExactNumber's
        // shortest text, so 0.1 prints as 0.10000000000000001 and the bits of the double show.
        const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 17);
        std::cout << std::string(buf, res.ptr) << "\n";
        return 0;
    } catch (const RudeviError& e) {
        return ReportError(e);
    }
}

int Format(const std::string& valueText, const std::string& decimalsText) {
    int decimals = 0;
    const char* end = decimalsText.data() + decimalsText.size();
    const auto res = std::from_chars(decimalsText.data(), end, decimals);
    // DECIMALS must be a whole integer: empty text, a leading sign other than '-', spaces or
    // trailing characters such as "2x" are refused as a usage error before VALUE is parsed.
    if (decimalsText.empty() || res.ec != std::errc{} || res.ptr != end)
        return CheckUsageError("DECIMALS must be an integer: '" + decimalsText + "'");
    try {
        const double value = ParseEngValue(valueText);
        const char saved = DecimalSeparator();
        // The separator is forced to '.' only while formatting, so the printed text does not
        // depend on the program's decimal separator setting.
        SetDecimalSeparator('.');
        const std::string text = FormatEngValue(value, decimals);
        SetDecimalSeparator(saved);
        std::cout << text << "\n";
        return 0;
    } catch (const RudeviError& e) {
        return ReportError(e);
    }
}

const CheckRegistrar num("num", "num parse TEXT | num format VALUE DECIMALS", [](const CheckArgs& args) {
    if (args.size() == 2 && args[0] == "parse") return Parse(args[1]);
    if (args.size() == 3 && args[0] == "format") return Format(args[1], args[2]);
    return CheckUsageError("usage: num parse TEXT | num format VALUE DECIMALS");
});

const CheckRegistrar words("words", "words LINE", [](const CheckArgs& args) {
    if (args.size() != 1) return CheckUsageError("usage: words LINE");
    // The split fills Util().LineWords from index 1 to LineWordCount, and one word is printed per
    // line; a line with no words prints nothing and still exits 0.
    SplitLineIntoWords(args[0]);
    for (int i = 1; i <= Util().LineWordCount; ++i) std::cout << Util().LineWords[static_cast<std::size_t>(i)] << "\n";
    return 0;
});

}  // namespace
