// The tools of the symbol properties dialog: library search, model lists, switch
// and I/O model readers, the delay, length and frequency calculators, the
// coupled-inductor lists and the storing steps of boxes, titles and inductors.
#include "mainwindow/symbol_calculators.h"

#include "../schematic/schematic_fixture.h"
#include "symbol_of_kind.h"

#include "util/errors.h"

#include <gtest/gtest.h>

namespace {

class SymbolCalculators : public SchematicTest {
protected:
    // Returns the new symbol's index, counted from 1, which the tests use directly with
    // Sch().Symbols.
    static int AddKind(SymbolKindType kind, const std::string& name) { return AddSymbolOfKind(kind, name); }
    static void PutText(const std::string& text, std::uint8_t active = 1) {
        std::int32_t err = 0;
        // Texts are placed 10 units apart by their count. Active 0 marks a text as deleted.
        AddText(0, 10 * (Sch().TextCount + 1), text, err);
        Sch().Texts[Sch().TextCount].Active = active;
    }
};

TEST_F(SymbolCalculators, LibrarySearchTakesTheFirstLowerCaseLibTextWhoseFileExists) {
    // The library text's file name is looked up in the schematic's own folder, "sch".
    WriteFile("sch/mylib.lib", "* lib\n");
    WriteFile("lib/spice.lib", "* default\n");
    Sch().CurrentFileName = JoinPath(Dir(), "sch/top.sch");
    bool found = false;

    PutText(".LIB mylib.lib");  // upper case names no library
    // With no usable text the default comes back unchanged, and found reports that the default
    // file exists.
    EXPECT_EQ(FindLibFile("lib\\spice.lib", found), "lib\\spice.lib");
    EXPECT_TRUE(found);

    PutText(".lib missing.lib");
    PutText(".lib mylib.lib", 0);  // deleted
    PutText(".lib mylib.lib");
    // "missing.lib" is passed over because its file is absent, and the inactive text is passed
    // over too. The third ".lib" text therefore gives the path inside the schematic's folder.
    EXPECT_EQ(FindLibFile("lib\\spice.lib", found), JoinPath(Dir(), "sch/mylib.lib"));
    EXPECT_TRUE(found);

    Sch().TextCount = 0;
    EXPECT_EQ(FindLibFile("none\\spice.lib", found), "none\\spice.lib");
    EXPECT_FALSE(found);
}

TEST_F(SymbolCalculators, ModelListsByKind) {
    const std::string lib = WriteFile("models.lib",
                                      ".model DMOD D(IS=1e-14)\n"
                                      ".MODEL DBIG D(IS=1e-12)\n"
                                      ".model N1 NMOS(LEVEL=1)\n"
                                      ".model P1 PMOS LEVEL=1\n"
                                      ".model Q1 NPN(BF=100)\n"
                                      ".model Q2 PNP\n"
                                      ".models N2 NMOS\n"
                                      "* .model X D\n"
                                      ".model S1 SW(RON=1)\n"
                                      ".model N3 nmos\n");
    const struct {
        SymbolKindType kind;
        std::vector<std::string> models;
        const char* label;
    } cases[] = {
        {skDiode, {"DMOD"}, "1 diode models found in \""},
        {skNmos, {"N1", "N2"}, "2 MOS models found in \""},
        {skNmos4, {"N1", "N2"}, "2 MOS models found in \""},
        {skPmos, {"P1"}, "1 MOS models found in \""},
        {skNpn, {"Q1"}, "1 Bipolar models found in \""},
        {skPnp, {"Q2"}, "1 Bipolar models found in \""},
        {skSwitch, {"S1"}, "1 Switch models found in \""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        // Only lines that start with the lower-case ".model" are read: this takes in ".models N2"
        // and leaves out ".MODEL DBIG". The type is matched in upper case, so "N3 nmos" is
        // dropped, while a type followed by "(" or by a blank both count. The 4-terminal kinds
        // share the lists of the 3-terminal ones.
        const ModelListSpec spec = ModelListOf(c.kind);
        const auto models = ReadModelList(lib, spec.Type);
        EXPECT_EQ(models, c.models);
        // The label gives the count, the kind's group and the quoted file name, and says "models"
        // even for a count of 1.
        EXPECT_EQ(ModelListLabel(static_cast<int>(models.size()), spec, lib), c.label + lib + "\"");
    }
}

TEST_F(SymbolCalculators, MissingLibraryGivesTheFallbackItem) {
    const struct {
        SymbolKindType kind;
        std::vector<std::string> list;
    } cases[] = {
        {skDiode, {"DIOD"}}, {skNmos, {"MN"}}, {skPmos4, {"MN"}}, {skNpn, {"QMODN"}}, {skPnp, {"QMODN"}}, {skSwitch, {}},
    };
    const std::string empty = WriteFile("empty.lib", "* nothing\n");
    for (const auto& c : cases) {
        // A missing file and a file of comments give the same result: one default name per kind,
        // and none for the switch.
        EXPECT_EQ(ModelListWithFallback("no/such/spice.lib", c.kind), c.list) << c.kind;
        EXPECT_EQ(ModelListWithFallback(empty, c.kind), c.list) << c.kind;
    }
}

TEST_F(SymbolCalculators, SwitchModelParameters) {
    const std::string lib = WriteFile("sw.lib",
                                      ".model SW1 SW RON=1 ROFF=1MEG VT=2.5 VH=0.1\n"
                                      ".model SW2 SW Ron = 5\n"
                                      ".model SW3 SW(ron=2 x=4 vt= Vh=0.3)\n"
                                      ".model SW3 SW roff=9\n"
                                      ".model sw1 SW RON=7\n");
    SwitchModelParams p = ReadSwitchModel(lib, "SW1");
    // The later lower-case "sw1" line with RON=7 leaves Ron at "1".
    EXPECT_EQ(p.Ron, "1");
    EXPECT_EQ(p.Roff, "1MEG");
    EXPECT_EQ(p.Vt, "2.5");
    EXPECT_EQ(p.Vh, "0.1");
    p = ReadSwitchModel(lib, "SW2");  // blanks around '=' fill nothing
    EXPECT_FALSE(p.Ron || p.Roff || p.Vt || p.Vh);
    p = ReadSwitchModel(lib, "SW3");  // word 4 is "SW(ron=2"? no: the word table ends words at blanks only
    // SW3 is defined on two lines and values from both are merged: Roff 9 from the second line and
    // Vh 0.3 from the first. "vt=" with nothing after it leaves Vt empty.
    EXPECT_EQ(p.Roff, "9");
    EXPECT_EQ(p.Vh, "0.3");
    EXPECT_FALSE(p.Vt);
}

TEST_F(SymbolCalculators, IOModelFileParameters) {
    const std::string path = WriteFile("buf.sym",
                                       "SPI **PARAM Rpck = 0.25\n"
                                       "SPI **PARAM Lpck = 2n\n"
                                       "SPI **PARAM Cpck = 1p\n"
                                       "SPI **PARAM Vt_high = 2.0\n"
                                       "SPI **PARAM Vt_low = 0.8\n"
                                       "SPI **PARAM Rpck = 0.5\n"
                                       "SPI **PARAM Other = 3\n"
                                       "SPI * Cpck = 9\n"
                                       "XSPI **PARAM Lpck = 7n\n");
    const IOModelParams p = ReadIOModelFile(path);
    // Only lines that begin "SPI **PARAM" count, and a repeated name keeps its last value. Lpck
    // stays 2n because the "XSPI" line does not count, and Cpck ignores the "SPI *" line.
    EXPECT_EQ(p.Rpck, "0.5");
    EXPECT_EQ(p.Lpck, "2n");
    EXPECT_EQ(p.Cpck, "1p");
    EXPECT_EQ(p.VtHigh, "2.0");
    EXPECT_EQ(p.VtLow, "0.8");
    // A file that does not exist gives empty values without throwing.
    EXPECT_FALSE(ReadIOModelFile("nothing.sym").Rpck);
}

TEST(SymbolCalculatorFormulas, DelayLengthAndFrequency) {
    // The expected values match √4 × 30 / 300 = 0.200 and √2.2 × 10 / 300 ≈ 0.049, with 2.2 and 10
    // taken when a text is empty or unreadable.
    EXPECT_EQ(LineDelayText("4", "30"), "0.200");
    EXPECT_EQ(LineDelayText("2.2", ""), "0.049");
    EXPECT_EQ(LineDelayText("abc", "10"), "0.049");  // unreadable texts use the defaults

    const struct {
        double length;
        const char* text;
    } lengths[] = {{5, "5"}, {0.5, ".5"}, {1.23456, "1.235"}, {9999.5, "9999.5"}, {0, "0E0"},
                   {12346, "1.235E4"}, {0.001234, "1.234E-3"}, {0.01, "1E-2"}, {99999.9, "1E5"}};
    // Mid-range lengths are written plainly with at most three decimals and no trailing zeros.
    // Small, large and zero lengths take mantissa and exponent: 12346 gives 1.235E4, and 99999.9
    // rounds up to 1E5.
    for (const auto& l : lengths) EXPECT_EQ(FormatLength(l.length), l.text) << l.length;
    // The arguments are start and stop pairs for each axis. Differences of 3, 4 and 0 give 5, and
    // equal pairs give 0, written 0E0. Suffixes such as "m" are read.
    EXPECT_EQ(IntercoLengthText("0", "3", "0", "4", "0", "0"), "5");
    EXPECT_EQ(IntercoLengthText("1m", "1m", "2", "2", "3", "3"), "0E0");
    EXPECT_THROW(IntercoLengthText("x", "3", "0", "4", "0", "0"), ConversionError);

    // The frequency is 1000 over the value, so 2 gives 500 MHz. Unreadable text gives 1000 MHz for
    // the current source, and an empty label for the voltage source.
    EXPECT_EQ(ISourceFrequencyLabel("2"), "Isource frequency :500.000 MHz");
    EXPECT_EQ(ISourceFrequencyLabel("junk"), "Isource frequency :1000.000 MHz");
    EXPECT_EQ(VSourceFrequencyLabel("4"), "eq. to f=250.000 MHz");
    EXPECT_FALSE(VSourceFrequencyLabel("junk"));

    // The time is held to at most 1000 us.
    EXPECT_EQ(RfiAnalysisText("5"), ".tran 1n 5.00us");
    EXPECT_EQ(RfiAnalysisText("0"), ".tran 1n 0.00us");
    EXPECT_EQ(RfiAnalysisText("2000"), ".tran 1n 1000.00us");
    // "&" in a pin name is stored as "and".
    EXPECT_EQ(StoredPinName("a&b"), "aandb");
}

TEST_F(SymbolCalculators, CoupledInductorNames) {
    EXPECT_EQ(CoupledInductorNames(), std::vector<std::string>{"<empty>"});
    AddKind(skInductor, "L1");
    AddKind(skResistor, "R1");
    AddKind(skInterco, "W1");
    Sch().Symbols[AddKind(skInductor, "L9")].Active = 0;
    AddKind(skLossyInterco, "W2");
    // Active inductors are listed by name, and both interco kinds appear as "L_" plus their name,
    // in schematic order. The resistor and the inactive L9 are left out.
    EXPECT_EQ(CoupledInductorNames(), (std::vector<std::string>{"L1", "L_W1", "L_W2"}));
}

TEST_F(SymbolCalculators, BoxOutline) {
    const struct {
        const char* w;
        const char* h;
        int lines;
        std::int32_t x2, y2;
    } cases[] = {{"10", "3", 4, 110, 203}, {"2000", "0", 500, 1100, 200}, {"abc", "8", 28, 150, 208}};
    // The box reaches from its corner by the width and height props: 10 by 3 gives (110, 203), a
    // width of 2000 is held to 1000, and "abc" is taken as 50.
    for (const auto& c : cases) {
        const int i = AddKind(skBox, "B");
        PlacedSymbol& p = Sch().Symbols[i];
        p.Box = {100, 200, 0, 0};
        p.Props[1] = c.w;
        p.Props[2] = c.h;
        EXPECT_EQ(RebuildBoxOutline(i), c.lines) << c.w;
        EXPECT_EQ(p.Box.x2, c.x2);
        EXPECT_EQ(p.Box.y2, c.y2);
    }
    const PlacedSymbol& first = Sch().Symbols[1];
    ASSERT_EQ(first.FigureLineCount, 4);
    // The first box's outline is drawn in pieces: its first piece is 2 units long on the top edge
    // at y 200, and its fourth lies on the bottom edge at y 203.
    EXPECT_EQ((IntRect{first.FigureLines[1].X1, first.FigureLines[1].Y1, first.FigureLines[1].X2,
                       first.FigureLines[1].Y2}),
              (IntRect{100, 200, 102, 200}));
    EXPECT_EQ((IntRect{first.FigureLines[4].X1, first.FigureLines[4].Y1, first.FigureLines[4].X2,
                       first.FigureLines[4].Y2}),
              (IntRect{104, 203, 106, 203}));
}

TEST_F(SymbolCalculators, TitleCoordinateAndInductorScanRect) {
    // Values are rounded to the nearest integer. A value out of range, unreadable text and empty
    // text give no value.
    EXPECT_EQ(ReadTitleCoordinate("12.6"), 13);
    EXPECT_EQ(ReadTitleCoordinate("-7"), -7);
    EXPECT_FALSE(ReadTitleCoordinate("2500"));
    EXPECT_FALSE(ReadTitleCoordinate("abc"));
    EXPECT_FALSE(ReadTitleCoordinate(""));

    PlacedSymbol& p = Sch().Symbols[AddKind(skInductor, "L1")];
    p.Props[3] = "x";
    p.Props[4] = "4.6";
    p.Props[5] = "20000";
    p.Props[6] = "-3";
    // Props 3 to 6 become the rectangle: unreadable "x" gives 10, 4.6 rounds to 5, 20000 is held
    // to 10000, and -3 is kept.
    SetInductorScanRect(p);
    EXPECT_EQ(p.Rect, (IntRect{10, 5, 10000, -3}));
}

}  // namespace

TEST(SymbolCalculatorFormulas, InductorFromPackagePin) {
    // A bond wire from (1 mm, 2 mm) to (4 mm, 6 mm): 5 mm at 1 nH/mm gives 5 nH.
    PackagePinPath path;
    path.Xs = 0.001;
    path.Ys = 0.002;
    path.Xe = 0.004;
    path.Ye = 0.006;
    path.BondInductancePerLength = 1e-6;
    path.LeadAltitude = 0.00025;
    // Coordinates given in metres come back in millimetres with one decimal. The bond length is 5
    // mm, and 5 mm × 1 nH/mm gives "5.00n". The altitude of 0.25 mm drops its leading zero.
    const InductorPackageTexts t = InductorFromPackage(path, "VDD_A1");
    EXPECT_EQ(t.XStart, "1.0");
    EXPECT_EQ(t.YStart, "2.0");
    EXPECT_EQ(t.XStop, " 4.0");  // at least 4 characters
    EXPECT_EQ(t.YStop, " 6.0");
    EXPECT_EQ(t.Name, "LVDD_A1");
    EXPECT_EQ(t.Value, "5.00n");
    EXPECT_EQ(t.Altitude, ".25");

    const struct {
        double value;
        int decimals;
        const char* text;
    } patterns[] = {{1.5, 2, "1.5"}, {2.0, 2, "2"}, {0.126, 2, ".13"}, {-0.5, 2, "-.5"}, {12.3456, 3, "12.346"}};
    // Values are rounded to at most the given decimals, with trailing zeros and a leading zero
    // dropped: 0.126 gives .13 and 2.0 gives 2.
    for (const auto& p : patterns) EXPECT_EQ(FormatUpToDecimals(p.value, p.decimals), p.text) << p.value;
}
