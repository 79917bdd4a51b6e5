/*
 * Tests the technology file reader and what it sets: each key's value and scaling, the start
 * values, later files overwriting key by key, the status lines of a read and of a missing file,
 * the supply voltage text, and the defaults that a symbol inserted by a click takes. The fixture
 * resets the technology before and after each test and restores '.' as the decimal separator, so
 * one test's values never reach the next. Load writes the text to a file in the fixture directory
 * and returns the names the reader reports through its callback, in report order.
 */
#include "schematic/technology.h"

#include "schematic/schematic_file.h"
#include "schematic/symbol_kinds.h"
#include "schematic_fixture.h"
#include "util/eng_number.h"

#include <utility>
#include <vector>

namespace {

class Technology : public SchematicTest {
protected:
    void SetUp() override {
        SchematicTest::SetUp();
        ResetTechnology();
    }
    void TearDown() override {
        ResetTechnology();
        SetDecimalSeparator('.');
        SchematicTest::TearDown();
    }
    // Loads the text as a technology file; returns the names the reader set, in order.
    std::vector<std::string> Load(const std::string& text, const std::string& name = "t.tec") {
        std::vector<std::string> set;
        LoadTechnologyFile(WriteFile(name, text), [&](const std::string& n) { set.push_back(n); });
        return set;
    }
};

using Values = std::vector<std::pair<std::string, std::string>>;

struct LineCase {
    const char* text;
    Values values;                  // name and text after reading
    std::vector<std::string> set;   // names the reader reported
};

// Scaling shows in the stored numbers: CD=2e-15 reads back 2, IOC=4e-12 reads back 4, LD=1e-9
// reads back 1 and CS=3e-5 reads back 30. A malformed number stores 1.0 before scaling, so CD=x
// reads back 1E15. A unit letter after the number is not applied: TDelay=100p stores 100.
TEST_F(Technology, EachKeySetsItsValueWithItsScaling) {
    const LineCase cases[] = {
        {"VDD=3.3\n", {{"SupplyVdd", "3.3"}}, {"SupplyVdd"}},
        {"vdd=3.3\n", {{"SupplyVdd", "3.3"}}, {"SupplyVdd"}},
        {"VDD = 3.3V\n", {{"SupplyVdd", "3.3"}}, {"SupplyVdd"}},
        {"VDD=-2.5\r\n", {{"SupplyVdd", "-2.5"}}, {"SupplyVdd"}},
        {"TDelay=100p\n", {{"TechTypicalDelay", "100"}}, {"TechTypicalDelay"}},
        {"TC=2e-3\n", {{"TechTypicalCurrent", "0.002"}}, {"TechTypicalCurrent"}},
        {"CD=2e-15\n", {{"TechGateCapacitance", "2"}}, {"TechGateCapacitance"}},
        {"CS=3e-5\n", {{"TechSurfaceCapacitance", "30"}}, {"TechSurfaceCapacitance"}},
        {"GA=0.25\n", {{"TechGateActivity", "0.25"}}, {"TechGateActivity"}},
        {"IOC=4e-12\n", {{"IcemIoCapacitance", "4"}}, {"IcemIoCapacitance"}},
        {"ISP=0.05\n", {{"IcemSwitchingFraction", "0.05"}}, {"IcemSwitchingFraction"}},
        {"LD=1e-9\nLQ=2e-9\nLP=3e-9\nLB=4e-9\nLU=5e-9\nLC=6e-9\n",
         {{"TechPackageInductance[1]", "1"}, {"TechPackageInductance[2]", "2"}, {"TechPackageInductance[3]", "3"},
          {"TechPackageInductance[4]", "4"}, {"TechPackageInductance[5]", "5"}, {"TechPackageInductance[6]", "6"}},
         {"TechPackageInductance[1]", "TechPackageInductance[2]", "TechPackageInductance[3]",
          "TechPackageInductance[4]", "TechPackageInductance[5]", "TechPackageInductance[6]"}},
        {"ML=\"0.18u\"\n", {{"MosLength", "0.18u"}}, {"MosLength"}},
        {"MWN=\"0.4u\" rest\n", {{"MosWidthN", "0.4u"}, {"MosWidthP", "2.0u"}}, {"MosWidthN"}},
        {"MWP=\"0.8u\"\n", {{"MosWidthN", "1.0u"}, {"MosWidthP", "0.8u"}}, {"MosWidthP"}},
        {"MW =\"0.5u\"\n", {{"MosWidthN", "0.5u"}, {"MosWidthP", "0.5u"}}, {"MosWidthN", "MosWidthP"}},
        {"NA=\"cmos 65nm\"\n", {{"TechnologyName", "cmos 65nm"}}, {"TechnologyName"}},
        // The rest of a technology name's line is read as a line of its own.
        {"NA=\"x\"VDD=3.3\n", {{"TechnologyName", "x"}, {"SupplyVdd", "3.3"}}, {"TechnologyName", "SupplyVdd"}},
        {"NA=\"x\" VDD=3.3\n", {{"TechnologyName", "x"}, {"SupplyVdd", "1.5"}}, {"TechnologyName"}},
        // A malformed number stores the default 1.0, scaled.
        {"VDD=abc\n", {{"SupplyVdd", "1"}}, {"SupplyVdd"}},
        {"CD=x\n", {{"TechGateCapacitance", "1E15"}}, {"TechGateCapacitance"}},
        {"VDD=1e9\n", {{"SupplyVdd", "100000"}}, {"SupplyVdd"}},
        // A quoted value without its closing quote keeps its whole text.
        {"ML=\"0.18u\n", {{"MosLength", "0.18u"}}, {"MosLength"}},
        // A text key without quotes gives an empty text.
        {"ML=0.18u\n", {{"MosLength", ""}}, {"MosLength"}},
        // Lines that change nothing: no '=', unknown letters, unused keys, a short
        // line, "MW" followed by another letter.
        {"VDD 3.3\nXY=3\nEI=5\nVI=5\nV\n\nMWX=\"9u\"\nIO=\"1\"\n",
         {{"SupplyVdd", "1.5"}, {"MosWidthN", "1.0u"}, {"MosWidthP", "2.0u"}},
         {}},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.text);
        // Each case starts from the start values, which the unchanged entries such as 1.5, 1.0u
        // and 2.0u depend on.
        ResetTechnology();
        ui.Clear();
        EXPECT_EQ(Load(c.text), c.set);
        for (const auto& [name, text] : c.values) EXPECT_EQ(TechnologyValueText(name), text) << name;
    }
}

