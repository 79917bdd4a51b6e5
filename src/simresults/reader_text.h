#pragma once
// Character tests and the file access the readers share.
#include "util/file_io.h"

#include <string>
#include <string_view>

namespace simresults_detail {

inline bool IsBlankOrTab(char c) { return c == ' ' || c == '\t'; }
inline bool IsDigitChar(char c) { return c >= '0' && c <= '9'; }
inline bool Begins(std::string_view line, std::string_view prefix) { return line.substr(0, prefix.size()) == prefix; }

// The position of the first character at or after `p` that is not a blank or TAB.
inline std::size_t SkipBlanks(std::string_view s, std::size_t p) {
    while (p < s.size() && IsBlankOrTab(s[p])) ++p;
    return p;
}
// The position of the first blank or TAB at or after `p` (the size when none).
inline std::size_t ToBlank(std::string_view s, std::size_t p) {
    while (p < s.size() && !IsBlankOrTab(s[p])) ++p;
    return p;
}
inline std::string_view TrimBlanksView(std::string_view s) {
    const std::size_t b = SkipBlanks(s, 0);
    std::size_t e = s.size();
    while (e > b && IsBlankOrTab(s[e - 1])) --e;
    return s.substr(b, e - b);
}

// The file's lines, read once, or no lines (found false) when there is no such
// file; a name missing as written is looked for with the case of letters ignored.
// NUL bytes are dropped first (a UTF-16 file of ASCII text reads as that text).
TextLines ReadResultLines(const std::string& fileName, bool& found);

}  // namespace simresults_detail
