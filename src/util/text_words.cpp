/*
 * Gives the text helpers: file-name parts cut at character positions (counted by CharCount and
 * turned into bytes by ByteOffset), file look-up through FindExistingFile, and word and field
 * scanning. ForEachWord drives the word functions, and LeadingField drives the field functions, as
 * does ForEachNonEmptyField in the header. SplitLineIntoWords writes its words into the shared
 * Util() table. Only space and tab count as blanks.
 */
#include "util/text_words.h"

#include "util/ascii.h"
#include "util/errors.h"
#include "util/file_io.h"
#include "util/globals.h"

#include <cstddef>
#include <string_view>

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsSeparator(char c) { return c == '/' || c == '\\'; }
// A UTF-8 continuation byte has 10 as its top two bits.
bool IsContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// Characters of a UTF-8 text (continuation bytes do not count).
std::size_t CharCount(std::string_view s) {
    std::size_t n = 0;
    for (char c : s) n += IsContinuation(c) ? 0 : 1;
    return n;
}

// Byte offset of the character with 0-based index `index` (the size when past the end).
std::size_t ByteOffset(std::string_view s, std::size_t index) {
    // For "aéb" (é is two bytes), index 2 gives byte 3, and any index past the end gives 4, the
    // size.
    std::size_t b = 0;
    for (std::size_t k = 0; b < s.size(); ++k) {
        if (k == index) return b;
        ++b;
        while (b < s.size() && IsContinuation(s[b])) ++b;
    }
    return s.size();
}

using text_words_detail::SkipBlanks;

// Calls f(word) for each word in order until f returns false.
template <typename F>
void ForEachWord(std::string_view line, F f) {
    // The words passed to f are views into line, and each ends at the first blank after it starts.
    std::size_t i = 0;
    while (true) {
        while (i < line.size() && IsBlank(line[i])) ++i;
        if (i >= line.size()) return;
        const std::size_t start = i;
        while (i < line.size() && !IsBlank(line[i])) ++i;
        if (!f(line.substr(start, i - start))) return;
    }
}

}  // namespace

namespace text_words_detail {

std::string_view SkipBlanks(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size() && IsBlank(s[i])) ++i;
    return s.substr(i);
}

bool IsSingleCharacter(std::string_view sep) { return !sep.empty() && CharCount(sep) == 1; }

std::string_view LeadingField(std::string_view s, std::string_view sep, bool singleSep, std::size_t& consumed) {
    // A multi-character sep gives npos here, so the whole rest is one field; a single character
    // that is several bytes long is found with find(sep).
    const std::size_t at = singleSep ? (sep.size() == 1 ? s.find(sep[0]) : s.find(sep)) : std::string_view::npos;
    if (at == std::string_view::npos) {
        consumed = s.size();
        return s;
    }
    // consumed covers the separator too, so the next field begins right after it.
    consumed = at + sep.size();
    return s.substr(0, at);
}

}  // namespace text_words_detail

std::string ExtractBaseName(const std::string& path, const std::string& ext) {
    if (ext.empty()) throw RangeError();
    // Both "txt" and ".txt" count as 4 characters. For "dir/a.txt", end is ByteOffset(9 - 4) = 5,
    // the separator is found at 3, and the result is "a".
    const std::size_t extLength = CharCount(ext) + (ext[0] == '.' ? 0 : 1);
    const std::size_t length = CharCount(path);
    if (length <= extLength) throw RangeError();
    const std::size_t end = ByteOffset(path, length - extLength);  // the base ends here
    // Backwards from the base's last character; a separator in the first
    // position counts as none.
    const std::size_t sep = path.find_last_of("/\\", end - 1);
    // A path such as "/a.txt" has its only separator at 0 and gives "/a".
    if (sep == std::string::npos || sep == 0) return path.substr(0, end);
    return path.substr(sep + 1, end - sep - 1);
}

std::string ExtractDirPart(const std::string& path) {
    const std::size_t sep = path.find_last_of("/\\");
    return sep == std::string::npos ? std::string() : path.substr(0, sep + 1);
}

std::string ExtractFileNamePart(const std::string& path) {
    const std::size_t sep = path.find_last_of("/\\");
    return sep == std::string::npos ? path : path.substr(sep + 1);
}

std::string StripExtension(const std::string& name) {
    const std::size_t length = CharCount(name);
    if (length < 6) return name;
    // from is the byte offset of the fifth-last character: "report.html" has 11 characters, so
    // from is 6, where the dot is, and the result is "report".
    const std::size_t from = ByteOffset(name, length - 5);
    const std::size_t dot = name.rfind('.');
    // A '.' of a folder name is no extension: cutting there would move the file
    // out of its folder.
    const std::size_t sep = name.find_last_of("/\\");
    // When there is no dot, npos is never below sep, so inFolder is false and the dot test below
    // returns the name unchanged.
    const bool inFolder = sep != std::string::npos && dot < sep;
    return dot != std::string::npos && dot >= from && !inFolder ? name.substr(0, dot) : name;
}

std::string TextBeforeFirstDot(const std::string& text) { return text.substr(0, text.find('.')); }

