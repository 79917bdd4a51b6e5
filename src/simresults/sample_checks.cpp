#include "simresults/sample_checks.h"

#include "util/ascii.h"
#include "util/eng_number.h"

#include <cmath>

namespace {

std::string Quoted(std::string_view s) {
    std::string q;
    q.reserve(s.size() + 2);
    q.append(1, '"').append(s).append(1, '"');
    return q;
}

std::string BoundText(double bound) { return FloatToStrDot(bound); }

}  // namespace

SampleValueError::SampleValueError(std::string_view file, std::size_t line, std::string_view word,
                                   std::string_view why)
    : RudeviError("Line " + std::to_string(line) + " of " + Quoted(file) + " holds " + Quoted(word) + ", " +
                  std::string(why) + ": the file is not read."),
      line_(line) {}

bool IsNonFiniteWord(std::string_view word) {
    std::string w = AsciiLowerCase(std::string(word));
    const std::size_t start = w.find_first_not_of("+-");
    if (start == std::string::npos) return false;
    const std::string_view body = std::string_view(w).substr(start);
    if (body.starts_with("nan") || body.starts_with("inf")) return true;
    // A Windows runtime writes the digit, the mark and a tag: "1.#INF", "-1.#IND", "1.#QNAN0".
    for (const std::string_view tag : {"#inf", "#ind", "#qnan", "#snan"})
        if (body.find(tag) != std::string_view::npos) return true;
    return false;
}

double CheckedSample(double value, std::string_view words, std::string_view file, std::size_t line,
                     double maxMagnitude) {
    if (!std::isfinite(value))
        throw SampleValueError(file, line, words, "beyond the largest number a double holds (about 1.8E308)");
    if (std::fabs(value) > maxMagnitude)
        throw SampleValueError(file, line, words,
                               "a magnitude above " + BoundText(maxMagnitude) +
                                   ", more than the spectrum of these samples can be computed from");
    return value;
}

void RefuseNonFiniteWord(std::string_view word, std::string_view file, std::size_t line) {
    if (IsNonFiniteWord(word))
        throw SampleValueError(file, line, word,
                               "the simulator's text for a value it could not compute (not a number or infinite)");
}

double ReadSampleValue(std::string_view word, std::string_view file, std::size_t line, double maxMagnitude) {
    RefuseNonFiniteWord(word, file, line);
    return CheckedSample(ParseEngValue(word), word, file, line, maxMagnitude);
}

std::string TimeColumnRefusal(std::span<const double> time, std::string_view subject) {
    const std::string head(subject);
    if (time.size() < 2)
        return head + " holds " + std::to_string(time.size()) + (time.size() == 1 ? " time point" : " time points") +
               ": at least two are needed.";
    for (std::size_t i = 0; i < time.size(); ++i)
        if (!std::isfinite(time[i]))
            return head + ": the time of point " + std::to_string(i + 1) + " is not a finite number.";
    for (std::size_t i = 1; i < time.size(); ++i)
        if (time[i] < time[i - 1])
            return head + ": the time of point " + std::to_string(i + 1) + " (" + FloatToStrDot(time[i]) +
                   " s) comes before that of point " + std::to_string(i) + " (" + FloatToStrDot(time[i - 1]) +
                   " s); the times must rise.";
    if (!(time.back() > time.front()))
        return head + ": all its " + std::to_string(time.size()) + " points are at the time " +
               FloatToStrDot(time.front()) + " s; the times must rise.";
    return {};
}
