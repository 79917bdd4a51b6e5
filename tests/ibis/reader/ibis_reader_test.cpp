// The IBIS reader on real files nobody here wrote and on small hand-written texts.
#include "ibis/reader/ibis_reader.h"
#include "ibis/reader/ibis_tables.h"
#include "schematic/technology.h"
#include "util/file_io.h"
#include "util/text_words.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Decodes the lines as the window's text view holds them.
IbisDocument Load(const std::vector<std::string>& lines) {
    // Only Lines is set before LoadIbis runs, so each test checks what LoadIbis derives from those
    // lines alone. Pin and model counts and the pin grid land in the shared Ibis() state, not in
    // the returned document.
    IbisDocument doc;
    doc.Lines = lines;
    // LoadIbis fills both doc and the shared Ibis() state, so every check on Ibis() below reads
    // what the most recent Load left.
    LoadIbis(doc);
    return doc;
}

// Reads a file from the repository's data folder as one string per line, the form Load takes.
std::vector<std::string> Fixture(const std::string& name) {
    return ReadTextLines(std::string(RUDEVI_SOURCE_DIR) + "/tests/ibis/data/" + name);
}

// Expected counts for one real file. pins is checked against both Ibis().PinCount and the number
// of pin grid rows; models is checked against Ibis().ModelCount.
struct FixtureCase {
    const char* file;
    int pins, models;
};
const FixtureCase fixtures[] = {
    {"ibis_v1_1.ibs", 4, 1},          {"ibis_v3_2.ibs", 7, 1},
    {"ibis_v4_1_r_series.ibs", 6, 3}, {"ibis_v4_1_series_pin_mapping.ibs", 4, 1},
    {"ibis_v5_1.ibs", 4, 3},
};

// Files are loaded one after another and the counts must match exactly, so a load must not keep
// pins or models from the file before it.
TEST(IbisReaderFixtures, EachFileGivesItsPinsAndModels) {
    for (const FixtureCase& f : fixtures) {
        const IbisDocument doc = Load(Fixture(f.file));
        EXPECT_EQ(Ibis().PinCount, f.pins) << f.file;
        EXPECT_EQ(static_cast<int>(doc.PinRows.size()), f.pins) << f.file;
        EXPECT_EQ(Ibis().ModelCount, f.models) << f.file;
    }
}

TEST(IbisReaderFixtures, EveryLinePrefixLoadsWithinTheWholeFilesCounts) {
    for (const FixtureCase& f : fixtures) {
        const std::vector<std::string> all = Fixture(f.file);
        // n runs from 0 through all.size() inclusive, so the empty text and the whole file are
        // both loaded. The check is "at most" rather than "equal" because a cut can end before
        // later pins or models.
        for (size_t n = 0; n <= all.size(); ++n) {
            // The cast to long gives begin() + n a signed iterator offset.
            const IbisDocument doc = Load(std::vector<std::string>(all.begin(), all.begin() + static_cast<long>(n)));
            ASSERT_LE(Ibis().PinCount, f.pins) << f.file << " first " << n << " lines";
            ASSERT_LE(Ibis().ModelCount, f.models) << f.file << " first " << n << " lines";
        }
    }
}

TEST(IbisReaderFixtures, GridNamedFileLaysItsPinsOnTheGrid) {
    Load(Fixture("ibis_v5_1.ibs"));
    const IbisState& s = Ibis();
    EXPECT_EQ(s.PackageType, pfBga);
    // In grid names the letter gives the row and the digits the column, so B1 is column 1, row 2.
    const std::pair<int, int> cells[] = {{1, 1}, {2, 1}, {1, 2}, {2, 2}};  // A1 A2 B1 B2
    // The last argument 1 selects the first die; GridFileWithATopDie uses 2 for names with a
    // leading T.
    for (const auto& [column, row] : cells) EXPECT_NE(s.PinGrid.PinType(column, row, 1), pkEmpty) << column << row;
    // GridMaxColumn and GridMaxRow are kept per die, indexed from 1; A1 through B2 span two
    // columns and two rows.
    EXPECT_EQ(s.GridMaxColumn[1], 2);
    EXPECT_EQ(s.GridMaxRow[1], 2);
}

