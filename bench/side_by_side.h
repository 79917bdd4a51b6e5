#pragma once
// What the file benchmarks share: the references they run beside the program's
// paths (a getline + strtod loop and a from_chars line loop for reading, a stream
// write and a rename for writing) and the side-by-side timing with its counters.
#include <benchmark/benchmark.h>

#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace bench {

inline std::int64_t FileSize(const std::string& path) {
    return static_cast<std::int64_t>(std::filesystem::file_size(path));
}

// The reference reader: every line through getline, every number on it through strtod.
inline double GetlineStrtodPass(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string line;
    double sum = 0;
    while (std::getline(in, line)) {
        const char* p = line.c_str();
        while (*p) {
            if ((*p >= '0' && *p <= '9') || *p == '-') {
                char* end = nullptr;
                sum += std::strtod(p, &end);
                p = end > p ? end : p + 1;
            } else {
                ++p;
            }
        }
    }
    return sum;
}

// The faster reference: one read, lines found with memchr, numbers with from_chars.
inline double FromCharsPass(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string bytes(static_cast<std::size_t>(FileSize(path)), '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    double sum = 0;
    const char* p = bytes.data();
    const char* end = p + bytes.size();
    while (p < end) {
        const char* nl = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
        if (!nl) nl = end;
        while (p < nl) {
            if ((*p >= '0' && *p <= '9') || *p == '-') {
                double v = 0;
                const auto r = std::from_chars(p, nl, v);
                sum += v;
                p = r.ptr > p ? r.ptr : p + 1;
            } else {
                ++p;
            }
        }
        p = nl + 1;
    }
    return sum;
}

// Runs the program's pass and the reference alternately and returns the
// seconds each took over all iterations. `prepare` runs untimed before each
// pass of the program.
struct PassSeconds {
    double ours = 0, reference = 0;
};
template <typename Ours, typename Reference, typename Prepare>
PassSeconds TimeSideBySide(benchmark::State& state, Ours ours, Reference reference, Prepare prepare) {
    using Clock = std::chrono::steady_clock;
    PassSeconds t;
    for (auto _ : state) {
        prepare();
        const auto t0 = Clock::now();
        ours();
        const auto t1 = Clock::now();
        reference();
        const auto t2 = Clock::now();
        t.ours += std::chrono::duration<double>(t1 - t0).count();
        t.reference += std::chrono::duration<double>(t2 - t1).count();
    }
    return t;
}

// The same, reporting the rates and the ratio (the program's time over the
// reference's).
template <typename Ours, typename Reference, typename Prepare>
void SideBySide(benchmark::State& state, std::int64_t bytes, Ours ours, Reference reference, Prepare prepare) {
    const PassSeconds t = TimeSideBySide(state, ours, reference, prepare);
    const double n = static_cast<double>(state.iterations());
    state.counters["MB/s"] = static_cast<double>(bytes) * n / t.ours / 1e6;
    state.counters["ref_MB/s"] = static_cast<double>(bytes) * n / t.reference / 1e6;
    state.counters["ratio"] = t.ours / t.reference;
    state.counters["KB"] = static_cast<double>(bytes) / 1000.0;
}

template <typename Ours, typename Reference>
void SideBySide(benchmark::State& state, std::int64_t bytes, Ours ours, Reference reference) {
    SideBySide(state, bytes, ours, reference, [] {});
}

// The reference writer: the same text line by line to a stream, then renamed.
inline void StreamWriteRename(const std::string& text, const std::string& path) {
    const std::string tmp = path + ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        std::size_t start = 0;
        while (start < text.size()) {
            const std::size_t nl = text.find('\n', start);
            out << std::string_view(text).substr(start, nl - start + 1);
            start = nl + 1;
        }
    }
    std::rename(tmp.c_str(), path.c_str());
}


}  // namespace bench
