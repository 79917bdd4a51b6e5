/*
 * Tests for starting child processes. Each case builds a ProcessRequest with a program, arguments,
 * working folder and output files, starts it with StartProcessAndWait and a wait limit, and checks
 * the returned ProcessHandle's state, exit code, error text and pid. The end handler passed in
 * must run later from the event loop, so tests pump events with PumpUntil before reading what it
 * reported. Each test gets a fresh temporary folder from the fixture. Tests that change the
 * process-wide current folder, standard input or dialog host put it back before asserting, so a
 * failing assertion cannot leave that state to the next test.
 */
#include "platform/dialogs.h"
#include "platform/process.h"
#include "testkit/testkit.h"
#include "util/errors.h"
#include "util/executable_path.h"
#include "util/file_io.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace plat;

namespace {

class ProcessTest : public ::testing::Test {
protected:
    // A temporary folder that could not be made would make every path below meaningless, so the
    // test stops at once.
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    std::string Dir() const { return dir.path().toStdString(); }
    std::string PathOf(const std::string& name) const { return JoinPath(Dir(), name); }

    // The file is written first and its permission bits set afterwards; the default 0644 leaves it
    // not executable, so scripts pass 0755.
    void WriteFile(const std::string& name, const std::string& text, mode_t mode = 0644) const {
        WriteTextFileAtomic(PathOf(name), text);
        ::chmod(PathOf(name).c_str(), mode);
    }

    // A shell runs only as the program under test: its script and the
    // arguments are an argument vector handed to it unchanged.
    ProcessRequest Shell(const std::string& script, std::vector<std::string> args = {}) const {
        ProcessRequest request;
        request.program = "/bin/sh";
        // With sh -c, the word after the script becomes $0 inside it, so the caller's args start
        // at $1 and reach the script through "$@" exactly as given.
        request.arguments = {"-c", script, "sh"};
        request.arguments.insert(request.arguments.end(), args.begin(), args.end());
        // Relative output file names in a request are taken in this folder, as the output test
        // checks.
        request.workingDir = Dir();
        return request;
    }

    // Dispatches events until the condition holds (for at most ten seconds).
    static bool PumpUntil(const std::function<bool()>& condition) { return testkit::WaitFor(condition); }

