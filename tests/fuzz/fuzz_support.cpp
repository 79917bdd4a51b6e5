/*
 * Writes each fuzz input as a named file in one temporary folder per process, and gives the
 * entries a shared FFT record and a reset of the program's state. The folder is made on the first
 * InputFile call and removed when the process ends normally.
 */
#include "fuzz_support.h"

#include "spectrum/fft/fft_engine.h"
#include "util/global_state.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace fuzz {

namespace {

// The folder of this process's inputs, removed with what it holds when the
// process ends (a crash leaves it, beside the finding).
class InputFolder {
public:
    InputFolder() {
        // mkdtemp fills in the six X's in place, so afterwards the pattern holds the folder's
        // path.
        std::string pattern = "/tmp/rudevi-fuzz-XXXXXX";
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make the fuzz folder");
        path_ = pattern;
    }
    ~InputFolder() {
        std::error_code ignored;
        // The error_code form keeps a failed removal from throwing out of a destructor.
        std::filesystem::remove_all(path_, ignored);
    }
    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

const std::string& Folder() {
    static const InputFolder folder;
    return folder.Path();
}

}  // namespace

std::string InputFile(const std::uint8_t* data, std::size_t size, const std::string& name) {
    const std::string path = Folder() + "/" + name;
    // O_TRUNC keeps a shorter input from leaving bytes of the previous one; O_NOFOLLOW refuses a
    // link at the name.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) throw std::runtime_error("cannot write the fuzz input " + path);
    // write may take fewer bytes than asked, so this loops until all size bytes are written; a
    // return of zero or less counts as failure.
    for (std::size_t done = 0; done < size;) {
        const ssize_t n = ::write(fd, data + done, size - done);
        if (n <= 0) {
            ::close(fd);
            throw std::runtime_error("cannot write the fuzz input " + path);
        }
        done += static_cast<std::size_t>(n);
    }
    ::close(fd);
    return path;
}

FftData& SharedFftData() {
    // Allocated once and never deleted, so no destructor runs for it at exit.
    static FftData* const d = new FftData();
    return *d;
}

void ResetState() { ResetAllGlobalState(); }

}  // namespace fuzz
