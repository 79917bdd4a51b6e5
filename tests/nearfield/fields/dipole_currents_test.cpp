// The dipole model of the near-field scan: the scan elements and their dipole
// geometry, the resampling of simulator waveforms on the 0.1 ns grid, the print
// files split 30 columns a file and their column check, the raw reader, and the
// spectral lines of the dipole currents.
#include "common/test_folder.h"
#include "nearfield/dipole_fixture.h"
#include "nearfield/fields/dipole_currents.h"
#include "nearfield/fields/dipole_model.h"
#include "nearfield/scan/scan_store.h"
#include "schematic/scan_elements.h"
#include "schematic/symbol_kinds.h"
#include "schematic/tables.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstdio>
#include <map>
#include <numbers>
#include <string>
#include <vector>

namespace {

constexpr double Pi = std::numbers::pi;

// Time points from 0 to `stop` every `step`, and one column per dipole whose
// value at point i is dipole * 1000 + i.
struct Waves {
    std::vector<double> time;
    std::vector<std::vector<double>> columns;
};
Waves Ramp(int dipoles, int first, double step, double stop) {
    Waves w;
    for (int i = 0; i * step <= stop * (1 + 1e-12); ++i) w.time.push_back(i * step);
    for (int d = first; d < first + dipoles; ++d) {
        std::vector<double> c;
        for (std::size_t i = 0; i < w.time.size(); ++i) c.push_back(d * 1000.0 + static_cast<double>(i));
        w.columns.push_back(c);
    }
    return w;
}

std::vector<std::string> CurrentSignals(bool charge = false) {
    std::vector<std::string> s;
    for (const ScanElement& e : ScanElementList()) s.push_back(charge ? ScanChargeSignal(e) : ScanCurrentSignal(e));
    return s;
}

// n scan inductors L1..Ln in the schematic and the dipole table.
void Inductors(int n) {
    for (int k = 1; k <= n; ++k) Place(skInductor, "L" + std::to_string(k), {{2, "scan"}});
    UpdateDipoleList();
}

// The split print files of a list of signals, 30 a file, from `first`.
void WriteSplit(const TestFolder& folder, const std::string& first, const std::vector<std::string>& signals,
                double step, double stop) {
    const int n = static_cast<int>(signals.size());
    for (int j = 1; j <= ScanFileCount(n); ++j) {
        const int from = (j - 1) * ScanSignalsPerFile, count = std::min(ScanSignalsPerFile, n - from);
        const Waves w = Ramp(count, from, step, stop);
        folder.Write(ScanCompanionFile(first, j),
                     PrintTable({signals.begin() + from, signals.begin() + from + count}, w.time, w.columns));
    }
}

TEST(DipoleGeometry, FromMillimetres) {
    struct Case {
        const char* name;
        double xb, yb, zb, xh, yh, zh;
        double length, phi, theta;
    };
    const Case cases[] = {
        {"zero length", 1, 1, 1, 1, 1, 1, 1e-6, Pi / 2, Pi / 2},
        {"vertical", 0, 0, 1, 0, 0, 3, 0.002, Pi / 2, 0},
        {"along x", 0, 0, 1, 10, 0, 1, 0.010, 0, Pi / 2},
        {"along -y", 0, 0, 1, 0, -10, 1, 0.010, -Pi / 2, Pi / 2},
        {"3-4-0", 0, 0, 2, 3, 4, 2, 0.005, std::atan2(4, 3), Pi / 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Dipoles() = DipoleState{};
        AddDipole("d1", c.xb, c.yb, c.zb, c.xh, c.yh, c.zh, 0.5);
        const ScanDipole& d = Dipoles().Table.at(0);
        EXPECT_NEAR(d.length, c.length, 1e-15);
        EXPECT_NEAR(d.phi, c.phi, 1e-12);
        EXPECT_NEAR(d.theta, c.theta, 1e-12);
        EXPECT_DOUBLE_EQ(d.xh, c.xh * 0.001);
        EXPECT_DOUBLE_EQ(d.width, 0.0005);
        EXPECT_DOUBLE_EQ(d.currentAmplitude, 0.001);
    }
}

TEST(DipoleList, ScanInductorsThenInterconnectsInTableOrder) {
    Place(skInterco, "IC1", {{5, "4.5"}, {6, "1"}, {7, "2"}, {8, "3"}, {9, "4"}, {10, "5"}, {11, "6"}, {12, "0.1"}});
    Place(skInductor, "L1", {{2, "scan"}, {3, "1"}, {4, "2"}, {5, "3"}, {6, "4"}, {7, "5"}, {8, "6"}, {9, "abc"}});
    Place(skInductor, "L2", {{2, "Scan"}});
    Place(skInductor, "L3", {{2, "scan"}}, false);
    Place(skLossyInterco, "LI1", {{13, "1"}});
    Place(skInductor, "L4", {{2, "scan"}, {3, "2e7"}});
    const std::vector<std::string> names = UpdateDipoleList();
    EXPECT_EQ(names, (std::vector<std::string>{"L1", "L4", "IC1"}));
    const auto& t = Dipoles().Table;
    ASSERT_EQ(t.size(), 3u);
    // Inductor: 3 xb, 4 yb, 5 xh, 6 yh, 7 zb, 8 zh, 9 width (default 10 mm).
    EXPECT_DOUBLE_EQ(t[0].xb, 0.001);
    EXPECT_DOUBLE_EQ(t[0].yb, 0.002);
    EXPECT_DOUBLE_EQ(t[0].xh, 0.003);
    EXPECT_DOUBLE_EQ(t[0].zh, 0.006);
    EXPECT_DOUBLE_EQ(t[0].width, 0.010);
    EXPECT_DOUBLE_EQ(t[1].xb, 1e3);  // clamped to 1e6 mm
    // Interconnect: 6 xb, 7 xh, 8 yb, 9 yh, 10 zb, 11 zh, 12 width; 5 the permittivity.
    EXPECT_DOUBLE_EQ(t[2].xb, 0.001);
    EXPECT_DOUBLE_EQ(t[2].xh, 0.002);
    EXPECT_DOUBLE_EQ(t[2].yb, 0.003);
    EXPECT_DOUBLE_EQ(t[2].yh, 0.004);
    EXPECT_DOUBLE_EQ(t[2].zb, 0.005);
    EXPECT_DOUBLE_EQ(t[2].width, 0.0001);
    EXPECT_DOUBLE_EQ(Scan().DielectricEpsr, 4.5);
    EXPECT_EQ(CurrentSignals(), (std::vector<std::string>{"I(L1)", "I(L4)", "I(L_IC1)"}));
    EXPECT_EQ(CurrentSignals(true), (std::vector<std::string>{"I(L1)-I(L1)", "I(L4)-I(L4)", "I(Vout_IC1)-I(Vin_IC1)"}));
}

TEST(DipoleList, ElementsBeyondThreeHundredGetNoEntry) {
    for (int k = 1; k <= 302; ++k) Place(skInterco, "IC" + std::to_string(k), {});
    const std::vector<std::string> names = UpdateDipoleList();
    EXPECT_EQ(Dipoles().DipoleCount(), 300);
    EXPECT_EQ(names.size(), 300u);
    EXPECT_EQ(names.back(), "IC300");
}

TEST(DipoleResampling, ForwardSampleAndHold) {
    struct Case {
        const char* name;
        double step, stop, start;
        std::vector<int> firstIndices;
        std::size_t count;
    };
    const Case cases[] = {
        // A 1 ns step: each point fills ten samples (the point at or after each instant).
        {"coarser", 1e-9, 20e-9, 10e-9, {10, 11, 11, 11, 11, 11, 11, 11, 11, 11, 11, 12}, 101},
        // A 0.01 ns step: every tenth point.
        {"finer", 1e-11, 12e-9, 10e-9, {1000, 1010, 1020, 1030}, 21},
        // From 0 the first sample is the point at time 0 itself.
        {"from zero", 1e-10, 1e-9, 0, {0, 1, 2}, 11},
        // No point at or after the start: no sample.
        {"start after the end", 1e-9, 5e-9, 10e-9, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Waves w = Ramp(0, 0, c.step, c.stop);
        const std::vector<int> idx = ResampleIndices(w.time, c.start);
        EXPECT_EQ(idx.size(), c.count);
        for (std::size_t i = 0; i < c.firstIndices.size() && i < idx.size(); ++i)
            EXPECT_EQ(idx[i], c.firstIndices[i]) << "sample " << i;
    }
    // At most 16384 samples however long the run.
    EXPECT_EQ(ResampleIndices(Ramp(0, 0, 1e-9, 3e-6).time, 0).size(), 16384u);
}

// A skip time from 0 to 1e6 ns is taken; any other text leaves SampleStart and
// is refused naming the field.
TEST(DipoleResampling, SkipTimeField) {
    const struct {
        const char* text;
        double start;
    } cases[] = {{"abc", 1e-8}, {"20", 2e-8}, {"0", 0},       {"-1", 1e-8},  {"2e6", 1e-8},
                 {"1e6", 1e-3}, {"nan", 1e-8}, {"1e999", 1e-8}, {"", 1e-8}, {" 15.5 ", 1.55e-8}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Scan().SampleStart = 1e-8;
        const std::string refusal = ReadSkipTime(c.text);
        EXPECT_DOUBLE_EQ(Scan().SampleStart, c.start);
        const bool taken = c.start != 1e-8;
        EXPECT_EQ(refusal.empty(), taken) << refusal;
        if (!taken) {
            EXPECT_NE(refusal.find("\"Skip I(t) before (ns)\""), std::string::npos) << refusal;
        }
    }
}

TEST(DipoleFiles, SplitFilesReadInOrderAndMissingOneNamed) {
    TestFolder folder("dipoles");
    Inductors(31);
    const std::string result = folder.Path() + "/run.txt";
    WriteSplit(folder, ScanCurrentFile("run.txt"), CurrentSignals(), 1e-9, 20e-9);
    WriteSplit(folder, ScanChargeFile("run.txt"), CurrentSignals(true), 1e-9, 20e-9);

    DipoleLoad load = LoadCurrentsFromFileTxt(result);
    ASSERT_TRUE(load.Ok) << load.Status;
    EXPECT_EQ(load.Status, "Currents in file \"" + folder.Path() + "/run_I.txt\" loaded: 101 points.");
    const DipoleState& d = Dipoles();
    ASSERT_EQ(d.CurrentSamples.size(), 31u);
    EXPECT_EQ(d.CurrentSampleCount, 101);
    EXPECT_EQ(d.CurrentSamples[0].size(), 101u);
    EXPECT_DOUBLE_EQ(d.CurrentSamples[0][0], 10);           // dipole 1, the point at 10 ns
    EXPECT_DOUBLE_EQ(d.CurrentSamples[29][1], 29011);       // last column of the first file
    EXPECT_DOUBLE_EQ(d.CurrentSamples[30][100], 30020);     // the companion file's only column
    // Every charging current, the 31st included.
    load = LoadCurrentsDiffFromFile(result);
    ASSERT_TRUE(load.Ok) << load.Status;
    EXPECT_TRUE(Scan().ChargesLoaded);
    EXPECT_DOUBLE_EQ(d.ChargeSamples[30][0], 30010);

    std::remove((folder.Path() + "/run_I_1.txt").c_str());
    load = LoadCurrentsFromFileTxt(result);
    EXPECT_FALSE(load.Ok);
    EXPECT_FALSE(Scan().CurrentsLoaded);
    EXPECT_EQ(load.Status, "File \"" + folder.Path() + "/run_I_1.txt\" not found...");
    EXPECT_TRUE(load.Message.empty());
}

TEST(DipoleFiles, ColumnOfAnotherSignalRefused) {
    TestFolder folder("dipoles");
    Place(skInductor, "L1", {{2, "scan"}});
    Place(skInterco, "VeryLongInterconnectName", {});
    UpdateDipoleList();
    const std::string result = folder.Path() + "/run.txt";
    const Waves w = Ramp(2, 0, 1e-9, 20e-9);
    const struct {
        const char* name;
        std::vector<std::string> titles;
        bool ok;
    } cases[] = {
        {"names as printed, the long one cut", {"I(L1)", "I(L_VeryLongInterconnectName)"}, true},
        {"another inductor's current", {"I(L2)", "I(L_VeryLongInterconnectName)"}, false},
        {"a voltage in the second column", {"I(L1)", "V(3)"}, false},
        {"one column short", {"I(L1)"}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::vector<double>> cols(w.columns.begin(), w.columns.begin() + c.titles.size());
        folder.Write("run_I.txt", PrintTable(c.titles, w.time, cols));
        const DipoleLoad load = LoadCurrentsFromFileTxt(result);
        EXPECT_EQ(load.Ok, c.ok) << load.Status;
        EXPECT_EQ(load.Message.empty(), c.ok);
    }
    folder.Write("run_I.txt", PrintTable({"I(L2)", "I(L_VeryLongInterconnectName)"}, w.time, w.columns));
    EXPECT_EQ(LoadCurrentsFromFileTxt(result).Message,
              "Column 1 of \"" + folder.Path() + "/run_I.txt\" is \"i(l2)\", not \"I(L1)\" of dipole L1: load refused.");
    std::string bad = PrintTable({"I(L1)", "I(L_VeryLongInterconnectName)"}, w.time, w.columns);
    bad.replace(bad.rfind("e-"), 2, "x-");
    folder.Write("run_I.txt", bad);
    const DipoleLoad load = LoadCurrentsFromFileTxt(result);
    EXPECT_FALSE(load.Ok);
    EXPECT_NE(load.Message.find("unreadable number"), std::string::npos) << load.Message;
}

// An LTspice ASCII raw file of the given variables after the time.
std::string RawFile(const std::vector<std::string>& names, int points, bool withValues = true) {
    std::string t = "Title: * run\nDate: today\nPlotname: Transient Analysis\nFlags: real forward\nNo. Variables: " +
                    std::to_string(names.size() + 1) + "\nNo. Points: " + std::to_string(points) +
                    "\nOffset: 0\nCommand: LTspice\nVariables:\n\t0\ttime\ttime\n";
    for (std::size_t k = 0; k < names.size(); ++k)
        t += "\t" + std::to_string(k + 1) + "\t" + names[k] + "\tdevice_current\n";
    if (!withValues) return t;
    t += "Values:\n";
    for (int i = 0; i < points; ++i) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%d\t\t%.9e\n", i, i * 1e-9);
        t += buf;
        for (std::size_t k = 0; k < names.size(); ++k) t += "\t\t" + std::to_string(k * 100 + i) + "\n";
    }
    return t;
}

TEST(DipoleFiles, RawResult) {
    TestFolder folder("dipoles");
    Inductors(2);
    const struct {
        const char* name;
        std::string text;
        bool ok;
    } cases[] = {
        {"dipoles then other variables", RawFile({"I(L1)", "I(L2)", "V(n1)"}, 21), true},
        {"fewer variables than dipoles", RawFile({"I(L1)"}, 21), false},
        {"no Values: line", RawFile({"I(L1)", "I(L2)"}, 21, false), false},
        {"swapped currents", RawFile({"I(L2)", "I(L1)"}, 21), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = folder.Write("run.raw", c.text);
        const DipoleLoad load = LoadCurrentsFromFileRaw(path);
        EXPECT_EQ(load.Ok, c.ok) << load.Status;
        EXPECT_EQ(load.Message.empty(), c.ok) << load.Message;
        if (c.ok) {
            EXPECT_EQ(Dipoles().CurrentSampleCount, 101);
            EXPECT_DOUBLE_EQ(Dipoles().CurrentSamples[1][0], 110);  // dipole 2 at 10 ns
        }
    }
}

// Samples a print or raw file cannot hand to the transform: ngspice's text of a
// value it could not compute, a number beyond a double (1e999, read as
// infinite), the largest double (1.797693e+308, which the transform's sums and
// squares overflow on), and times that fall. Each refuses the load, naming the
// line; nothing is loaded, so no spectrum becomes NaN. Samples of 1e100, the
// largest magnitude taken, give finite spectra.
TEST(DipoleFiles, SamplesTheTransformCannotTakeAreRefusedNamingTheLine) {
    TestFolder folder("dipoles");
    Inductors(1);
    const std::string result = folder.Path() + "/run.txt";
    const std::string printFile = folder.Path() + "/run_I.txt";
    const Waves w = Ramp(1, 0, 1e-9, 40e-9);
    const std::string good = PrintTable(CurrentSignals(), w.time, w.columns);
    // Row 12 (line 18) holds dipole 1's value 12 and the time 12 ns.
    const auto with = [&](const std::string& from, const std::string& to) {
        std::string text = good;
        const std::size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return text.replace(at, from.size(), to);
    };
    const std::string value = "\t1.200000000e+01\t";
    std::string raw = RawFile({"I(L1)"}, 41);
    raw.replace(raw.find("\t\t12\n"), 5, "\t\t1e999\n");  // point 12's value, line 38
    const struct {
        const char* name;
        std::string text;
        bool rawFile;
        std::string message;
    } cases[] = {
        {"a number beyond a double", with(value, "\t1e999\t"), false,
         "Line 18 of \"" + printFile + "\" holds \"1e999\", beyond the largest number a double holds"},
        {"the largest double", with(value, "\t1.797693e+308\t"), false,
         "Line 18 of \"" + printFile + "\" holds \"1.797693e+308\", a magnitude above 1E100"},
        {"ngspice's failed value", with(value, "\t-nan\t"), false,
         "Line 18 of \"" + printFile + "\" holds \"-nan\", the simulator's text for a value it could not compute"},
        {"falling times", with("\t1.200000000e-08\t", "\t1.000000000e-09\t"), false,
         "\"" + printFile + "\": the time of point 13 (1E-9 s) comes before that of point 12 (1.1E-8 s)"},
        {"a raw file", raw, true, "Line 38 of \"" + folder.Path() + "/run.raw\" holds \"1e999\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const DipoleLoad load = c.rawFile ? LoadCurrentsFromFileRaw(folder.Write("run.raw", c.text))
                                          : (folder.Write("run_I.txt", c.text), LoadCurrentsFromFileTxt(result));
        EXPECT_FALSE(load.Ok);
        EXPECT_FALSE(Scan().CurrentsLoaded);
        EXPECT_EQ(load.Message.rfind(c.message, 0), 0u) << load.Message;
        EXPECT_EQ(load.Status, load.Message);
    }

    // Samples of the bound, alternating in sign: every line stays finite.
    Waves bound = w;
    for (std::size_t i = 0; i < bound.columns[0].size(); ++i) bound.columns[0][i] = i % 2 ? -1e100 : 1e100;
    folder.Write("run_I.txt", PrintTable(CurrentSignals(), bound.time, bound.columns));
    Scan().SampleStart = 0;
    ASSERT_TRUE(LoadCurrentsFromFileTxt(result).Ok);
    Scan().FreqMin = 1e9;
    Scan().FreqStep = 1e9;
    Scan().FreqCount = 5;
    ASSERT_EQ(ComputeDipoleSpectra(), "");
    for (int r = 1; r <= 5; ++r) EXPECT_TRUE(std::isfinite(Dipoles().CurrentSpectrum[0][r].Amplitude)) << r;
    EXPECT_TRUE(std::isfinite(Dipoles().Table[0].currentAmplitude));
}

TEST(DipoleSpectra, FrequenciesTheSamplesCannotResolveRefused) {
    const struct {
        double fmin, step;
        int count;
        bool refused;
    } cases[] = {{1e8, 1e8, 10, false}, {5e9, 0, 1, false}, {4.9e9, 1e8, 3, true},
                 {0, 1e8, 2, true},     {-1e8, 0, 1, true}, {std::nan(""), 0, 1, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fmin);
        EXPECT_EQ(!FrequencyPlanRefusal(c.fmin, c.step, c.count).empty(), c.refused);
    }
    // A refused plan leaves the spectra as they were.
    Inductors(1);
    Scan().CurrentsLoaded = true;
    Dipoles().CurrentSamples = {std::vector<double>(256, 1.0)};
    Dipoles().CurrentSampleCount = 256;
    Scan().FreqMin = 6e9;
    Scan().FreqCount = 1;
    EXPECT_EQ(ComputeDipoleSpectra(),
              "The frequency 6000.000 MHz is outside what the 0.1 ns samples resolve (above 0, at most 5000 MHz): no "
              "simulated scan.");
    EXPECT_EQ(Dipoles().CurrentSpectrum[0][1].Amplitude, 0);
}

// A cosine resampled from a file comes back with its amplitude and its phase at
// the first sample, from the samples of the last load alone.
TEST(DipoleSpectra, LineAmplitudeAndPhaseFromTheFirstSample) {
    TestFolder folder("dipoles");
    Inductors(2);
    const double f = 2.44140625e6 * 41;  // line 41 of a 4096-point transform
    const double t0 = 10e-9;
    Waves w;
    for (int i = 0; i * 1e-11 <= 420e-9; ++i) w.time.push_back(i * 1e-11);
    for (double a : {0.02, 0.5}) {
        std::vector<double> c;
        for (double t : w.time) c.push_back(a * std::cos(2 * Pi * f * t + a));
        w.columns.push_back(c);
    }
    const std::string result = folder.Path() + "/run.txt";
    // A longer load first: its samples must not reach the later reading.
    Waves longer = w;
    for (int i = 1; i <= 100000; ++i) longer.time.push_back(420e-9 + i * 1e-11);
    for (auto& c : longer.columns) c.resize(longer.time.size(), 7.0);
    folder.Write("run_I.txt", PrintTable(CurrentSignals(), longer.time, longer.columns));
    ASSERT_TRUE(LoadCurrentsFromFileTxt(result).Ok);
    EXPECT_EQ(Dipoles().CurrentSampleCount, 14101);
    // 409.6 ns from 10 ns: 4096 samples.
    for (auto& c : w.columns) c.resize(w.time.size());
    Waves exact = w;
    exact.time.resize(41956);  // up to 419.55 ns
    for (auto& c : exact.columns) c.resize(exact.time.size());
    folder.Write("run_I.txt", PrintTable(CurrentSignals(), exact.time, exact.columns));
    ASSERT_TRUE(LoadCurrentsFromFileTxt(result).Ok);
    ASSERT_EQ(Dipoles().CurrentSampleCount, 4096);
    ASSERT_EQ(Dipoles().CurrentSamples[0].size(), 4096u);

    Scan().FreqMin = f;
    Scan().FreqStep = 0;
    Scan().FreqCount = 1;
    ASSERT_EQ(ComputeDipoleSpectra(), "");
    for (int d = 0; d < 2; ++d) {
        const double a = d == 0 ? 0.02 : 0.5;
        const DipoleLine line = Dipoles().CurrentSpectrum[static_cast<std::size_t>(d)][1];
        EXPECT_NEAR(line.Amplitude, a, a * 1e-6);
        EXPECT_NEAR(std::remainder(line.Phase - (2 * Pi * f * t0 + a), 2 * Pi), 0, 1e-6);
        EXPECT_DOUBLE_EQ(Dipoles().Table[static_cast<std::size_t>(d)].currentAmplitude, line.Amplitude);
    }
}

// A tone is read at the frequency asked, from the whole record: between the
// lines of any power-of-two transform, on records that end mid-period, over a
// constant, beyond 8192 samples and at 5 GHz. A frequency under half of 1 / the
// record's duration leaves the entry as it was.
TEST(DipoleSpectra, ToneReadAtTheFrequencyAskedWhateverTheRecordLength) {
    const struct {
        double f;
        int samples;
        double amplitude, phase, offset;
        bool read;
    } cases[] = {
        {100e6, 1901, 0.01, 0.3, 0, true},     // between the 97.66 and 102.54 MHz lines of 2048 points
        {200e6, 1901, 0.005, -2.0, 0, true},
        {100e6, 257, 0.02, 1.0, 0.3, true},    // 2.57 periods over a constant
        {37.3e6, 5000, 1e-3, 2.5, -0.01, true},
        {1e9 / 3, 16384, 0.1, 0.7, 0, true},   // the whole record, past 8192 samples
        {5e9, 1000, 0.04, 0, 0.01, true},      // the sine of 5 GHz is 0 at every sample
        {1e6, 256, 0.02, 0, 0, false},         // 0.026 of a period
    };
    AddDipole("L1", 0, 0, 1, 10, 0, 1, 1);
    Scan().CurrentsLoaded = true;
    Scan().FreqStep = 0;
    Scan().FreqCount = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.f) + " Hz, " + std::to_string(c.samples) + " samples");
        std::vector<double> x(static_cast<std::size_t>(c.samples));
        for (int n = 0; n < c.samples; ++n)
            x[static_cast<std::size_t>(n)] = c.offset + c.amplitude * std::cos(2 * Pi * c.f * n * 1e-10 + c.phase);
        Dipoles().CurrentSamples = {x};
        Dipoles().CurrentSampleCount = c.samples;
        Dipoles().CurrentSpectrum[0][1] = {-1, -1};
        Scan().FreqMin = c.f;
        ASSERT_EQ(ComputeDipoleSpectra(), "");
        const DipoleLine line = Dipoles().CurrentSpectrum[0][1];
        if (!c.read) {
            EXPECT_EQ(line.Amplitude, -1);
            continue;
        }
        EXPECT_NEAR(line.Amplitude, c.amplitude, c.amplitude * 1e-6);
        EXPECT_NEAR(std::remainder(line.Phase - c.phase, 2 * Pi), 0, 1e-6);
    }
}

TEST(DipoleGrid, RowsOfTheDipoleTab) {
    AddDipole("L1", 1, 2, 1, 11, 2, 1, 0.1);
    Dipoles().CurrentSpectrum[0][2].Amplitude = 0.0123;
    Dipoles().Table[0].chargeAmplitude = 2 * Pi * 1e8 * 0.01 * 5e-12;  // 5 pC/m over 10 mm at 100 MHz
    const auto rows = DipoleGridRows(2, 1e8);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0][1], "i0(mA)");
    EXPECT_EQ(rows[1][0], "L1");
    EXPECT_EQ(rows[1][1], "12.30");
    EXPECT_EQ(rows[1][2], "5.00");
    EXPECT_EQ(rows[1][3], "1.00");
    EXPECT_EQ(rows[1][5], "11.00");
}

}  // namespace
