#include "util/file_io.h"
#include "util/errors.h"

#include "../common/ordinary_user.h"
#include "../common/test_folder.h"

#include <gtest/gtest.h>

#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sys/stat.h>

#include <chrono>
#include <cstdio>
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

// Sets the time a file was last written `seconds` back.
void Age(const std::string& path, int seconds) {
    const auto when = std::filesystem::last_write_time(path) - std::chrono::seconds(seconds);
    std::filesystem::last_write_time(path, when);
}

// A write killed before its rename leaves its temporary file; a later write of
// that name removes it once it is some seconds old, but never the temporary
// file of a write still going on, one just made, nor names the writer does not
// make (other digit counts, other letters, other targets).
TEST(FileIo, NextWriteRemovesTheTemporaryFileOfAKilledWrite) {
    TestFolder dir("fileio", false);
    const std::string target = JoinPath(dir.Path(), "out.txt");
    AtomicTextWriter going(target);
    going.Append("second");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        AtomicTextWriter killed(target);
        killed.Append("half of a file");
        ::kill(::getpid(), SIGKILL);
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    ASSERT_EQ(Temporaries(dir.Path(), "out.txt").size(), 2u);
    for (const std::string& name : Temporaries(dir.Path(), "out.txt")) Age(JoinPath(dir.Path(), name), 60);
    const std::string start = TemporaryStart(dir.Path(), "out.txt");
    const std::vector<std::string> notOurs = {start + "12x", start + "123", start + "0123456789",
                                              TemporaryStart(dir.Path(), "other.txt") + "123456789"};
    for (const std::string& name : notOurs) Age(dir.Write(name, "not ours"), 60);
    const std::string justMade = start + "000000007";
    dir.Write(justMade, "a writer's, not locked yet");

    WriteTextFileAtomic(target, "first");
    EXPECT_EQ(TestFolder::Read(target), "first");
    EXPECT_EQ(Temporaries(dir.Path(), "out.txt").size(), 5u);  // the write going on, the young one, three look-alikes
    for (const std::string& name : notOurs) EXPECT_TRUE(std::filesystem::exists(JoinPath(dir.Path(), name))) << name;
    EXPECT_TRUE(std::filesystem::exists(JoinPath(dir.Path(), justMade)));
    going.Commit();
    EXPECT_EQ(TestFolder::Read(target), "second");
    EXPECT_EQ(Temporaries(dir.Path(), "out.txt").size(), 4u);
}

// A save through a symbolic link writes the file it leads to and leaves the
// link a link; the file keeps its permission bits; a new file gets the usual
// ones; a link that leads nowhere or round in a loop is refused, saying so.
TEST(FileIo, SavesWriteThroughLinksAndKeepPermissions) {
    TestFolder dir("fileio", false);
    const std::string shared = dir.Write("shared/model.geo", "old");
    const std::string link = JoinPath(dir.Path(), "work/model.geo");
    std::filesystem::create_directories(JoinPath(dir.Path(), "work"));
    std::filesystem::create_symlink("../shared/model.geo", link);
    const auto mode = [](const std::string& p) {
        return static_cast<int>(std::filesystem::status(p).permissions() & std::filesystem::perms::mask);
    };
    // A read-only file is saved over only by root, which may write it.
    for (const int bits : {0600, 0444, 0640}) {
        if (bits == 0444 && ::geteuid() != 0) continue;
        SCOPED_TRACE(bits);
        std::filesystem::permissions(shared, static_cast<std::filesystem::perms>(bits));
        WriteTextFileAtomic(link, "saved " + std::to_string(bits));
        EXPECT_TRUE(std::filesystem::is_symlink(link));
        EXPECT_EQ(std::filesystem::read_symlink(link), "../shared/model.geo");
        EXPECT_EQ(TestFolder::Read(shared), "saved " + std::to_string(bits));
        EXPECT_EQ(mode(shared), bits);
        const std::string plain = dir.Write("plain.txt", "old");
        std::filesystem::permissions(plain, static_cast<std::filesystem::perms>(bits));
        WriteTextFileAtomic(plain, "new");
        EXPECT_EQ(mode(plain), bits);
    }
    const mode_t previous = ::umask(027);
    WriteTextFileAtomic(JoinPath(dir.Path(), "new.txt"), "new");
    ::umask(previous);
    EXPECT_EQ(mode(JoinPath(dir.Path(), "new.txt")), 0640);

    std::filesystem::create_symlink("missing.geo", JoinPath(dir.Path(), "dangling.geo"));
    std::filesystem::create_symlink("loop_b", JoinPath(dir.Path(), "loop_a"));
    std::filesystem::create_symlink("loop_a", JoinPath(dir.Path(), "loop_b"));
    const struct {
        const char* name;
        const char* why;
    } refused[] = {{"dangling.geo", "is a symbolic link to a file that does not exist"},
                   {"loop_a", "is a symbolic link that leads back to itself"}};
    for (const auto& c : refused) {
        const std::string path = JoinPath(dir.Path(), c.name);
        try {
            WriteTextFileAtomic(path, "lost");
            ADD_FAILURE() << c.name << " was written";
        } catch (const InOutError& e) {
            EXPECT_EQ(e.Code(), 5);
            EXPECT_EQ(std::string(e.what()), "Erreur E/S 5 : \"" + path + "\" " + c.why);
        }
        EXPECT_TRUE(std::filesystem::is_symlink(path));
    }
    EXPECT_FALSE(std::filesystem::exists(JoinPath(dir.Path(), "missing.geo")));
}

