// The passive model written as a SPICE library block and as a user symbol file,
// and the symbol read back by the schematic reader.
#include "passives/model/passive_export.h"

#include "schematic/schematic_file.h"
#include "schematic/schematic_fixture.h"
#include "util/eng_number.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

// True when FormatSpiceValue accepts a V, then a D, then a decimal mark and the mega suffix. The
// assert below makes a swapped order of value and digit count stop compilation.
template <typename V, typename D>
concept SpiceValueCall = requires(V v, D d) { FormatSpiceValue(v, d, ".", "MEG"); };
static_assert(SpiceValueCall<double, int> && !SpiceValueCall<int, double>, "the value comes first");

// Each test starts from a fresh default passive in `p`; several tests replace it with a new
// CreatePassive.
class PassiveExport : public SchematicTest {
protected:
    std::unique_ptr<Passive> p = CreatePassive(false);

    // The 100 nF ceramic capacitor of the examples.
    void Capacitor() {
        p->CompoType = ComposantType::CeramicCapa;
        p->Name = "C100n";
        p->AddModelDetailsLines("100 nF X7R");
        // The writers refuse a model with no simulated impedance, so the flag must be set.
        p->Simu_Loaded = true;
    }
};

// The library block is a blank line, a comment with the name, "*", one comment per detail line,
// then the subcircuit. The symbol file repeats these lines after "SPI " prefixes, without the
// blank line and the name comment.
TEST_F(PassiveExport, CapacitorLibraryAndSymbolText) {
    Capacitor();
    EXPECT_EQ(PassiveLibraryText(*p),
              "\n* C100n\n*\n* 100 nF X7R\n.SUBCKT C100n Port1 Port2\n"
              "C1 Port1 1 100.0000n\nL1 1 2 1.00000n\nR1 2 Port2 10.0000m\n.ENDS\n");
    EXPECT_EQ(PassiveSymbolFileText(*p),
              "USER SYMBOL by Rudevi 2.9\n"
              "DATE 01/02/2024 10:20:30\n"
              "SYM  #C100n\n"
              "BB(0,0,10,40)\n"
              "TITLE 10 -2  #C100n\n"
              "MODEL 3000\n"
              "REC(5,5,30,10)\n"
              "VIS 3\n"
              "PIN(5,0,1.0,1.0)Port1\n"
              "PIN(5,40,1.0,1.0)Port2\n"
              "LIG(5,0,5,5)\n"
              "LIG(5,35,5,40)\n"
              "LIG(0,5,0,35)\n"
              "LIG(0,35,10,35)\n"
              "LIG(10,35,10,5)\n"
              "LIG(10,5,0,5)\n"
              "SPI *\n"
              "SPI * 100 nF X7R\n"
              "SPI .SUBCKT C100n Port1 Port2\n"
              "SPI C1 Port1 1 100.0000n\n"
              "SPI L1 1 2 1.00000n\n"
              "SPI R1 2 Port2 10.0000m\n"
              "SPI .ENDS\n"
              "FSYM\n");
}

// Mega is "MEG"; at least 6 significant digits stay (4 decimals were 5 digits
// for a value with one digit before the mark, and 4 for one below 1).
TEST_F(PassiveExport, ValueTexts) {
    // Values below 1 keep six significant digits (0.47 gives 0.470000, 1.1e-7 gives 110.0000n).
    // Rounding happens at the sixth digit (1.23456789e-9 gives 1.23457n). Below the femto range
    // the exponent form is used.
    const std::pair<double, const char*> cases[] = {
        {1.1e-7, "110.0000n"},    {0.01, "10.0000m"},     {1300, "1.30000k"},       {2.2e6, "2.20000MEG"},
        {1e6, "1.00000MEG"},      {0, "0"},               {4.7e-3, "4.70000m"},     {3e-13, "300.0000f"},
        {0.47, "0.470000"},       {1.23456789e-9, "1.23457n"}, {-2.5e-3, "-2.50000m"}, {12.3456789, "12.3457"},
        {3e-16, "3.00000E-016"},
    };
    for (const auto& [v, text] : cases) EXPECT_EQ(PassiveSpiceValue(v), text) << v;
    // Sweeps about 29 decades in steps of ×7.77. Six significant digits leave at most half a unit
    // in the sixth digit, which is inside the relative bound of 5e-6.
    for (double v = 1.23456789e-17; v < 1e12; v *= 7.77) {
        const double back = ParseEngValue(PassiveSpiceValue(v));
        EXPECT_LE(std::fabs(back - v), 5e-6 * v) << v << " " << PassiveSpiceValue(v);
    }
}

