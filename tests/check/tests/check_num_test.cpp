// Runs rudevi-check's num and words commands and compares what they print.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct DriverRun {
    int code = -1;
    std::string out, err;
};

std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Runs the driver with the arguments, standard output and error going to files.
DriverRun RunCheck(const std::vector<std::string>& args) {
    const std::string base = std::string(RUDEVI_TEST_OUTPUT) + "/check_num_" + std::to_string(::getpid());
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

TEST(CheckNum, ParsePrintsSeventeenDigits) {
    const struct {
        const char* text;
        const char* out;
    } cases[] = {
        {"1.5", "1.5\n"}, {"0.1", "0.10000000000000001\n"}, {"4.7k", "4700\n"}, {"", "0\n"},
        {"10MEG", "10000000\n"}, {"1-2", "-12\n"}, {"1e400", "inf\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const DriverRun r = RunCheck({"num", "parse", c.text});
        EXPECT_EQ(r.code, 0);
        EXPECT_EQ(r.out, c.out);
        EXPECT_EQ(r.err, "");
    }
}

TEST(CheckNum, ParseErrorsGoToBothStreamsWithExitCodeOne) {
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {"1e3kHz", "'H' n'est pas une valeur entière correcte"},
        {" 5", "' ' n'est pas une valeur entière correcte"},
        {"9223372036854775808", "Débordement d'entier"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const DriverRun r = RunCheck({"num", "parse", c.text});
        EXPECT_EQ(r.code, 1);
        EXPECT_EQ(r.out, std::string("error: ") + c.message + "\n");
        EXPECT_EQ(r.err, std::string("rudevi-check: ") + c.message + "\n");
    }
}

TEST(CheckNum, FormatWritesTheEngineeringText) {
    const struct {
        const char* value;
        const char* decimals;
        const char* out;
    } cases[] = {
        {"4700", "3", "4.700k\n"}, {"-0.05", "3", "-50.000m\n"}, {"5e-16", "3", "5.000E-016\n"},
        {"1u", "2", "1.00u\n"},    {"0", "3", "0\n"},           {"2e12", "1", "2.0T\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        const DriverRun r = RunCheck({"num", "format", c.value, c.decimals});
        EXPECT_EQ(r.code, 0);
        EXPECT_EQ(r.out, c.out);
    }
    const DriverRun bad = RunCheck({"num", "format", "1x", "3"});
    EXPECT_EQ(bad.code, 1);
    EXPECT_EQ(bad.out, "error: 'x' n'est pas une valeur entière correcte\n");
}

TEST(CheckNum, BadUsageExitsTwo) {
    const std::vector<std::vector<std::string>> cases = {
        {"num"}, {"num", "parse"}, {"num", "parse", "1", "2"}, {"num", "format", "1"},
        {"num", "format", "1", "x"}, {"num", "format", "1", "3x"}, {"num", "other", "1"}, {"words"}, {"words", "a", "b"},
    };
    for (const auto& args : cases) {
        SCOPED_TRACE(testing::PrintToString(args));
        const DriverRun r = RunCheck(args);
        EXPECT_EQ(r.code, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find("rudevi-check: "), std::string::npos);
    }
}

TEST(CheckWords, PrintsOneWordALine) {
    const struct {
        const char* line;
        const char* out;
    } cases[] = {
        {"R1 a b", "R1\na\nb\n"}, {"a  ;b", "a\n\nb\n"}, {"f(a, b)", "f(a,\nb\n"}, {"", ""}, {"a ;b", "a\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const DriverRun r = RunCheck({"words", c.line});
        EXPECT_EQ(r.code, 0);
        EXPECT_EQ(r.out, c.out);
    }
}

}  // namespace
