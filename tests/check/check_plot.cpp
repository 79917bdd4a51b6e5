// rudevi-check plot format VALUE FORMAT | plot axis lin|log MIN MAX [USERMIN USERMAX]
#include "check.h"

#include "plot/axis_scale.h"
#include "plot/number_format.h"
#include "util/eng_number.h"
#include "util/errors.h"

#include <charconv>
#include <iostream>

namespace {

// A number argument: the plain form first, then the engineering form (4.7k).
bool ReadNumber(const std::string& text, double& value) {
    const char* end = text.data() + text.size();
    // The plain form is tried first, so "1e3" is read here, while "4.7k" stops parsing before the
    // end and falls through to the engineering reader.
    const auto res = std::from_chars(text.data(), end, value);
    if (!text.empty() && res.ec == std::errc{} && res.ptr == end) return true;
    try {
        value = ParseEngValue(text);
        // Empty text is refused on either path.
        return !text.empty();
    } catch (const RudeviError&) {
        return false;
    }
}

int Format(const std::string& valueText, const std::string& format) {
    double value = 0;
    if (!ReadNumber(valueText, value)) return CheckUsageError("VALUE must be a number: '" + valueText + "'");
    // The separator is restored on both the success and the error path.
    const char saved = DecimalSeparator();
    SetDecimalSeparator('.');
    try {
        const std::string text = SetNombreFormat(value, format);
        SetDecimalSeparator(saved);
        std::cout << text << "\n";
        return 0;
    } catch (const RudeviError& e) {
        SetDecimalSeparator(saved);
        std::cout << "error: " << e.what() << "\n";
        return 1;
    }
}

// The axis of one curve spanning MIN..MAX (the data bounds), in automatic mode or
// with the user's window; the display mode's defaults are those of a time plot's
// y axis.
int Axis(const CheckArgs& args) {
    // Axis receives the arguments without "axis": args[0] is lin or log, args[1] and args[2] are
    // MIN and MAX, and args[3] and args[4] are the optional user window.
    const bool linear = args[0] == "lin";
    double lo = 0, hi = 0, userMin = 0, userMax = 0;
    const bool user = args.size() == 5;
    if (!ReadNumber(args[1], lo) || !ReadNumber(args[2], hi) ||
        (user && (!ReadNumber(args[3], userMin) || !ReadNumber(args[4], userMax))))
        return CheckUsageError("MIN MAX USERMIN USERMAX must be numbers");
    const AxisFallback fallback = linear ? AxisFallback{0.5, -1.0, 1.0} : AxisFallback{std::nullopt, 0.1, 10.0};
    // The smallest positive data bound, or 0 when neither is positive: lo=-2 and hi=5 give 5, lo=3
    // and hi=1 give 1, and lo=0.5 and hi=8 give 0.5.
    const double positive = lo > 0 && (lo <= hi || hi <= 0) ? lo : (hi > 0 ? hi : 0);
    auto smallestPositive = [positive] { return positive; };
    AxisScale s;
    try {
        // With a user window its bounds are used, otherwise the data bounds; the
        // default-constructed scale is passed in as the previous one.
        s = ChooseAxisScale(linear, user, user ? userMin : lo, user ? userMax : hi, true, fallback, smallestPositive, s);
        AxisProblem problem = AxisProblemOf(s, linear);
        // A log axis whose window reaches zero or below but ends above zero is tried again
        // starting at the smallest positive bound; after the retry only a plain Scale problem is
        // kept, and a repeated log problem counts as none.
        if (problem == AxisProblem::LogScale && s.WindowMin <= 0 && s.WindowMax > 0 && positive > 0) {
            s = ChooseAxisScale(linear, true, positive, s.WindowMax, true, fallback, smallestPositive, s);
            problem = AxisProblemOf(s, linear) == AxisProblem::Scale ? AxisProblem::Scale : AxisProblem::None;
        }
        if (problem != AxisProblem::None) {
            std::cout << (problem == AxisProblem::Scale ? "Scale Problem" : "Scale Problem with Log Scale") << "\n";
            // A scale problem is an expected outcome, so it exits 0 after printing the window's
            // message.
            return 0;
        }
        const int positions = GridPositionCount(s, linear);
        std::cout << "window " << ExactNumber(s.WindowMin) << " " << ExactNumber(s.WindowMax) << " step "
                  << ExactNumber(linear ? s.Step : 10.0) << " positions " << positions << "\n";
        return 0;
    } catch (const RudeviError& e) {
        std::cout << "error: " << e.what() << "\n";
        return 1;
    }
}

const char* const kUsage = "plot format VALUE FORMAT | plot axis lin|log MIN MAX [USERMIN USERMAX]";

const CheckRegistrar plot("plot", kUsage, [](const CheckArgs& args) {
    if (args.size() == 3 && args[0] == "format") return Format(args[1], args[2]);
    // Four or six words reach here: "axis", the mode, MIN and MAX, and optionally USERMIN and
    // USERMAX; the first word is dropped before Axis is called.
    if ((args.size() == 4 || args.size() == 6) && args[0] == "axis" && (args[1] == "lin" || args[1] == "log"))
        return Axis(CheckArgs(args.begin() + 1, args.end()));
    return CheckUsageError(std::string("usage: ") + kUsage);
});

}  // namespace