// The element names and nodes of each circuit (values left out), coupling lines whole.
TEST_F(PassiveExport, CircuitTopologies) {
    using K = ComposantType;
    using M = ModeleComposantType;
    struct Case {
        const char* what;
        K kind;
        M model;
        std::function<void(Passive&)> setup;
        std::vector<std::string> lines;
    };
    // An empty list means that kind and model form give no circuit lines, as for the tantalum and
    // the ESR inductor.
    const Case cases[] = {
        {"resistor", K::Resistor, M::MultiResonant, [](Passive&) {}, {"R1 Port1 1", "L1 1 Port2", "C1 Port1 Port2"}},
        {"alu ESR, R0 0", K::AluCapa, M::SimpleHF_ESR, [](Passive& q) { q.R0 = 0; }, {"C0 Port1 1", "L1 1 Port2"}},
        {"alu ESR", K::AluCapa, M::SimpleHF_ESR, [](Passive&) {}, {"C0 Port1 1", "R0 1 2", "L1 2 Port2"}},
        {"alu ESR cells", K::AluCapa, M::SimpleHF_ESR, [](Passive& q) { q.NbESR_RC_Cells = 1, q.NbESR_RL_Cells = 1; },
         {"C0 Port1 1", "C1 1 2", "R1 1 2", "Lesr1 2 3", "Rlesr1 2 3", "R0 3 4", "L1 4 Port2"}},
        {"ceramic multi", K::CeramicCapa, M::MultiResonant, [](Passive& q) { q.NbCellSecond = 2; },
         {"C1 Port1 1", "L1 1 2", "R1 2 Port2", "C2 Port1 3", "L2 3 4", "R2 4 Port2", "C3 Port1 5", "L3 5 6",
          "R3 6 Port2"}},
        {"ceramic ESR", K::CeramicCapa, M::SimpleHF_ESR, [](Passive& q) { q.NbESR_RL_Cells = 2, q.NbESR_RC_Cells = 1; },
         {"C0 Port1 1", "L0 1 2", "L1 2 3", "R1 2 3", "L2 3 4", "R2 3 4", "Cesr1 4 5", "Rcesr1 4 5", "R0 5 Port2"}},
        {"ceramic ESR ladder", K::CeramicCapa, M::SimpleHF_ESR,
         [](Passive& q) { q.NbESR_RL_Cells = 2, q.Format_ESR_RL_Cells = FormatESRCells::ladder; },
         {"C0 Port1 1", "L0 1 2", "L1 2 3", "R1 3 5", "L2 3 4", "R2 4 5", "R0 5 Port2"}},
        {"inductor", K::Inductor, M::SimpleHF, [](Passive&) {}, {"R1 Port1 1", "L1 1 Port2", "Cp 1 Port2", "Rp 1 Port2"}},
        {"inductor multi 0", K::Inductor, M::MultiResonant, [](Passive&) {},
         {"R0 Port1 1", "L0 1 Port2", "Cp0 1 Port2", "Rp0 1 Port2"}},
        {"inductor multi 2", K::Inductor, M::MultiResonant, [](Passive& q) { q.NbCellSecond = 2; },
         {"R0 Port1 1", "L0 1 N0", "Cp0 1 N0", "Rp0 1 N0", "L1 N0 N1", "C1 N0 N1", "Rp1 N0 N1", "L2 N1 Port2",
          "C2 N1 Port2", "Rp2 N1 Port2"}},
        {"ferrite dispersion 2+2", K::FerriteBead, M::SimpleHF_ur_disp,
         [](Passive& q) { q.NbFerrite_RL_Cells = 2, q.NbFerrite_RC_L_Cells = 2; },
         {"R0 Port1 1", "L1 1 2", "R1 1 2", "L2 2 3", "R2 2 3", "L3 3 4", "R3 3 N1", "C3 N1 4", "L4 4 Port2",
          "R4 4 N2", "C4 N2 Port2", "Cp0 1 NC", "Rp0 NC Port2"}},
        // The model has no R0 + Rp0 + 1/(jwC0) branch without cells: the chain is a short.
        {"ferrite dispersion, no cell", K::FerriteBead, M::SimpleHF_ur_disp, [](Passive&) {}, {"R0 Port1 Port2"}},
        {"choke multi 2+2", K::CMC, M::MultiResonant,
         [](Passive& q) { q.NbCellSecond = q.NbCellSecondDM = 2, q.R0 = q.R0Dm / 4; },
         {"RsA 1 A1",        "RsB 2 B1",        "L0CMA A1 A2",     "CpCMA A1 A2",      "RpCMA A1 A2",
          "L0CMB B1 B2",     "CpCMB B1 B2",     "RpCMB B1 B2",     "KCM L0CMA L0CMB",  "L1CMA A2 A3",
          "Cp1CMA A2 A3",    "Rp1CMA A2 A3",    "L1CMB B2 B3",     "Cp1CMB B2 B3",     "Rp1CMB B2 B3",
          "KCM1 L1CMA L1CMB", "L2CMA A3 A4",    "Cp2CMA A3 A4",    "Rp2CMA A3 A4",     "L2CMB B3 B4",
          "Cp2CMB B3 B4",    "Rp2CMB B3 B4",    "KCM2 L2CMA L2CMB", "L0DMA A4 A5",     "CpDMA A4 A5",
          "RpDMA A4 A5",     "L0DMB B4 B5",     "CpDMB B4 B5",     "RpDMB B4 B5",      "KDM L0DMA L0DMB",
          "L1DMA A5 A6",     "Cp1DMA A5 A6",    "Rp1DMA A5 A6",    "L1DMB B5 B6",      "Cp1DMB B5 B6",
          "Rp1DMB B5 B6",    "KDM1 L1DMA L1DMB", "L2DMA A6 3",     "Cp2DMA A6 3",      "Rp2DMA A6 3",
          "L2DMB B6 4",      "Cp2DMB B6 4",     "Rp2DMB B6 4",     "KDM2 L2DMA L2DMB"}},
        // Common-mode resistance R0 and differential-mode resistance R0Dm both kept.
        {"choke simple, own R0", K::CMC, M::SimpleHF, [](Passive& q) { q.Port1A = "in1", q.Port2B = "out2"; },
         {"VsA in1 SA", "VsB 2 SB", "HAA SA TA VsA", "HAB TA RA VsB", "HBA SB TB VsA", "HBB TB RB VsB", "RsA RA A1",
          "RsB RB B1", "L0CMA A1 A2", "CpCMA A1 A2", "RpCMA A1 A2", "L0CMB B1 B2", "CpCMB B1 B2", "RpCMB B1 B2",
          "KCM L0CMA L0CMB", "L0DMA A2 3", "CpDMA A2 3", "RpDMA A2 3", "L0DMB B2 out2", "CpDMB B2 out2",
          "RpDMB B2 out2", "KDM L0DMA L0DMB"}},
        {"choke dispersion 1+1", K::CMC, M::SimpleHF_ur_disp,
         [](Passive& q) { q.NbFerrite_RL_Cells = q.NbFerrite_RC_L_Cells = 1, q.R0 = q.R0Dm / 4; },
         {"RsA 1 A1", "RsB 2 B1", "L1CMA A1 A2", "Rp1CMA A1 A2", "L1CMB B1 B2", "Rp1CMB B1 B2", "KCM1 L1CMA L1CMB",
          "L2CMA A2 A3", "Rp2CMA A2 Ai3", "Cp2CMA Ai3 A3", "L2CMB B2 B3", "Rp2CMB B2 Bi3", "Cp2CMB Bi3 B3",
          "KCM2 L2CMA L2CMB", "RpCMA A1 AC", "CpCMA AC A3", "RpCMB B1 BC", "CpCMB BC B3", "L0DMA A3 3", "CpDMA A3 3",
          "RpDMA A3 3", "L0DMB B3 4", "CpDMB B3 4", "RpDMB B3 4", "KDM L0DMA L0DMB"}},
        {"tantalum", K::TantalumCapa, M::SimpleHF, [](Passive&) {}, {}},
        {"inductor ESR", K::Inductor, M::SimpleHF_ESR, [](Passive&) {}, {}},
    };
    for (const Case& c : cases) {
        p = CreatePassive(false);
        p->CompoType = c.kind;
        p->ModelCompoType = c.model;
        c.setup(*p);
        std::vector<std::string> got;
        // Cutting at the last space drops the final word, the value, from every line, coupling
        // lines included.
        for (const std::string& l : PassiveCircuitLines(*p)) got.push_back(l.substr(0, l.rfind(' ')));
        EXPECT_EQ(got, c.lines) << c.what;
    }
    // The choke's mutual resistance and coupling factors.
    p = CreatePassive(false);
    p->CompoType = ComposantType::CMC;
    p->R0 = 0.5;
    p->R0Dm = 0.4;
    const std::vector<std::string> lines = PassiveCircuitLines(*p);
    EXPECT_EQ(lines[2], "HAA SA TA VsA 0.400000");
    EXPECT_EQ(lines[6], "RsA RA A1 0.200000");
    EXPECT_EQ(lines[14], "KCM L0CMA L0CMB 1");
    EXPECT_EQ(lines[15], "L0DMA A2 3 250.0000p");
    // Coupling is +1 between the common-mode windings and −1 between the differential-mode
    // windings.
    EXPECT_EQ(lines.back(), "KDM L0DMA L0DMB -1");
}

