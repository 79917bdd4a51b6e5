#pragma once
// The number fields and table cells of the package windows. They are read by
// name with the shared field reader and then as the plain decimals the package
// model is built from (its hundredths are rounded from them), so a scale letter,
// an exponent or a blank that the field reader takes is refused by name here
// rather than by the plain reader's bare conversion error later.
#include "util/field_reader.h"

#include <string_view>

enum class PlainField {
    Number,    // any finite decimal
    Positive,  // a size: a decimal above 0
    Whole,     // a decimal integer of any sign
    Count,     // a decimal integer of 1 or more
};

// The field's value; 0 with the refusal kept in `fields` when it is refused (or
// when an earlier field was).
double ReadPlainField(FieldReader& fields, std::string_view text, std::string_view caption, PlainField kind);
