#pragma once
// What the file benchmarks share: the references they run beside the program's
// paths (a getline + strtod loop and a from_chars line loop for reading, a stream
// write and a rename for writing) and the side-by-side timing with its counters.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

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

// Figures of the program and of a reference taken in pairs, one repetition of
// each after the other, so that a load that comes and goes weighs on both
// sides of a pair alike; ratios and differences are taken pair by pair.
class Pairs {
public:
    // A reference figure that is not a number (NaN) stands for a reference that
    // could not run: the pair then counts for the program's figures only.
    void Add(double ours, double reference) {
        ours_.push_back(ours);
        reference_.push_back(reference);
    }
    bool Empty() const { return ours_.empty(); }
    bool HasReference() const { return !Paired([](double, double r) { return r; }).empty(); }
    double SumOurs() const { return Sum(ours_); }
    double SumReference() const { return Sum(Paired([](double, double r) { return r; })); }
    double MedianOurs() const { return Median(ours_); }
    double MedianReference() const { return Median(Paired([](double, double r) { return r; })); }
    // The median of ours / reference over the pairs.
    double MedianRatio() const { return Median(Paired([](double o, double r) { return o / r; })); }
    // The median of ours - reference over the pairs.
    double MedianDifference() const { return Median(Paired([](double o, double r) { return o - r; })); }

private:
    template <typename F>
    std::vector<double> Paired(F f) const {
        std::vector<double> v;
        for (std::size_t i = 0; i < ours_.size(); ++i)
            if (reference_[i] == reference_[i]) v.push_back(f(ours_[i], reference_[i]));
        return v;
    }
    static double Sum(const std::vector<double>& v) {
        double s = 0;
        for (double x : v) s += x;
        return s;
    }
    static double Median(std::vector<double> v) {
        if (v.empty()) return 0;
        std::sort(v.begin(), v.end());
        const std::size_t h = v.size() / 2;
        return v.size() % 2 ? v[h] : 0.5 * (v[h - 1] + v[h]);
    }
    std::vector<double> ours_, reference_;
};

// The seconds one run of f takes: f's own figure when it returns one (a peer
// process that times itself), the wall time of the call otherwise.
template <typename F>
double RunSeconds(F& f) {
    using Clock = std::chrono::steady_clock;
    if constexpr (std::is_same_v<std::invoke_result_t<F&>, double>) {
        return f();
    } else {
        const auto t0 = Clock::now();
        f();
        return std::chrono::duration<double>(Clock::now() - t0).count();
    }
}

// Runs the program's pass and the reference alternately, one of each per
// benchmark iteration, and returns the pairs of seconds. `prepare` runs
// untimed before each pass of the program. A reference that returns a double
// reports its own seconds (a negative figure: the reference could not run).
template <typename Ours, typename Reference, typename Prepare>
Pairs Alternate(benchmark::State& state, Ours ours, Reference reference, Prepare prepare) {
    Pairs pairs;
    for (auto _ : state) {
        prepare();
        const double o = RunSeconds(ours);
        const double r = RunSeconds(reference);
        pairs.Add(o, r >= 0 ? r : std::numeric_limits<double>::quiet_NaN());
    }
    return pairs;
}
template <typename Ours, typename Reference>
Pairs Alternate(benchmark::State& state, Ours ours, Reference reference) {
    return Alternate(state, ours, reference, [] {});
}

// Milliseconds per run of each side and their ratio (the median of the
// per-pair ratios) as counters named ms, <peer>_ms and ratio; nothing of the
// peer when it could not run.
inline void ReportPairs(benchmark::State& state, const Pairs& p, const std::string& peer) {
    state.counters["ms"] = 1e3 * p.MedianOurs();
    if (!p.HasReference()) return;
    state.counters[peer + "_ms"] = 1e3 * p.MedianReference();
    state.counters["ratio"] = p.MedianRatio();
}

// The seconds each side took over all iterations, and the median of the
// per-iteration ratios.
struct PassSeconds {
    double ours = 0, reference = 0, ratio = 0;
};
template <typename Ours, typename Reference, typename Prepare>
PassSeconds TimeSideBySide(benchmark::State& state, Ours ours, Reference reference, Prepare prepare) {
    const Pairs p = Alternate(state, ours, reference, prepare);
    return {p.SumOurs(), p.SumReference(), p.MedianRatio()};
}

// The same, reporting the rates and the ratio (the program's time over the
// reference's).
template <typename Ours, typename Reference, typename Prepare>
void SideBySide(benchmark::State& state, std::int64_t bytes, Ours ours, Reference reference, Prepare prepare) {
    const PassSeconds t = TimeSideBySide(state, ours, reference, prepare);
    const double n = static_cast<double>(state.iterations());
    state.counters["MB/s"] = static_cast<double>(bytes) * n / t.ours / 1e6;
    state.counters["ref_MB/s"] = static_cast<double>(bytes) * n / t.reference / 1e6;
    state.counters["ratio"] = t.ratio;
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
