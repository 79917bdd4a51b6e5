#include "platform/process.h"

#include "platform/guard.h"
#include "util/executable_path.h"
#include "util/file_io.h"
#include "util/text_words.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace plat {

struct ProcessRecord {
    long pid = 0;
    ProcessState state = ProcessState::FailedToStart;
    int exitCode = -1;
    std::string errorText;
    ProcessEndEvent onEnd;
};

namespace {

// Processes started and not yet reaped, and the event-loop timer that looks
// for their end while any is running.
struct ProcessTable {
    std::vector<std::shared_ptr<ProcessRecord>> running;
    QPointer<QTimer> reaper;
};

ProcessTable& Table() {
    static ProcessTable table;
    return table;
}

constexpr int kReapIntervalMs = 50;

void ReportEnd(ProcessRecord& record) {
    if (!record.onEnd) return;
    ProcessEndEvent handler = std::move(record.onEnd);
    record.onEnd = nullptr;
    const int code = record.exitCode;
    auto report = [handler, code] { Guard([&] { handler(code); }); };
    // The end is reported from the event loop, never from inside a wait or a
    // start, so a caller's handler does not run in the middle of the caller.
    if (QCoreApplication* app = QCoreApplication::instance())
        QMetaObject::invokeMethod(app, report, Qt::QueuedConnection);
    else
        report();
}

// Looks once whether the process has ended; reaps it and reports its end if so.
void TryReap(const std::shared_ptr<ProcessRecord>& record) {
    if (record->state != ProcessState::Running) return;
    int status = 0;
    pid_t result;
    do {
        result = ::waitpid(static_cast<pid_t>(record->pid), &status, WNOHANG);
    } while (result == -1 && errno == EINTR);
    if (result == 0) return;
    if (result == static_cast<pid_t>(record->pid)) {
        if (WIFEXITED(status))
            record->exitCode = WEXITSTATUS(status);
        else if (WIFSIGNALED(status))
            record->exitCode = 128 + WTERMSIG(status);
    }
    // Otherwise the child is gone without a status for us (it was reaped
    // elsewhere); it has ended all the same and keeps the code -1.
    record->state = ProcessState::Finished;
    auto& running = Table().running;
    running.erase(std::remove(running.begin(), running.end(), record), running.end());
    ReportEnd(*record);
}

void EnsureReaperRunning() {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) return;
    ProcessTable& table = Table();
    if (!table.reaper) {
        table.reaper = new QTimer(app);
        table.reaper->setInterval(kReapIntervalMs);
        QObject::connect(table.reaper, &QTimer::timeout, [] { ReapEndedProcesses(); });
    }
    if (!table.reaper->isActive()) table.reaper->start();
}

bool IsAbsolute(const std::string& path) { return !path.empty() && path[0] == '/'; }

std::shared_ptr<ProcessRecord> Failed(const std::string& program, const std::string& why) {
    auto record = std::make_shared<ProcessRecord>();
    record->errorText = program.empty() ? why : "Cannot start " + Quoted(program) + ": " + why;
    return record;
}

// Opens an output file for the child in this process (so that a failure is
// reported precisely); -1 with errno set on failure. A name that is a symbolic
// link is refused (ELOOP): the output never truncates the file it points to.
int OpenOutput(const std::string& name, const std::string& workingDir) {
    const std::string path = IsAbsolute(name) || workingDir.empty() ? name : JoinPath(workingDir, name);
    return ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0666);
}

// Everything posix_spawn needs, released on every path out of the start.
struct SpawnSetup {
    posix_spawn_file_actions_t actions{};
    posix_spawnattr_t attributes{};
    std::vector<int> fds;

    SpawnSetup() {
        posix_spawn_file_actions_init(&actions);
        posix_spawnattr_init(&attributes);
    }
    ~SpawnSetup() {
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attributes);
        for (int fd : fds) ::close(fd);
    }
    SpawnSetup(const SpawnSetup&) = delete;
    SpawnSetup& operator=(const SpawnSetup&) = delete;
};