// ---- hand-written texts ----

TEST(IbisReader, KeywordsMatchTheirFirstCharactersOnlyInTheFirstColumn) {
    // A keyword counts only when its '[' is in column one: "[componENTs and more]" matches
    // [Component] whatever its case or tail, and the indented Manufacturer line is skipped. The
    // tab in "Acme\tInc" reads back as one blank.
    const IbisDocument doc = Load({"[componENTs and more] Chip-1", " [Manufacturer] Nobody", "[Manufacturer]  Acme\tInc",
                                   "[Date] 2024", "[IBIS Ver] 3.2"});
    EXPECT_EQ(doc.Component, "Chip-1");
    EXPECT_EQ(doc.Manufacturer, "Acme Inc");
    EXPECT_EQ(doc.Date, "2024");
    // The version is stored with its label prefix, as the window shows it.
    EXPECT_EQ(doc.Version, "Ibis version: 3.2");
}

TEST(IbisReader, GridPinNames) {
    struct Case {
        const char* name;
        int top, column, row;
    };
    // Each case gives the return value, column and row. "TA3" returns 1 (top die) and is read as
    // A3, while every other name returns 0. "A1" gives 1,1 and "Y20" gives 20,20, and the bare "7"
    // still lands on 1,1.
    const Case cases[] = {{"A1", 0, 1, 1},   {"AB12", 0, 12, 22}, {"Y20", 0, 20, 20}, {"TA3", 1, 3, 1},
                          {"I5", 0, 5, 20},  {"a10", 0, 10, 1},   {"7", 0, 1, 1},     {"AAA123", 0, 1, 21}};
    for (const Case& c : cases) {
        int column = 0, row = 0;
        EXPECT_EQ(ParseGridPinName(c.name, column, row), c.top) << c.name;
        EXPECT_EQ(column, c.column) << c.name;
        EXPECT_EQ(row, c.row) << c.name;
    }
}

TEST(IbisReader, ModelNamesClassifyPins) {
    // A lone "G" is pkEmpty rather than ground. Case does not matter, so "vss_a" is ground, "VDDQ"
    // and "vcc" are power, and "nc_x" is not connected. Any other name, such as "IO33", is a
    // signal.
    const std::pair<const char*, int> cases[] = {{"G", pkEmpty},       {"GND", pkGround},   {"vss_a", pkGround},
                                                 {"Power", pkPower},   {"VDDQ", pkPower},   {"vcc", pkPower},
                                                 {"NC", pkNotConnected}, {"nc_x", pkNotConnected}, {"IO33", pkSignal}};
    for (const auto& [model, kind] : cases) EXPECT_EQ(ClassifyModelName(model), kind) << model;
}

