// The program's start-up beside the smallest Qt 6 window program (one
// QMainWindow shown), both under one Xvfb server started by the benchmark, run
// alternately: minimal, program, minimal, program... Each child reports the
// first paint of its main window on its standard output and then waits; at
// that moment the benchmark reads its resident memory (VmRSS) and its mappings,
// then lets it end and takes its CPU time (user + system, from wait4).
// Counters, medians over the repetitions:
//   min_cpu_s, cpu_s          CPU time to the main window shown;
//   cpu_over_min_s            the median of the per-pair differences;
//   min_rss_MB, rss_MB        resident memory once shown; rss_ratio the median of
//                             the per-pair ratios;
//   min_gl_driver, gl_driver  1 when an OpenGL driver library was mapped in any
//                             repetition (the vendor libraries and the renderer:
//                             libGLX_*, libEGL_*, libGL.so, *_dri.so, libglapi,
//                             libgallium, libLLVM, swrast; the dispatch stubs
//                             libGLX.so, libEGL.so, libOpenGL.so and
//                             libGLdispatch.so are linked by Qt's GUI library
//                             itself and are mapped in both programs).
// The OpenGL libraries mapped in the program are printed once on stderr.
#include "side_by_side.h"

#include <benchmark/benchmark.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>
#include <string>

#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// One Xvfb server for the whole run, ended at exit.
pid_t xvfbPid = 0;

void StopXvfb() {
    if (xvfbPid > 0) {
        ::kill(xvfbPid, SIGTERM);
        ::waitpid(xvfbPid, nullptr, 0);
        xvfbPid = 0;
    }
}

// ":N" of the server, empty when it cannot be started.
const std::string& Display() {
    static const std::string display = []() -> std::string {
        int fds[2];
        if (::pipe(fds) != 0) return {};
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::close(fds[0]);
            const int null = ::open("/dev/null", O_RDWR);
            ::dup2(null, STDIN_FILENO);
            ::dup2(null, STDOUT_FILENO);
            ::dup2(null, STDERR_FILENO);
            const std::string fd = std::to_string(fds[1]);
            ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1600x1200x24", "-nolisten", "tcp",
                     static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(fds[1]);
        if (pid < 0) return {};
        xvfbPid = pid;
        std::atexit(StopXvfb);
        std::string number;
        char c = 0;
        pollfd p{fds[0], POLLIN, 0};
        while (::poll(&p, 1, 20000) > 0 && ::read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        ::close(fds[0]);
        return number.empty() ? std::string() : ":" + number;
    }();
    return display;
}

void RemoveWorkFolder();

// A working folder holding the program's data (symbol library, technology),
// and a private configuration folder.
const fs::path& WorkFolder() {
    static const fs::path folder = [] {
        const fs::path f = fs::temp_directory_path() / ("bench_startup_" + std::to_string(::getpid()));
        fs::create_directories(f / "cfg");
        fs::copy(RUDEVI_SOURCE_DIR "/data", f, fs::copy_options::recursive | fs::copy_options::skip_existing);
        std::atexit(RemoveWorkFolder);
        return f;
    }();
    return folder;
}

void RemoveWorkFolder() {
    std::error_code ec;
    fs::remove_all(WorkFolder(), ec);
}

bool IsGLDriver(const std::string& name) {
    for (const char* prefix : {"libGLX_", "libEGL_", "libGL.so", "libglapi", "libgallium", "libLLVM"})
        if (name.rfind(prefix, 0) == 0) return true;
    return name.find("_dri.so") != std::string::npos || name.find("swrast") != std::string::npos;
}

struct Start {
    bool ok = false;
    double cpuSeconds = 0, rssMB = 0;
    bool glDriver = false;
    std::set<std::string> glLibraries;  // every mapped library with GL in its name
};

double VmRssMB(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(in, line);)
        if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
    return 0;
}

