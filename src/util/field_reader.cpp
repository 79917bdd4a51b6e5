/*
 * Turns the field_number readers into one reader per command. Each method strips blanks from the
 * text and names the field by its caption without its trailing colons and spaces. On failure it
 * returns a fallback, and Refuse keeps only the first message in error_. Every check apart from
 * Number returns its fallback at once when a refusal is already held. A command can therefore read
 * all its fields in turn and test Ok once at the end.
 */
#include "util/field_reader.h"

#include "util/eng_number.h"
#include "util/errors.h"
#include "util/field_number.h"
#include "util/text_words.h"

#include <cmath>
#include <optional>

namespace {

// Only spaces and tabs are removed. "  3.5\t" becomes "3.5", and an all-blank text becomes empty,
// which ReadFieldNumber refuses as empty.
std::string_view WithoutBlanks(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

std::string_view Named(std::string_view caption) { return FieldReader::Name(caption); }

}  // namespace

// A field is named by its label, without the colon that ends many labels.
std::string_view FieldReader::Name(std::string_view caption) {
    while (!caption.empty() && (caption.back() == ':' || caption.back() == ' ')) caption.remove_suffix(1);
    // Colons and spaces are stripped in any mix from the end, so "Start :" gives "Start".
    return caption;
}

// Number does not test Ok itself. It still parses, and a valid value is returned even after an
// earlier refusal; Refuse leaves that earlier message in place.
double FieldReader::Number(std::string_view text, std::string_view caption, double fallback) {
    std::string error;
    const std::optional<double> value = ReadFieldNumber(WithoutBlanks(text), Named(caption), error);
    if (value) return *value;
    Refuse(error);
    return fallback;
}

double FieldReader::Positive(std::string_view text, std::string_view caption, double fallback) {
    if (!Ok()) return fallback;
    const double v = Number(text, caption, fallback);
    // Ok is tested again because Number may have just refused this field.
    if (!Ok()) return fallback;
    // Zero is refused here, while NotNegative accepts it.
    if (v > 0) return v;
    Refuse("The field " + Quoted(Named(caption)) + " needs a number above 0: " + Quoted(WithoutBlanks(text)) +
           " is not one.");
    return fallback;
}

double FieldReader::NotNegative(std::string_view text, std::string_view caption, double fallback) {
    if (!Ok()) return fallback;
    const double v = Number(text, caption, fallback);
    if (!Ok()) return fallback;
    if (v >= 0) return v;
    Refuse("The field " + Quoted(Named(caption)) + " needs a number of 0 or more: " + Quoted(WithoutBlanks(text)) +
           " is not one.");
    return fallback;
}

double FieldReader::Within(std::string_view text, std::string_view caption, double lo, double hi, double fallback) {
    return WithinWritten(text, caption, lo, hi, fallback, FloatToStrDot);
}

double FieldReader::WithinScaled(std::string_view text, std::string_view caption, double lo, double hi,
                                 double fallback) {
    // The bounds in the message are written with scale letters and 3 digits.
    return WithinWritten(text, caption, lo, hi, fallback, [](double v) { return FormatEngValueTrimmed(v, 3); });
}

double FieldReader::WithinWritten(std::string_view text, std::string_view caption, double lo, double hi,
                                  double fallback, std::string (*bound)(double)) {
    if (!Ok()) return fallback;
    const double v = Number(text, caption, fallback);
    if (!Ok()) return fallback;
    // Both bounds are accepted.
    if (v >= lo && v <= hi) return v;
    Refuse("The field " + Quoted(Named(caption)) + " needs a number from " + bound(lo) + " to " + bound(hi) + ": " +
           Quoted(WithoutBlanks(text)) + " is not one.");
    return fallback;
}

int FieldReader::Whole(std::string_view text, std::string_view caption, int fallback) {
    if (!Ok()) return fallback;
    const double v = Number(text, caption, fallback);
    if (!Ok()) return fallback;
    // The magnitude limit keeps the cast defined. -2147483648 is refused because its fabs is
    // 2147483648.
    if (v == std::floor(v) && std::fabs(v) <= 2147483647.0) return static_cast<int>(v);
    Refuse("The field " + Quoted(Named(caption)) + " needs a whole number: " + Quoted(WithoutBlanks(text)) + " is not one.");
    return fallback;
}

int FieldReader::Count(std::string_view text, std::string_view caption, int most, int fallback) {
    if (!Ok()) return fallback;
    std::string error;
    const std::optional<int> value = ReadFieldCount(WithoutBlanks(text), Named(caption), error, most);
    if (value) return *value;
    Refuse(error);
    return fallback;
}

double FieldReader::PlainDecimal(std::string_view text, std::string_view caption, StrToValOptions options) {
    if (!Ok()) return 0;
    try {
        // The text is passed as given, without its blanks stripped. A refusal returns 0, since
        // there is no fallback parameter.
        return StrToVal(text, options);
    } catch (const ConversionError&) {
        Refuse("The field " + Quoted(Named(caption)) + " needs a plain decimal number: " + Quoted(text) +
               " is not one.");
        return 0;
    }
}

void FieldReader::Ordered(double start, double stop, std::string_view startCaption, std::string_view stopCaption) {
    // Equal start and stop are accepted.
    if (!Ok() || !(start > stop)) return;
    Refuse(StartAboveStopMessage(Named(startCaption), start, Named(stopCaption), stop));
}

void FieldReader::Refuse(const std::string& message) {
    if (error_.empty()) error_ = message;
}

void FieldStatus::Took(std::string_view caption, std::string_view value) const {
    // The value is stripped of blanks and shown without quotes.
    State("The field " + Quoted(FieldReader::Name(caption)) + " now holds " + std::string(WithoutBlanks(value)) + ".");
}