TEST_F(PassiveExport, SymbolGeometry) {
    // The first line of each contour is its bounding box. With two ports, top-bottom gives 10×40
    // and left-right gives 40×10.
    const auto box = [](int ports, PinOrientation o) { return PinContourSymbolLines("x", ports, o).front(); };
    EXPECT_EQ(box(2, PinOrientation::TopBottom), "BB(0,0,10,40)");
    EXPECT_EQ(box(2, PinOrientation::LeftRight), "BB(0,0,40,10)");
    // Four ports place ports 1 and 2 on the left at y 5 and 15, and ports 3 and 4 on the right at
    // the same heights. This matches the choke's 1–3 and 2–4 windings.
    const std::vector<std::string> choke = PinContourSymbolLines("x", 4, PinOrientation::LeftRight);
    EXPECT_EQ(choke, (std::vector<std::string>{
                         "BB(0,0,40,20)", "TITLE 10 -2  #x", "MODEL 3000", "REC(5,5,30,10)", "VIS 3",
                         "PIN(0,5,1.0,1.0)Port1", "PIN(0,15,1.0,1.0)Port2", "PIN(40,5,1.0,1.0)Port3",
                         "PIN(40,15,1.0,1.0)Port4", "LIG(0,5,5,5)", "LIG(0,15,5,15)", "LIG(35,5,40,5)",
                         "LIG(35,15,40,15)", "LIG(5,0,5,20)", "LIG(5,20,35,20)", "LIG(35,0,35,20)", "LIG(5,0,35,0)"}));
}

