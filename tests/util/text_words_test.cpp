/*
 * Tests the text helpers: path pieces, blank trimming and words, separator fields, the shared word
 * table and file lookup. Lengths are counted in characters, so a multi-byte UTF-8 sequence counts
 * once. LocateFile runs in a fixture that builds a small folder tree and points the shared start
 * folder at one branch. It resets the utility globals around each case so no state crosses tests.
 */
#include "util/errors.h"
#include "util/file_io.h"
#include "util/globals.h"
#include "util/text_words.h"

#include "common/test_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

TEST(TextWords, ExtractBaseNameCutsTheExtensionLength) {
    const struct {
        const char* path;
        const char* ext;
        const char* base;
    } cases[] = {
        {"C:\\work\\amp.sch", ".sch", "amp"},
        {"amp.sch", ".sch", "amp"},
        {"/home/u/amp.sch", "sch", "amp"},       // a dot is put before the extension
        {"C:\\work/sub\\amp.sch", ".sch", "amp"},  // either separator
        {"dir\\amp.txt", ".sch", "amp"},          // the real extension is not compared
        {"a\\b.sch", ".x", "b.s"},
        {"\\amp.sch", ".sch", "\\amp"},           // a separator in the first position counts as none
        {"dir\\sch\xC3\xA9ma.sch", ".sch", "sch\xC3\xA9ma"},
        {"C:\\work\\.sch", ".sch", ""},
    };
    // The base name is the text after the last separator, shortened by as many characters as the
    // extension has, including its dot. So ".x" cuts two characters from "b.sch", leaving "b.s".
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(ExtractBaseName(c.path, c.ext), c.base);
    }
    // An empty extension throws, and so does a name the cut would use up entirely, as "ab" less
    // ".x" would.
    EXPECT_THROW(ExtractBaseName("amp.sch", ""), RangeError);
    EXPECT_THROW(ExtractBaseName(".sch", ".sch"), RangeError);
    EXPECT_THROW(ExtractBaseName("ab", "x"), RangeError);
    EXPECT_THROW(ExtractBaseName("a\xC3\xA9", "x"), RangeError);  // two characters, not three
}

TEST(TextWords, FileNameParts) {
    const struct {
        const char* text;
        const char* dir;
        const char* file;
        const char* stripped;
        const char* beforeDot;
        const char* afterDot;
        const char* lastThree;
    } cases[] = {
        {"C:\\work\\amp.sch", "C:\\work\\", "amp.sch", "C:\\work\\amp", "C:\\work\\amp", "sch", "sch"},
        {"amp.sch", "", "amp.sch", "amp", "amp", "sch", "sch"},
        {"a.sch", "", "a.sch", "a.sch", "a", "sch", "sch"},
        {"/a/b/model.s2p", "/a/b/", "model.s2p", "/a/b/model", "/a/b/model", "s2p", "s2p"},
        {"model.s2p", "", "model.s2p", "model", "model", "s2p", "s2p"},
        {"archive.tar.gz", "", "archive.tar.gz", "archive.tar", "archive", "tar.gz", ".gz"},
        {"abcdef", "", "abcdef", "abcdef", "abcdef", "", "def"},
        {"a.b.cdefgh", "", "a.b.cdefgh", "a.b.cdefgh", "a", "b.cdefgh", "fgh"},
        {"x.s2", "", "x.s2", "x.s2", "x", "s2", ""},
        {"dir\\", "dir\\", "", "dir\\", "dir\\", "", ""},
        {"run.v2/o", "run.v2/", "o", "run.v2/o", "run", "v2/o", "2/o"},  // a folder's '.' stays
        {"\xC3\xA9.s2p", "", "\xC3\xA9.s2p", "\xC3\xA9.s2p", "\xC3\xA9", "s2p", "s2p"},  // five characters
        {"\xC3\xA9\xC3\xA9\xC3\xA9.s2p", "", "\xC3\xA9\xC3\xA9\xC3\xA9.s2p", "\xC3\xA9\xC3\xA9\xC3\xA9",
         "\xC3\xA9\xC3\xA9\xC3\xA9", "s2p", "s2p"},
        {"abcd\xC3\xA9", "", "abcd\xC3\xA9", "abcd\xC3\xA9", "abcd\xC3\xA9", "", "cd\xC3\xA9"},
        {"", "", "", "", "", "", ""},
    };
    // StripExtension cuts only from longer names: "amp.sch" loses ".sch", but "a.sch", the
    // five-character name before ".s2p" and "a.b.cdefgh" stay whole. LastThreeChars gives empty
    // text for names under five characters, such as "x.s2".
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ExtractDirPart(c.text), c.dir);
        EXPECT_EQ(ExtractFileNamePart(c.text), c.file);
        EXPECT_EQ(StripExtension(c.text), c.stripped);
        EXPECT_EQ(TextBeforeFirstDot(c.text), c.beforeDot);
        EXPECT_EQ(TextAfterFirstDot(c.text), c.afterDot);
        EXPECT_EQ(LastThreeChars(c.text), c.lastThree);
    }
}