// Settings ride in comment lines such as "|pack_width" right after [Package Model]. A plain
// comment line is passed over, but the first line that is neither ends the section, so the later
// "|pack_epsr = 9" does not change PackageEpsr.
TEST(IbisReader, FourSidedFileWithHiddenKeywords) {
    const IbisDocument doc = Load({
        "[Component] Q8",
        "[Package Model] qfp8",
        "|pack_width = 4m",
        "|pack_height = 4m",
        "|pack_pitch = 1m",
        "|ic_width2 = 1.5m",
        "|ic_thickness = 200u",
        "|lead_altitude = 0.4m",
        "| a plain comment",
        "not a keyword: the section ends here",
        "|pack_epsr = 9",
        "[Pin] signal model R_pin L_pin C_pin",
        "1 A1 io 0.2 2n 1p",
        "2 VDD POWER",
        "| comment",
        "",
        "3 GND GND",
        "4 N4 NC",
        "5 S5 io",
        "6 S6 io",
        "7 S7 io",
        "8 S8 io",
        "[Model] io",
        "Model_type Output",
        "C_comp 2p 1p 3p",
        "[End]",
    });
    const IbisState& s = Ibis();
    // A qfp package with numbered pins is four-sided: eight pins give two per side, hence
    // GridMaxColumn and GridMaxRow of 2.
    EXPECT_EQ(s.PackageType, pfQfp);
    EXPECT_EQ(s.PinCount, 8);
    EXPECT_EQ(s.GridMaxColumn[1], 2);
    EXPECT_EQ(s.GridMaxRow[1], 2);
    // Suffixes scale values: "4m" is 0.004 and "200u" is 200e-6. ic_width2 sets DieWidth[2], and
    // DieCount becomes 2.
    EXPECT_DOUBLE_EQ(s.PackageWidth, 0.004);
    EXPECT_DOUBLE_EQ(s.PackagePitch[1], 0.001);
    EXPECT_DOUBLE_EQ(s.DieWidth[2], 0.0015);
    EXPECT_EQ(s.DieCount, 2);
    EXPECT_DOUBLE_EQ(s.DieThickness[1], 200e-6);
    EXPECT_DOUBLE_EQ(s.LeadAltitude[1], 0.0004);
    // ScanChipAltitude takes the same 0.0004 as the lead altitude of die 1.
    EXPECT_DOUBLE_EQ(s.ScanChipAltitude, 0.0004);
    EXPECT_DOUBLE_EQ(s.PackageEpsr, 4.0);  // after the line that ended the section
    EXPECT_TRUE(s.DieDefined[1]);
    // Cells by pin number in column 1; the model's type reaches the pins that use it.
    const std::pair<int, int> kinds[] = {{1, pkOutput}, {2, pkPower}, {3, pkGround}, {4, pkNotConnected}, {8, pkOutput}};
    // Numbered pins sit in column 1 at the row of their number. Pins 1 and 8 use model io, whose
    // Model_type Output makes them pkOutput; POWER, GND and NC give their own kinds.
    for (const auto& [row, kind] : kinds) EXPECT_EQ(s.PinGrid.PinType(1, row, 1), kind) << row;
    // PinName is padded to four characters, so "1" becomes "1   ".
    EXPECT_EQ(s.PinGrid.Find(1, 1, 1)->PinName, "1   ");
    EXPECT_EQ(s.PinGrid.Find(1, 2, 1)->SignalName, "VDD");
    ASSERT_EQ(doc.PinRows.size(), 8u);
    EXPECT_EQ(doc.PinRows[0], (IbisPinRow{"1", "A1", "io", "0.2", "2n", "1p"}));
    // Pin 2 gives no R, L or C of its own, and the file gives no package values, so its row falls
    // back to 0.1, 3.0n and 1.0p.
    EXPECT_EQ(doc.PinRows[1], (IbisPinRow{"2", "VDD", "POWER", "0.1", "3.0n", "1.0p"}));
    // Only pin 4 names model NC, hence the count of 1.
    EXPECT_EQ(doc.LabelNc, "1 pins not connected (NC)");
    EXPECT_EQ(s.Models[1].ModelType, "Output");
    EXPECT_EQ(s.Models[1].CComp, "2p");
}

TEST(IbisReader, TwoRowFileListsTheSecondRowBackUp) {
    // A dil package runs down the first side and back up the second. With 16 pins, pin 9 sits at
    // column 2, row 8 and pin 16 at column 2, row 1, which the loop checks as 17 - pin against row
    // pin.
    std::vector<std::string> lines = {"[Package Model] dil16", "|pack_pitch = 2.54m", "[Pin]"};
    for (int pin = 1; pin <= 16; ++pin) lines.push_back(std::to_string(pin) + " S" + std::to_string(pin) + " io");
    Load(lines);
    const IbisState& s = Ibis();
    EXPECT_EQ(s.PackageType, pfDil);
    EXPECT_EQ(s.GridMaxColumn[1], 2);
    EXPECT_EQ(s.GridMaxRow[1], 8);
    for (int pin = 1; pin <= 8; ++pin) {
        EXPECT_EQ(PinListColumnOf(pin, 1), 1) << pin;
        EXPECT_EQ(PinListRowOf(pin, 1), pin) << pin;
        EXPECT_EQ(PinListColumnOf(17 - pin, 1), 2) << 17 - pin;
        EXPECT_EQ(PinListRowOf(17 - pin, 1), pin) << 17 - pin;
    }
}

