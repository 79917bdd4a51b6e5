/*
 * Reads one number field in two passes. The shared field reader first checks the text for the kind
 * under the caption. The value is then taken as a plain decimal: sizes and other decimals go
 * through the reader, while whole numbers and counts go through the checked integer conversion,
 * whose error becomes a refusal that names the field.
 */
#include "package/model/plain_fields.h"

#include "package/model/checked_int.h"
#include "util/errors.h"
#include "util/plain_decimal.h"
#include "util/text_words.h"

double ReadPlainField(FieldReader& fields, std::string_view text, std::string_view caption, PlainField kind) {
    // A refusal kept from an earlier field stops the read at once, so only the first bad field is
    // reported.
    if (!fields.Ok()) return 0;
    switch (kind) {
    case PlainField::Number: fields.Number(text, caption); break;
    case PlainField::Positive: fields.Positive(text, caption); break;
    case PlainField::Whole: fields.Whole(text, caption); break;
    case PlainField::Count: fields.Count(text, caption); break;
    }
    if (!fields.Ok()) return 0;
    if (kind == PlainField::Number || kind == PlainField::Positive) return fields.PlainDecimal(text, caption);
    // Only Whole and Count reach here, so the integer conversion decides whether the text is a
    // plain decimal integer.
    try {
        return pck::DecimalInt(text);
    } catch (const ConversionError&) {
        fields.Refuse("The field " + Quoted(FieldReader::Name(caption)) + " needs a plain decimal number: " +
                      Quoted(text) + " is not one.");
        return 0;
    }
}