// Each case gets its own folder holding proj/lib/x.lib, proj/Mixed.LIB and start/only_here.lib.
class LocateFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A private folder: the cases run as separate processes side by side.
        root_ = fs::path(folder_.Path());
        fs::create_directories(root_ / "proj" / "lib");
        fs::create_directories(root_ / "start");
        Write(root_ / "proj" / "lib" / "x.lib");
        Write(root_ / "proj" / "Mixed.LIB");
        Write(root_ / "start" / "only_here.lib");
        // The globals are reset before StartDir is assigned, so the start folder is the only
        // shared state this test brings in.
        ResetUtilGlobals();
        Util().StartDir = (root_ / "start").string();
    }
    // Resetting again keeps this temporary start folder out of later tests.
    void TearDown() override { ResetUtilGlobals(); }
    static void Write(const fs::path& p) { std::ofstream(p) << "x\n"; }
    std::string Root() const { return root_.string(); }
    TestFolder folder_{"locate_file", false};
    fs::path root_;
};

TEST_F(LocateFileTest, TriesTheNameTheFolderThenTheStartFolder) {
    const std::string proj = Root() + "/proj";
    const std::string winProj = Root() + "/proj\\";
    const struct {
        std::string name, folder, found;
    } cases[] = {
        {proj + "/lib/x.lib", "/nowhere", proj + "/lib/x.lib"},       // the name itself
        {"\\lib\\x.lib", winProj, proj + "/lib/x.lib"},                // leading and trailing separators dropped
        {"lib/x.lib", proj, proj + "/lib/x.lib"},
        {"MIXED.lib", proj, proj + "/Mixed.LIB"},                      // case of letters ignored
        {"lib\\X.LIB", proj, proj + "/lib/x.lib"},
        {"only_here.lib", proj, Root() + "/start/only_here.lib"},     // the start folder
        {"missing.lib", proj, ""},
    };
    // The search tries the name as given, then the name under the folder, then the start folder.
    // Stray separators are trimmed and letter case is ignored, and a miss returns empty text. A
    // found path keeps the file's real case, as "Mixed.LIB" shows.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LocateFile(c.name, c.folder), c.found);
    }
}

// An empty folder skips only the folder step: the name itself and the start folder are still
// tried.
TEST_F(LocateFileTest, AnEmptyNameIsARangeErrorAnEmptyFolderIsSkipped) {
    EXPECT_THROW(LocateFile("", Root()), RangeError);
    EXPECT_EQ(LocateFile("missing.lib", ""), "");
    EXPECT_EQ(LocateFile("only_here.lib", ""), Root() + "/start/only_here.lib");
    EXPECT_EQ(LocateFile(Root() + "/proj/Mixed.LIB", ""), Root() + "/proj/Mixed.LIB");
    Util().StartDir.clear();  // no start folder: the last step is skipped
    EXPECT_EQ(LocateFile("only_here.lib", Root() + "/proj"), "");
}

TEST(TextWords, TrimsAndWords) {
    EXPECT_EQ(TrimLeftBlanks(" \t a b \t"), "a b \t");
    EXPECT_EQ(TrimRightBlanks(" \t a b \t"), " \t a b");
    EXPECT_EQ(TrimBlanks(" \t a b \t"), "a b");
    EXPECT_EQ(TrimBlanks("\n a \r"), "\n a \r");  // only blanks and tabs

    const struct {
        const char* line;
        int count;
        const char* first;
        const char* afterFirst;
        const char* third;
    } cases[] = {
        {"R1 in\tOUT 1k", 4, "R1", " in\tOUT 1k", "OUT"},
        {"  \t R1  a", 2, "R1", "  a", ""},
        {"", 0, "", "", ""},
        {" \t ", 0, "", "", ""},
        {"one", 1, "one", "", ""},
        {"a b c ", 3, "a", " b c ", "c"},
    };
    // AfterFirstWord keeps the blanks that follow the first word. NthWord past the last word gives
    // empty text.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(WordCount(c.line), c.count);
        EXPECT_EQ(FirstWord(c.line), c.first);
        EXPECT_EQ(AfterFirstWord(c.line), c.afterFirst);
        EXPECT_EQ(NthWord(c.line, 3), c.third);
    }
    // Index 0 reads as the first word. WordIndex counts from 1, with true making the match
    // case-sensitive; 0 means no match or an empty target.
    EXPECT_EQ(NthWord("a b", 0), "a");
    EXPECT_EQ(WordIndex("R1 in OUT 1k", "out", true), 0);
    EXPECT_EQ(WordIndex("R1 in OUT 1k", "out", false), 3);
    EXPECT_EQ(WordIndex("R1 in OUT out", "out", true), 4);
    EXPECT_EQ(WordIndex("R1 in OUT", "", false), 0);
}