TEST(IbisReader, GridFileWithATopDie) {
    // A leading T sends a pin to die 2 with the T stripped: "TA3" lands at column 3, row 1 and
    // "TC1" at column 1, row 3 of die 2. Die 1's grid stays 2 by 2 from A1 and B2 alone.
    Load({"[Package Model] BGA_4", "|ic_name2 = top", "[Pin]", "A1 S1 io", "B2 VDD POWER", "TA3 T3 io", "TC1 G GND"});
    const IbisState& s = Ibis();
    EXPECT_EQ(s.DieCount, 2);
    EXPECT_EQ(s.DieName[2], "top");
    EXPECT_EQ(s.PinGrid.PinType(1, 1, 1), pkSignal);
    EXPECT_EQ(s.PinGrid.PinType(2, 2, 1), pkPower);
    EXPECT_EQ(s.PinGrid.PinType(3, 1, 2), pkSignal);
    EXPECT_EQ(s.PinGrid.PinType(1, 3, 2), pkGround);
    EXPECT_EQ(s.PinGrid.PinType(3, 1, 1), pkEmpty);
    EXPECT_EQ(PinListColumnOf(3, 2), 3);
    EXPECT_EQ(s.GridMaxColumn[2], 3);
    EXPECT_EQ(s.GridMaxRow[2], 3);
    EXPECT_EQ(s.GridMaxColumn[1], 2);
}

TEST(IbisReader, CurvesSupplyAndEdges) {
    // SupplyVdd is set here so the result does not hang on a value another test left in Tech().
    Tech().SupplyVdd = 3.3;
    const IbisDocument doc = Load({
        "[Model] drv",
        "[Voltage Range] 3.3V 3.0V 3.6V",
        "[Pulldown]",
        "| V I(typ) I(min) I(max)",
        "-3.3V -30mA NA NA",
        "0 0 0 0",
        "3.3 40m 30m 50m",
        "5.0 50mA",
        "[Pullup]",
        "0 -1m",
        "1.0 -2m",
        "[Rising Waveform]",
        "R_fixture = 50",
        "V_fixture = 0",
        "0.0s 0.0V",
        "1ns 1.0V",
        "2ns 3.0V",
        "3ns 3.3V",
        "[GND Clamp]",
        "-3.3 -0.5",
        "-1.0 -0.1",
        "[End]",
    });
    const IbisModel& m = Ibis().Models[1];
    // Vref takes the typical value of [Voltage Range], with "3.3V" read as 3.3.
    EXPECT_DOUBLE_EQ(m.Vref, 3.3);
    ASSERT_EQ(m.Pulldown.Count, 4);
    EXPECT_DOUBLE_EQ(m.Pulldown.PointAt(1).Sweep, -3.3);
    EXPECT_DOUBLE_EQ(m.Pulldown.PointAt(1).Value, -0.03);
    // The 3.3 V point is not above Vref 3.3, so the 5.0 V point's 50mA is taken.
    EXPECT_DOUBLE_EQ(m.PulldownCurrent, 0.05);  // first point above Vref
    EXPECT_EQ(doc.ModelRows[0][4], " 50mA");
    // The pull-up table ends at 1.0 V, below Vref, so no point qualifies and its cell reads "n.a".
    EXPECT_EQ(doc.ModelRows[0][3], "n.a");
    // R_fixture and V_fixture are not curve points, which leaves four.
    ASSERT_EQ(m.RisingWaveform.Count, 4);
    EXPECT_DOUBLE_EQ(m.RisingWaveform.PointAt(2).Sweep, 1e-9);
    EXPECT_EQ(doc.ModelRows[0][7], "1.00ns");
    EXPECT_DOUBLE_EQ(m.GndClamp.PointAt(1).Value, -0.5);
    // The ground clamp cell reads 500mA, the size of the -0.5 A at the first point.
    EXPECT_EQ(doc.ModelRows[0][6], "500mA");
    EXPECT_EQ(doc.ModelRows[0][9], "3.30 V");
    // Only the typical 3.3 feeds the supply range, so both ends read 3.3.
    EXPECT_EQ(doc.Voltage, "3.3..3.3 V");
}

