/*
 * Reads a field's text as a number or a whole count. Each failure returns nothing and sets `error`
 * to a message that quotes the field's caption and, when there is text, the text itself.
 * ReadFieldNumber checks how the text begins before it calls ParseEngValue, then refuses any
 * result that is not finite. ReadFieldCount adds checks on range and wholeness to that result.
 */
#include "util/field_number.h"

#include "util/eng_number.h"
#include "util/errors.h"
#include "util/text_words.h"

#include <cmath>

namespace {

// A number starts with a digit, or with a sign or decimal mark followed by one.
bool StartsAsNumber(std::string_view text) {
    // Any run of leading signs is skipped, then at most one '.' or ','. For "+-,7" the index
    // reaches 3, which holds a digit, so the text passes; ".x" fails.
    std::size_t i = 0;
    while (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    if (i < text.size() && (text[i] == '.' || text[i] == ',')) ++i;
    return i < text.size() && text[i] >= '0' && text[i] <= '9';
}

}  // namespace

std::optional<double> ReadFieldNumber(std::string_view text, std::string_view caption, std::string& error) {
    if (text.empty()) {
        error = "The field " + Quoted(caption) + " is empty: give it a number.";
        return std::nullopt;
    }
    const std::string notNumber = "The field " + Quoted(caption) + " needs a number: " + Quoted(text) + " is not one.";
    if (!StartsAsNumber(text)) {
        error = notNumber;
        return std::nullopt;
    }
    double value = 0;
    try {
        value = ParseEngValue(text);
    } catch (const RudeviError&) {
        error = notNumber;
        return std::nullopt;
    }
    // Infinite and NaN results get a message of their own.
    if (!std::isfinite(value)) {
        error = "The field " + Quoted(caption) + " holds " + Quoted(text) + ", which is too large a number.";
        return std::nullopt;
    }
    return value;
}

std::optional<int> ReadFieldCount(std::string_view text, std::string_view caption, std::string& error, int most) {
    const std::optional<double> value = ReadFieldNumber(text, caption, error);
    if (!value) return std::nullopt;
    // The checks run on the double before the cast, so the cast stays within int. With most 10,
    // "2.5" fails the floor test and "0" fails the lower bound.
    if (*value < 1 || *value > most || *value != std::floor(*value)) {
        error = "The field " + Quoted(caption) + " needs a whole number " +
                (most == kNoCountLimit ? std::string("of 1 or more") : "from 1 to " + Str(most)) + ": " +
                Quoted(text) + " is not one.";
        return std::nullopt;
    }
    return static_cast<int>(*value);
}

std::string StartAboveStopMessage(std::string_view startCaption, double start, std::string_view stopCaption,
                                  double stop) {
    return "The field " + Quoted(startCaption) + " (" + FloatToStrDot(start) + ") lies above the field " +
           Quoted(stopCaption) + " (" + FloatToStrDot(stop) + "): the start of a range must not lie above its stop.";
}
