#pragma once
// Peers written in Python (scikit-rf, numpy). PythonFigures runs a script once
// and reads the lines "<name> <number>" it prints. PythonPeer keeps a script
// running beside the benchmark and runs one of its cases on each request, so
// the benchmark can alternate one run of its own with one run of the peer.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace bench {

inline std::map<std::string, double> PythonFigures(const std::string& script) {
    std::map<std::string, double> figures;
    const std::string file =
        (std::filesystem::temp_directory_path() / ("bench_peer_" + std::to_string(::getpid()) + ".py")).string();
    std::ofstream(file) << script;
    FILE* pipe = ::popen(("/usr/bin/python3 " + file + " 2>/dev/null").c_str(), "r");
    std::string out;
    if (pipe) {
        char buffer[1024];
        for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, got);
        ::pclose(pipe);
    }
    std::filesystem::remove(file);
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string name;
        double value = 0;
        if (words >> name >> value) figures[name] = value;
    }
    return figures;
}

// A python3 process serving the cases of a script. The script defines `cases`,
// a dict from a case's name to a function of no argument; the peer then reads
// one name per line, runs that case once and answers its seconds
// (time.perf_counter around the call) followed by the numbers the function
// returned (a number, a sequence or a numpy array), if any. Lines the script
// prints before it serves (the library's own notes) are passed over.
class PythonPeer {
public:
    explicit PythonPeer(const std::string& script) {
        file_ = (std::filesystem::temp_directory_path() / ("bench_peer_" + std::to_string(::getpid()) + "_" +
                                                            std::to_string(reinterpret_cast<std::uintptr_t>(this)) + ".py"))
                    .string();
        std::ofstream(file_) << script << ServeLoop;
        int in[2], out[2];
        if (::pipe(in) != 0) return;
        if (::pipe(out) != 0) {
            ::close(in[0]);
            ::close(in[1]);
            return;
        }
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(in[0], STDIN_FILENO);
            ::dup2(out[1], STDOUT_FILENO);
            // The peer must not hold the benchmark's ends of its own pipes: its
            // stdin would then never reach the end of file when the benchmark
            // closes it, and the benchmark would wait for it for ever.
            for (int fd : {in[0], in[1], out[0], out[1]})
                if (fd > STDERR_FILENO) ::close(fd);
            const int null = ::open("/dev/null", O_WRONLY);
            ::dup2(null, STDERR_FILENO);
            ::execl("/usr/bin/python3", "python3", "-u", file_.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(in[0]);
        ::close(out[1]);
        to_ = ::fdopen(in[1], "w");
        from_ = ::fdopen(out[0], "r");
        for (std::string line; ReadLine(line);)
            if (line == "serving") {
                running_ = true;
                break;
            }
    }
    ~PythonPeer() {
        if (to_) std::fclose(to_);
        if (from_) std::fclose(from_);
        if (pid_ > 0) ::waitpid(pid_, nullptr, 0);
        std::filesystem::remove(file_);
    }
    PythonPeer(const PythonPeer&) = delete;
    PythonPeer& operator=(const PythonPeer&) = delete;

    // False when python3 or a library the script imports is missing.
    bool Running() const { return running_; }

    // One run of a case: its seconds, then the numbers it returned; empty when
    // the peer is not running or the case failed.
    std::vector<double> Call(const std::string& name) {
        std::vector<double> answer;
        if (!running_) return answer;
        std::fprintf(to_, "%s\n", name.c_str());
        std::fflush(to_);
        std::string line;
        if (!ReadLine(line)) {
            running_ = false;
            return answer;
        }
        std::istringstream words(line);
        for (double v; words >> v;) answer.push_back(v);
        if (!answer.empty() && answer[0] < 0) answer.clear();
        return answer;
    }
    // The seconds of one run of a case; negative when it could not run.
    double Seconds(const std::string& name) {
        const std::vector<double> a = Call(name);
        return a.empty() ? -1.0 : a[0];
    }

private:
    static constexpr const char* ServeLoop = R"(
import sys as _sys, time as _time
def _serve():
    print('serving', flush=True)
    for line in _sys.stdin:
        try:
            f = cases[line.strip()]
            t0 = _time.perf_counter()
            out = f()
            t = _time.perf_counter() - t0
            if out is None:
                values = []
            elif hasattr(out, 'ravel'):
                values = list(out.ravel())
            elif isinstance(out, (list, tuple)):
                values = list(out)
            else:
                values = [out]
            print(' '.join(['%.9g' % t] + ['%.17g' % float(v) for v in values]), flush=True)
        except Exception:
            print('-1', flush=True)
_serve()
)";

    bool ReadLine(std::string& line) {
        line.clear();
        if (!from_) return false;
        for (int c; (c = std::fgetc(from_)) != EOF;) {
            if (c == '\n') return true;
            line += static_cast<char>(c);
        }
        return !line.empty();
    }

    std::string file_;
    pid_t pid_ = -1;
    FILE* to_ = nullptr;
    FILE* from_ = nullptr;
    bool running_ = false;
};

}  // namespace bench
