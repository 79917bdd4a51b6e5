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
// split afterwards, the line readers and the viewed lines.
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
        {"latin-1 on a later line decides for all", "\xC3\xA9\n\xB5", {"\xC3\x83\xC2\xA9", "\xC2\xB5"}},
    };
    TestFolder folder("rudevi_file_io_", false);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = folder.Write("f.txt", c.bytes);
        EXPECT_EQ(SplitTextLines(ReadTextFile(path)), c.lines);
        EXPECT_EQ(ReadTextLines(path), c.lines);
        TextLineReader reader(path, 1000000);
        Lines streamed;
        for (std::string l; reader.Next(l);) streamed.push_back(l);
        EXPECT_EQ(streamed, c.lines);
        TextLines copy;
        {
            const TextLines read = ReadTextFileLines(path);
            copy = read;  // the views stay valid after the first holder is gone
        }
        ASSERT_EQ(copy.size(), c.lines.size());
        for (size_t i = 0; i < copy.size(); ++i) EXPECT_EQ(copy[i], c.lines[i]);
    }
}

// The streamed reader keeps of a long line the bytes of its first characters,
// never half a UTF-8 character; a Latin-1 byte anywhere makes the whole file
// Latin-1, as it does for a file read whole.
TEST(FileIo, StreamedLinesKeepOnlyTheirFirstCharacters) {
    const struct {
        const char* name;
        std::string bytes;
        std::size_t chars;
        Lines expected;
    } cases[] = {
        {"long line cut", std::string(50, 'x') + "\ny", 3, {std::string(12, 'x'), "y"}},
        {"cut inside a character", "ab\xE2\x82\xAC", 1, {"ab"}},
        {"crlf and a lone cr", "a\r\nb\rc", 10, {"a", "b", "c"}},
        {"latin-1 on the last line", "\xC2\xB5\n\xB5", 10, {"\xC3\x82\xC2\xB5", "\xC2\xB5"}},
    };
    TestFolder folder("rudevi_file_io_", false);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TextLineReader reader(folder.Write("f.txt", c.bytes), c.chars);
        Lines lines;
        for (std::string l; reader.Next(l);) lines.push_back(l);
        EXPECT_EQ(lines, c.expected);
    }
    EXPECT_THROW(TextLineReader(folder.Path() + "/missing.txt", 1), InOutError);
}

// The start every temporary name of writes of `target` in `folder` shares.
std::string TemporaryStart(const std::string& folder, const std::string& target) {
    const std::string path = TemporaryPathBeside(JoinPath(folder, target));
    const std::string name = path.substr(path.find_last_of('/') + 1);
    return name.substr(0, name.find_last_not_of("0123456789") + 1);
}

// The temporary files beside a target, by name.
std::vector<std::string> Temporaries(const std::string& folder, const std::string& target) {
    const std::string start = TemporaryStart(folder, target);
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder)) {
        const std::string name = e.path().filename().string();
        if (name.starts_with(start)) names.push_back(name);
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
    const std::string lookAlike = TemporaryStart(dir.Path(), "out.txt") + "12x";
    const std::string othersTemporary = TemporaryStart(dir.Path(), "other.txt") + "123";
    dir.Write(lookAlike, "not ours");
    dir.Write(othersTemporary, "another target's");

    WriteTextFileAtomic(target, "first");
    EXPECT_EQ(TestFolder::Read(target), "first");
    const std::vector<std::string> left = Temporaries(dir.Path(), "out.txt");
    EXPECT_EQ(left.size(), 2u);  // the write going on and the look-alike
    EXPECT_TRUE(std::filesystem::exists(JoinPath(dir.Path(), lookAlike)));
    EXPECT_TRUE(std::filesystem::exists(JoinPath(dir.Path(), othersTemporary)));
    going.Commit();
    EXPECT_EQ(TestFolder::Read(target), "second");
    EXPECT_EQ(Temporaries(dir.Path(), "out.txt"), std::vector<std::string>{lookAlike});
}

// A name may take the file system's whole name length (255 bytes): the
// temporary file beside it has a short name of its own, so the file is written
// (and written again over itself) and nothing is left beside it.
TEST(FileIo, NamesUpToTheFileSystemsLimitAreWritten) {
    TestFolder dir("fileio", false);
    for (const std::size_t length : {std::size_t{1}, std::size_t{243}, std::size_t{244}, std::size_t{250},
                                     std::size_t{255}}) {
        SCOPED_TRACE(length);
        // Two-byte characters too: the limit counts bytes.
        std::string name(length % 2, 'n');
        for (std::size_t k = 0; k < length / 2; ++k) name += k % 3 == 0 ? "\xC3\xA9" : "ab";
        ASSERT_EQ(name.size(), length);
        const std::string target = JoinPath(dir.Path(), name);
        WriteTextFileAtomic(target, "first");
        AtomicTextWriter writer(target);
        writer.Append("second");
        writer.Commit();
        EXPECT_EQ(TestFolder::Read(target), "second");
        EXPECT_TRUE(Temporaries(dir.Path(), name).empty());
        EXPECT_LE(TemporaryStart(dir.Path(), name).size() + 9, 40u);
        std::filesystem::remove(target);
    }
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