TEST_F(PassiveExport, WritersKeepNameAppendAndRefuse) {
    const std::string lib = JoinPath(Dir(), "models.lib"), sym = JoinPath(Dir(), "m.sym");
    // No simulated impedance: nothing written.
    EXPECT_FALSE(SaveModelInLibFile(*p, lib, false));
    EXPECT_FALSE(FileExists(lib));
    p->Simu_Loaded = true;
    ASSERT_TRUE(SaveModelInLibFile(*p, lib, false));
    // The default object is a resistor model, and writing it leaves its name unchanged.
    EXPECT_EQ(p->Name, "ResitorModel");  // the default name is kept
    Capacitor();
    // Appending puts the capacitor's block after the resistor's block in the same file.
    ASSERT_TRUE(SaveModelInLibFile(*p, lib, true));
    const std::string text = ReadBytes(lib);
    // Position 0 shows the resistor block still opens the file after the append.
    EXPECT_EQ(text.find("\n* ResitorModel\n*\n.SUBCKT ResitorModel Port1 Port2\nR1 Port1 1 10.0000m\n"), 0u);
    EXPECT_NE(text.find(".ENDS\n\n* C100n\n"), std::string::npos);
    // A negative inductance or capacitance is refused, with its name; the file stays.
    p->CompoType = ComposantType::Inductor;
    p->ModelCompoType = ModeleComposantType::MultiResonant;
    p->NbCellSecond = 2;
    // A negative capacitance in the second secondary cell.
    p->C_n[2] = -1e-12;
    WriteFile("m.sym", "old");
    // Both writers refuse and leave the existing files byte for byte as they were.
    EXPECT_FALSE(SaveModelInSymFile(*p, sym));
    EXPECT_FALSE(SaveModelInLibFile(*p, lib, false));
    EXPECT_EQ(ReadBytes(sym), "old");
    EXPECT_EQ(ReadBytes(lib), text);
    // One warning box for each refusal.
    ASSERT_EQ(ui.boxes.size(), 2u);
    EXPECT_EQ(ui.boxes[0].text, NegativeElementMessage("C2 = -1.00000p"));
    EXPECT_EQ(ui.boxes[0].caption, "Warning");
    p->C_n[2] = 1e-12;
    p->L_n[1] = -1e-9;
    // Gives "name = value" for the first negative reactive element, and an empty text when there
    // is none.
    EXPECT_EQ(NegativeReactiveElement(*p), "L1 = -1.00000n");
    p->L_n[1] = 1e-9;
    EXPECT_TRUE(NegativeReactiveElement(*p).empty());
}

