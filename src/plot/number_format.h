#pragma once
// Number texts of the plots: the grid numbers, cursor read-outs and marker texts.
// The patterns follow the classic platform's formatting routine, not C's printf:
//   %[-][width][.precision]type, with literal text around one conversion and %%
//   for a percent sign;
//   f  fixed point, `precision` decimals (2 when absent);
//   e  scientific, `precision` significant digits in all (15 when absent), one
//      digit before the separator, 'E', a sign and at least three exponent digits
//      (1234.5 with "%.2e" gives 1.2E+003);
//   g  general, up to `precision` significant digits (15 when absent), trailing
//      zeros removed; fixed when 0.0001 <= |value| and the integer digits fit the
//      precision, else scientific with 'E', '-' only for a negative exponent and
//      at least three exponent digits (5E-005, 1E020);
//   d  an integer, at least `precision` digits; x the same in upper-case hex.
// The width pads with blanks on the left ('-': on the right). Digits are rounded
// half away from zero; the decimal separator is DecimalSeparator(). A pattern
// that does not suit its argument (a real for d, an integer for f, s for either,
// a second conversion) raises ConversionError with the pattern.
#include <cstdint>
#include <string>
#include <vector>

std::string FormatRealWithPattern(const std::string& pattern, double value);
std::string FormatIntegerWithPattern(const std::string& pattern, std::int64_t value);

// The number text of a plot style's format:
//   ""             -> "%g";
//   "%..."         -> the pattern, with the value rounded to an integer (halves
//                     to even) when the pattern's last character is 'd';
//   "suffix_N"     -> FormatEngValue with N decimals (2 when N is empty or not
//                     all digits);
//   other texts of more than 6 characters -> "%g"; of at most 6 -> "".
std::string SetNombreFormat(double myNb, const std::string& myFormat);
// A number of an axis's labels: as SetNombreFormat, but an engineering format
// ("suffix_N") writes it with the letter of `axisLargest` (the largest
// magnitude among the axis's labels), so one axis never mixes "0.14" with
// "80.00m". axisLargest 0: the number's own letter.
std::string AxisNumberText(double myNb, const std::string& myFormat, double axisLargest);

// The numbers of one axis's labels (its grid values, in order) in the style's
// format. A linear axis writes them all with one letter (AxisNumberText with
// the largest) and, where two neighbours would read alike in the format's
// decimals (0.0025 and 0.0020 as "0.003" and "0.002" of "%.3f"), with as many
// more decimals as tell them apart; when a text is then wider than ten
// characters or neighbours still read alike, all take the short general form
// ("1E20", "2E-21") where that tells them apart. A logarithmic axis writes each with its own
// letter, and a number the format cannot show as itself in ten characters
// ("0.00" for 0.001, "100000000000000000.00") in its shortest general form
// ("0.001", "1E17").
std::vector<std::string> AxisLabelTexts(const std::vector<double>& values, const std::string& myFormat, bool linear);
