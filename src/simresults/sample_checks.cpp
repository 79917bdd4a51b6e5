/*
 * Reads and checks sample words from result files. ReadSampleValue refuses a simulator's text for
 * a value it could not compute before or after the number reader sees it, then CheckedSample
 * refuses a non-finite or oversized result. ReadFileNumber turns a malformed number into a
 * SampleValueError that names the file, the line and the word. TimeColumnRefusal tests a time
 * column for count, finiteness, order and span, and returns the first failure as text.
 */
#include "simresults/sample_checks.h"

#include "util/ascii.h"
#include "util/eng_number.h"
#include "util/text_words.h"

#include <cmath>

// line_ keeps the 1-based line for Line(); the message joins file, line, word and why into one
// sentence.
SampleValueError::SampleValueError(std::string_view file, std::size_t line, std::string_view word,
                                   std::string_view why)
    : RudeviError("Line " + std::to_string(line) + " of " + Quoted(file) + " holds " + Quoted(word) + ", " +
                  std::string(why) + ": the file is not read."),
      line_(line) {}

bool IsNonFiniteWord(std::string_view word) {
    // Every sample is tested: no copy of the word.
    const auto begins = [](std::string_view s, std::string_view lower) {
        if (s.size() < lower.size()) return false;
        for (std::size_t i = 0; i < lower.size(); ++i)
            if (AsciiLower(s[i]) != lower[i]) return false;
        return true;
    };
    // Any run of leading signs is skipped, so "+nan" and "--inf" are caught too.
    std::size_t start = 0;
    while (start < word.size() && (word[start] == '+' || word[start] == '-')) ++start;
    const std::string_view body = word.substr(start);
    // Only the start is compared, so "nan0" and "infinity" match as well.
    if (begins(body, "nan") || begins(body, "inf")) return true;
    // A Windows runtime writes the digit, the mark and a tag: "1.#INF", "-1.#IND", "1.#QNAN0".
    const std::size_t hash = body.find('#');
    if (hash == std::string_view::npos) return false;
    const std::string_view tag = body.substr(hash + 1);
    return begins(tag, "inf") || begins(tag, "ind") || begins(tag, "qnan") || begins(tag, "snan");
}

double CheckedSample(double value, std::string_view words, std::string_view file, std::size_t line,
                     double maxMagnitude) {
    // ParseEngValue can yield an infinity, for example from "1e999".
    if (!std::isfinite(value))
        throw SampleValueError(file, line, words, "beyond the largest number a double holds (about 1.8E308)");
    // With the default NoSampleBound (infinity) this test never fires.
    if (std::fabs(value) > maxMagnitude)
        throw SampleValueError(file, line, words,
                               "a magnitude above " + FloatToStrDot(maxMagnitude) +
                                   ", more than the spectrum of these samples can be computed from");
    return value;
}

void RefuseNonFiniteWord(std::string_view word, std::string_view file, std::size_t line) {
    if (IsNonFiniteWord(word))
        throw SampleValueError(file, line, word,
                               "the simulator's text for a value it could not compute (not a number or infinite)");
}

double ReadSampleValue(std::string_view word, std::string_view file, std::size_t line, double maxMagnitude) {
    // Only a word whose first character after its signs is no digit and no
    // mark can be "nan" or "inf"; a Windows runtime's "1.#INF" makes the number
    // reader throw. Most words are tested by their first characters alone.
    std::size_t first = 0;
    while (first < word.size() && (word[first] == '+' || word[first] == '-')) ++first;
    // "-nan" has first = 1 and 'n' is no digit, so it is tested here and refused; "1.#INF" starts
    // with a digit and is caught after the parse fails.
    if (first < word.size() && !(word[first] >= '0' && word[first] <= '9') && word[first] != '.')
        RefuseNonFiniteWord(word, file, line);
    double value = 0;
    try {
        value = ParseEngValue(word);
    } catch (const ConversionError&) {
        // A word that is no non-finite text leaves this call, and the ConversionError is rethrown
        // unchanged.
        RefuseNonFiniteWord(word, file, line);
        throw;
    }
    return CheckedSample(value, word, file, line, maxMagnitude);
}

double ReadFileNumber(std::string_view word, std::string_view file, std::size_t line) {
    try {
        // No magnitude bound is passed here, so only non-finite values are refused.
        return ReadSampleValue(word, file, line);
    } catch (const ConversionError&) {
        throw SampleValueError(file, line, word, NotANumberWhy);
    }
}

std::string TimeColumnRefusal(std::span<const double> time, std::string_view subject) {
    const std::string head(subject);
    // The checks run in this order and only the first failure is reported.
    if (time.size() < 2)
        return head + " holds " + std::to_string(time.size()) + (time.size() == 1 ? " time point" : " time points") +
               ": at least two are needed.";
    for (std::size_t i = 0; i < time.size(); ++i)
        if (!std::isfinite(time[i]))
            return head + ": the time of point " + std::to_string(i + 1) + " is not a finite number.";
    // Only a strict fall is refused, so equal neighbours pass.
    for (std::size_t i = 1; i < time.size(); ++i)
        if (time[i] < time[i - 1])
            return head + ": the time of point " + std::to_string(i + 1) + " (" + FloatToStrDot(time[i]) +
                   " s) comes before that of point " + std::to_string(i) + " (" + FloatToStrDot(time[i - 1]) +
                   " s); the times must rise.";
    // {0, 0, 0} passes the order test but is refused here; NaN cannot reach this test because of
    // the earlier loop.
    if (!(time.back() > time.front()))
        return head + ": all its " + std::to_string(time.size()) + " points are at the time " +
               FloatToStrDot(time.front()) + " s; the times must rise.";
    return {};
}