TEST(TextWords, FieldsAreNumberedAmongTheNonEmptyOnes) {
    EXPECT_EQ(FirstField("   ", ","), "");
    // Leading blanks are skipped, but blanks before the separator stay with the field.
    EXPECT_EQ(FirstField("  a b ,c", ","), "a b ");
    EXPECT_EQ(FirstField("a,b", ",,"), "a,b");  // a longer separator never matches
    EXPECT_EQ(FirstField("a,b", ""), "a,b");

    const struct {
        const char* line;
        const char* sep;
        std::vector<std::string> fields;
    } cases[] = {
        {"a,,b", ",", {"a", "b"}},
        {"a, ,b,", ",", {"a", "b"}},
        {",a", ",", {"a"}},
        {"a, b ,c", ",", {"a", "b ", "c"}},
        {"  1.5  2e3\t 4k ", " ", {"1.5", "2e3\t", "4k"}},
        {"x;y;;z", ";", {"x", "y", "z"}},
        {"a\xC2\xB5" "b\xC2\xB5", "\xC2\xB5", {"a", "b"}},
        {"", ",", {}},
    };
    // Empty and all-blank fields are not counted, so "a, ,b," has two. Inside a field only the
    // leading blanks go: "b " and "2e3\t" keep theirs.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        ASSERT_EQ(FieldCount(c.line, c.sep), static_cast<int>(c.fields.size()));
        for (std::size_t i = 0; i < c.fields.size(); ++i) EXPECT_EQ(NthField(c.line, c.sep, static_cast<int>(i) + 1), c.fields[i]);
        EXPECT_EQ(NthField(c.line, c.sep, static_cast<int>(c.fields.size()) + 1), "");
    }
}

// Reads the shared table back. Words sit in LineWords[1] to LineWords[LineWordCount].
std::vector<std::string> Split(const std::string& line) {
    SplitLineIntoWords(line);
    std::vector<std::string> words;
    for (int i = 1; i <= Util().LineWordCount; ++i) words.push_back(Util().LineWords[static_cast<std::size_t>(i)]);
    return words;
}

TEST(TextWords, SplitLineIntoWords) {
    const struct {
        std::string line;
        std::vector<std::string> words;
    } cases[] = {
        {"R1 a b", {"R1", "a", "b"}},
        {"x", {"x"}},
        {"", {}},
        {"a;b", {"a", "b"}},
        {"a ;b", {"a"}},
        {"a  ;b", {"a", "", "b"}},
        {";a", {}},
        {"f(a, b)", {"f(a,", "b"}},
        {"R(1)", {"R(1"}},
        {"a  ", {"a", ""}},
        {"a ", {"a"}},
        {" ", {""}},
        {"\t\tkey\tvalue", {"key", "value"}},
        {"a )b", {"a", "", "b"}},
    };
    // These rows pin exact outputs. Leading tabs are skipped, but a lone space yields one empty
    // word, a second blank opens an empty word, and a closing parenthesis separates like a blank.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(Split(c.line), c.words);
    }
}

TEST(TextWords, SplitLineIntoWordsKeepsAtMost128WordsOf255Characters) {
    std::string letters;
    // 128 one-letter words joined by single spaces make exactly 255 characters. The last letter is
    // 'x', since 127 % 26 = 23.
    for (int i = 0; i < 128; ++i) letters += std::string(i ? " " : "") + static_cast<char>('a' + i % 26);
    ASSERT_EQ(letters.size(), 255u);
    auto words = Split(letters);
    ASSERT_EQ(words.size(), 128u);
    EXPECT_EQ(words.back(), "x");

    // Each parenthesis acts as a break, so the table fills with empty words up to the 128-word
    // limit.
    words = Split(std::string(255, ')'));
    EXPECT_EQ(words, std::vector<std::string>(128, ""));

    // Only the first 255 characters are read.
    words = Split(std::string(254, 'a') + " bcd");
    // The space is the 255th character, so " bcd" falls outside and one 254-letter word remains.
    ASSERT_EQ(words.size(), 1u);
    EXPECT_EQ(words[0].size(), 254u);

    // A new split empties what an earlier one left.
    Split("one two three");
    Split("four");
    EXPECT_EQ(Util().LineWordCount, 1);
    EXPECT_EQ(Util().LineWords[1], "four");
    EXPECT_EQ(Util().LineWords[2], "");
    EXPECT_EQ(Util().LineWords[0], "");
}

}  // namespace
