#pragma once
// Text helpers: file-name parts, file look-up, words and fields of a line, and
// the line tokenizer that fills the shared word table (Util().LineWords).
// Texts are UTF-8; lengths and positions count characters, not bytes.
// A blank is the space (32) and a tab the horizontal tab (9); nothing else is
// white space here.
#include <cstddef>
#include <string>
#include <string_view>

// File names. Both '/' and '\' separate folders; built paths use '/'.

// The file name of `path` less its last length(ext) characters, ext taken with a
// leading '.' (one is added when missing). The backward search for the folder
// separator starts length(ext) characters before the end; the path's own
// extension is not compared. Throws RangeError for an empty ext or a path not
// longer than ext.
std::string ExtractBaseName(const std::string& path, const std::string& ext);
// Everything up to and including the last separator; empty when there is none.
std::string ExtractDirPart(const std::string& path);
// Everything after the last separator; the whole text when there is none.
std::string ExtractFileNamePart(const std::string& path);
// Texts of 6 or more characters lose their last '.' and what follows when that
// '.' is among the last five characters and after the last folder separator;
// other texts are returned unchanged.
std::string StripExtension(const std::string& name);
std::string TextBeforeFirstDot(const std::string& text);  // whole text when no '.'
std::string TextAfterFirstDot(const std::string& text);   // empty when no '.'
std::string LastThreeChars(const std::string& text);      // empty unless longer than 4
// The path of an existing file: the name itself, else the name in `folder`, else
// the name in Util().StartDir (skipped while StartDir is empty); at each step an
// exact name that is missing may be matched with the case of letters ignored.
// An empty folder is skipped. Empty when none exists. Throws RangeError for an
// empty name.
std::string LocateFile(const std::string& name, const std::string& folder);

// Words: maximal runs of characters other than blank and tab.
std::string TrimLeftBlanks(const std::string& text);
std::string TrimRightBlanks(const std::string& text);
std::string TrimBlanks(const std::string& text);
// The text between double quotes, as messages name a file, a field or a value.
std::string Quoted(std::string_view text);
int WordCount(const std::string& line);
std::string FirstWord(const std::string& line);
// The left-trimmed line less its first word (the blank after it is kept).
std::string AfterFirstWord(const std::string& line);
// The n-th word from 1; empty when there are fewer. n below 1 gives the first word.
std::string NthWord(const std::string& line, int n);
// The 1-based position of the first word equal to `word` (compared with ASCII
// letters upper-cased when not exact); 0 when none.
int WordIndex(const std::string& line, const std::string& word, bool exact);

// Fields at a one-character separator. Blanks and tabs before a field are
// skipped; a field runs to the separator or the end, its inner and trailing
// blanks included. A separator text of other than one character never matches.
// Empty fields (two separators in a row, or one with only blanks before it) are
// skipped by both FieldCount and NthField: fields are numbered among the
// non-empty ones, so 'a,,b' with "," has 2 fields and field 2 is 'b'.
std::string FirstField(const std::string& line, const std::string& sep);
int FieldCount(const std::string& line, const std::string& sep);
// The n-th non-empty field from 1; empty when there are fewer. n below 1 gives
// the first one.
std::string NthField(const std::string& line, const std::string& sep, int n);
namespace text_words_detail {
std::string_view SkipBlanks(std::string_view s);
// The first field of a text whose leading blanks are already skipped, and the
// length to remove with it (the field and the separator after it, if any); a
// separator of other than one character never splits.
std::string_view LeadingField(std::string_view s, std::string_view sep, bool singleSep, std::size_t& consumed);
bool IsSingleCharacter(std::string_view sep);
}  // namespace text_words_detail

// Calls take(field) for each non-empty field in order, as NthField numbers them,
// until it returns false. A template so that a table reader's per-cell call is
// inlined.
template <typename F>
void ForEachNonEmptyField(std::string_view line, std::string_view sep, F&& take) {
    using namespace text_words_detail;
    const bool single = IsSingleCharacter(sep);
    std::string_view rest = SkipBlanks(line);
    while (!rest.empty()) {
        std::size_t consumed = 0;
        const std::string_view field = LeadingField(rest, sep, single, consumed);
        if (!field.empty() && !take(field)) return;
        rest = SkipBlanks(rest.substr(consumed));
    }
}

// Splits a line (its first 255 characters) into at most 128 words stored in
// Util().LineWords[1..Util().LineWordCount]; every other entry is emptied. A word
// ends at a blank, a tab, ')' or ';' (that character is consumed); a ';' where a
// word would begin ends the line; blanks before a word are skipped but never past
// the last character, so a ')' or ';' after blanks, or a line ending in two or
// more blanks, gives an empty word. Words beyond the 128th are dropped.
void SplitLineIntoWords(const std::string& line);
