/*
 * Check commands in other files register themselves, through static CheckRegistrar objects, in a
 * map keyed by name. main looks up the first one or two words of the command line, runs the
 * matching command with the remaining words, and returns its exit code. An unknown or missing
 * command exits 2, and so does CheckUsageError; an exception thrown by a command exits 1.
 */
#include "check.h"

#include "util/errors.h"

#include <iostream>
#include <map>

namespace {
struct Entry {
    std::string usage;
    CheckCommand command;
};
// A function-local static is built on first use, so registrars in other files can add to it during
// static initialisation whatever their order.
std::map<std::string, Entry>& Registry() {
    static std::map<std::string, Entry> r;
    return r;
}
void PrintUsage() {
    std::cerr << "usage: rudevi-check COMMAND ARGS...\n";
    for (const auto& [name, entry] : Registry()) std::cerr << "  " << entry.usage << "\n";
}
}  // namespace

CheckRegistrar::CheckRegistrar(const std::string& name, const std::string& usage, CheckCommand command) {
    // Assigning through operator[] means a second registration under the same name replaces the
    // first.
    Registry()[name] = Entry{usage, std::move(command)};
}

int CheckUsageError(const std::string& message) {
    std::cerr << "rudevi-check: " << message << "\n";
    return 2;
}

int main(int argc, char** argv) {
    if (argc < 2) {
        PrintUsage();
        return 2;
    }
    // A two-word registration ("sch render") wins over the one-word name ("sch").
    int used = 1;
    auto it = Registry().end();
    // For "rudevi-check sch extract in.sch", "sch extract" is tried first. If only "sch" is
    // registered, args become {"extract","in.sch"}.
    if (argc >= 3) it = Registry().find(std::string(argv[1]) + " " + argv[2]);
    if (it != Registry().end()) {
        used = 2;
    } else {
        it = Registry().find(argv[1]);
    }
    if (it == Registry().end()) {
        std::cerr << "rudevi-check: unknown command '" << argv[1] << "'\n";
        PrintUsage();
        return 2;
    }
    CheckArgs args(argv + 1 + used, argv + argc);
    try {
        return it->second.command(args);
    } catch (const std::exception& e) {
        std::cerr << "rudevi-check: " << ExceptionText(e) << "\n";
        return 1;
    }
}
