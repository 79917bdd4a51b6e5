// The passive model drawn into the schematic: the circuit of each kind placed
// where its layout puts it, the test bench around it on request, and nothing at
// all before a simulated impedance exists.
#include "passives/passive_testbench_fixture.h"

#include "passives/windows/passive_test_actions.h"
#include "schematic/schematic_lifecycle.h"

namespace {

using M = ModeleComposantType;
using K = ComposantType;

// The fixture's model gives C0 = 100e-9 and R0 = 0.01, which the element texts show with three
// decimals and a unit prefix as "100.000n" and "10.000m"; the .AC line spans the fixture's grid
// from 100 kHz to 1 GHz.
TEST_F(PassiveTestbenchTest, CeramicCapacitorWithItsBench) {
    auto p = Model(K::CeramicCapa, M::SimpleHF);
    DrawSchematic(*p, true);
    const std::vector<std::string> names = SymbolNames();
    ASSERT_EQ(names.size(), 8u);
    // The circuit's elements come first, then the two terminals, then the bench's ground, port and
    // second ground.
    EXPECT_EQ(names, (std::vector<std::string>{"C0", "L0", "R0", "IO1", "IO2", "vss", "Port1", "vss1"}));
    EXPECT_EQ(Named("C0")->Props[1], "100.000n");
    EXPECT_EQ(Named("R0")->Props[1], "10.000m");
    EXPECT_EQ(Named("Port1")->Props[1], "50");
    EXPECT_EQ(Named("Port1")->Props[4], "1");
    EXPECT_EQ(Named("IO1")->Pins[1].Name, "Port1");
    EXPECT_EQ(Named("IO2")->Pins[1].Name, "Port2");
    EXPECT_EQ(FirstPin("IO2"), (IntPoint{100, 40}));
    const SchematicText* t = TextStarting(".AC");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->Text, ".AC DEC 100 100.00k 1.00G");
    EXPECT_EQ(t->X, 60);
    EXPECT_EQ(t->Y, 70);
    // The counter rises by one for each drawing that reaches its end.
    EXPECT_EQ(selectModeResets, 1);
}

// Without the bench, the inductor's four elements and its two terminals are all that is drawn: no
// .AC line and no contacts.
TEST_F(PassiveTestbenchTest, WithoutTheBenchOnlyTheCircuit) {
    auto p = Model(K::Inductor, M::SimpleHF);
    DrawSchematic(*p, false);
    EXPECT_EQ(SymbolNames(), (std::vector<std::string>{"Rs", "L0", "Cp", "Rp", "IO1", "IO2"}));
    EXPECT_EQ(TextStarting(".AC"), nullptr);
    EXPECT_EQ(Sch().ContactCount, 0);
    EXPECT_EQ(selectModeResets, 1);

    // A film capacitor draws nothing but still returns to select mode; a model
    // without a simulated impedance does nothing at all.
    ClearSchematic();
    // The film capacitor still counts one return to select mode, taking the counter to 2.
    DrawSchematic(*Model(K::FilmCapa, M::SimpleHF), true);
    EXPECT_TRUE(SymbolNames().empty());
    EXPECT_EQ(selectModeResets, 2);
    auto none = Model(K::CeramicCapa, M::SimpleHF);
    // Once Simu_Loaded is cleared, the drawing leaves the counter at 2: nothing is placed and
    // there is no return to select mode.
    none->Simu_Loaded = false;
    DrawSchematic(*none, true);
    EXPECT_TRUE(SymbolNames().empty());
    EXPECT_EQ(selectModeResets, 2);
}

