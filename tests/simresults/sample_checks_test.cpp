// Samples every result reader refuses, naming the line: the texts simulators
// print for a value they could not compute, numbers beyond a double, and for the
// spectrum tools magnitudes their transforms cannot sum; and the check of a time
// column that the waveform tools step through.
#include "common/test_folder.h"

#include "simresults/ac_file.h"
#include "simresults/result_readers.h"
#include "simresults/sample_checks.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

namespace {

const std::string PrintHead = "  title\n  Transient Analysis\n----\nIndex   time            v(1)            \n----\n";

// The print table of three rows whose value on row 1 (line 7) is `word`.
std::string PrintTable(const std::string& word) {
    return PrintHead + "0\t0.000000e+00\t1.000000e+00\t\n1\t1.000000e-09\t" + word +
           "\t\n2\t2.000000e-09\t3.000000e+00\t\n";
}

// What a read threw: the line and the text of a SampleValueError, line 0 when
// the read went through.
struct Refusal {
    std::size_t line = 0;
    std::string text;
};
Refusal Refused(const std::function<void()>& read) {
    try {
        read();
    } catch (const SampleValueError& e) {
        return {e.Line(), e.what()};
    }
    return {};
}

TEST(SampleValues, NonFiniteSamplesAreRefusedByEveryReaderNamingTheLine) {
    TestFolder folder("rudevi_samples_");
    const std::string raw =
        "Title: * t\nDate: d\nPlotname: Transient Analysis\nFlags: real forward\nNo. Variables: 2\nNo. Points: 2\n"
        "Offset: 0\nCommand: LTspice\nVariables:\n\t0\ttime\ttime\n\t1\tV(n1)\tvoltage\nValues:\n"
        "0\t\t0.0e+000\n\t1.0e+000\n1\t\t1.0e-009\n\tnan\n";
    const std::string acRaw = "Title: * t\nDate: d\nPlotname: AC Analysis\nFlags: complex\nNo. Variables: 2\n"
                              "No. Points: 2\nVariables:\n\t0\tfrequency\tfrequency\n\t1\tV(1)\tvoltage\nValues:\n"
                              "0\t1e3,0\n\t1,0\n1\t2e3,0\n\tinf,0\n";
    const std::string acHead = "  rc\n  AC Analysis  Sun Dec 13\n----\nIndex   frequency       ";
    const struct {
        const char* name;
        std::function<void(const std::string&)> read;
        std::string file, text;
        std::size_t line;
        std::string word;
    } cases[] = {
        // ngspice prints these for a vector of its control language it could not compute.
        {"print table, -nan", [](const std::string& f) { ReadTranTxtSimuFile(f); }, "t.txt", PrintTable("-nan"), 7, "-nan"},
        {"print table, nan", [](const std::string& f) { ReadTranTxtSimuFile(f); }, "t.txt", PrintTable("nan"), 7, "nan"},
        {"print table, inf", [](const std::string& f) { ReadTranTxtSimuFile(f); }, "t.txt", PrintTable("inf"), 7, "inf"},
        {"print table, -inf", [](const std::string& f) { ReadTranTxtSimuFile(f); }, "t.txt", PrintTable("-inf"), 7, "-inf"},
        // A Windows simulator's runtime.
        {"print table, 1.#QNAN", [](const std::string& f) { ReadTranTxtSimuFile(f); }, "t.txt", PrintTable("1.#QNAN"),
         7, "1.#QNAN"},
        {"print table, -1.#IND", [](const std::string& f) { ReadTranTxtSimuFile(f); }, "t.txt", PrintTable("-1.#IND"),
         7, "-1.#IND"},
        // A number beyond a double, also in the time column.
        {"print table, 1e999", [](const std::string& f) { ReadTranTxtSimuFile(f); }, "t.txt", PrintTable("1e999"), 7,
         "1e999"},
        {"print table, time 1e999", [](const std::string& f) { ReadTranTxtSimuFile(f); }, "t.txt",
         PrintHead + "0\t1e999\t1\t\n1\t2e-9\t1\t\n", 6, "1e999"},
        {"raw file", [](const std::string& f) { ReadTranRawSimuFile(f); }, "t.raw", raw, 16, "nan"},
        {"measured .tran", [](const std::string& f) { ReadTranFile(f); }, "t.tran", "|t(ns) V1(V)\n0 1\n1 -inf\n", 3,
         "-inf"},
        {"sweep table", [](const std::string& f) { ReadSweepTxtSimuFile(f, {5, 100}); }, "s.txt",
         "  t\n  DC\n----\nIndex   v-sweep   v(1)\n----\n0\t0\t1\t\n1\t1\tinf\t\n", 7, "inf"},
        {"tab table", [](const std::string& f) { ReadTabFile(f, {5, 100}); }, "m.tab", "f\tmeas\n0\t1\n1\t1e999\n", 3,
         "1e999"},
        {"AC print table", [](const std::string& f) { ReadACTxtSimuFile(f); }, "a.txt",
         acHead + "v(1)\n----\n0\t1e3\t1,\t0\t\n1\t2e3\t-nan,\t0\t\n", 7, "-nan"},
        // 7000 dB is beyond a double once turned into a magnitude.
        {"AC print table, dB", [](const std::string& f) { ReadACTxtSimuFile(f); }, "a.txt",
         acHead + "db(v(1))\n----\n0\t1e3\t20\t\n1\t2e3\t7000\t\n", 7, "7000"},
        {"AC raw file", [](const std::string& f) { ReadACRawSimuFile(f); }, "a.raw", acRaw, 14, "inf"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = folder.Write(c.file, c.text);
        const Refusal r = Refused([&] { c.read(path); });
        EXPECT_EQ(r.line, c.line);
        EXPECT_EQ(r.text.rfind("Line " + std::to_string(c.line) + " of \"" + path + "\" holds \"" + c.word + "\", ", 0),
                  0u)
            << r.text;
    }
    EXPECT_EQ(Refused([&] { ReadTranTxtSimuFile(folder.Write("t.txt", PrintTable("-nan"))); }).text,
              "Line 7 of \"" + folder.Path() +
                  "/t.txt\" holds \"-nan\", the simulator's text for a value it could not compute (not a number or "
                  "infinite): the file is not read.");
}

// The spectrum tools take samples up to TransformSampleBound; the transient
// window takes any finite one.
TEST(SampleValues, SpectrumToolsRefuseMagnitudesTheirTransformsCannotSum) {
    TestFolder folder("rudevi_samples_");
    const std::string largest = folder.Write("t.txt", PrintTable("1.797693e+308"));
    const Refusal r = Refused([&] { ReadTranTxtSimuFile(largest, SpectrumToolOptions()); });
    EXPECT_EQ(r.line, 7u);
    EXPECT_NE(r.text.find("a magnitude above 1E100"), std::string::npos) << r.text;
    const SimResult whole = ReadTranTxtSimuFile(largest);
    ASSERT_TRUE(whole.Read());
    EXPECT_EQ(whole.Signals[0].Values[1], 1.797693e+308);
    const SimResult bound = ReadTranTxtSimuFile(folder.Write("b.txt", PrintTable("-1e100")), SpectrumToolOptions());
    ASSERT_TRUE(bound.Read());
    EXPECT_EQ(bound.Signals[0].Values[1], -1e100);
}

TEST(TimeColumn, RefusalOfColumnsAToolCannotStepThrough) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        std::vector<double> time;
        std::string refusal;
    } cases[] = {
        {{0, 1e-9, 2e-9}, ""},
        // ngspice prints two steps finer than its digits with one time.
        {{0, 1e-9, 1e-9, 2e-9}, ""},
        {{5e-9, 1e-9, 1.1e-9, 1.2e-9},
         "\"r.txt\": the time of point 2 (1E-9 s) comes before that of point 1 (5E-9 s); the times must rise."},
        {{0, 2e-9, 1e-9}, "\"r.txt\": the time of point 3 (1E-9 s) comes before that of point 2 (2E-9 s); the times "
                          "must rise."},
        {{1e-9}, "\"r.txt\" holds 1 time point: at least two are needed."},
        {{}, "\"r.txt\" holds 0 time points: at least two are needed."},
        {{3e-9, 3e-9, 3e-9}, "\"r.txt\": all its 3 points are at the time 3E-9 s; the times must rise."},
        {{0, nan, 2e-9}, "\"r.txt\": the time of point 2 is not a finite number."},
    };
    for (const auto& c : cases) EXPECT_EQ(TimeColumnRefusal(c.time, "\"r.txt\""), c.refusal);
}

}  // namespace
