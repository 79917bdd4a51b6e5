#pragma once
// Subcommands of rudevi-check. A subcommand prints plain text to standard output
// and returns the exit code; for bad input it writes a message to standard error
// and returns non-zero.
#include <charconv>
#include <functional>
#include <string>
#include <vector>

using CheckArgs = std::vector<std::string>;  // the words after the subcommand name
using CheckCommand = std::function<int(const CheckArgs&)>;

struct CheckRegistrar {
    // usage: one line of help, e.g. "num parse TEXT | num format VALUE DECIMALS"
    // name: one word ("num") or two words ("sch render"); a two-word name is looked
    // up before the one-word name, and its command gets the words after both.
    CheckRegistrar(const std::string& name, const std::string& usage, CheckCommand command);
};

// Writes "rudevi-check: " and the message to standard error and returns 2.
int CheckUsageError(const std::string& message);

// The shortest text that reads back as the same double.
inline std::string ExactNumber(double v) {
    char buf[64];
    return std::string(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
}
