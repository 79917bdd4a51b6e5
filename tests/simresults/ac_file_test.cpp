// The AC result readers on listings and raw files written by the tests.
#include "common/test_folder.h"

#include "simresults/ac_file.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Top holds the three lines above the column header: a title line, the analysis line and a row of
// dashes. Listing adds the header as the fourth line and the dashes under it as the fifth.
const std::string Top = "                    rc\n   AC Analysis  Sun Dec 13 20:51:25  2026\n"
                        "----------------------------------------\n";
const std::string Dashes = "----------------------------------------\n";

// Builds a whole listing from the header's column words and the data rows. An empty `columns`
// leaves a header of only "Index" and "frequency", which RefusedFiles uses.
std::string Listing(const std::string& columns, const std::string& rows) {
    return Top + "Index   frequency       " + columns + "\n" + Dashes + rows;
}

// A complex column, a dB column and a linear magnitude column, as ngspice prints
// them: TAB separated, a TAB after the last value.
const std::string Mixed = Listing("v(in)      db(v(out))      mag(i(vcurrr1))",
                                  "0\t1.000000e+02\t1.000000e+00,\t-1.000000e+00\t0.000000e+00\t2.500000e-03\t\n"
                                  "1\t1.000000e+03\t5.000000e-01,\t0.000000e+00\t-2.000000e+01\t1.000000e-03\t\n"
                                  "2\t1.000000e+04\t-1.000000e+00,\t0.000000e+00\t-4.000000e+01\t0.000000e+00\t\n");

// The dB column is turned into a linear magnitude, 10^(dB/20): 0 dB gives 1, -20 dB gives 0.1 and
// -40 dB gives 0.01. The mag column keeps its value as the real part. A complex column is a real
// part ending in a comma, a TAB, then the imaginary part.
TEST(AcListing, ComplexDbAndMagColumnsGiveNamesKindsFrequenciesAndValues) {
    TestFolder folder("rudevi_ac_");
    const AcResult r = ReadACTxtSimuFile(folder.Write("ac.txt", Mixed));
    ASSERT_TRUE(r.Ok) << r.Message;
    ASSERT_EQ(r.NbSignal(), 3);
    // One row per signal in header order: its expected name, kind and the three complex values,
    // one per frequency row.
    const struct {
        const char* name;
        const char* kind;
        complexe values[3];
    } expected[] = {{"v(in)", "Voltage", {{1, -1}, {0.5, 0}, {-1, 0}}},
                    {"v(out)", "Voltage", {{1, 0}, {0.1, 0}, {0.01, 0}}},
                    {"i(vcurrr1)", "Current", {{2.5e-3, 0}, {1e-3, 0}, {0, 0}}}};
    // The tolerance of 1e-12 absorbs rounding in the dB conversion. The stream adds the signal and
    // row index to a failure.
    for (int s = 0; s < 3; ++s) {
        EXPECT_EQ(r.Signals[s].Name, expected[s].name);
        EXPECT_EQ(r.Signals[s].Kind, expected[s].kind);
        ASSERT_EQ(r.Signals[s].Values.size(), 3u);
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(r.Signals[s].Values[i].Re, expected[s].values[i].Re, 1e-12) << s << " " << i;
            EXPECT_NEAR(r.Signals[s].Values[i].Im, expected[s].values[i].Im, 1e-12) << s << " " << i;
        }
    }
    // The frequencies come from the second column of each row, read exactly as written.
    EXPECT_EQ(r.Freq, (std::vector<double>{100, 1000, 10000}));
}

// Row 0 writes its frequency as a complex pair "1.0e+03,\t0.0e+00" and row 1 as a plain number.
// Both must give the frequency, and the value columns after it must stay aligned: row 0 reads 2+3i
// and row 1 reads 4+5i.
TEST(AcListing, ComplexFrequencyIsToldPerRow) {
    TestFolder folder("rudevi_ac_");
    const AcResult r = ReadACTxtSimuFile(folder.Write(
        "ac.txt", Listing("V(2)", "0\t1.0e+03,\t0.0e+00\t2.0e+00,\t3.0e+00\n1\t2.0e+03\t4.0e+00,\t5.0e+00\n")));
    ASSERT_TRUE(r.Ok) << r.Message;
    EXPECT_EQ(r.Freq, (std::vector<double>{1000, 2000}));
    EXPECT_DOUBLE_EQ(r.Signals[0].Values[0].Im, 3.0);
    EXPECT_DOUBLE_EQ(r.Signals[0].Values[1].Re, 4.0);
}

