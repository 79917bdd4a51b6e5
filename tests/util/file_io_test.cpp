#include "util/file_io.h"
#include "util/errors.h"

#include "../common/test_folder.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

// Every reader of text files gives the same decoded lines: the whole-file reader
// split afterwards, the line reader and the viewed lines.
TEST(FileIo, LinesAreCutAndDecodedAlikeByEveryReader) {
    const struct {
        const char* name;
        std::string bytes;
        Lines lines;
    } cases[] = {
        {"empty", "", {}},
        {"lf", "a\nbb\n", {"a", "bb"}},
        {"no final end", "a\nb", {"a", "b"}},
        {"crlf", "a\r\nb\r\n", {"a", "b"}},
        {"lone cr", "a\rb\r", {"a", "b"}},
        {"mixed ends and empty lines", "a\r\r\nb\n\n\rc", {"a", "", "b", "", "", "c"}},
        {"cr then lf line", "\r\n\n", {"", ""}},
        {"long line", std::string(100000, 'x') + "\ny", {std::string(100000, 'x'), "y"}},
        {"utf-8 kept", "\xC2\xB5V \xE2\x82\xAC\n", {"\xC2\xB5V \xE2\x82\xAC"}},
        {"byte order mark dropped", "\xEF\xBB\xBF" "a\n", {"a"}},
        {"latin-1 micro", "12345678 dB\xB5V\r\n", {"12345678 dB\xC2\xB5V"}},
        {"bad sequence makes latin-1", "\xC3\xA9 \xC3(", {"\xC3\x83\xC2\xA9 \xC3\x83("}},
        {"cut sequence at the end", "abcdefgh\xE2\x82", {"abcdefgh\xC3\xA2\xC2\x82"}},
    };
    TestFolder folder("rudevi_file_io_", false);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = folder.Write("f.txt", c.bytes);
        EXPECT_EQ(SplitTextLines(ReadTextFile(path)), c.lines);
        EXPECT_EQ(ReadTextLines(path), c.lines);
        EXPECT_EQ(ReadFirstTextLines(path, 1000, 1000000), c.lines);
        TextLines copy;
        {
            const TextLines read = ReadTextFileLines(path);
            copy = read;  // the views stay valid after the first holder is gone
        }
        ASSERT_EQ(copy.size(), c.lines.size());
        for (size_t i = 0; i < copy.size(); ++i) EXPECT_EQ(copy[i], c.lines[i]);
    }
}

// The streamed reader keeps the first lines only, and of a long line the bytes
// of its first characters, never half a UTF-8 character.
TEST(FileIo, FirstLinesKeepOnlyWhatIsAskedFor) {
    const struct {
        const char* name;
        std::string bytes;
        std::size_t lines, chars;
        Lines expected;
    } cases[] = {
        {"first two of three", "a\nb\nc\n", 2, 10, {"a", "b"}},
        {"crlf counted once", "a\r\nb\r\nc", 2, 10, {"a", "b"}},
        {"lone cr ends a line", "a\rb\rc", 2, 10, {"a", "b"}},
        {"long line cut", std::string(50, 'x') + "\ny", 5, 3, {std::string(12, 'x'), "y"}},
        {"cut inside a character", "ab\xE2\x82\xAC", 1, 1, {"ab"}},
        {"latin-1 after the limit ignored", "\xC2\xB5\n\xB5", 1, 10, {"\xC2\xB5"}},
    };
    TestFolder folder("rudevi_file_io_", false);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ReadFirstTextLines(folder.Write("f.txt", c.bytes), c.lines, c.chars), c.expected);
    }
    EXPECT_THROW(ReadFirstTextLines(folder.Path() + "/missing.txt", 1, 1), InOutError);
}

// The temporary files beside a target, by name.
std::vector<std::string> Temporaries(const std::string& folder, const std::string& target) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder)) {
        const std::string name = e.path().filename().string();
        if (name.starts_with(target + ".tmp")) names.push_back(name);
    }
    return names;
}

// A write killed before its rename leaves its temporary file; the next write of
// that name removes it, but never the temporary file of a write still going on,
// nor files that only look alike.
TEST(FileIo, NextWriteRemovesTheTemporaryFileOfAKilledWrite) {
    TestFolder dir("fileio", false);
    const std::string target = JoinPath(dir.Path(), "out.txt");
    AtomicTextWriter going(target);
    going.Append("second");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The child draws temporary names as its parent would: it skips the one
        // the parent's next write takes, as another process would not share it.
        { AtomicTextWriter skipped(target); }
        AtomicTextWriter killed(target);
        killed.Append("half of a file");
        ::kill(::getpid(), SIGKILL);
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    ASSERT_EQ(Temporaries(dir.Path(), "out.txt").size(), 2u);
    dir.Write("out.txt.tmp12x", "not ours");
    dir.Write("other.txt.tmp123", "another target's");

    WriteTextFileAtomic(target, "first");
    EXPECT_EQ(TestFolder::Read(target), "first");
    const std::vector<std::string> left = Temporaries(dir.Path(), "out.txt");
    EXPECT_EQ(left.size(), 2u);  // the write going on and the look-alike
    EXPECT_TRUE(std::filesystem::exists(JoinPath(dir.Path(), "out.txt.tmp12x")));
    EXPECT_TRUE(std::filesystem::exists(JoinPath(dir.Path(), "other.txt.tmp123")));
    going.Commit();
    EXPECT_EQ(TestFolder::Read(target), "second");
    EXPECT_EQ(Temporaries(dir.Path(), "out.txt"), std::vector<std::string>{"out.txt.tmp12x"});
}

TEST(FileIo, MissingFileIsReported) {
    TestFolder folder("rudevi_file_io_", false);
    try {
        ReadTextFileLines(JoinPath(folder.Path(), "none.txt"));
        FAIL() << "no error";
    } catch (const InOutError& e) {
        EXPECT_EQ(e.Code(), 2);
    }
}

}  // namespace