// The table holds 64 models, and each further [Model] overwrites slot 64, so m66 is kept and the
// error label is set. ModelItems still lists all 66 names.
TEST(IbisReader, AFullModelTableKeepsReplacingTheLastSlot) {
    std::vector<std::string> lines;
    for (int k = 1; k <= 66; ++k) lines.push_back("[Model] m" + std::to_string(k));
    const IbisDocument doc = Load(lines);
    EXPECT_EQ(Ibis().ModelCount, 64);
    EXPECT_EQ(Ibis().Models[64].Name, "m66");
    EXPECT_EQ(doc.LabelError, "Error : model data base full!");
    EXPECT_EQ(doc.ModelItems.size(), 66u);
}

TEST(IbisReader, OneCharacterModelNameIsPassedAndTablesGoToThePreviousModel) {
    // "x" is one character long, so no model is made and the [Pulldown] point joins "keep".
    Load({"[Model] keep", "[Model] x", "[Pulldown]", "0 1m"});
    EXPECT_EQ(Ibis().ModelCount, 1);
    EXPECT_EQ(Ibis().Models[1].Pulldown.Count, 1);
}

TEST(IbisReader, OnlyTheFirstPinSectionIsRead) {
    // The second [Pin] section is skipped and pin 3 is not counted. Reading goes on, so the later
    // [Model] still counts.
    Load({"[Pin]", "1 A io", "2 B io", "[Pin]", "3 C io", "[Model] io"});
    EXPECT_EQ(Ibis().PinCount, 2);
    EXPECT_EQ(Ibis().ModelCount, 1);
}

// ---- behaviour that differs from a literal reading of the old reader ----

TEST(IbisReaderMends, TheFamilyResetsAtEveryLoadAndComesFromThePinNamesWhenNoneIsNamed) {
    // A file naming no family: numbers are four-sided, so pins 1 and 11 keep their
    // own cells (as grid names both would read column 1, row 1).
    const std::vector<std::string> numbered = {"[Pin]", "1 A io", "11 B io"};
    // The first load leaves either no family or dil8 behind, and the next load must not inherit
    // it. Numbered pins with no [Package Model] are four-sided, putting pin 11 at column 1, row
    // 11.
    for (const char* before : {"", "[Package Model] dil8"}) {
        Load({before, "[Pin]", "1 X io", "2 Y io"});
        Load(numbered);
        EXPECT_EQ(Ibis().PackageType, pfQfp) << before;
        EXPECT_EQ(Ibis().PinGrid.Find(1, 1, 1)->SignalName, "A") << before;
        EXPECT_EQ(Ibis().PinGrid.Find(1, 11, 1)->SignalName, "B") << before;
    }
    // Grid names take the grid family.
    Load({"[Pin]", "A1 A io", "B3 B io"});
    // With no family named, grid names pick the grid family: "B3" is column 3, row 2.
    EXPECT_EQ(Ibis().PackageType, pfBga);
    EXPECT_EQ(Ibis().PinGrid.Find(3, 2, 1)->SignalName, "B");
}

