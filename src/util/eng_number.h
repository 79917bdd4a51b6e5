#pragma once
// Engineering notation: the number reader used by every edit field and most
// text-file readers, the writers with scale letters, a float-to-text that always
// writes '.', a fixed-decimals writer, and the syntax checks of edit fields.
// Texts are UTF-8. Nothing here uses the C locale: the decimal separator of the
// writers is the process-wide setting below.
#include <concepts>
#include <string>
#include <string_view>

// The decimal separator the writers use (the user's locale; '.' until the
// window layer sets it at start-up).
char DecimalSeparator();
void SetDecimalSeparator(char separator);

// Reads a number: digits with '.' or ',' as decimal mark, an optional e/E
// exponent and one optional scale letter (f p n u k g in either case, 'm' milli,
// 'M' mega; no T). In the integer and fraction the scan stops at the scale
// letter and ignores what follows ('1kHz' is 1000, '10MEG' is 1e7, '10meg' is
// 0.01); after an exponent it runs to the end of the text. A sign may stand
// anywhere before the decimal mark, the last one wins ('1-2' is -12). An empty
// text gives 0.
// Throws ConversionError(the one character) for a character it cannot place
// (a blank included), OverflowError for an integer part beyond the signed 64-bit
// range or an exponent beyond the signed 32-bit range.
double ParseEngValue(std::string_view text);

// An integer in decimal digits, '-' before a negative one.
inline std::string Str(int n) { return std::to_string(n); }

// The shortest general form with up to 15 significant digits and '.' whatever
// the locale: '0.1', '1E20', '1.5E-10', 'NAN', 'INF', '-INF'.
std::string FloatToStrDot(double value);

// The value with exactly `decimals` decimals and the locale's separator, after a
// round trip through FloatToStrDot and ParseEngValue (so at most 15 significant
// digits). Not-a-number and infinities give 'NAN', 'INF' and '-INF'.
std::string FormatFixed(double value, int decimals);

// x written with `decimals` decimals and '.', right-aligned in a field of at
// least `width` characters (1.5, 4, 2 -> "1.50"; 5, 4, 1 -> " 5.0"); not-a-number
// and infinities as 'NAN', 'INF' and '-INF'.
std::string FixedDot(double x, int width, int decimals);

// The value scaled into the band of a scale letter (T G M k, none from 0.1 to
// below 1000, m u n p f) with `decimals` decimals, the locale's separator and the
// letter: 4700 -> '4.700k', -0.05 -> '-50.000m'. Zero gives "0"; below 1e-15,
// from 1e115 up and not-a-number give the scientific form with decimals + 1
// significant digits ('5.000E-016', '1.000E+115').
std::string FormatEngValue(double value, int decimals);
// The same in the band of `reference` rather than its own, so numbers written
// side by side (an axis's labels) share one letter: 0.08 like 0.14 gives
// "0.08", not "80.00m". A reference that is 0, not finite or outside the
// bands gives FormatEngValue's text.
std::string FormatEngValueLike(double value, double reference, int decimals);
// FormatEngValue without the zeros that end its decimals (nor a separator left
// bare): 1e-4 -> "100u", 1e9 -> "1G", 2.58e-6 -> "2.58u". The scientific form,
// not-a-number and infinities as FormatEngValue writes them.
std::string FormatEngValueTrimmed(double value, int decimals);

namespace eng_number_detail {
// FormatEngValue with the computation in doubles allowed or not: without it the
// band's value is scaled and its digits found in extended precision. The texts
// are the same; the tests compare the two.
std::string FormatEngValue(double value, int decimals, bool shortPath);

// The first `significant` (1 to 18) significant digits of |value| (a finite
// double) correctly rounded, as std::to_chars writes them in scientific form,
// into out[0 .. significant); returns the decimal exponent of the first digit.
// Zero gives zeros and exponent 0.
int SignificantDigits(double value, int significant, char* out);

// FloatToStrDot's text written at `out` (room for kFloatTextSize characters);
// returns the end of the text.
constexpr int kFloatTextSize = 32;
char* FloatToStrDotChars(double value, char* out);
}  // namespace eng_number_detail

// As FormatEngValue for SPICE text: mega is "M" when megaForm is exactly "M" and
// "MEG" otherwise, and every '.' and ',' of the result becomes the first character
// of decimalChar. Throws RangeError when decimalChar is empty.
std::string FormatSpiceValue(double value, int decimals, const std::string& decimalChar,
                             const std::string& megaForm);

// Syntax checks for edit fields. IsAllDigits: not empty and only 0-9.
// IsNumberTextPlus: not empty; all but the last character are digits or one of
// . , + e E; the last is a digit, '.', ',' or a scale letter (m M u U n N p P f F
// k K g G). IsNumberTextMinus: the same with '-' for '+'. IsNumberText: either.
bool IsAllDigits(const std::string& text);
bool IsNumberTextPlus(const std::string& text);
bool IsNumberTextMinus(const std::string& text);
bool IsNumberText(const std::string& text);

// The value comes first: a call with the decimals first does not compile.
template <std::integral I, std::floating_point F>
std::string FormatFixed(I, F) = delete;
template <std::integral I, std::floating_point F>
std::string FormatEngValue(I, F) = delete;
template <std::integral I, std::floating_point F>
std::string FormatSpiceValue(I, F, const std::string&, const std::string&) = delete;