// Refused saves, tried as an ordinary user: a file that user may not write
// (by its owner or its mode) is refused as a plain write to it would be and
// kept with its owner, mode and text; a folder that is missing, lies under a
// file, cannot be written or is sticky, and a full disk, each say why; a file
// the user may write is replaced keeping its mode. Files owned by root and
// the full disk (a small file system mounted in the child) need the tests to
// run as root; those rows are skipped otherwise.
TEST(FileIo, RefusedSavesSayWhyAndKeepTheFile) {
    namespace fs = std::filesystem;
    TestFolder dir("fileio", false);
    fs::permissions(dir.Path(), fs::perms(0755));
    const bool root = ::geteuid() == 0;
    const uid_t user = root ? kOrdinaryUser : ::geteuid();
    const auto at = [&](const std::string& name) { return JoinPath(dir.Path(), name); };
    const auto make = [&](const std::string& name, uid_t owner, int mode) {
        const std::string path = dir.Write(name, "kept");
        if (owner != ::geteuid()) {
            EXPECT_EQ(::chown(path.c_str(), owner, owner), 0);
        }
        fs::permissions(path, fs::perms(mode));
    };
    for (const char* folder : {"open", "sticky", "locked", "work", "full"}) fs::create_directories(at(folder));
    make("open/own444.txt", user, 0444);
    make("open/own755.txt", user, 0755);
    make("open/file.txt", user, 0644);
    make("locked/kept666.txt", user, 0666);
    fs::create_symlink("../locked/kept666.txt", at("work/link.txt"));
    if (root) {
        make("open/root644.txt", 0, 0644);
        make("open/root444.txt", 0, 0444);
        make("sticky/root666.txt", 0, 0666);
    }
    fs::permissions(at("open"), fs::perms(0777));
    fs::permissions(at("sticky"), fs::perms(01777));
    fs::permissions(at("locked"), fs::perms(0555));

    const auto folderOf = [&](const std::string& name) { return "the folder \"" + at(name) + "\" "; };
    const struct {
        const char* name;
        std::string why;    // empty: replaced
        bool rootOwned;     // the fixture needs root
        bool fullDisk;
    } cases[] = {
        {"open/root644.txt", "the file is read-only", true, false},
        {"open/root444.txt", "the file is read-only", true, false},
        {"open/own444.txt", "the file is read-only", false, false},
        {"sticky/root666.txt", folderOf("sticky") + "lets only a file's owner replace it", true, false},
        {"open/none/x.txt", folderOf("open/none") + "does not exist", false, false},
        {"open/file.txt/x.txt", "\"" + at("open/file.txt") + "\" is a file, not a folder", false, false},
        {"locked/new.txt", folderOf("locked") + "cannot be written", false, false},
        {"locked/kept666.txt", folderOf("locked") + "cannot be written", false, false},
        {"work/link.txt", folderOf("locked") + "cannot be written", false, false},
        {"full/big.txt", "the disk is full", false, true},
        {"open/own755.txt", "", false, false},
    };
    const std::string big(200000, 'x');
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.rootOwned && !root) {
            std::printf("[  SKIPPED ] %s: a file owned by root needs the tests to run as root\n", c.name);
            continue;
        }
        const std::string path = at(c.name);
        struct stat before {};
        const bool existed = ::stat(path.c_str(), &before) == 0;
        // A file system of 16 KiB mounted where only this child sees it.
        const auto fillUp = [&]() -> std::string {
            if (!c.fullDisk) return {};
            if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
                ::mount("tmpfs", at("full").c_str(), "tmpfs", 0, "size=16k,mode=0777") != 0)
                return "no mount";
            return {};
        };
        const std::string said = AsOrdinaryUser(
            [&] {
                WriteTextFileAtomic(path, c.fullDisk ? big : "new");
                return std::string("written");
            },
            fillUp);
        if (said == "no mount") {
            std::printf("[  SKIPPED ] %s: a full disk needs a mount of its own\n", c.name);
            continue;
        }
        if (c.why.empty()) {
            EXPECT_EQ(said, "written");
            EXPECT_EQ(TestFolder::Read(path), "new");
            EXPECT_EQ(fs::status(path).permissions(), fs::perms(before.st_mode & 07777));
            continue;
        }
        EXPECT_EQ(said, "Erreur E/S " + std::string(c.fullDisk ? "101" : "5") + " : \"" + path +
                            "\" is not saved: " + c.why);
        if (!existed) continue;
        struct stat after {};
        ASSERT_EQ(::stat(path.c_str(), &after), 0);
        EXPECT_EQ(after.st_uid, before.st_uid);
        EXPECT_EQ(after.st_mode, before.st_mode);
        EXPECT_EQ(TestFolder::Read(path), "kept");
    }
    // Nothing was left beside the files: no temporary file, no new file.
    const auto count = [&](const char* folder) {
        return std::distance(fs::directory_iterator(at(folder)), fs::directory_iterator());
    };
    EXPECT_EQ(count("open"), root ? 5 : 3);
    EXPECT_EQ(count("sticky"), root ? 1 : 0);
    EXPECT_EQ(count("locked"), 1);
    EXPECT_EQ(count("full"), 0);
    fs::permissions(at("locked"), fs::perms(0755));
}