// The gate capacitance starts at 7 and the package inductances start at 15 and 1, in the same
// scaled units a file value is held in. The two loads that follow show that keys keep their values
// across files.
TEST_F(Technology, StartValuesAndLaterFilesOverwriteKeyByKey) {
    const Values start = {{"SupplyVdd", "1.5"},
                          {"TechTypicalDelay", "1E-10"},
                          {"TechTypicalCurrent", "0.001"},
                          {"TechGateCapacitance", "7"},  // femtofarads, as a file value is held
                          {"TechSurfaceCapacitance", "20"},
                          {"TechGateActivity", "0.1"},
                          {"IcemIoCapacitance", "5"},
                          {"IcemSwitchingFraction", "0.1"},
                          {"TechPackageInductance[1]", "15"},
                          {"TechPackageInductance[6]", "1"},
                          {"MosLength", "0.25u"},
                          {"MosWidthN", "1.0u"},
                          {"MosWidthP", "2.0u"},
                          {"TechnologyName", "unknown technology"},
                          {"TechnologyFileName", "unknown.tec"}};
    for (const auto& [name, text] : start) EXPECT_EQ(TechnologyValueText(name), text) << name;

    // first.tec sets VDD twice and the later 2.5 wins. default.tec then sets only VDD, so TD keeps
    // 2e-10 from the first file. The file name becomes the last path read.
    Load("VDD=3.3\nTD=2e-10\nVDD=2.5\n", "first.tec");
    Load("VDD=1.8\n", "default.tec");
    EXPECT_EQ(Tech().SupplyVdd, 1.8);
    EXPECT_EQ(Tech().TechTypicalDelay, 2e-10);
    EXPECT_EQ(Tech().TechnologyFileName, JoinPath(Dir(), "default.tec"));
}

