// The print-table reader on hand-written tables in the layouts WinSPICE and
// ngspice write: naming of header words, limits, page breaks and blocks of
// columns, and the tables it refuses.
#include "common/test_folder.h"

#include "simresults/result_readers.h"
#include "util/errors.h"

#include <gtest/gtest.h>

namespace {

const std::string Head = "  title\n  Transient Analysis\n----\n";
const std::string Dashes = "----\n";

// A header line as ngspice writes it: "Index", "time" and the columns, 16 wide.
std::string HeaderLine(const std::vector<std::string>& columns) {
    std::string h = "Index   time            ";
    for (const std::string& c : columns) h += c + std::string(c.size() < 16 ? 16 - c.size() : 1, ' ');
    return h + "\n";
}

// Rows "i TAB time TAB v... TAB" from `first`, value k of row i being i + k/10.
std::string Rows(int first, int count, int columns) {
    std::string text;
    for (int i = first; i < first + count; ++i) {
        text += std::to_string(i) + "\t" + std::to_string(i) + "e-09\t";
        for (int k = 1; k <= columns; ++k) text += std::to_string(i) + "." + std::to_string(k) + "\t";
        text += "\n";
    }
    return text;
}

TEST(PrintColumnSignal, NamesAndKindsOfHeaderWords) {
    struct Case {
        const char* word;
        bool ngspiceNames;
        const char* name;
        SignalKind kind;
    };
    const SignalKind V = SignalKind::Voltage, I = SignalKind::Current;
    const Case cases[] = {
        {"L2#branch", false, "I(L2)", I},
        {"VCurrR7#branch", false, "R7", I},
        {"i(vdd)", false, "i(vdd)", I},
        {"I(V1)", false, "I(V1)", I},
        {"v(out)", false, "v(out)", V},
        {"V_R1#branch", false, "R1", I},
        {"VC", false, "", I},
        // Lower case as ngspice writes it: the literal rules see voltages ...
        {"vcurrx1#branch", false, "vcurrx1#branch", V},
        {"l1#branch", false, "l1#branch", V},
        {"v1#branch", false, "v1#branch", V},
        // ... the ngspice forms see the currents.
        {"vcurrx1#branch", true, "x1", I},
        {"l1#branch", true, "I(l1)", I},
        {"v1#branch", true, "v1#branch", I},
        {"i(vcurrrverylon", true, "i(vcurrrverylon", I},
        {"v(averyveryvery", true, "v(averyveryvery", V},
        {"VCurrR7#branch", true, "R7", I},
        {"@c1[i]", true, "@c1[i]", V},
        {"level", true, "level", V},
    };
    for (const Case& c : cases) {
        const ColumnSignal s = PrintColumnSignal(c.word, c.ngspiceNames);
        EXPECT_EQ(s.Name, c.name) << c.word << " " << c.ngspiceNames;
        EXPECT_EQ(s.Kind, c.kind) << c.word << " " << c.ngspiceNames;
    }
}

class PrintTable : public ::testing::Test {
protected:
    TestFolder folder{"rudevi_print_table_"};
    SimResult Read(const std::string& text, const ReadOptions& options = TransientWindowOptions()) {
        return ReadTranTxtSimuFile(folder.Write("t.txt", text), options);
    }
};

TEST_F(PrintTable, ColumnsAndRowsAsWritten) {
    const SimResult r = Read(Head + HeaderLine({"v(out)", "VCurrX1#branch", "L2#branch"}) + Dashes + Rows(0, 4, 3));
    ASSERT_TRUE(r.Read()) << r.Message;
    EXPECT_EQ(r.Message, "");
    ASSERT_EQ(r.NbSignals(), 3);
    const char* names[] = {"v(out)", "X1", "I(L2)"};
    const char* columns[] = {"v(out)", "VCurrX1#branch", "L2#branch"};
    const SignalKind kinds[] = {SignalKind::Voltage, SignalKind::Current, SignalKind::Current};
    for (int s = 0; s < 3; ++s) {
        EXPECT_EQ(r.Signals[s].Name, names[s]);
        EXPECT_EQ(r.Signals[s].Column, columns[s]);
        EXPECT_EQ(r.Signals[s].Kind, kinds[s]);
    }
    ASSERT_EQ(r.NbPt(), 4);
    EXPECT_DOUBLE_EQ(r.Sample(2, 3).x, 3e-9);
    EXPECT_DOUBLE_EQ(r.Sample(2, 3).y, 3.3);
    EXPECT_DOUBLE_EQ(r.Sample(0, 0).y, 0.1);
}

TEST_F(PrintTable, LimitsOfSignalsAndSamples) {
    const std::string six = Head + HeaderLine({"v(1)", "v(2)", "v(3)", "v(4)", "v(5)", "v(6)"}) + Dashes + Rows(0, 10, 6);
    const SimResult r = Read(six);
    ASSERT_EQ(r.NbSignals(), 5);
    EXPECT_EQ(r.Signals[4].Name, "v(5)");
    EXPECT_DOUBLE_EQ(r.Signals[4].Values[9], 9.5);
    EXPECT_EQ(r.NbPt(), 10);
    EXPECT_FALSE(r.PointsLeftOut);

    // Rows past the limit are left out, and the result says so; a table that
    // ends at the limit leaves nothing out.
    ReadOptions few = SpectrumToolOptions();
    few.Limits = {2, 3};
    const SimResult cut = Read(six, few);
    ASSERT_EQ(cut.NbSignals(), 2);
    ASSERT_EQ(cut.NbPt(), 3);
    EXPECT_DOUBLE_EQ(cut.Sample(1, 2).y, 2.2);
    EXPECT_TRUE(cut.PointsLeftOut);
    few.Limits = {5, 10};
    EXPECT_FALSE(Read(six, few).PointsLeftOut);
    // Past a page break too.
    const std::string header = HeaderLine({"v(1)", "v(2)"});
    few.Limits = {2, 3};
    EXPECT_TRUE(Read(Head + header + Dashes + Rows(0, 3, 2) + "\f\n" + header + Dashes + Rows(3, 2, 2), few).PointsLeftOut);
}

TEST_F(PrintTable, AValueThatEndsTheLineIsNotTaken) {
    // The row's last value lacks its TAB: the first value is stored, the second not.
    const SimResult r = Read(Head + HeaderLine({"v(1)", "v(2)"}) + Dashes + "0\t0\t1.5\t2.5\n1\t1e-9\t3.5\t4.5\t\n");
    ASSERT_EQ(r.NbPt(), 2);
    EXPECT_DOUBLE_EQ(r.Signals[0].Values[0], 1.5);
    EXPECT_DOUBLE_EQ(r.Signals[1].Values[0], 0.0);
    EXPECT_DOUBLE_EQ(r.Signals[1].Values[1], 4.5);
}

// A file that ends inside its last row (the simulator still writing, or a cut
// copy): the table ends before that row, whose missing values would otherwise
// read as 0, and the result says so.
TEST_F(PrintTable, ARowCutByTheEndOfTheFileIsLeftOut) {
    const std::string two = HeaderLine({"v(1)", "v(2)"}), other = HeaderLine({"i(v1)"});
    const std::string four = Head + two + Dashes + Rows(0, 4, 2);
    const struct {
        const char* what;
        std::string text;
        int points;
        bool cut;
    } cases[] = {
        {"whole", four, 4, false},
        {"a value missing", four + "4\t4e-09\t4.1\t", 4, true},
        {"the last value without its TAB", four + "4\t4e-09\t4.1\t4.2", 4, true},
        {"only the index", four + "4", 4, true},
        {"empty lines after the cut row", four + "4\t4e-09\t\n\n  \n", 4, true},
        {"cut in a later block of columns", four + "\f\n" + Head + other + Dashes + Rows(0, 2, 1) + "2\t2e-09\t", 2,
         true},
        {"the only row", Head + two + Dashes + "0\t0\t0.1\t", 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const SimResult r = Read(c.text);
        EXPECT_EQ(r.NbPt(), c.points);
        EXPECT_EQ(r.Cut, c.cut);
        for (std::size_t s = 0; s < r.Signals.size(); ++s) {
            ASSERT_EQ(r.Signals[s].Values.size(), static_cast<std::size_t>(c.points));
            if (c.points > 1) {
                EXPECT_DOUBLE_EQ(r.Signals[s].Values[1], s < 2 ? 1.1 + 0.1 * s : 1.1);
            }
        }
    }
}

// The tables it refuses, and the message each gives.
TEST_F(PrintTable, RefusedTables) {
    const std::string header = HeaderLine({"v(1)"});
    const struct {
        const char* what;
        std::string text;
        ResultStatus status;
    } cases[] = {
        {"header and no data row", Head + header + Dashes, ResultStatus::NoData},
        {"header, dashes, a form feed and no data row", Head + header + Dashes + "\f\n", ResultStatus::NoData},
        {"title with one blank", " title\n  Transient Analysis\n----\n" + header + Dashes + Rows(0, 2, 1),
         ResultStatus::NotValid},
        {"no dashes under the header", Head + header + Rows(0, 2, 1), ResultStatus::NotValid},
        {"no time column", Head + "Index   frequency       v(1)\n" + Dashes + Rows(0, 2, 1), ResultStatus::NotValid},
        {"four lines", Head + header, ResultStatus::NotValid},
        {"empty", "", ResultStatus::NotValid},
    };
    for (const auto& c : cases) {
        const SimResult r = Read(c.text);
        EXPECT_EQ(r.Status, c.status) << c.what;
        EXPECT_EQ(r.Message, "No transient simulation result file (.txt) found!") << c.what;
        EXPECT_EQ(r.NbSignals(), 0) << c.what;
        EXPECT_EQ(r.NbPt(), 0) << c.what;
    }
    const SimResult missing = ReadTranTxtSimuFile(folder.Path() + "/none.txt");
    EXPECT_EQ(missing.Status, ResultStatus::Missing);
    EXPECT_EQ(missing.Message, "No transient simulation result file (.txt) found!");
}

TEST_F(PrintTable, ANumberItCannotReadStopsTheRead) {
    EXPECT_THROW(Read(Head + HeaderLine({"v(1)"}) + Dashes + "0\t0\t1.5x\t\n"), ConversionError);
}

// Without "set nobreak" ngspice starts a page every 57 rows or so: a form feed
// and the header again, the rows going on.
TEST_F(PrintTable, PageBreaksRepeatTheHeaderAndTheRowsGoOn) {
    const std::string header = HeaderLine({"v(1)", "v(2)"});
    const SimResult r = Read(Head + header + Dashes + Rows(0, 3, 2) + "\f\n" + header + Dashes + Rows(3, 3, 2) +
                             "\f\n" + header + Dashes + Rows(6, 2, 2));
    ASSERT_EQ(r.NbSignals(), 2);
    ASSERT_EQ(r.NbPt(), 8);
    for (int i = 0; i < 8; ++i) {
        EXPECT_DOUBLE_EQ(r.Time[i], i * 1e-9) << i;
        EXPECT_DOUBLE_EQ(r.Signals[1].Values[i], i + 0.2) << i;
    }
}

// A wide print comes in blocks of columns, each after a form feed with its own
// title and header, its rows numbered from 0 again; a block may be paged too.
TEST_F(PrintTable, BlocksOfColumnsAddTheirSignals) {
    const std::string first = HeaderLine({"v(1)", "v(2)"}), second = HeaderLine({"i(v1)", "l1#branch"});
    const std::string text = Head + first + Dashes + Rows(0, 2, 2) + "\f\n" + first + Dashes + Rows(2, 2, 2) +
                             "\f\n" + Head + second + Dashes + Rows(0, 3, 2) + "\f\n" + second + Dashes +
                             Rows(3, 1, 2);
    const SimResult r = Read(text);
    ASSERT_EQ(r.NbSignals(), 4);
    EXPECT_EQ(r.Signals[2].Name, "i(v1)");
    EXPECT_EQ(r.Signals[3].Name, "I(l1)");
    EXPECT_EQ(r.Signals[3].Kind, SignalKind::Current);
    ASSERT_EQ(r.NbPt(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_DOUBLE_EQ(r.Signals[1].Values[i], i + 0.2) << i;
        EXPECT_DOUBLE_EQ(r.Signals[3].Values[i], i + 0.2) << i;
    }
    // Within the limit the first columns of the next block are taken.
    ReadOptions three = TransientWindowOptions();
    three.Limits.MaxSignals = 3;
    const SimResult cut = Read(text, three);
    ASSERT_EQ(cut.NbSignals(), 3);
    EXPECT_DOUBLE_EQ(cut.Signals[2].Values[3], 3.1);
}

TEST_F(PrintTable, CarriageReturnLineEnds) {
    std::string text = Head + HeaderLine({"v(1)"}) + Dashes + Rows(0, 3, 1);
    for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 2)) text.insert(at, "\r");
    const SimResult r = Read(text);
    ASSERT_EQ(r.NbPt(), 3);
    EXPECT_DOUBLE_EQ(r.Signals[0].Values[2], 2.1);
}

}  // namespace