// A written symbol read back by the schematic reader becomes one placed symbol of kind 3000, which
// is the MODEL line in its text.
TEST_F(PassiveExport, SchematicReadsTheSymbolAsOneSubcircuit) {
    struct Case {
        ComposantType kind;
        int pins;
        IntPoint lastPin;
    };
    const Case cases[] = {{ComposantType::CeramicCapa, 2, {5, 40}}, {ComposantType::CMC, 4, {40, 15}}};
    for (const Case& c : cases) {
        InitSchematicUnit();
        p = CreatePassive(false);
        p->CompoType = c.kind;
        p->Simu_Loaded = true;
        p->AddModelDetailsLines("fitted");
        const std::string path = JoinPath(Dir(), "model.sym");
        ASSERT_TRUE(SaveModelInSymFile(*p, path));
        ASSERT_TRUE(ParseSchematicFile(path, rmOpen));
        ASSERT_EQ(Sch().SymbolCount, 1);
        const PlacedSymbol& s = Sch().Symbols[1];
        EXPECT_EQ(s.Kind, 3000);
        EXPECT_EQ(s.Title, p->Name);
        ASSERT_EQ(s.PinCount, c.pins);
        // Pins are 1-based, so index c.pins is the last pin. Its position is the one
        // PinContourSymbolLines gives for that port count.
        EXPECT_EQ(s.Pins[c.pins].X, c.lastPin.x);
        EXPECT_EQ(s.Pins[c.pins].Y, c.lastPin.y);
        std::vector<std::string> spice;
        for (int k = 1; k <= s.SpiceLineCount; ++k) spice.push_back(s.SpiceLines[k]);
        std::vector<std::string> want{"*", "* fitted"};
        // Only the choke adds comment lines that map its ports to the two windings; these come
        // before the subcircuit lines.
        if (c.kind == ComposantType::CMC) want.insert(want.end(), {"*CMC port connection:", "*1 -Oooo-3", "*2 -Oooo-4"});
        for (const std::string& l : PassiveSubcircuit(*p)) want.push_back(l);
        EXPECT_EQ(spice, want);
    }
}

}  // namespace
