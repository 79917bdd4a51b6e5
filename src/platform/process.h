#pragma once
// Starting another program (the simulators, the sound player) as a separate
// process. The program gets its argument vector exactly as given -- no shell,
// no quoting, no change of case -- standard input at end of file, the
// environment of this program, and a working folder. A caller may wait for it
// a bounded time; the process then goes on running on its own: it is never
// killed by the wait or by dropping the handle, it is reaped when it ends (no
// zombie), and its end is reported through an optional handler.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace plat {

struct ProcessRequest {
    // The executable: a path, or a bare name looked up on PATH. A relative path
    // is taken from this program's current folder.
    std::string program;
    // The arguments after the program name, passed unchanged.
    std::vector<std::string> arguments;
    // The folder the program runs in; empty: this program's current folder.
    std::string workingDir;
    // Standard output and error: empty means inherited from this program;
    // otherwise the file is created (or emptied) and receives the stream. A
    // relative name is taken in the working folder. The same name for both
    // sends both streams into one file.
    std::string stdoutFile;
    std::string stderrFile;
};

enum class ProcessState { FailedToStart, Running, Finished };

// Called once with the exit code when a started process has ended; runs on
// the event loop through plat::Guard.
using ProcessEndEvent = std::function<void(int exitCode)>;

struct ProcessRecord;

// A shared view of one started process. Copying it or dropping it does not
// affect the process.
class ProcessHandle {
public:
    ProcessHandle() = default;
    explicit ProcessHandle(std::shared_ptr<ProcessRecord> record) : record_(std::move(record)) {}

    ProcessState State() const;
    // Waits at most timeoutMs milliseconds (0: only looks) for the process to
    // end, without dispatching window messages; returns the state then.
    ProcessState Wait(int timeoutMs);
    // The exit code once finished: the program's own code, or 128 plus the
    // signal number when a signal ended it. -1 before that.
    int ExitCode() const;
    // Why the start failed (for a message box); empty otherwise.
    std::string ErrorText() const;
    // The process id; 0 when the start failed.
    long Pid() const;
    // Asks a still-running process to end (SIGTERM); its end is reported as any
    // other. Nothing happens once it has ended and been reaped, so the signal
    // never reaches another process that took its id.
    void Terminate();

private:
    std::shared_ptr<ProcessRecord> record_;
};

// Starts the program. On failure the handle's state is FailedToStart and
// ErrorText says why (missing program, not executable, missing working
// folder, output file that cannot be created).
ProcessHandle StartProcess(const ProcessRequest& request, ProcessEndEvent onEnd = {});

// Starts the program and waits at most timeoutMs for it; the state of the
// handle tells finished, still running or failed to start.
ProcessHandle StartProcessAndWait(const ProcessRequest& request, int timeoutMs, ProcessEndEvent onEnd = {});

// Reaps every started process that has ended and reports its end. The layer
// does this by itself from the event loop; a test or a program without an
// event loop may call it.
void ReapEndedProcesses();
// Number of started processes not yet reaped.
int RunningProcessCount();

}  // namespace plat
