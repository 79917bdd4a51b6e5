#pragma once
// Runs the built rudevi-check (path in RUDEVI_CHECK) and captures what it prints.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <filesystem>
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
    long peakKb = 0;        // the driver's largest resident memory, KB
    bool timedOut = false;  // killed at the run's time limit
};

inline std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Runs the driver with the arguments, standard output and error going to files.
// With a limit (seconds), a run still going then is killed (timedOut): a hang
// fails the test instead of holding it.
inline DriverRun RunCheck(const std::vector<std::string>& args, double limitSeconds = 0) {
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
        rusage usage{};
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(limitSeconds);
        while (limitSeconds > 0 && ::wait4(pid, &status, WNOHANG, &usage) == 0) {
            if (std::chrono::steady_clock::now() > end) {
                ::kill(pid, SIGKILL);
                run.timedOut = true;
                break;
            }
            ::usleep(10000);
        }
        if (limitSeconds <= 0 || run.timedOut) ::wait4(pid, &status, 0, &usage);
        run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        run.peakKb = usage.ru_maxrss;
        run.out = Slurp(outPath);
        run.err = Slurp(errPath);
    }
    posix_spawn_file_actions_destroy(&actions);
    ::unlink(outPath.c_str());
    ::unlink(errPath.c_str());
    return run;
}

// A test with its own folder for the files it hands to the driver, removed afterwards.
class FolderTest : public ::testing::Test {
protected:
    void SetUp() override { std::filesystem::create_directories(Folder()); }
    void TearDown() override { std::filesystem::remove_all(Folder()); }
    static std::string Folder() {
        return std::string(RUDEVI_TEST_OUTPUT) + "/" +
               ::testing::UnitTest::GetInstance()->current_test_info()->test_suite_name() + "_" +
               std::to_string(::getpid());
    }
    // Writes a file in the folder, bytes as given; returns its path.
    static std::string Write(const std::string& name, const std::string& text) {
        const std::string path = Folder() + "/" + name;
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
};

}  // namespace check_test
