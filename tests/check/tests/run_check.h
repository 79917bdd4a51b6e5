#pragma once
// Runs the built rudevi-check (path in RUDEVI_CHECK) and captures what it prints.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace check_test {

inline std::atomic<int>& Counter() {
    static std::atomic<int> n{0};
    return n;
}

struct DriverRun {
    int code = -1;
    std::string out, err;
};

inline std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Runs the driver with the arguments, standard output and error going to files.
inline DriverRun RunCheck(const std::vector<std::string>& args) {
    const std::string base = std::string(RUDEVI_TEST_OUTPUT) + "/check_run_" + std::to_string(::getpid()) + "_" +
                             std::to_string(Counter()++);
    const std::string outPath = base + ".out", errPath = base + ".err";
    std::vector<std::string> all{RUDEVI_CHECK};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    DriverRun run;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        ::waitpid(pid, &status, 0);
        run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        run.out = Slurp(outPath);
        run.err = Slurp(errPath);
    }
    posix_spawn_file_actions_destroy(&actions);
    ::unlink(outPath.c_str());
    ::unlink(errPath.c_str());
    return run;
}

}  // namespace check_test