std::string TextAfterFirstDot(const std::string& text) {
    const std::size_t dot = text.find('.');
    return dot == std::string::npos ? std::string() : text.substr(dot + 1);
}

std::string LastThreeChars(const std::string& text) {
    const std::size_t length = CharCount(text);
    return length > 4 ? text.substr(ByteOffset(text, length - 3)) : std::string();
}

std::string LocateFile(const std::string& name, const std::string& folder) {
    if (name.empty()) throw RangeError();
    if (std::string found = FindExistingFile(name); !found.empty()) return found;
    std::string relative = name;
    // A leading separator is dropped before the name is joined to a folder; a lone separator is
    // kept.
    if (relative.size() > 1 && IsSeparator(relative.front())) relative.erase(0, 1);
    const auto inFolder = [&relative](std::string dir) {
        // A trailing separator is dropped unless the folder is that single character.
        if (dir.size() > 1 && IsSeparator(dir.back())) dir.pop_back();
        return FindExistingFile(JoinPath(dir, relative));
    };
    // An empty folder is no place to look (never the working folder by accident).
    if (!folder.empty())
        if (std::string found = inFolder(folder); !found.empty()) return found;
    if (Util().StartDir.empty()) return {};
    return inFolder(Util().StartDir);
}

std::string TrimLeftBlanks(const std::string& text) { return std::string(SkipBlanks(text)); }

std::string TrimRightBlanks(const std::string& text) {
    std::size_t end = text.size();
    while (end > 0 && IsBlank(text[end - 1])) --end;
    return text.substr(0, end);
}

std::string TrimBlanks(const std::string& text) { return TrimRightBlanks(TrimLeftBlanks(text)); }

int WordCount(const std::string& line) {
    int count = 0;
    ForEachWord(line, [&count](std::string_view) { return ++count, true; });
    return count;
}

std::string FirstWord(const std::string& line) { return NthWord(line, 1); }

std::string AfterFirstWord(const std::string& line) {
    const std::string_view rest = SkipBlanks(line);
    std::size_t i = 0;
    while (i < rest.size() && !IsBlank(rest[i])) ++i;
    return std::string(rest.substr(i));
}

std::string NthWord(const std::string& line, int n) {
    std::string result;
    int index = 0;
    ForEachWord(line, [&](std::string_view word) {
        // With n = 3, words 1 and 2 are passed over; with n = 0 the first word already fails the
        // test and is taken.
        if (++index < n) return true;
        result = word;
        return false;
    });
    return result;
}

int WordIndex(const std::string& line, const std::string& word, bool exact) {
    const std::string wanted = exact ? word : AsciiUpperCase(std::string(word));
    int index = 0, found = 0;
    ForEachWord(line, [&](std::string_view w) {
        ++index;
        if (exact ? w == wanted : AsciiUpperCase(std::string(w)) == wanted) found = index;
        // The scan stops at the first match, so a later repeat of the word never replaces it.
        return found == 0;
    });
    return found;
}

std::string FirstField(const std::string& line, const std::string& sep) {
    std::size_t consumed = 0;
    // Unlike NthField, this keeps an empty first field: ",a" with "," gives an empty text, while
    // NthField(",a", ",", 1) gives "a".
    return std::string(text_words_detail::LeadingField(SkipBlanks(line), sep, text_words_detail::IsSingleCharacter(sep), consumed));
}

int FieldCount(const std::string& line, const std::string& sep) {
    int count = 0;
    ForEachNonEmptyField(line, sep, [&count](std::string_view) { return ++count, true; });
    return count;
}

std::string NthField(const std::string& line, const std::string& sep, int n) {
    std::string result;
    int index = 0;
    ForEachNonEmptyField(line, sep, [&](std::string_view field) {
        if (++index < n) return true;
        result = field;
        return false;
    });
    return result;
}

void SplitLineIntoWords(const std::string& text) {
    UtilGlobals& g = Util();
    // Entry 0 is cleared too but never filled; the words are stored from index 1.
    for (auto& w : g.LineWords) w.clear();
    g.LineWordCount = 0;
    constexpr int kMaxWords = 128;
    constexpr std::size_t kMaxChars = 255;
    // The cut is at the byte offset of the 256th character, so a multi-byte character is never
    // split.
    const std::string_view line = std::string_view(text).substr(0, ByteOffset(text, kMaxChars));
    const std::size_t n = line.size();
    std::size_t p = 0;
    while (p < n && line[p] != ';') {
        // Blanks are skipped, but never past the last character.
        while (p + 1 < n && IsBlank(line[p])) ++p;
        const std::size_t start = p;
        while (p < n && !IsBlank(line[p]) && line[p] != ')' && line[p] != ';') ++p;
        // Once 128 words are stored, the rest of the line is ignored.
        if (g.LineWordCount >= kMaxWords) return;
        g.LineWords[static_cast<std::size_t>(++g.LineWordCount)] = line.substr(start, p - start);
        // The ')' or ';' that ended a word is dropped: "f(x) y" gives "f(x" and "y".
        ++p;  // the character that ended the word
    }
}

std::string Quoted(std::string_view text) {
    std::string q;
    q.reserve(text.size() + 2);
    q.append(1, '"').append(text).append(1, '"');
    return q;
}
