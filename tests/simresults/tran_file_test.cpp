// The measured waveform file: header entries and their units, rows, and the
// files it refuses.
#include "common/test_folder.h"

#include "simresults/result_readers.h"
#include "util/errors.h"

#include <gtest/gtest.h>

namespace {

// Each test gets its own test folder, and Read writes the given text to m.tran in it before
// reading, so each call replaces the file the previous call wrote.
class TranReader : public ::testing::Test {
protected:
    TestFolder folder{"rudevi_tran_file_"};
    // Without a second argument the limits are those of TransientWindowOptions; a test passes its
    // own ResultLimits to bound the number of signals and rows.
    SimResult Read(const std::string& text, const ResultLimits& limits = TransientWindowOptions().Limits) {
        return ReadTranFile(folder.Write("m.tran", text), limits);
    }
};

TEST_F(TranReader, RowsScaledByTheUnits) {
    // The two lines before the '|' header and the blank lines after it are not rows; time is in ns
    // and Vin in mV, so the row "0.5 13.1 0.02" reads as 0.5e-9 s, 13.1e-3 V and 0.02 V.
    const SimResult r = Read("scope export\nsecond line\n|t(ns) Vin (mV) Vout (V)\n\n\n0 12.5 0.01\n0.5\t13.1\t0.02\n");
    ASSERT_TRUE(r.Read()) << r.Message;
    ASSERT_EQ(r.NbSignals(), 2);
    EXPECT_EQ(r.Signals[0].Name, "Vin");
    EXPECT_EQ(r.Signals[1].Name, "Vout");
    ASSERT_EQ(r.NbPt(), 2);
    // Sample takes the signal index first and the point index second, both from 0.
    EXPECT_DOUBLE_EQ(r.Sample(0, 1).x, 0.5e-9);
    EXPECT_DOUBLE_EQ(r.Sample(0, 1).y, 13.1e-3);
    EXPECT_DOUBLE_EQ(r.Sample(1, 1).y, 0.02);
}

// The signals a header gives and the factor of each (value 1 read back).
TEST_F(TranReader, HeaderEntriesAndUnits) {
    const struct {
        const char* header;
        std::vector<std::string> names;
        std::vector<double> factors;
        double timeFactor;
    } cases[] = {
        // The unit of an entry is at its next '(', wherever that is.
        {"|Time(ns) A (mV) B (V) C D (V)", {"A", "B", "C"}, {1e-3, 1, 1}, 1e-9},
        {"|t(s) a (V) b (V) c (V) d (V) e (V) f (V) g (V)", {"a", "b", "c", "d", "e", "f"}, {1, 1, 1, 1, 1}, 1},
        {"|t(us) a (uV) b (µV) c (µ)", {"a", "b", "c"}, {1e-6, 1e-6, 1e-6}, 1e-6},
        {"|t(µs) a (\xB5V) b (mv)", {"a", "b"}, {1e-6, 1e-3}, 1e-6},
        {"|t(\xB5s) a (nV) b (pv) c (fV) d () e", {"a", "b", "c", "d", "e"}, {1e-9, 1e-12, 1e-15, 1, 1}, 1e-6},
        {"|t() a", {"a"}, {1}, 1},
        {"|time (fs)\tx\t(m)", {"x"}, {1e-3}, 1e-15},
    };
    for (const auto& c : cases) {
        // Every value in both rows is 1, so Time[0] equals the time factor and each signal's first
        // value equals its unit's factor.
        const SimResult r = Read(std::string(c.header) + "\n1 1 1 1 1 1 1 1\n2 1 1 1 1 1 1 1\n");
        ASSERT_TRUE(r.Read()) << c.header << ": " << r.Message;
        // No more than five signals are expected under the default limits, so the seven-entry
        // header is checked only on its first five names.
        const std::size_t n = std::min<std::size_t>(c.names.size(), 5);
        ASSERT_EQ(r.Signals.size(), n) << c.header;
        EXPECT_DOUBLE_EQ(r.Time[0], c.timeFactor) << c.header;
        for (std::size_t s = 0; s < n; ++s) {
            EXPECT_EQ(r.Signals[s].Name, c.names[s]) << c.header;
            // Cases may list fewer factors than names, so only the listed ones are compared.
            if (s < c.factors.size()) {
                EXPECT_DOUBLE_EQ(r.Signals[s].Values[0], c.factors[s]) << c.header << " " << s;
            }
        }
    }
}

TEST_F(TranReader, RefusedFiles) {
    const struct {
        const char* what;
        std::string text;
        ResultStatus status;
        const char* message;
    } cases[] = {
        {"no header", "0 1\n1 2\n", ResultStatus::NotValid, "Invalid .tran file ! Verify its syntax."},
        {"no signal", "|t(ns)\n0 1\n1 2\n", ResultStatus::NotValid, "Invalid .tran file ! Verify its syntax."},
        {"a time unit in capitals", "|t(US) a (V)\n0 1\n1 2\n", ResultStatus::NotValid,
         "Invalid .tran file ! Verify its syntax."},
        {"an unknown signal unit", "|t(us) a (kV)\n0 1\n1 2\n", ResultStatus::NotValid,
         "Invalid .tran file ! Verify its syntax."},
        {"one row", "|t(ns) a (V)\n0 1\n", ResultStatus::TooFewPoints,
         "No enough points in the input file to compute the FFT."},
        {"no row", "|t(ns) a (V)\n\n", ResultStatus::TooFewPoints,
         "No enough points in the input file to compute the FFT."},
    };
    // Each refused file leaves no signal: a malformed header gives NotValid and fewer than two
    // rows gives TooFewPoints, each with its fixed message.
    for (const auto& c : cases) {
        const SimResult r = Read(c.text);
        EXPECT_EQ(r.Status, c.status) << c.what;
        EXPECT_EQ(r.Message, c.message) << c.what;
        EXPECT_EQ(r.NbSignals(), 0) << c.what;
    }
    // A path where no file exists gives the Missing status instead of a throw.
    EXPECT_EQ(ReadTranFile(folder.Path() + "/none.tran").Status, ResultStatus::Missing);
}

// A unit letter after a row's numbers is not part of them: times ending in 's'
// and values in 'v' read as the plain numbers, scaled by the header's units.
TEST_F(TranReader, UnitLettersAfterTheNumbersOfARow) {
    const std::string header = "|t(ns) a (V) b (mV)\n";
    // The reference read has no unit letters; each variant below must give exactly the same times
    // and values.
    const SimResult plain = Read(header + "0 0.5 12\n1e-9 1.5 -3\n2.5 2 7.25\n");
    ASSERT_TRUE(plain.Read()) << plain.Message;
    for (const char* rows : {"0s 0.5V 12V\n1e-9s 1.5V -3V\n2.5s 2V 7.25V\n",
                             "0S\t0.5v\t12v\n1e-9S 1.5v -3v\n2.5S 2v 7.25v\n",
                             "0 0.5V 12\n1e-9s 1.5 -3v\n2.5 2 7.25V\n"}) {
        SCOPED_TRACE(rows);
        const SimResult r = Read(header + rows);
        ASSERT_TRUE(r.Read()) << r.Message;
        EXPECT_EQ(r.Time, plain.Time);
        ASSERT_EQ(r.NbSignals(), 2);
        for (int s = 0; s < 2; ++s) EXPECT_EQ(r.Signals[s].Values, plain.Signals[s].Values) << s;
    }
    // A letter alone is no number.
    EXPECT_THROW(Read(header + "0 1 1\ns 1 1\n"), ConversionError);
}

TEST_F(TranReader, RowLimitAndShortRows) {
    // With the bound {5, 3} only three rows are read, so "3 7 8" is dropped; the short row "1 3"
    // gives b the value 0.
    const SimResult r = Read("|t(ns) a (V) b (V)\n0 1 2\n1 3\n2 5 6\n3 7 8\n", {5, 3});
    ASSERT_EQ(r.NbPt(), 3);
    EXPECT_DOUBLE_EQ(r.Signals[1].Values[1], 0.0);  // the row lacks it
    EXPECT_DOUBLE_EQ(r.Signals[1].Values[2], 6.0);
}

}  // namespace
