#pragma once
// Numbers typed by the user into a named field. ParseEngValue alone is lenient
// where a field must not be: an empty text gives 0, and a text that starts with
// a scale letter ("nan", "n1") reads as 0 because the letter ends the number.
// These readers take only a text that begins as a number does, whose value is
// finite, and say which field is wrong when it is not.
#include <optional>
#include <string>
#include <string_view>

// The value of a field's text, or nothing with `error` set to a message that
// names the field by its caption.
std::optional<double> ReadFieldNumber(std::string_view text, std::string_view caption, std::string& error);

// As ReadFieldNumber for a count: a whole number of 1 or more (and at most
// `most`).
// Without a bound of its own (kNoCountLimit) the message asks for 1 or more.
inline constexpr int kNoCountLimit = 1000000000;
std::optional<int> ReadFieldCount(std::string_view text, std::string_view caption, std::string& error,
                                  int most = kNoCountLimit);

// The message refusing a range whose start field holds more than its stop field,
// with the two values read.
std::string StartAboveStopMessage(std::string_view startCaption, double start, std::string_view stopCaption,
                                  double stop);