void ReadMappings(pid_t pid, Start& s) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/maps");
    for (std::string line; std::getline(in, line);) {
        const std::size_t slash = line.rfind('/');
        if (slash == std::string::npos) continue;
        const std::string name = line.substr(slash + 1);
        if (IsGLDriver(name)) s.glDriver = true;
        if (name.find("GL") != std::string::npos || name.find("gl") != std::string::npos || IsGLDriver(name))
            s.glLibraries.insert(name);
    }
}

// Starts a program, waits for its "shown", reads it, lets it end.
Start Launch(const std::string& program) {
    Start s;
    int in[2], out[2];
    if (::pipe(in) != 0 || ::pipe(out) != 0) return s;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(in[0], STDIN_FILENO);
        ::dup2(out[1], STDOUT_FILENO);
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, STDERR_FILENO);
        for (int fd : {in[0], in[1], out[0], out[1], null}) ::close(fd);
        ::setenv("DISPLAY", Display().c_str(), 1);
        ::setenv("QT_QPA_PLATFORM", "xcb", 1);
        ::setenv("RUDEVI_STARTUP_PROBE", "1", 1);
        ::setenv("XDG_CONFIG_HOME", (WorkFolder() / "cfg").c_str(), 1);
        if (::chdir(WorkFolder().c_str()) != 0) ::_exit(126);
        ::execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(in[0]);
    ::close(out[1]);
    std::string said;
    char c = 0;
    pollfd p{out[0], POLLIN, 0};
    while (said.find('\n') == std::string::npos && ::poll(&p, 1, 60000) > 0 && ::read(out[0], &c, 1) == 1) said += c;
    if (said == "shown\n") {
        s.rssMB = VmRssMB(pid);
        ReadMappings(pid, s);
    }
    ::close(in[1]);  // the child ends on the end of its input
    ::close(out[0]);
    int status = 0;
    rusage ru{};
    if (said != "shown\n") ::kill(pid, SIGKILL);
    ::wait4(pid, &status, 0, &ru);
    s.cpuSeconds = static_cast<double>(ru.ru_utime.tv_sec + ru.ru_stime.tv_sec) +
                   1e-6 * static_cast<double>(ru.ru_utime.tv_usec + ru.ru_stime.tv_usec);
    s.ok = said == "shown\n" && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return s;
}

void BM_StartupBesideMinimalQtWindow(benchmark::State& state) {
    if (Display().empty()) {
        state.SkipWithError("Xvfb could not be started");
        return;
    }
    bench::Pairs cpu, rss;
    bool minimalGL = false, programGL = false;
    std::set<std::string> programLibraries;
    for (auto _ : state) {
        const Start minimal = Launch(RUDEVI_MINIMAL_WINDOW);
        const Start program = Launch(RUDEVI_PROGRAM);
        if (!minimal.ok || !program.ok) {
            state.SkipWithError(minimal.ok ? "the program did not report its main window"
                                           : "the minimal window program did not report its window");
            return;
        }
        cpu.Add(program.cpuSeconds, minimal.cpuSeconds);
        rss.Add(program.rssMB, minimal.rssMB);
        minimalGL = minimalGL || minimal.glDriver;
        programGL = programGL || program.glDriver;
        programLibraries.insert(program.glLibraries.begin(), program.glLibraries.end());
    }
    state.counters["min_cpu_s"] = cpu.MedianReference();
    state.counters["cpu_s"] = cpu.MedianOurs();
    state.counters["cpu_over_min_s"] = cpu.MedianDifference();
    state.counters["min_rss_MB"] = rss.MedianReference();
    state.counters["rss_MB"] = rss.MedianOurs();
    state.counters["rss_ratio"] = rss.MedianRatio();
    state.counters["min_gl_driver"] = minimalGL ? 1 : 0;
    state.counters["gl_driver"] = programGL ? 1 : 0;
    std::ostringstream names;
    for (const std::string& n : programLibraries) names << ' ' << n;
    std::cerr << "OpenGL libraries mapped in the program:" << names.str() << '\n';
}
BENCHMARK(BM_StartupBesideMinimalQtWindow)->Iterations(6)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
