// The waveform tools that step forward through the time column of a print
// table -- the FFT window's loading, the spectrogram's resampling, the
// susceptibility threshold scan and the eye diagram -- given the same tables:
// each refuses one whose times fall, that holds a single point or a single
// instant, and says why; each takes the times ngspice prints.
#include "common/test_folder.h"

#include "simresults/result_readers.h"
#include "spectrum/fft/fft_loading.h"
#include "spectrum/spectrogram/sonagram.h"
#include "spectrum/susceptibility/threshold_extraction.h"
#include "viewers/eye_model.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>

namespace {

// A print table of the times, with a data, a clock and two power columns.
std::string Table(const std::vector<double>& time) {
    std::string text = "  * amp\n  Transient Analysis\n-----\nIndex   time   v(1)   v(2)   v(3)   v(4)\n-----\n";
    for (std::size_t i = 0; i < time.size(); ++i) {
        char line[160];
        std::snprintf(line, sizeof line, "%zu\t%.6e\t%.6e\t%.6e\t1.0\t0.5\t\n", i, time[i], i % 2 * 1.0, i % 4 < 2 ? 0.0 : 1.0);
        text += line;
    }
    return text;
}

TEST(WaveformTimeColumns, EveryToolRefusesTimesThatDoNotRise) {
    TestFolder dir("time_columns");
    std::vector<double> rising;
    for (int i = 0; i <= 400; ++i) rising.push_back(i * 0.1e-9);
    rising.insert(rising.begin() + 200, rising[200]);  // a time printed twice, as ngspice does
    const struct {
        const char* name;
        std::vector<double> time;
        std::string refusal;  // empty: taken
    } tables[] = {
        {"rising", rising, ""},
        {"falling", {5e-9, 1e-9, 1.1e-9, 1.2e-9},
         "the time of point 2 (1E-9 s) comes before that of point 1 (5E-9 s); the times must rise."},
        {"one point", {1e-9}, "holds 1 time point: at least two are needed."},
        {"one instant", {1e-9, 1e-9, 1e-9}, "all its 3 points are at the time 1E-9 s; the times must rise."},
    };
    auto fft = std::make_unique<FftData>();
    // What each tool says of a file: the refusal's text, or empty when it took the times.
    const struct {
        const char* name;
        std::function<std::string(const std::string&)> says;
    } tools[] = {
        {"FFT window",
         [&](const std::string& file) {
             fft->displayMode = modeFFT;
             const FftLoadOutcome out = LoadDataFromFile(*fft, {file, "0", 1, false});
             const bool stored = fft->pointNumber > 0;
             return stored ? std::string() : out.status;
         }},
        {"spectrogram",
         [](const std::string& file) {
             const SimResult r = ReadTranTxtSimuFile(file);
             return ResampleSignal(r.Time, r.Signals.at(0).Values, SonagramRate).Refusal;
         }},
        {"susceptibility",
         [](const std::string& file) {
             try {
                 ScanForFailure(file);
                 PowerAroundFailure(file, 1e-9, 1e-9);
             } catch (const RudeviError& e) {
                 return std::string(e.what());
             }
             return std::string();
         }},
        {"eye diagram", [](const std::string& file) { return ReadEyeSamples(file, {"1", "2", "0"}).Refusal; }},
    };
    for (const auto& t : tables) {
        const std::string file = dir.Write(std::string(t.name) + ".txt", Table(t.time));
        for (const auto& tool : tools) {
            SCOPED_TRACE(std::string(t.name) + ", " + tool.name);
            const std::string said = tool.says(file);
            if (t.refusal.empty()) {
                EXPECT_EQ(said, "");
            } else {
                EXPECT_NE(said.find(t.refusal), std::string::npos) << said;
            }
        }
    }
}

// A sample the transform cannot sum is refused by the FFT window's loading
// (the window's handler shows the reader's message), rather than turning every
// spectral line into NaN.
TEST(WaveformTimeColumns, FftLoadingRefusesSamplesItsTransformCannotSum) {
    TestFolder dir("time_columns");
    std::string text = Table({0, 1e-9, 2e-9, 3e-9});
    text.replace(text.find("1.000000e+00"), 12, "1.797693e+308");
    auto fft = std::make_unique<FftData>();
    fft->displayMode = modeFFT;
    std::string refusal;
    try {
        LoadDataFromFile(*fft, {dir.Write("largest.txt", text), "0", 1, false});
    } catch (const RudeviError& e) {
        refusal = e.what();
    }
    EXPECT_EQ(fft->pointNumber, 0);
    EXPECT_NE(refusal.find("a magnitude above 1E100"), std::string::npos) << refusal;
}

}  // namespace
