#include "util/executable_path.h"

#include "common/test_folder.h"
#include "util/file_io.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <optional>

namespace {

// Sets PATH (or unsets it for nullopt) for the life of the object.
class PathVariable {
public:
    explicit PathVariable(const std::optional<std::string>& value) {
        if (const char* old = std::getenv("PATH")) saved_ = old;
        if (value) ::setenv("PATH", value->c_str(), 1);
        else ::unsetenv("PATH");
    }
    ~PathVariable() {
        if (saved_) ::setenv("PATH", saved_->c_str(), 1);
        else ::unsetenv("PATH");
    }

private:
    std::optional<std::string> saved_;
};

// The working folder holds an executable "tool" and a plain file "notes"; "bin"
// below it holds another executable "tool". Only absolute PATH entries count.
TEST(FindExecutableOnPath, TakesOnlyAbsoluteEntries) {
    TestFolder folder("rudevi_exe_path_");
    const std::string here = folder.Write("tool", "#!/bin/sh\n");
    const std::string inBin = folder.Write("bin/tool", "#!/bin/sh\n");
    folder.Write("bin/notes", "text\n");
    ::chmod(here.c_str(), 0755);
    ::chmod(inBin.c_str(), 0755);
    const std::string bin = folder.Path() + "/bin";
    struct Case {
        std::optional<std::string> path;
        std::string name, expected;
    };
    const Case cases[] = {
        {"", "tool", ""},                       // an empty PATH is one empty entry: the current folder
        {"::.", "tool", ""},                    // empty and relative entries name the current folder
        {"bin", "tool", ""},                    // a relative folder depends on where the program started
        {".:" + bin, "tool", inBin},            // the absolute entry after them is taken
        {bin, "notes", ""},                     // not executable
        {bin, "missing", ""},
        {bin, "", ""},
        {bin, here, here},                      // a name with a '/' is taken as it is
        {bin, folder.Path() + "/bin", ""},      // a folder is not a program
        {std::nullopt, "sh", "/bin/sh"},        // unset PATH: the standard folders
    };
    for (const Case& c : cases) {
        PathVariable path(c.path);
        const std::string found = FindExecutableOnPath(c.name);
        if (c.name == "sh") {
            EXPECT_TRUE(found == "/bin/sh" || found == "/usr/bin/sh") << found;
        } else {
            EXPECT_EQ(found, c.expected) << (c.path ? *c.path : "(unset)") << " " << c.name;
        }
    }
}

// The folder of the running program: this test program lies in it, whatever
// the current folder is.
TEST(ExecutableFolder, HoldsTheRunningProgram) {
    const std::string folder = ExecutableFolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder.front(), '/');
    EXPECT_NE(folder.back(), '/');
    EXPECT_TRUE(FileExists(JoinPath(folder, "test_util")));
}

}  // namespace
