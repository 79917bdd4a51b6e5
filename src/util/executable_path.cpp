/*
 * Finds executables by walking the colon-separated $PATH and testing each absolute entry for a
 * regular file with execute permission. Finds the running program's own folder by reading the
 * /proc/self/exe link.
 */
#include "util/executable_path.h"

#include "util/file_io.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

namespace {
bool IsExecutableFile(const std::string& path) {
    struct stat info {};
    // stat follows symbolic links, so a link to an executable regular file passes this test.
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && ::access(path.c_str(), X_OK) == 0;
}
}  // namespace

std::string FindExecutableOnPath(const std::string& name) {
    if (name.empty()) return {};
    if (name.find('/') != std::string::npos) return IsExecutableFile(name) ? name : std::string();
    const char* path = std::getenv("PATH");
    const std::string folders = path ? path : "/usr/local/bin:/usr/bin:/bin";
    size_t start = 0;
    for (;;) {
        const size_t end = folders.find(':', start);
        const std::string folder = folders.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!folder.empty() && folder[0] == '/') {
            const std::string candidate = JoinPath(folder, name);
            if (IsExecutableFile(candidate)) return candidate;
        }
        if (end == std::string::npos) return {};
        start = end + 1;
    }
}

std::string ExecutableFolder() {
    char buffer[4096];
    const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer);
    // A length equal to the buffer size may mean a cut-off target, so it is treated as unreadable.
    if (n <= 0 || static_cast<size_t>(n) >= sizeof buffer) return {};
    std::string path(buffer, static_cast<size_t>(n));
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return {};
    // For a program at '/prog', the folder is '/' itself rather than an empty text.
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}