std::shared_ptr<ProcessRecord> Spawn(const ProcessRequest& request) {
    const std::string& program = request.program;
    if (program.empty()) return Failed("", "No program to start.");

    std::string executable = program.find('/') == std::string::npos ? FindExecutableOnPath(program) : program;
    if (executable.empty()) return Failed(program, "not found on the search path (PATH).");
    // A relative path is resolved before the child changes its folder.
    if (!IsAbsolute(executable)) executable = JoinPath(CurrentDir(), executable);

    std::string workingDir = request.workingDir;
    if (!workingDir.empty()) {
        if (!IsAbsolute(workingDir)) workingDir = JoinPath(CurrentDir(), workingDir);
        if (!DirectoryExists(workingDir))
            return Failed(program, "the working folder " + Quoted(request.workingDir) + " does not exist.");
    }

    SpawnSetup setup;
    posix_spawn_file_actions_addopen(&setup.actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);

    const auto redirect = [&](const std::string& name, int target) -> std::string {
        const int fd = OpenOutput(name, workingDir);
        if (fd < 0) return "cannot create " + Quoted(name) + ": " + std::strerror(errno) + ".";
        setup.fds.push_back(fd);
        posix_spawn_file_actions_adddup2(&setup.actions, fd, target);
        return {};
    };
    if (!request.stdoutFile.empty()) {
        const std::string error = redirect(request.stdoutFile, STDOUT_FILENO);
        if (!error.empty()) return Failed(program, error);
    }
    if (!request.stderrFile.empty()) {
        if (request.stderrFile == request.stdoutFile) {
            posix_spawn_file_actions_adddup2(&setup.actions, STDOUT_FILENO, STDERR_FILENO);
        } else {
            const std::string error = redirect(request.stderrFile, STDERR_FILENO);
            if (!error.empty()) return Failed(program, error);
        }
    }
    if (!workingDir.empty()) posix_spawn_file_actions_addchdir_np(&setup.actions, workingDir.c_str());

    // The child starts with no blocked signals and the default action for every
    // signal, whatever this program ignores (a simulator must be stoppable).
    sigset_t signalSet;
    sigemptyset(&signalSet);
    posix_spawnattr_setsigmask(&setup.attributes, &signalSet);
    sigfillset(&signalSet);
    posix_spawnattr_setsigdefault(&setup.attributes, &signalSet);
    posix_spawnattr_setflags(&setup.attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    std::vector<std::string> words;
    words.reserve(request.arguments.size() + 1);
    words.push_back(program);
    words.insert(words.end(), request.arguments.begin(), request.arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);

    pid_t pid = 0;
    const int error = ::posix_spawn(&pid, executable.c_str(), &setup.actions, &setup.attributes, argv.data(), environ);
    if (error != 0) return Failed(program, std::string(std::strerror(error)) + ".");

    auto record = std::make_shared<ProcessRecord>();
    record->pid = pid;
    record->state = ProcessState::Running;
    return record;
}

}  // namespace

ProcessState ProcessHandle::State() const { return record_ ? record_->state : ProcessState::FailedToStart; }

int ProcessHandle::ExitCode() const {
    return record_ && record_->state == ProcessState::Finished ? record_->exitCode : -1;
}

std::string ProcessHandle::ErrorText() const { return record_ ? record_->errorText : "No process was started."; }

long ProcessHandle::Pid() const { return record_ ? record_->pid : 0; }

void ProcessHandle::Terminate() {
    if (!record_) return;
    TryReap(record_);
    if (record_->state == ProcessState::Running && record_->pid > 0) ::kill(static_cast<pid_t>(record_->pid), SIGTERM);
}

ProcessState ProcessHandle::Wait(int timeoutMs) {
    if (!record_) return ProcessState::FailedToStart;
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(std::max(timeoutMs, 0));
    auto pause = std::chrono::milliseconds(1);
    for (;;) {
        TryReap(record_);
        if (record_->state != ProcessState::Running) return record_->state;
        const auto now = Clock::now();
        if (now >= deadline) return ProcessState::Running;
        std::this_thread::sleep_for(std::min<Clock::duration>(pause, deadline - now));
        pause = std::min(pause * 2, std::chrono::milliseconds(10));
    }
}

ProcessHandle StartProcess(const ProcessRequest& request, ProcessEndEvent onEnd) {
    std::shared_ptr<ProcessRecord> record = Spawn(request);
    if (record->state == ProcessState::Running) {
        record->onEnd = std::move(onEnd);
        Table().running.push_back(record);
        EnsureReaperRunning();
    }
    return ProcessHandle(record);
}

ProcessHandle StartProcessAndWait(const ProcessRequest& request, int timeoutMs, ProcessEndEvent onEnd) {
    ProcessHandle handle = StartProcess(request, std::move(onEnd));
    if (handle.State() == ProcessState::Running) handle.Wait(timeoutMs);
    return handle;
}

void ReapEndedProcesses() {
    ProcessTable& table = Table();
    const auto snapshot = table.running;
    for (const auto& record : snapshot) TryReap(record);
    if (table.running.empty() && table.reaper) table.reaper->stop();
}

int RunningProcessCount() { return static_cast<int>(Table().running.size()); }

}  // namespace plat
