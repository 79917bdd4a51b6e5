// The print-table reader on tables that ngspice writes during the test: a
// transient run printing voltages and currents, the same print in ngspice's
// paged and narrow layout, and a print of more than 30 vectors, which ngspice
// splits into blocks of columns.
#include "common/ngspice_run.h"
#include "common/test_folder.h"

#include "simresults/result_readers.h"
#include "simresults/sample_checks.h"
#include "util/eng_number.h"
#include "util/text_words.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

class NgspiceTables : public ::testing::Test {
protected:
    void SetUp() override {
        if (!FileExists(Ngspice)) GTEST_SKIP() << "ngspice is not installed: the real simulator runs are skipped";
    }
    // Runs ngspice on the circuit with the control lines; returns its log.
    std::string Run(const std::string& circuit, const std::string& control) {
        folder.Write("run.cir", "reader test\n" + circuit + ".control\nrun\n" + control + ".endc\n.end\n");
        return RunNgspiceBatch(folder.Path(), "run.cir");
    }
    // The number ngspice echoed after "points " into its log (-1 when none).
    static int EchoedPoints(const std::string& log) {
        for (const std::string& line : SplitTextLines(log))
            if (FirstWord(line) == "points") return static_cast<int>(ParseEngValue(NthWord(line, 2)));
        return -1;
    }
    std::string File(const std::string& name) const { return folder.Path() + "/" + name; }

    TestFolder folder{"rudevi_ngspice_tables_", false};
};

const std::string Circuit =
    "V1 1 0 PULSE(0 1 0 1n 1n 5n 10n)\nR1 1 2 1k\nVCurrR1 2 3 0\nC1 3 0 1p\nL1 1 4 1u\nR2 4 0 50\n.tran 0.1n 20n\n";
const std::string Six = "V(1) V(2) I(VCurrR1) L1#branch v(3) i(V1)";
const std::string Count = "let npts = length(time)\necho points $&npts\n";

TEST_F(NgspiceTables, SixVectorsGiveFiveSignalsWithTheirNamesKindsAndSamples) {
    const std::string log = Run(Circuit, "set nobreak\nset width=512\nprint " + Six + " > six.txt\n" + Count +
                                             "unset nobreak\nprint " + Six + " > paged.txt\nset width=80\nprint " + Six +
                                             " > narrow.txt\n");
    const int points = EchoedPoints(log);
    ASSERT_GT(points, 100) << log;
    const SimResult r = ReadTranTxtSimuFile(File("six.txt"));
    ASSERT_TRUE(r.Read()) << r.Message << "\n" << log;
    const struct {
        const char* name;
        SignalKind kind;
    } expected[] = {{"v(1)", SignalKind::Voltage},
                    {"v(2)", SignalKind::Voltage},
                    {"i(vcurrr1)", SignalKind::Current},
                    {"I(l1)", SignalKind::Current},
                    {"v(3)", SignalKind::Voltage}};
    ASSERT_EQ(r.NbSignals(), 5);
    for (int s = 0; s < 5; ++s) {
        EXPECT_EQ(r.Signals[s].Name, expected[s].name);
        EXPECT_EQ(r.Signals[s].Kind, expected[s].kind) << expected[s].name;
    }
    EXPECT_EQ(r.NbPt(), points);
    EXPECT_DOUBLE_EQ(r.Time.front(), 0.0);
    EXPECT_DOUBLE_EQ(r.Time.back(), 20e-9);
    // v(1) is the pulse: 1 V on its top from 1 to 6 ns, 0 from 7 to 10 ns; the
    // probe's current is the one of R1.
    for (int i = 0; i < points; ++i) {
        const double t = r.Time[i];
        const double level = t > 1.01e-9 && t < 5.99e-9 ? 1.0 : (t > 7.01e-9 && t < 9.99e-9 ? 0.0 : -1.0);
        if (level >= 0) {
            EXPECT_NEAR(r.Signals[0].Values[i], level, 1e-9) << t;
        }
        EXPECT_NEAR(r.Signals[2].Values[i], (r.Signals[0].Values[i] - r.Signals[1].Values[i]) / 1000, 1e-9) << t;
    }

    // With pages (a form feed and the header every 50 rows or so) and with blocks
    // of three columns (80 characters wide) the same signals and samples come back.
    for (const char* other : {"paged.txt", "narrow.txt"}) {
        const SimResult o = ReadTranTxtSimuFile(File(other));
        ASSERT_EQ(o.NbSignals(), 5) << other;
        ASSERT_EQ(o.NbPt(), points) << other;
        EXPECT_EQ(o.Time, r.Time) << other;
        for (int s = 0; s < 5; ++s) {
            EXPECT_EQ(o.Signals[s].Name, r.Signals[s].Name) << other;
            EXPECT_EQ(o.Signals[s].Values, r.Signals[s].Values) << other << " " << r.Signals[s].Name;
        }
    }
    for (const char* other : {"paged.txt", "narrow.txt"})
        EXPECT_NE(TestFolder::Read(File(other)).find('\f'), std::string::npos) << other;
}