    // Removed with its contents when the fixture is destroyed, so files from one test never reach
    // another.
    QTemporaryDir dir;
};

TEST_F(ProcessTest, ArgumentsAndProgramPathArriveUnchanged) {
    // A program path with blanks and capitals, given relative to the current
    // folder while the program runs in another folder.
    ASSERT_EQ(::mkdir(PathOf("My Tools").c_str(), 0755), 0);
    ASSERT_EQ(::mkdir(PathOf("Run Here").c_str(), 0755), 0);
    // The script writes each argument on its own line to Args.txt and its current folder to
    // Where.txt, both relative, so they land in the working folder.
    WriteFile("My Tools/Run Sim", "#!/bin/sh\nprintf '%s\\n' \"$@\" > Args.txt\npwd > Where.txt\n", 0755);
    const std::vector<std::string> args = {
        "-b", "D:\\Work\\Amp.cir", "Arg With Blanks", "CAPS", "", "$HOME", "*", "a;b", "'q'", "\"dq\"", "µV", "-ascii"};

    const std::string previous = CurrentDir();
    // The program path is relative and only resolves against this folder, not against the working
    // folder given below, so it must be looked up from the caller's folder.
    ASSERT_TRUE(ChangeCurrentDir(Dir()));
    ProcessRequest request;
    request.program = "My Tools/Run Sim";
    request.arguments = args;
    request.workingDir = PathOf("Run Here");
    ProcessHandle handle = StartProcessAndWait(request, 5000);
    // Restored before any assertion, so a failing one cannot leave later tests running inside the
    // temporary folder.
    ChangeCurrentDir(previous);

    ASSERT_EQ(handle.State(), ProcessState::Finished) << handle.ErrorText();
    EXPECT_EQ(handle.ExitCode(), 0);
    EXPECT_EQ(ReadTextLines(PathOf("Run Here/Args.txt")), args);
    // pwd proves the child really ran in the requested working folder.
    EXPECT_EQ(ReadTextLines(PathOf("Run Here/Where.txt")), std::vector<std::string>{PathOf("Run Here")});
}

TEST_F(ProcessTest, OutputGoesToTheFilesAskedForInTheWorkingFolder) {
    ProcessRequest separate = Shell("echo Out; echo Err >&2");
    // Bare file names, taken in the working folder that Shell set to the fixture folder.
    separate.stdoutFile = "out.txt";
    separate.stderrFile = "err.txt";
    ASSERT_EQ(StartProcessAndWait(separate, 5000).State(), ProcessState::Finished);
    EXPECT_EQ(ReadTextLines(PathOf("out.txt")), std::vector<std::string>{"Out"});
    EXPECT_EQ(ReadTextLines(PathOf("err.txt")), std::vector<std::string>{"Err"});

    // One file for both streams keeps both, in order; an old file is emptied.
    WriteFile("both.txt", "old contents that must go\nline 2\nline 3\n");
    ProcessRequest shared = Shell("echo One; echo Two >&2; echo Three");
    // Both streams name the same file, so they must write to it in turn rather than overwrite each
    // other, and the three old lines must be gone.
    shared.stdoutFile = PathOf("both.txt");
    shared.stderrFile = PathOf("both.txt");
    ASSERT_EQ(StartProcessAndWait(shared, 5000).State(), ProcessState::Finished);
    EXPECT_EQ(ReadTextLines(PathOf("both.txt")), (std::vector<std::string>{"One", "Two", "Three"}));
}

TEST_F(ProcessTest, StandardInputIsAtEndOfFile) {
    // This program's own standard input becomes a pipe that stays open: a child
    // that inherited it would block on its read until the wait gives up.
    int pipeFds[2];
    // O_CLOEXEC keeps both pipe ends out of the child, so only the copy placed on standard input
    // could reach it, and the write end stays open here only.
    ASSERT_EQ(::pipe2(pipeFds, O_CLOEXEC), 0);
    // Kept to put this program's real standard input back after the start.
    const int savedStdin = ::dup(STDIN_FILENO);
    ::dup2(pipeFds[0], STDIN_FILENO);

    // read fails at end of file and cat then returns at once, so a child given empty input writes
    // eof and an empty rest.txt, while one reading this pipe would block.
    ProcessRequest request = Shell("if read line; then echo got > in.txt; else echo eof > in.txt; fi; cat > rest.txt");
    ProcessHandle handle = StartProcessAndWait(request, 5000);

    ::dup2(savedStdin, STDIN_FILENO);
    ::close(savedStdin);
    ::close(pipeFds[0]);
    ::close(pipeFds[1]);  // a child that still reads the pipe gets its end now

    EXPECT_EQ(handle.State(), ProcessState::Finished);
    // Waits again in case the child was still running, so both files are complete before they are
    // read.
    handle.Wait(5000);
    EXPECT_EQ(ReadTextLines(PathOf("in.txt")), std::vector<std::string>{"eof"});
    EXPECT_TRUE(ReadTextLines(PathOf("rest.txt")).empty());
}

TEST_F(ProcessTest, ExitCodesAndTheirReport) {
    struct Case {
        const char* script;
        int code;
    };
    // kill -KILL $$ kills the shell itself, so its exit code is 128 plus the signal number, 137.
    const Case cases[] = {{"exit 0", 0}, {"exit 3", 3}, {"exit 255", 255}, {"kill -KILL $$", 128 + 9}};
    for (const Case& c : cases) {
        // -1000 is a value no case reports, so any change proves the handler ran.
        int reported = -1000;
        ProcessHandle handle = StartProcessAndWait(Shell(c.script), 5000, [&](int code) { reported = code; });
        ASSERT_EQ(handle.State(), ProcessState::Finished) << c.script;
        EXPECT_EQ(handle.ExitCode(), c.code) << c.script;
        EXPECT_TRUE(handle.ErrorText().empty());
        // The end is reported from the event loop, not inside the wait.
        EXPECT_EQ(reported, -1000) << c.script;
        EXPECT_TRUE(PumpUntil([&] { return reported != -1000; })) << c.script;
        EXPECT_EQ(reported, c.code) << c.script;
    }
}

TEST_F(ProcessTest, ShortWaitLeavesTheProcessRunningUntilItEndsAndIsReaped) {
    // Counted first, so child processes still running from other tests don't upset the comparisons
    // below.
    const int othersRunning = RunningProcessCount();
    int reported = -1000;
    long pid = 0;
    {
        ProcessHandle handle =
            StartProcessAndWait(Shell("sleep 0.4; echo done > end.txt; exit 7"), 50, [&](int code) { reported = code; });
        ASSERT_EQ(handle.State(), ProcessState::Running);
        // -1 is the exit code reported while there is none yet.
        EXPECT_EQ(handle.ExitCode(), -1);
        pid = handle.Pid();
        ASSERT_GT(pid, 0);
        // A zero wait only polls and returns the current state without blocking.
        EXPECT_EQ(handle.Wait(0), ProcessState::Running);
        // The handle goes away here; the process must carry on.
    }
    // With the handle destroyed the child is still counted, so the running process is tracked
    // apart from any handle.
    EXPECT_EQ(RunningProcessCount(), othersRunning + 1);
    ASSERT_TRUE(PumpUntil([&] { return reported != -1000; }));
    EXPECT_EQ(reported, 7);
    EXPECT_EQ(ReadTextLines(PathOf("end.txt")), std::vector<std::string>{"done"});
    // Reaped: no zombie is left behind.
    EXPECT_EQ(RunningProcessCount(), othersRunning);
    // waitpid fails with ECHILD only when the pid is no longer an unreaped child, which shows the
    // end was collected; -1 alone could be any error, so errno is checked next.
    EXPECT_EQ(::waitpid(static_cast<pid_t>(pid), nullptr, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD);
    EXPECT_FALSE(DirectoryExists("/proc/" + std::to_string(pid)));
}

// Terminate ends a running process, reported like any end (128 + SIGTERM), and
// does nothing to one already ended and reaped.
TEST_F(ProcessTest, TerminateEndsOnlyARunningProcess) {
    int reported = -1000;
    // A zero wait returns at once, and exec replaces the shell with sleep, so the terminate signal
    // reaches the sleeping program itself.
    ProcessHandle handle = StartProcessAndWait(Shell("exec sleep 30"), 0, [&](int code) { reported = code; });
    ASSERT_EQ(handle.State(), ProcessState::Running);
    handle.Terminate();
    EXPECT_EQ(handle.Wait(10000), ProcessState::Finished);
    EXPECT_EQ(handle.ExitCode(), 128 + SIGTERM);
    ASSERT_TRUE(PumpUntil([&] { return reported != -1000; }));
    EXPECT_EQ(reported, 128 + SIGTERM);
    handle.Terminate();  // ended: nothing is signalled, nothing changes
    EXPECT_EQ(handle.ExitCode(), 128 + SIGTERM);
    // A default-made handle stands for no process; Terminate must leave it in FailedToStart.
    ProcessHandle none;
    none.Terminate();
    EXPECT_EQ(none.State(), ProcessState::FailedToStart);
}

TEST_F(ProcessTest, AFailingEndHandlerShowsTheErrorBox) {
    ScriptedDialogHost host;
    // Message boxes go to the scripted host, and the previous host is put back before the checks.
    DialogHost* previous = SetDialogHost(&host);
    int after = 0;
    // This handler throws; the error must become exactly one message box and must not stop the
    // next process's handler.
    StartProcessAndWait(Shell("exit 1"), 5000, [](int) { throw RangeError(); });
    StartProcessAndWait(Shell("exit 2"), 5000, [&](int code) { after = code; });
    // Pumps until the second handler has run; its value is checked below.
    PumpUntil([&] { return after != 0; });
    SetDialogHost(previous);
    EXPECT_EQ(host.MessageTexts(), std::vector<std::string>{RangeError().what()});
    EXPECT_EQ(after, 2);
}

TEST_F(ProcessTest, WhatCannotStartFailsWithAText) {
    WriteFile("notes.txt", "not a program\n", 0644);
    // Marked executable, yet not a format the system can run.
    WriteFile("junk.bin", std::string("\x01\x02\x03 not an executable format\n"), 0755);
    ASSERT_EQ(::mkdir(PathOf("Folder").c_str(), 0755), 0);
    // An output name that is a link: the file it points to is never emptied.
    WriteFile("kept.txt", "kept\n");
    // link.log is a symbolic link to kept.txt; using it as an output file must fail without
    // truncating kept.txt, as the last check shows.
    ASSERT_EQ(::symlink(PathOf("kept.txt").c_str(), PathOf("link.log").c_str()), 0);
    struct Case {
        std::string program;
        std::string workingDir;
        std::string stdoutFile;
        std::string textPart;  // a piece the error text must hold
    };
    const int othersRunning = RunningProcessCount();
    // Missing file, folder, plain text, unrunnable binary, bare name absent from PATH, empty
    // program, missing working folder, output in a missing folder and an output link: each error
    // text must name what failed.
    const Case cases[] = {
        {PathOf("Missing Simulator"), "", "", "Missing Simulator"},
        {PathOf("Folder"), "", "", "Folder"},
        {PathOf("notes.txt"), "", "", "notes.txt"},
        {PathOf("junk.bin"), "", "", "junk.bin"},
        {"no-such-simulator-here", "", "", "PATH"},
        {"", "", "", "No program"},
        {"/bin/true", PathOf("Gone"), "", "working folder"},
        {"/bin/true", "", PathOf("Gone/out.txt"), "Gone/out.txt"},
        {"/bin/true", Dir(), "link.log", "link.log"},
    };
    for (const Case& c : cases) {
        ProcessRequest request;
        request.program = c.program;
        request.workingDir = c.workingDir;
        request.stdoutFile = c.stdoutFile;
        bool reported = false;
        ProcessHandle handle = StartProcessAndWait(request, 2000, [&](int) { reported = true; });
        EXPECT_EQ(handle.State(), ProcessState::FailedToStart) << c.program;
        EXPECT_EQ(handle.Wait(100), ProcessState::FailedToStart) << c.program;
        EXPECT_NE(handle.ErrorText().find(c.textPart), std::string::npos) << handle.ErrorText();
        // No pid and -1 for the exit code, as for a process that was never made.
        EXPECT_EQ(handle.Pid(), 0);
        EXPECT_EQ(handle.ExitCode(), -1);
        // One round of events gives any queued end report a chance to run; a failed start must
        // never report an end.
        QCoreApplication::processEvents();
        EXPECT_FALSE(reported) << c.program;
    }
    // No case may leave a child process behind.
    EXPECT_EQ(RunningProcessCount(), othersRunning);
    EXPECT_EQ(ReadTextFile(PathOf("kept.txt")), "kept\n");
}

TEST(FindExecutableOnPath, FindsProgramsByBareNameOrPath) {
    // A bare name is searched on PATH and comes back as a full path ending in /sh.
    const std::string sh = FindExecutableOnPath("sh");
    ASSERT_FALSE(sh.empty());
    EXPECT_EQ(sh.substr(sh.size() - 3), "/sh");
    EXPECT_EQ(FindExecutableOnPath("/bin/sh"), "/bin/sh");
    EXPECT_EQ(FindExecutableOnPath("no-such-simulator-here"), "");
    // Files that are not executable, folders and the empty string all give an empty result.
    EXPECT_EQ(FindExecutableOnPath("/etc/passwd"), "");
    EXPECT_EQ(FindExecutableOnPath("/bin"), "");
    EXPECT_EQ(FindExecutableOnPath(""), "");
}

}  // namespace