// Where the far terminal lands for each circuit and its cells.
TEST_F(PassiveTestbenchTest, FarTerminalFollowsTheCells) {
    // The cells function edits the model before it is drawn, io names the terminal whose first pin
    // is checked, and present lists the symbols that must exist.
    struct Case {
        const char* name;
        K kind;
        M model;
        std::function<void(Passive&)> cells;
        const char* io;
        IntPoint at;
        std::vector<std::string> present;
    };
    // The two aluminium cases differ only in R0: when R0 keeps the fixture's 0.01, R0 is drawn and
    // IO2 moves from x 120 to 150, so that element takes 30 units.
    const Case cases[] = {
        {"inductor multi-resonant, no cell", K::Inductor, M::MultiResonant, [](Passive& p) { p.NbCellSecond = 0; },
         "IO2", {90, 40}, {}},
        {"alu ESR, R0 0, one cell", K::AluCapa, M::SimpleHF_ESR,
         [](Passive& p) { p.R0 = 0, p.NbESR_RC_Cells = 1, p.RCesr_n[1] = 1, p.Cesr_n[1] = 1e-6; }, "IO2", {120, 40},
         {"L1", "R1", "C1"}},
        {"alu ESR, R0 set, one cell", K::AluCapa, M::SimpleHF_ESR,
         [](Passive& p) { p.NbESR_RC_Cells = 1, p.RCesr_n[1] = 1, p.Cesr_n[1] = 1e-6; }, "IO2", {150, 40},
         {"R0", "L1"}},
        {"ceramic ESR, two cells", K::CeramicCapa, M::SimpleHF_ESR, [](Passive& p) { p.NbESR_RL_Cells = 2; }, "IO2",
         {160, 40}, {"L1", "L2", "R2"}},
        {"ferrite dispersion, no cell", K::FerriteBead, M::SimpleHF_ur_disp, [](Passive&) {}, "IO2", {70, 40},
         {"Rs", "Cp", "Rp"}},
        {"choke, 2 CM cells", K::CMC, M::MultiResonant, [](Passive& p) { p.NbCellSecond = 2; }, "IO3", {210, 40},
         {"L2CMB", "L0DMA"}},
        {"choke, 1 CM and 2 DM cells", K::CMC, M::MultiResonant,
         [](Passive& p) { p.NbCellSecond = 1, p.NbCellSecondDM = 2; }, "IO4", {250, 100}, {"L2DMA", "Cp1DMB"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The schematic is cleared for each case so that Named cannot find a symbol left by an
        // earlier case.
        ClearSchematic();
        auto p = Model(c.kind, c.model);
        c.cells(*p);
        DrawSchematic(*p, true);
        EXPECT_EQ(FirstPin(c.io), c.at);
        for (const std::string& n : c.present) EXPECT_NE(Named(n), nullptr) << n;
    }
}

// Three cells on the ceramic model raise rails at x 30 and x 90 from the main row at y 40 up to y
// -20.
TEST_F(PassiveTestbenchTest, RowsRailsAndCouplings) {
    auto ceramic = Model(K::CeramicCapa, M::MultiResonant);
    ceramic->NbCellSecond = 3;
    DrawSchematic(*ceramic, false);
    EXPECT_TRUE(HasWire(30, 40, 30, -20));
    EXPECT_TRUE(HasWire(90, 40, 90, -20));
    EXPECT_NE(Named("C4"), nullptr);

    ClearSchematic();
    // One RL and one RC-L ferrite cell give each line, A and B, its own L2, Cp2 and Rp2, plus a
    // series resistor.
    auto choke = Model(K::CMC, M::SimpleHF_ur_disp);
    choke->NbFerrite_RL_Cells = 1;
    choke->NbFerrite_RC_L_Cells = 1;
    DrawSchematic(*choke, true);
    for (const char* n : {"L2CMA", "Cp2CMA", "Rp2CMA", "L2CMB", "Cp2CMB", "Rp2CMB", "RsA", "RsB"})
        EXPECT_NE(Named(n), nullptr) << n;
    const SchematicText* k2 = TextStarting("KCM2 ");
    ASSERT_NE(k2, nullptr);
    EXPECT_EQ(k2->Text, "KCM2 L2CMA L2CMB 1");
    EXPECT_EQ(k2->X, 130);
    EXPECT_EQ(k2->Y, 10);
    EXPECT_TRUE(HasWire(160, 40, 180, 40));
    EXPECT_TRUE(HasWire(160, 100, 180, 100));
    ASSERT_NE(TextStarting("KCM L0CMA"), nullptr);
    // The common- and differential-mode couplings carry two spaces before their factor, and the
    // differential one is -1.
    EXPECT_EQ(TextStarting("KCM L0CMA")->Text, "KCM L0CMA L0CMB  1");
    EXPECT_EQ(TextStarting("KDM L0DMA")->Text, "KDM L0DMA L0DMB  -1");
    EXPECT_EQ(Named("RsA")->Props[1], "10.000m");
    // A choke's terminals take their names from Port1A to Port2B ("1" to "4") rather than Port1
    // and Port2.
    EXPECT_EQ(Named("IO1")->Pins[1].Name, "1");
    EXPECT_EQ(Named("IO4")->Pins[1].Name, "4");
    ASSERT_NE(TextStarting(".AC"), nullptr);
    // With the four-terminal choke the .AC line sits at y 145, lower than the 70 of the
    // two-terminal capacitor.
    EXPECT_EQ(TextStarting(".AC")->Y, 145);
}

}  // namespace

namespace {

// The fixed ferrite dispersion model of the developer action, with its bench
// from 1 MHz to 1 GHz; a measurement already held stays.
TEST_F(PassiveTestbenchTest, FixedDispersionModelOfTheDeveloperAction) {
    // FillTestSchemaModel replaces the model with 100 points while leaving the loaded measurement
    // flag set.
    auto p = Model(K::CeramicCapa, M::SimpleHF);
    p->Meas_loaded = true;
    FillTestSchemaModel(*p);
    EXPECT_TRUE(p->Meas_loaded);
    EXPECT_EQ(p->NbFreq, 100);
    DrawSchematic(*p, true);
    for (const char* n : {"Rs", "L1", "R2", "L3", "C3", "L4", "C4", "Cp", "Rp"}) EXPECT_NE(Named(n), nullptr) << n;
    EXPECT_EQ(FirstPin("IO2"), (IntPoint{230, 40}));
    // R4 is checked even though it is absent from the list above.
    EXPECT_EQ(Named("R4")->Props[1], "300.000");
    ASSERT_NE(TextStarting(".AC"), nullptr);
    EXPECT_EQ(TextStarting(".AC")->Text, ".AC DEC 100 1.00MEG 1.00G");
}

}  // namespace
