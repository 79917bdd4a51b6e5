#include "fuzz_support.h"

#include "spectrum/fft/fft_engine.h"
#include "util/global_state.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>

namespace fuzz {

namespace {

const std::string& Folder() {
    static const std::string folder = [] {
        std::string pattern = "/tmp/rudevi-fuzz-XXXXXX";
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make the fuzz folder");
        return pattern;
    }();
    return folder;
}

}  // namespace

std::string InputFile(const std::uint8_t* data, std::size_t size, const std::string& name) {
    const std::string path = Folder() + "/" + name;
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) throw std::runtime_error("cannot write the fuzz input " + path);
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
    static FftData* const d = new FftData();
    return *d;
}

void ResetState() { ResetAllGlobalState(); }

}  // namespace fuzz