// The first load fills die 2 through "TB2" and sets a 5.0 V supply. The second load has neither,
// so die 2's cell must be empty again, DieCount back to 1 and the range 1.8..1.8 V.
TEST(IbisReaderMends, EveryLoadClearsBothDiesAndTheSupplyRange) {
    Load({"[Package Model] bga", "[Pin]", "A1 A io", "TB2 B io", "[Model] io", "[Voltage Range] 5.0 4.5 5.5"});
    EXPECT_EQ(Ibis().PinGrid.PinType(2, 2, 2), pkSignal);
    EXPECT_DOUBLE_EQ(Ibis().SupplyMax, 5.0);
    const IbisDocument doc = Load({"[Package Model] bga", "[Pin]", "A1 A io", "[Model] io", "[Voltage Range] 1.8 1.7 1.9"});
    EXPECT_EQ(Ibis().PinGrid.PinType(2, 2, 2), pkEmpty);
    EXPECT_EQ(Ibis().DieCount, 1);
    EXPECT_DOUBLE_EQ(Ibis().SupplyMax, 1.8);
    EXPECT_DOUBLE_EQ(Ibis().SupplyMin, 1.8);
    EXPECT_EQ(doc.Voltage, "1.8..1.8 V");
}

TEST(IbisReaderMends, EveryPinOfAFourSidedPackageIsLaidOut) {
    struct Case {
        int pins, perHorizontalSide, perVerticalSide;
    };
    // Each case gives the pins per horizontal and per vertical side that a count yields; three
    // pins give no horizontal side at all.
    const Case cases[] = {{8, 2, 2}, {13, 3, 4}, {14, 3, 4}, {15, 3, 5}, {3, 0, 2}};
    for (const Case& c : cases) {
        std::vector<std::string> lines = {"[Package Model] qfp", "[Pin]"};
        for (int n = 1; n <= c.pins; ++n) lines.push_back(std::to_string(n) + " S" + std::to_string(n) + " io");
        Load(lines);
        EXPECT_EQ(Ibis().GridMaxColumn[1], c.perHorizontalSide) << c.pins;
        EXPECT_EQ(Ibis().GridMaxRow[1], c.perVerticalSide) << c.pins;
        // A cell for the highest-numbered pin with PinR above zero shows that placement reached
        // the last pin.
        EXPECT_GT(Ibis().PinGrid.Find(1, c.pins, 1)->PinR, 0) << c.pins;
    }
}

TEST(IbisReaderMends, BlankCommentAndFixtureLinesAddNoCurvePoint) {
    // "[Comment char] #_char" makes '#' the comment sign. The blank, comment, fixture and C_dut
    // lines inside the waveform add nothing, leaving only "0 3.3" and "1n 0".
    Load({"[Comment char] #_char", "[Model] io", "[Falling Waveform]", "", "# a comment", "R_fixture = 50",
          "C_fixture = 0", "L_fixture = 0", "C_dut = 0", "V_fixture_min = 0", "0 3.3", "1n 0"});
    const IbisCurve& c = Ibis().Models[1].FallingWaveform;
    ASSERT_EQ(c.Count, 2);
    EXPECT_DOUBLE_EQ(c.PointAt(1).Value, 3.3);
    EXPECT_DOUBLE_EQ(c.PointAt(2).Sweep, 1e-9);
}

TEST(IbisReaderMends, PinLineWordsAreSeparatedByBlanksAndTabsOnly) {
    // Only blanks and tabs split words, so ';' and parentheses stay inside words: "a;b", "DQ(0)",
    // "io;z".
    const IbisDocument doc =
        Load({"[Pin]", "1 a;b io 1m 1n 1p", "2\tDQ(0)\tio", "3 x)y io;z 2m\t2n 2p", "[Model] io"});
    ASSERT_EQ(doc.PinRows.size(), 3u);
    EXPECT_EQ(doc.PinRows[0], (IbisPinRow{"1", "a;b", "io", "1m", "1n", "1p"}));
    EXPECT_EQ(doc.PinRows[1][1], "DQ(0)");
    EXPECT_EQ(doc.PinRows[1][2], "io");
    EXPECT_EQ(doc.PinRows[2], (IbisPinRow{"3", "x)y", "io;z", "2m", "2n", "2p"}));
}

