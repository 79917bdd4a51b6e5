#pragma once
// The number fields one command reads, taken in turn. Each text is read with
// ReadFieldNumber once the blanks around it are gone (the windows write their
// fixed-point texts padded to a width); the first refusal is kept and the later
// fields give their fallback, so the command reads everything it needs and then
// stops once, showing that one message. A field is named by its label's text,
// without a closing colon.
#include "util/field_number.h"
#include "util/plain_decimal.h"

#include <functional>
#include <string>
#include <string_view>

class FieldReader {
public:
    // Any finite number.
    double Number(std::string_view text, std::string_view caption, double fallback = 0);
    // A number above 0: a size, a distance, a frequency, an amplitude.
    double Positive(std::string_view text, std::string_view caption, double fallback = 1);
    // A number of 0 or more: a margin, a delay, a magnitude.
    double NotNegative(std::string_view text, std::string_view caption, double fallback = 0);
    // A number from `lo` to `hi`, both taken: a value with bounds of its own.
    double Within(std::string_view text, std::string_view caption, double lo, double hi, double fallback = 1);
    // The same with the bounds written with scale letters, as the field takes
    // them ("from 100u to 1G"): for bounds many decades apart.
    double WithinScaled(std::string_view text, std::string_view caption, double lo, double hi, double fallback = 1);
    // A whole number of any sign.
    int Whole(std::string_view text, std::string_view caption, int fallback = 0);
    // A whole number from 1 to `most`: a count of points, segments or pairs.
    static constexpr int kNoCountLimit = ::kNoCountLimit;
    int Count(std::string_view text, std::string_view caption, int most = kNoCountLimit, int fallback = 1);
    // The text of a field already read, read again as the plain decimal (digits
    // and one mark: no exponent, no scale letter) that some values are built
    // from, so that a text the reader took but that one cannot is refused by
    // name rather than by a bare conversion error later.
    double PlainDecimal(std::string_view text, std::string_view caption, StrToValOptions options = {});
    // A range whose start must not lie above its stop (both already read).
    void Ordered(double start, double stop, std::string_view startCaption, std::string_view stopCaption);
    // A refusal of the caller's own, kept when it is the first.
    void Refuse(const std::string& message);

    // A field's name in a message: its label's text without a closing colon.
    static std::string_view Name(std::string_view caption);

    bool Ok() const { return error_.empty(); }
    const std::string& Error() const { return error_; }

private:
    double WithinWritten(std::string_view text, std::string_view caption, double lo, double hi, double fallback,
                         std::string (*bound)(double));
    std::string error_;
};

// A window's status line as its fields report there. A refusal names the field
// (the reader's message); the next valid entry shows what it set in that place,
// so a refusal never stays on show after the entry that mended it.
class FieldStatus {
public:
    using Show = std::function<void(const std::string&)>;
    // `refusal` shows a refusal and `state` what a valid entry did: the same
    // line, or one that marks errors apart.
    FieldStatus(Show refusal, Show state) : refusal_(std::move(refusal)), state_(std::move(state)) {}
    explicit FieldStatus(const Show& line) : FieldStatus(line, line) {}

    void Refuse(const std::string& message) const {
        if (refusal_) refusal_(message);
    }
    // A valid entry: the field named by `caption` now holds `value`.
    void Took(std::string_view caption, std::string_view value) const;
    // A valid entry whose outcome the window words itself.
    void State(const std::string& text) const {
        if (state_) state_(text);
    }

private:
    Show refusal_, state_;
};
