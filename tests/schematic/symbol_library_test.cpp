// The symbol library in data/IEEE: one file for every symbol the palette, the
// netlist writers and the tools place, each read through InsertSymbolOfKind with
// the pins, names and default properties that the rest of the program relies on.
#include "schematic_fixture.h"

#include "schematic/schematic_file.h"
#include "schematic/symbol_kinds.h"

#include <filesystem>
#include <map>
#include <set>
#include <vector>

namespace {

// The fixture points the symbol library directory at data/IEEE in the source tree. FileLines and
// LineStarting read a library file's raw text, so a test can check the file apart from what the
// reader made of it.
class SymbolLibrary : public SchematicTest {
protected:
    // The base SetUp leaves SymbolLibDir at the fixture's own directory, as the tables test's
    // start state shows. That is why the directory is replaced only after that call.
    void SetUp() override {
        SchematicTest::SetUp();
        Sch().SymbolLibDir = JoinPath(RUDEVI_SOURCE_DIR, "data/IEEE");
    }
    // The lines of a library file.
    static std::vector<std::string> FileLines(const std::string& name) {
        std::vector<std::string> lines;
        // If the file cannot be opened, getline fails at once and the result is an empty vector.
        // The name is given without ".sym".
        std::ifstream in(JoinPath(JoinPath(RUDEVI_SOURCE_DIR, "data/IEEE"), name + ".sym"));
        for (std::string l; std::getline(in, l);) lines.push_back(l);
        return lines;
    }
    // rfind at position 0 matches only a prefix, so this returns the first line beginning with
    // start. It returns an empty string when no line does, and callers read empty as "no such
    // line".
    static std::string LineStarting(const std::vector<std::string>& lines, const std::string& start) {
        for (const auto& l : lines)
            if (l.rfind(start, 0) == 0) return l;
        return {};
    }
};

struct LibrarySymbol {
    std::int32_t kind;
    const char* sym;  // the instance name that instance naming numbers
    // The PinCount the inserted symbol must have, which is 0 for skMutual and skBox.
    int pins;
};

// Every symbol of the library: the 44 of the palette, the lossy interconnect and
// the other kinds the netlist writers write.
const std::vector<LibrarySymbol>& Library() {
    // Names can repeat across kinds, as with skNmos and skNmos4 both "MN". Only
    // SymbolKindToLibName picks the file.
    static const std::vector<LibrarySymbol> all = {
        {skIO, "io", 1}, {skGround, "vss", 1}, {skSupply, "Vdd", 1}, {skRfi, "rfi", 2}, {skMutual, "K", 0},
        {skInverter, "inv", 4}, {skNmos, "MN", 3}, {skPmos, "MP", 3}, {skCurrentSource, "I1", 2},
        {skVoltageSource, "VSource", 2}, {skResistor, "Res", 2}, {skCapacitor, "Capa", 2}, {skInductor, "Self", 2},
        {skBox, "box", 0}, {skInitialConditions, "ic", 1}, {skInfo, "info", 5}, {skDiode, "diode", 2},
        {skTLine, "tl", 4}, {skVoltageProbe, "probe", 1}, {skImpedanceProbe, "probez", 2}, {skCoupler, "coupler", 2},
        {skVcvs, "Vcvs", 4}, {skNodeArrow, "arrow", 1}, {skSParamPort, "Sport", 2}, {skCurrentProbe, "ProbeI", 2},
        {skDiffVoltageProbe, "ProbeVdiff", 2}, {skBElement, "B", 4}, {skInterco, "Interco", 2}, {skNpn, "QN", 3},
        {skPnp, "QP", 3}, {skBufferOut, "BufferOut", 4}, {skBufferIn, "BufferIn", 4},
        {skBufferDiffOut, "BufferDiffOut", 5}, {skBufferDiffIn, "BufferDiffIn", 5}, {skEyeDiagram, "EyeDiag", 3},
        {skCommonModeVoltageProbe, "ProbeVCM", 2}, {skSwitch, "S", 4}, {skCapacitorHF, "chf", 2},
        {skResistorHF, "rhf", 2}, {skInductorHF, "lhf", 2}, {skVcis, "Vcis", 4}, {skVoltageRatioProbe, "ProbeVratio", 2},
        {skDiffModeCurrentProbe, "ProbeIDM", 4}, {skCommonModeCurrentProbe, "ProbeICM", 4},
        {skLossyInterco, "LossyInterco", 2}, {skLight, "light", 1}, {skButton, "button", 1}, {skOpAmp, "aop", 3},
        {skTdr, "TDR", 2}, {skDigitalOscillo, "DigOscillo", 2}, {skLoad, "load", 1}, {skRlc, "rlc", 2},
        {skNmos4, "MN", 4}, {skPmos4, "MP", 4}, {skNmosAlpha, "MNA", 3}, {skPmosAlpha, "MPA", 3},
    };
    return all;
}

TEST_F(SymbolLibrary, EveryFileLoadsAtAPointWithItsPinsOnTheGridInsideItsBox) {
    std::set<std::string> expected;
    for (const LibrarySymbol& s : Library()) expected.insert(SymbolKindToLibName(s.kind) + ".sym");
    std::set<std::string> present;
    for (const auto& e : std::filesystem::directory_iterator(Sch().SymbolLibDir))
        present.insert(e.path().filename().string());
    // EXPECT rather than ASSERT, so a stray or missing file still lets every listed file be
    // checked one by one.
    EXPECT_EQ(present, expected);

    for (const LibrarySymbol& s : Library()) {
        const std::string name = SymbolKindToLibName(s.kind);
        SCOPED_TRACE(name);
        // Freeing and reinitialising before each kind keeps the symbol just inserted at Symbols[1]
        // with SymbolCount 1.
        FreeSchematic();
        InitSchematicTables();
        // The insert point (100, 200) lies on the 5-unit grid, so pins and box corners stay on the
        // grid only if the file's own coordinates do.
        Sch().SymbolInsertPoint = {100, 200};
        InsertSymbolOfKind(s.kind, 3);
        // The message after ASSERT is evaluated only on failure, so front() is read only when a
        // box exists. Any message box means the load reported a problem.
        ASSERT_TRUE(ui.boxes.empty()) << ui.boxes.front().text;
        ASSERT_EQ(Sch().SymbolCount, 1);
        EXPECT_EQ(ui.status[0].back().rfind("Loaded ", 0), 0u);
        const PlacedSymbol& p = Sch().Symbols[1];
        EXPECT_EQ(p.Kind, s.kind);
        EXPECT_EQ(p.PinCount, s.pins);
        EXPECT_GT(p.FigureLineCount, 0);
        const std::vector<std::string> lines = FileLines(name);
        // The name is checked in the file text, not in the placed record. The record's name is the
        // one that instance naming numbers.
        EXPECT_EQ(LineStarting(lines, "SYM  #"), std::string("SYM  #") + s.sym);

        const IntRect& b = p.Box;
        EXPECT_TRUE(b.x1 % 5 == 0 && b.y1 % 5 == 0 && b.x2 % 5 == 0 && b.y2 % 5 == 0);
        EXPECT_EQ(p.Rect, b);
        auto inside = [&](std::int32_t x, std::int32_t y, int r) {
            return b.x1 <= x - r && x + r <= b.x2 && b.y1 <= y - r && y + r <= b.y2;
        };
        for (int i = 1; i <= p.PinCount; ++i) {
            EXPECT_TRUE(p.Pins[i].X % 5 == 0 && p.Pins[i].Y % 5 == 0) << "pin " << i;
            EXPECT_TRUE(inside(p.Pins[i].X, p.Pins[i].Y, 0)) << "pin " << i;
        }
        for (int i = 1; i <= p.FigureLineCount; ++i) {
            const SymbolFigureLine& f = p.FigureLines[i];
            // A zero-length figure line is a dot, so it needs 2 units of room on every side. A dot
            // at (105, 210) needs x1 ≤ 103, x2 ≥ 107, y1 ≤ 208 and y2 ≥ 212.
            const int r = (f.X1 == f.X2 && f.Y1 == f.Y2) ? 2 : 0;
            EXPECT_TRUE(inside(f.X1, f.Y1, r) && inside(f.X2, f.Y2, r)) << "line " << i;
        }
        // Properties: filled without gaps, so each keeps its slot when read back.
        int filled = 0;
        while (filled < PropSlotCount && !p.Props[filled + 1].empty()) ++filled;
        for (int k = filled + 1; k <= PropSlotCount; ++k) EXPECT_TRUE(p.Props[k].empty()) << "slot " << k;
    }
}

// Tools insert these symbols at a point and wire to fixed offsets from it.
TEST_F(SymbolLibrary, PinOffsetsThatToolsWireTo) {
    // Each entry gives the pins' expected offsets from the insert point, in pin order.
    const std::vector<std::pair<std::int32_t, std::vector<IntPoint>>> cases = {
        {skResistor, {{0, -5}, {20, -5}}},      {skInductor, {{0, 0}, {20, 0}}},
        {skCapacitor, {{5, 0}, {5, 20}}},       {skGround, {{5, 0}}},
        {skIO, {{0, 0}}},                       {skVoltageSource, {{5, 0}, {5, 25}}},
        {skCurrentSource, {{5, 0}, {5, 25}}},   {skVoltageProbe, {{0, 0}}},
        {skNodeArrow, {{0, 0}}},                {skInterco, {{0, 0}, {50, 0}}},
        {skLossyInterco, {{0, 0}, {50, 0}}},    {skDiode, {{0, 0}, {0, 20}}},
        {skSParamPort, {{5, 0}, {5, 30}}},
    };
    for (const auto& [kind, pins] : cases) {
        SCOPED_TRACE(SymbolKindToLibName(kind));
        FreeSchematic();
        InitSchematicTables();
        // A non-zero insert point proves the offsets are relative. Resistor pin 1 at (-40, 30)
        // gives (-40 + 40, 30 - 35) = (0, -5).
        Sch().SymbolInsertPoint = {-40, 35};
        InsertSymbolOfKind(kind, 3);
        ASSERT_EQ(Sch().SymbolCount, 1);
        const PlacedSymbol& p = Sch().Symbols[1];
        // ASSERT keeps pins[i - 1] in range for the loop below.
        ASSERT_EQ(p.PinCount, static_cast<int>(pins.size()));
        for (int i = 1; i <= p.PinCount; ++i)
            EXPECT_EQ((IntPoint{p.Pins[i].X + 40, p.Pins[i].Y - 35}), pins[static_cast<size_t>(i - 1)]) << i;
    }
}

TEST_F(SymbolLibrary, DefaultsThatOtherPartsRelyOn) {
    // The kinds whose technology defaults apply when a click inserts them carry a PROP line.
    for (std::int32_t kind : {skNmos, skPmos, skNmos4, skPmos4, skInverter, skVoltageSource}) {
        // LineStarting returns an empty string when there is no PROP line, which fails the check.
        const std::string prop = LineStarting(FileLines(SymbolKindToLibName(kind)), "PROP ");
        EXPECT_FALSE(prop.empty()) << kind;
    }
    EXPECT_EQ(LineStarting(FileLines("arrow"), "TITLE "), "TITLE 1 -12  #nc");

    struct Case {
        std::int32_t kind;
        std::map<int, std::string> props;
        std::vector<std::string> pinNames;
    };
    // Each case maps property slots to expected text. An empty pin list skips the name check
    // unless the symbol has no pins.
    const std::vector<Case> cases = {
        {skResistor, {{1, "1k"}, {2, "0"}}, {"a", "b"}},
        {skMutual, {{1, "L1"}, {2, "L2"}}, {}},  // names the netlist writer accepts: both start with L
        {skVoltageSource, {{9, "0"}, {10, "0"}}, {"p", "n"}},
        {skCurrentSource, {{9, "4"}, {11, "0"}}, {"p", "n"}},
        {skDiode, {{1, "DIOD"}}, {}},  // instance naming renames its pins
        {skVoltageProbe, {{1, "0"}, {2, "1"}}, {"in"}},
        {skCurrentProbe, {{1, "1"}, {2, "1"}}, {"in", "out"}},
        {skSParamPort, {{1, "50"}, {3, "1"}, {4, "1"}}, {"p", "ref"}},
        {skInterco, {{5, "1"}, {13, "0"}}, {"a", "b"}},
        {skLossyInterco, {{13, "0"}, {17, "1000"}}, {"a", "b"}},
        {skBox, {{1, "50"}, {2, "20"}}, {}},
        {skInfo, {}, {"author", "<date>", "no file", "project", "comment"}},
        {skRfi, {{1, "100"}}, {"rfi", "ref"}},
        {skInverter, {{3, "MP"}, {6, "MN"}}, {"in", "out", "vss", "vdd"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(SymbolKindToLibName(c.kind));
        FreeSchematic();
        InitSchematicTables();
        InsertSymbolOfKind(c.kind, 3);
        ASSERT_EQ(Sch().SymbolCount, 1);
        const PlacedSymbol& p = Sch().Symbols[1];
        for (const auto& [slot, text] : c.props) EXPECT_EQ(p.Props[slot], text) << "slot " << slot;
        std::vector<std::string> names;
        for (int i = 1; i <= p.PinCount; ++i) names.push_back(p.Pins[i].Name);
        // Instance naming numbers rfi's first pin, so it is put back to its base name before
        // comparing. rfi has two pins, so names[0] exists.
        if (c.kind == skRfi) names[0] = "rfi";  // instance naming numbers pin 1
        // For a symbol without pins, names is empty and must equal the empty list, which covers
        // skMutual. skDiode has pins but an empty list, so its names are not checked.
        if (!c.pinNames.empty() || p.PinCount == 0) {
            EXPECT_EQ(names, c.pinNames);
        }
    }
}

}  // namespace