TEST(IbisReaderMends, AVoltageWithItsUnitReadsAsTheNumber) {
    // A trailing V or v is dropped before the number is read, and a bare number reads as it
    // stands.
    const std::pair<const char*, double> cases[] = {{"5V", 5.0}, {"3.3V", 3.3}, {"2.5v", 2.5}, {"1.8", 1.8}};
    for (const auto& [word, volts] : cases) {
        Load({"[Model] io", std::string("[Voltage Range] ") + word + " 1 2"});
        EXPECT_DOUBLE_EQ(Ibis().Models[1].Vref, volts) << word;
    }
}

}  // namespace

namespace {

// Numbers the pins from 1 in the given order and writes one "number signal model" line for each
// under [Pin].
std::vector<std::string> PinLines(const std::vector<std::pair<std::string, std::string>>& signalsAndModels) {
    std::vector<std::string> lines = {"[Pin]"};
    int n = 0;
    for (const auto& [signal, model] : signalsAndModels)
        lines.push_back(std::to_string(++n) + " " + signal + " " + model);
    return lines;
}

// Families start with seven fixed entries, then generic names cut at the first separator (DQ from
// DQ_0 to DQ_15, A from A-B-C). A name whose separator is its first or last character gives none,
// and supply pins come last as '+', model and signal.
TEST(IbisPinFamilies, GenericNamesFromSignalNamesAndSuppliesLast) {
    std::vector<std::pair<std::string, std::string>> pins;
    for (int k = 0; k < 16; ++k) pins.push_back({"DQ_" + std::to_string(k), "io"});
    pins.push_back({"_X", "io"});    // separator first: no generic name
    pins.push_back({"Y-", "io"});    // separator last: none either
    pins.push_back({"A-B-C", "io"});  // up to the first separator
    pins.push_back({"VDD", "POWER"});
    const IbisDocument doc = Load(PinLines(pins));
    const std::vector<std::string> expected = {"*",      "all power", "all gnd", "all input", "all output",
                                               "all io", "all nc",    "DQ",      "A",         "+POWER_VDD"};
    EXPECT_EQ(doc.Families, expected);
    // The memo counts the pins sharing each generic name: 16 for DQ.
    EXPECT_NE(std::find(doc.Memo.begin(), doc.Memo.end(), ". 16 pins use generic name \"DQ\""), doc.Memo.end());
}

// A model name must match in full, whatever its case: "io_2" pins count for IO_2 only, and "IO"
// pins for IO only, though IO is a prefix of IO_2.
TEST(IbisModelCountMends, APinCountsForTheModelItNamesOnly) {
    std::vector<std::pair<std::string, std::string>> pins;
    for (int k = 0; k < 10; ++k) pins.push_back({"S" + std::to_string(k), "IO"});
    for (int k = 0; k < 3; ++k) pins.push_back({"T" + std::to_string(k), "io_2"});
    std::vector<std::string> lines = PinLines(pins);
    lines.insert(lines.end(), {"[Model] IO", "[Model] IO_2"});
    const IbisDocument doc = Load(lines);
    // As a prefix, IO would also count for IO_2 (13); and the 13th pin lies past
    // the four sides of 3 pins that 13 pins give, yet it counts.
    EXPECT_EQ(Ibis().Models[1].UseCount, 10);
    EXPECT_EQ(Ibis().Models[2].UseCount, 3);
    // The Calls column, index 10 of a model row, shows the same use counts as text.
    EXPECT_EQ(doc.ModelRows[0][10], "10");
    EXPECT_EQ(doc.ModelRows[1][10], "3");
}

}  // namespace