// Several processes saving one name many times at once: no save fails, nothing
// is left beside the file, and the file is always one whole version.
TEST(FileIo, ProcessesSavingOneNameAtOnceNeverFail) {
    TestFolder dir("fileio", false);
    const std::string target = JoinPath(dir.Path(), "shared.txt");
    constexpr int kProcesses = 4;
    constexpr int kSaves = 300;
    const auto version = [](int k) {
        std::string text;
        for (int line = 0; line < 200; ++line) text += "version " + std::to_string(k) + " line " + std::to_string(line) + "\n";
        return text;
    };
    std::vector<pid_t> children;
    for (int k = 0; k < kProcesses; ++k) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            const std::string text = version(k);
            int failures = 0;
            for (int i = 0; i < kSaves; ++i) {
                try {
                    WriteTextFileAtomic(target, text);
                } catch (const InOutError&) {
                    ++failures;
                }
            }
            ::_exit(failures > 100 ? 100 : failures);
        }
        children.push_back(child);
    }
    for (const pid_t child : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0) << "failed saves of one process";
    }
    const std::string last = TestFolder::Read(target);
    bool whole = false;
    for (int k = 0; k < kProcesses; ++k) whole = whole || last == version(k);
    EXPECT_TRUE(whole) << last.substr(0, 200);
    EXPECT_TRUE(Temporaries(dir.Path(), "shared.txt").empty());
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
