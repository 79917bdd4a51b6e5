#pragma once
// Runs a piece of a test as an ordinary user. Root passes every permission
// check, and the suite may run as root: the piece then runs in a child process
// that has given its root rights up for the user "nobody", so permission bits
// stop it as they stop any user. What the piece returns comes back through a
// pipe; the child ends without running the test program's own teardown.
#include <sys/wait.h>
#include <unistd.h>

#include <exception>
#include <functional>
#include <string>

// The user whose rights the child takes when the tests run as root.
constexpr uid_t kOrdinaryUser = 65534;

// Runs `asRoot` first (with the rights the tests run with: a mount of its own,
// say), then `body` as an ordinary user, in a child process. Returns what
// `body` returned, the text of what it threw, or why it could not run.
inline std::string AsOrdinaryUser(const std::function<std::string()>& body,
                                  const std::function<std::string()>& asRoot = {}) {
    int pipe[2];
    if (::pipe(pipe) != 0) return "no pipe";
    const pid_t child = ::fork();
    if (child < 0) return "no child process";
    if (child == 0) {
        ::close(pipe[0]);
        std::string said;
        try {
            if (asRoot) said = asRoot();
            if (!said.empty()) {
                // asRoot said why the piece cannot run
            } else if (::geteuid() == 0 && (::setgid(kOrdinaryUser) != 0 || ::setuid(kOrdinaryUser) != 0)) {
                said = "root rights kept";
            } else {
                said = body();
            }
        } catch (const std::exception& e) {
            said = e.what();
        }
        const ssize_t wrote = ::write(pipe[1], said.data(), said.size());
        ::_exit(wrote == static_cast<ssize_t>(said.size()) ? 0 : 1);
    }
    ::close(pipe[1]);
    std::string said;
    char buffer[512];
    for (ssize_t got; (got = ::read(pipe[0], buffer, sizeof buffer)) > 0;) said.append(buffer, static_cast<std::size_t>(got));
    ::close(pipe[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    return said;
}
