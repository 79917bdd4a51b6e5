// Throughput of the engineering number reader and writer on the kind of texts and
// values that data files and edit fields carry.
#include "util/eng_number.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

// Built once on first call as a function-local static, so the timed loops measure parsing alone
// and not the building of the strings; the texts mix plain numbers, exponents, a comma decimal,
// letter suffixes and trailing unit letters.
const std::vector<std::string>& Texts() {
    static const std::vector<std::string> texts = {
        "0",         "1",          "4.7k",          "10n",        "1,5e-3",    "2.2MEG",     "-3.3u",
        "1e-9",      "0.000125",   "123456.789",    "50",         "1.5e3k",    "100p",       "2.5G",
        "-0.0625",   "9.81",       "1.23456789e-12", "3.3uF",     "1kHz",      "47m",        "6.02E23",
        "0.5",       "-12.75",     "1E6",           "33f",        "8.2K",      "15",         "0.707106781186548",
    };
    return texts;
}

// Thirty values spanning zero, both signs and magnitudes from 5e-16 to 6.02e23, also built once.
const std::vector<double>& Values() {
    static const std::vector<double> values = {
        0,       1,        4700,    1e-8,    1.5e-3,  2.2e6,   -3.3e-6, 1e-9,     0.000125, 123456.789,
        50,      1.5e6,    1e-10,   2.5e9,   -0.0625, 9.81,    1.23e-12, 3.3e-6,  1000,     0.047,
        6.02e23, 0.5,      -12.75,  1e6,     3.3e-14, 8200,    15,      0.70710678, 5e-16,  2e12,
    };
    return values;
}

void BM_ParseEngValue(benchmark::State& state) {
    const auto& texts = Texts();
    for (auto _ : state) {
        // DoNotOptimize keeps each result alive, so the call is not dropped even though its value
        // goes unused.
        for (const auto& t : texts) benchmark::DoNotOptimize(ParseEngValue(t));
    }
    // Items count single texts, not passes: with 28 texts, 1000 iterations report 28000 items.
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(texts.size()));
}
BENCHMARK(BM_ParseEngValue);

void BM_FormatEngValue(benchmark::State& state) {
    const auto& values = Values();
    for (auto _ : state) {
        for (double v : values) benchmark::DoNotOptimize(FormatEngValue(v, 3));
    }
    // Likewise one item per formatted value, 30 per pass.
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(values.size()));
}
BENCHMARK(BM_FormatEngValue);

}  // namespace
