/*
 * Judges an initial-condition file by its header and line count, and adds a reference to one into
 * the schematic. ValidateICFile finds the file, reads its lines and hands them to ValidLines.
 * ValidLines locates the header, reads its number with IntegerOrThrow and compares that number
 * with the lines that follow the header.
 */
#include "spice/tools/ic_file.h"

#include "schematic/tables.h"
#include "schematic/view_commands.h"
#include "spice/run/spice_globals.h"
#include "util/errors.h"
#include "util/file_io.h"

#include <cstdint>
#include <limits>
#include <vector>

namespace {

constexpr const char* HeaderTag = "#num_nodes ";
constexpr std::size_t HeaderTagLength = 11;

// A decimal integer of 32 bits after optional blanks and one optional sign;
// anything else is the conversion error of an integer text.
std::int32_t IntegerOrThrow(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    // A text of only blanks, or of blanks and a sign, has no digit and throws.
    if (i == text.size()) throw ConversionError(text);
    std::int64_t v = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') throw ConversionError(text);
        v = v * 10 + (text[i] - '0');
        // The bound max + 1 lets "-2147483648" through and keeps v from overflowing on long digit
        // runs. A positive 2147483648 is rejected after the sign is applied.
        if (v > std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1) throw ConversionError(text);
    }
    if (negative) v = -v;
    if (v > std::numeric_limits<std::int32_t>::max()) throw ConversionError(text);
    return static_cast<std::int32_t>(v);
}

bool ValidLines(const std::vector<std::string>& lines) {
    std::size_t h = 0;
    while (h < lines.size() && (lines[h].empty() || lines[h][0] != '#')) ++h;
    if (h == lines.size()) return false;
    const std::string& header = lines[h];
    // The first line beginning with '#' is the only header candidate. If it lacks the tag, the
    // file is not valid even when a later line would match.
    if (header.compare(0, HeaderTagLength, HeaderTag) != 0 || header.size() == HeaderTagLength) return false;
    const std::int32_t n = IntegerOrThrow(header.substr(HeaderTagLength));
    // Rejecting n below 1 before the cast keeps a negative number from becoming a huge size_t.
    // Example: "#num_nodes 3" followed by three lines is valid, but followed by four it is not.
    if (n < 1) return false;
    return lines.size() - h - 1 == static_cast<std::size_t>(n);
}

}  // namespace

bool ValidateICFile(const std::string& fileName, std::string& field) {
    const std::string path = FindExistingFile(fileName);
    if (path.empty()) {
        field = "No .ic file found";
        return false;
    }
    if (ValidLines(ReadTextLines(path))) return true;
    field = "No valid .ic file found";
    return false;
}

void InsertICReference(const std::string& fileName) {
    std::int32_t err = 0;
    AddUserText(50, 75, ShortText(".ic " + fileName), err);
    CallResetToSelectMode();
    ZoomToFit();
}