// Names that start with "vcurr" in any case, or are "i(...)" in any case, are currents. "Vcur" is
// too short to count, so it is a voltage like every other name.
TEST(AcListing, SignalKindsOfNames) {
    const struct {
        const char* name;
        const char* kind;
    } cases[] = {{"VcurrR1", "Current"}, {"vcurrr1", "Current"}, {"i(vcurrr1)", "Current"},
                 {"I(V1)", "Current"},   {"i(v1)", "Current"},   {"v(1)", "Voltage"},
                 {"in", "Voltage"},      {"Vcur", "Voltage"}};
    for (const auto& c : cases) EXPECT_EQ(AcSignalKind(c.name), c.kind) << c.name;
}

// Files the reader refuses, with the box it asks for and what it keeps.
TEST(AcListing, RefusedFiles) {
    // A well-formed first row, index 0 with a complex value and its closing TAB.
    const std::string row0 = "0\t1.0e+03\t1.0e+00,\t0.0e+00\t\n";
    const struct {
        const char* what;
        std::string text;
        std::string_view message;
        // The points the failed read still holds, e.g. 1 for a gap after row 0, since row 0 was
        // read before the gap.
        int points;
    } cases[] = {
        {"first index 1", Listing("v(1)", "1\t1.0e+03\t1.0e+00,\t0.0e+00\t\n"), ErroneousAcFileMessage, 0},
        {"gap in the indices", Listing("v(1)", row0 + "2\t2.0e+03\t1.0e+00,\t0.0e+00\t\n"), ErroneousAcFileMessage, 1},
        {"empty line in the data", Listing("v(1)", row0 + "\n" + row0), ErroneousAcFileMessage, 1},
        {"missing value", Listing("v(1)", "0\t1.0e+03\t1.0e+00,\t\n"), ErroneousAcFileMessage, 0},
        {"a transient table", Top + "Index   time   v(1)\n" + Dashes + row0, NoAcResultsMessage, 0},
        {"not an AC analysis", "  t\n  Transient Analysis\n--\nIndex frequency v(1)\n--\n" + row0,
         NoAcResultsMessage, 0},
        {"header of two words", Listing("", row0), NoAcResultsMessage, 0},
        {"cut in the header", Top + "Index   frequency  v(1)\n", NoAcResultsMessage, 0},
        // A header alone gives no point and no box: nothing of a previous file
        // can be taken for this one.
        {"header alone", Listing("v(1)", ""), "", 0},
        // Six columns cannot be held by the window's five signals.
        {"six signals", Listing("a b c d e f", ""), TooManyAcSignalsMessage, 0},
    };
    TestFolder folder("rudevi_ac_");
    // Every case reuses the same file name, so each write replaces the previous text. The checks
    // also confirm that no refused file leaves more than five signals behind.
    for (const auto& c : cases) {
        const AcResult r = ReadACTxtSimuFile(folder.Write("bad.txt", c.text));
        EXPECT_FALSE(r.Ok) << c.what;
        EXPECT_EQ(r.Message, c.message) << c.what;
        // The caption is "Error" exactly when there is a message. The header-only case has
        // neither.
        EXPECT_EQ(r.Caption, c.message.empty() ? "" : "Error") << c.what;
        EXPECT_EQ(r.NbPoint(), c.points) << c.what;
        EXPECT_LE(r.NbSignal(), 5) << c.what;
    }
    // A path with no file gives its own message instead of one of the refusal texts.
    const AcResult missing = ReadACTxtSimuFile(folder.Path() + "/none.txt");
    EXPECT_EQ(missing.Message, AcFileMissingMessage);
}

// Row i has frequency i+1. Only rows 0 to 4999 are kept, so the last frequency is 5000 and the
// read still succeeds.
TEST(AcListing, SixThousandPointsLoadTheFirstFiveThousand) {
    std::string rows;
    for (int i = 0; i < 6000; ++i) rows += std::to_string(i) + "\t" + std::to_string(i + 1) + "\t1.0,\t0.0\t\n";
    TestFolder folder("rudevi_ac_");
    const AcResult r = ReadACTxtSimuFile(folder.Write("big.txt", Listing("v(1)", rows)));
    ASSERT_TRUE(r.Ok) << r.Message;
    EXPECT_EQ(r.NbPoint(), 5000);
    EXPECT_EQ(r.Freq.back(), 5000.0);
    EXPECT_EQ(r.Signals[0].Values.size(), 5000u);
}