TEST_F(NgspiceTables, MoreThanThirtyVectorsComeInBlocksOfColumns) {
    // Node 33 and the probe source have names longer than a column: ngspice cuts
    // them to 15 characters, without their ')'.
    std::string circuit = "V1 1 0 PULSE(0 1 0 1n 1n 5n 10n)\n", vectors = "V(1)";
    for (int k = 1; k <= 34; ++k) {
        const std::string node = k == 33 ? "averyveryverylongnode" : "n" + std::to_string(k);
        circuit += "R" + std::to_string(k) + " 1 " + node + " 1k\nC" + std::to_string(k) + " " + node + " 0 " +
                   std::to_string(k) + "p\n";
        vectors += " v(" + node + ")";
    }
    circuit += "L1 1 l 1u\nVCurrLongElementName l 5 0\nR99 5 0 50\n.tran 0.5n 10n\n";
    vectors += " i(V1) L1#branch i(VCurrLongElementName)";
    const std::string log = Run(circuit, "set nobreak\nset width=512\nprint " + vectors +
                                             " > wide.txt\nprint v(averyveryverylongnode) > one.txt\n" + Count);
    const int points = EchoedPoints(log);
    ASSERT_GT(points, 10) << log;
    ASSERT_NE(TestFolder::Read(File("wide.txt")).find('\f'), std::string::npos) << "one block only";

    ReadOptions all = TransientWindowOptions();
    all.Limits.MaxSignals = 100;
    const SimResult r = ReadTranTxtSimuFile(File("wide.txt"), all);
    ASSERT_TRUE(r.Read()) << r.Message;
    ASSERT_EQ(r.NbSignals(), 38);
    EXPECT_EQ(r.NbPt(), points);
    EXPECT_EQ(r.Signals[0].Name, "v(1)");
    for (int k = 1; k <= 34; ++k) {
        EXPECT_EQ(r.Signals[k].Name, k == 33 ? "v(averyveryvery" : "v(n" + std::to_string(k) + ")");
        EXPECT_EQ(r.Signals[k].Kind, SignalKind::Voltage);
    }
    EXPECT_EQ(r.Signals[35].Name, "i(v1)");
    EXPECT_EQ(r.Signals[36].Name, "I(l1)");
    EXPECT_EQ(r.Signals[37].Name, "i(vcurrlongelem");
    for (int k = 35; k <= 37; ++k) EXPECT_EQ(r.Signals[k].Kind, SignalKind::Current) << r.Signals[k].Name;
    // The probe carries the inductor's current.
    EXPECT_EQ(r.Signals[37].Values, r.Signals[36].Values);
    // A column of the second block holds what ngspice prints of it alone.
    const SimResult one = ReadTranTxtSimuFile(File("one.txt"));
    ASSERT_EQ(one.NbSignals(), 1);
    EXPECT_EQ(r.Signals[33].Values, one.Signals[0].Values);

    // The window's limit keeps the first five columns and all the samples.
    const SimResult five = ReadTranTxtSimuFile(File("wide.txt"));
    ASSERT_EQ(five.NbSignals(), 5);
    EXPECT_EQ(five.NbPt(), points);
    EXPECT_EQ(five.Signals[4].Values, r.Signals[4].Values);
}

// What ngspice prints where it could not compute a value. A division by zero
// in a B-source is none: ngspice gives 1e+32 for 1/0 there and goes on (a NaN
// in a B-source stops the transient, and the print file stays empty). Vectors
// of its control language that overflow, take the logarithm of 0 or subtract
// infinities are printed as "inf", "-inf" and "nan" ("-nan" with its sign):
// the reader refuses each, naming the first line that holds one.
TEST_F(NgspiceTables, ValuesNgspiceCouldNotComputeAreRefusedNamingTheLine) {
    const std::string log = Run("V1 1 0 PWL(0 1 5n 0 10n 1)\nR1 1 0 1k\nB1 2 0 V=1/V(1)\nR2 2 0 1k\n.tran 1n 10n\n",
                                "set nobreak\nset width=512\nprint v(1) v(2) > division.txt\n"
                                "let big = (v(1)+1)*1e308*1e308\nlet lg = log10(v(1)-v(1))\nlet nn = big - big\n"
                                "print v(1) big > inf.txt\nprint v(1) lg > minusinf.txt\nprint v(1) nn > nan.txt\n");
    const SimResult division = ReadTranTxtSimuFile(File("division.txt"));
    ASSERT_TRUE(division.Read()) << division.Message << "\n" << log;
    const std::vector<double>& v2 = division.Signals[1].Values;
    EXPECT_EQ(*std::max_element(v2.begin(), v2.end()), 1e32);

    for (const char* name : {"inf.txt", "minusinf.txt", "nan.txt"}) {
        SCOPED_TRACE(name);
        const std::vector<std::string> lines = SplitTextLines(TestFolder::Read(File(name)));
        ASSERT_GT(lines.size(), 6u) << log;
        const std::string word = NthWord(lines[5], 4);  // the first row's value
        EXPECT_TRUE(IsNonFiniteWord(word)) << word;
        try {
            ReadTranTxtSimuFile(File(name));
            ADD_FAILURE() << "read";
        } catch (const SampleValueError& e) {
            EXPECT_EQ(e.Line(), 6u);
            EXPECT_NE(std::string(e.what()).find("holds \"" + word + "\", the simulator's text for a value it could not "
                                                 "compute"),
                      std::string::npos)
                << e.what();
        }
    }
    EXPECT_EQ(NthWord(SplitTextLines(TestFolder::Read(File("inf.txt")))[5], 4), "inf");
    EXPECT_EQ(NthWord(SplitTextLines(TestFolder::Read(File("minusinf.txt")))[5], 4), "-inf");
}

}  // namespace