// The status lines use two channels: channel 0 names the file being read and channel 1 gives the
// technology name and path. Reading clears CircuitExtracted, even when the file is missing.
TEST_F(Technology, StatusMessagesOfAReadAndOfAMissingFile) {
    Sch().CircuitExtracted = true;
    const std::string path = WriteFile("c.tec", "NA=\"cmos\"\nVDD=3.3\n");
    LoadTechnologyFile(path);
    EXPECT_EQ(ui.status[0], std::vector<std::string>{"Select foundry \"" + path + "\""});
    EXPECT_EQ(ui.status[1], std::vector<std::string>{"cmos from \"" + path + "\""});
    EXPECT_EQ(Sch().CoreErrorCode, 0);
    EXPECT_FALSE(Sch().CircuitExtracted);

    ui.Clear();
    Sch().CircuitExtracted = true;
    const std::string missing = JoinPath(Dir(), "nothere.tec");
    // A missing file sets CoreErrorCode 2 and warns with default.tec whatever path was asked for.
    // It keeps the values of the earlier read, yet records the missing path as the file name.
    LoadTechnologyFile(missing);
    EXPECT_EQ(ui.status[0], std::vector<std::string>{"Select foundry \"" + missing + "\""});
    EXPECT_EQ(ui.status[1], std::vector<std::string>{"Warning: no default technology (default.tec)"});
    EXPECT_EQ(Sch().CoreErrorCode, 2);
    EXPECT_FALSE(Sch().CircuitExtracted);
    EXPECT_EQ(Tech().TechnologyFileName, missing);
    EXPECT_EQ(Tech().SupplyVdd, 3.3);
    EXPECT_EQ(Tech().TechnologyName, "cmos");
    EXPECT_FALSE(Sch().SchematicInFile.IsOpen());
}

TEST_F(Technology, SupplyVoltageText) {
    // The separator is ',' here, yet the text still uses '.'. Values are rounded to one decimal,
    // so 3.26 gives 3.3 and 0.04 gives 0.0. TearDown restores '.'.
    SetDecimalSeparator(',');
    const std::pair<double, const char*> cases[] = {
        {1.5, "1.5"}, {12.0, "12.0"}, {0.04, "0.0"}, {-3.3, "-3.3"}, {3.26, "3.3"}, {100.0, "100.0"}};
    for (const auto& [v, text] : cases) EXPECT_EQ(SupplyVoltageText(v), text) << v;
}

// A symbol inserted by a click gets the technology's widths, length and supply
// voltage with its property line; an opened file keeps what it says.
TEST_F(Technology, DefaultsOfSymbolsInsertedByAClick) {
    // After this load, clicks get N width 0.4u, P width 0.9u, length 0.18u and a 12 V supply,
    // which SupplyVoltageText writes as "12.0".
    Load("VDD=12\nML=\"0.18u\"\nMWN=\"0.4u\"\nMWP=\"0.9u\"\n");
    struct Case {
        SymbolKindType kind;
        std::vector<std::string> props;  // slots 1..5 after the insertion
    };
    // MOS kinds take width, length and model name in slots 1 to 3. The inverter takes P width and
    // length in slots 1 and 2 and N width and length in slots 4 and 5, keeping slot 3. The source
    // takes the supply in slot 1, and the resistor keeps all five slots.
    const Case cases[] = {
        {skNmos, {"0.4u", "0.18u", "MN", "d", "e"}},
        {skNmos4, {"0.4u", "0.18u", "MN", "d", "e"}},
        {skPmos, {"0.9u", "0.18u", "MP", "d", "e"}},
        {skPmos4, {"0.9u", "0.18u", "MP", "d", "e"}},
        {skInverter, {"0.9u", "0.18u", "c", "0.4u", "0.18u"}},
        {skVoltageSource, {"12.0", "b", "c", "d", "e"}},
        {skResistor, {"a", "b", "c", "d", "e"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // MODEL carries the kind's number, so the file alone decides the kind. The PROP letters a
        // to e show which slots the defaults replaced.
        const std::string sym = WriteFile("s.sym", "BB(0,0,10,10)\nSYM  #X\nMODEL " + std::to_string(c.kind) +
                                                       "\nPROP   a b c d e\nFSYM\n");
        ParseSchematicFile(sym, rmInsertAtClick);
        // Symbols accumulate across cases and are never reset, so the newest one is at
        // SymbolCount.
        const PlacedSymbol& p = Sch().Symbols[Sch().SymbolCount];
        for (int k = 1; k <= 5; ++k) EXPECT_EQ(p.Props[k], c.props[static_cast<size_t>(k - 1)]) << k;
        // Opening the same file with rmOpen keeps slot 1 as written in the file.
        ParseSchematicFile(sym, rmOpen);
        EXPECT_EQ(Sch().Symbols[Sch().SymbolCount].Props[1], "a");
    }
}

}  // namespace