// The variable count includes frequency as variable 0, so Raw(3, ...) declares two signals. The
// point count is always written as 2, whatever `values` holds.
std::string Raw(int variables, const std::string& names, const std::string& values) {
    return "Title: * test\nDate: Sun Dec 13 2026\nPlotname: AC Analysis\nFlags: complex forward log\n"
           "No. Variables: " +
           std::to_string(variables) + "\nNo. Points: 2\nOffset: 0\nCommand: LTspice\nVariables:\n\t0\tfrequency\tfrequency\n" +
           names + "Values:\n" + values;
}

// Each point starts with its index, two TABs and the frequency as "re,im". One TAB-led "re,im"
// line follows for each variable, in list order. The type "device_current" gives the kind Current.
TEST(AcRaw, VariablesKindsAndComplexValues) {
    const std::string text = Raw(3, "\t1\tV(out)\tvoltage\n\t2\tI(R1)\tdevice_current\n",
                                 "0\t\t1.0e+03,0.0e+00\n\t5.0e-01,-5.0e-01\n\t1.0e-03,2.0e-03\n"
                                 "1\t\t1.0e+04,0.0e+00\n\t1.0e-01,-3.0e-01\n\t4.0e-04,0.0e+00\n");
    TestFolder folder("rudevi_ac_");
    const AcResult r = ReadACRawSimuFile(folder.Write("ac.raw", text));
    ASSERT_TRUE(r.Ok) << r.Message;
    ASSERT_EQ(r.NbSignal(), 2);
    EXPECT_EQ(r.Signals[0].Name, "V(out)");
    EXPECT_EQ(r.Signals[0].Kind, "Voltage");
    EXPECT_EQ(r.Signals[1].Name, "I(R1)");
    EXPECT_EQ(r.Signals[1].Kind, "Current");
    EXPECT_EQ(r.Freq, (std::vector<double>{1e3, 1e4}));
    EXPECT_DOUBLE_EQ(r.Signals[0].Values[0].Im, -0.5);
    EXPECT_DOUBLE_EQ(r.Signals[0].Values[1].Re, 0.1);
    EXPECT_DOUBLE_EQ(r.Signals[1].Values[0].Im, 2e-3);
}

// A count of 1 declares only frequency, which gives a Warning, not an Error. A count of 7 means
// six signals, one more than fit. With a count of 2, an index of 2 is out of range. A first point
// numbered 1 is erroneous.
TEST(AcRaw, RefusedFiles) {
    const std::string one = "\t1\tV(out)\tvoltage\n";
    const struct {
        const char* what;
        std::string text;
        std::string_view message;
        const char* caption;
    } cases[] = {
        {"transient plot", "Title: x\nDate: y\nPlotname: Transient Analysis\nValues:\n", NoAcResultsMessage, "Error"},
        {"no signal", Raw(1, "", ""), NoAcSignalMessage, "Warning"},
        {"six signals", Raw(7, "", ""), TooManyAcSignalsMessage, "Error"},
        {"index above the count", Raw(2, "\t2\tV(out)\tvoltage\n", ""), NoAcResultsMessage, "Error"},
        {"bad point index", Raw(2, one, "1\t1.0e3,0\n\t1,0\n"), ErroneousAcFileMessage, "Error"},
    };
    TestFolder folder("rudevi_ac_");
    for (const auto& c : cases) {
        const AcResult r = ReadACRawSimuFile(folder.Write("bad.raw", c.text));
        EXPECT_FALSE(r.Ok) << c.what;
        EXPECT_EQ(r.Message, c.message) << c.what;
        EXPECT_EQ(r.Caption, c.caption) << c.what;
    }
}

// The header announces two points, yet 5000 are loaded, so the points held, capped at 5000, decide
// the count. Every value is 1+2i, and the last one kept still has Im 2.
TEST(AcRaw, SixThousandPointsLoadTheFirstFiveThousandCompletePoints) {
    std::string values;
    for (int i = 0; i < 6000; ++i) values += std::to_string(i) + "\t" + std::to_string(i + 1) + ",0\n\t1,2\n";
    TestFolder folder("rudevi_ac_");
    const AcResult r = ReadACRawSimuFile(folder.Write("big.raw", Raw(2, "\t1\tV(a)\tvoltage\n", values)));
    ASSERT_TRUE(r.Ok) << r.Message;
    EXPECT_EQ(r.NbPoint(), 5000);
    EXPECT_EQ(r.Signals[0].Values.size(), 5000u);
    EXPECT_DOUBLE_EQ(r.Signals[0].Values.back().Im, 2.0);
}

}  // namespace
