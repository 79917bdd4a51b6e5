// An IBIS pin and a shared supply turned into symbols below the drawing: what is
// placed for each choice of the check boxes, how the elements are joined (read by
// extraction), the supply's pin count and merged values, and the refusals when
// nothing is selected.
#include "../placed_circuit.h"

#include "ibis/reader/ibis_tables.h"
#include "ibis/reader/ibis_to_schematic.h"
#include "schematic/view.h"
#include "util/ascii.h"

#include <set>
#include <vector>

namespace {

class IbisToSchematic : public PlacedCircuitTest {
protected:
    // Model 1 "io33" with C_comp 3p, 12 mA pull-down, 8 mA pull-up and points in
    // the tables chosen by the flags.
    static void LoadModel(bool powerClamp, bool gndClamp, bool pulldown, bool pullup) {
        IbisState& s = Ibis();
        s.ModelCount = 1;
        IbisModel& m = s.Models[1];
        m.Name = "io33";
        m.CComp = "3p";
        m.PulldownCurrent = 0.012;
        m.PullupCurrent = 0.008;
        const auto fill = [](IbisCurve& c, bool on) {
            if (on) c.Point(1) = {0.01, 1.0};
            c.Count = on ? 1 : 0;
        };
        fill(m.PowerClamp, powerClamp);
        fill(m.GndClamp, gndClamp);
        fill(m.Pulldown, pulldown);
        fill(m.Pullup, pullup);
    }
    static PinToRlcRequest Pin(bool clamps, bool transistors) {
        PinToRlcRequest r;
        r.Row = {"12", "DQ3", "io33", "0.2", "3n", "0.5p"};
        r.SelectedIndex = 7;
        r.Clamps = clamps;
        r.Transistors = transistors;
        return r;
    }
    static int ArrowsNamed(const std::string& name) {
        int n = 0;
        for (int i = 1; i <= Sch().SymbolCount; ++i)
            n += Sch().Symbols[i].Kind == skNodeArrow && Sch().Symbols[i].Props[1] == name;
        return n;
    }
    static int ArrowNode(const std::string& name) {
        for (int i = 1; i <= Sch().SymbolCount; ++i)
            if (Sch().Symbols[i].Kind == skNodeArrow && Sch().Symbols[i].Props[1] == name)
                return Sch().Symbols[i].Pins[1].Node;
        return -2;
    }
};

TEST_F(IbisToSchematic, OnePinPlacesItsChainAndChosenDevices) {
    struct Case {
        const char* what;
        bool power, gnd, pd, pu, clamps, mos;
        int symbols, wires, diodes, nmos, pmos, vddio;
    };
    const Case cases[] = {
        {"both boxes cleared", true, true, true, true, false, false, 8, 4, 0, 0, 0, 0},
        {"clamps", true, true, true, true, true, false, 11, 8, 2, 0, 0, 1},
        {"ground clamp only", false, true, true, true, true, false, 9, 6, 1, 0, 0, 0},
        {"transistors", true, true, true, true, false, true, 11, 8, 0, 1, 1, 1},
        {"everything", true, true, true, true, true, true, 13, 12, 2, 1, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        InitSchematicUnit();
        IbisBufferDeviceCount() = 0;
        LoadModel(c.power, c.gnd, c.pd, c.pu);
        EXPECT_EQ(ConvertPinToRlc(Pin(c.clamps, c.mos)).Refused, "");
        EXPECT_EQ(Sch().SymbolCount, c.symbols);
        EXPECT_EQ(Sch().WireCount, c.wires);
        ASSERT_EQ(Sch().TextCount, 1);
        EXPECT_EQ(Sch().Texts[1].Text, "DQ3(io33) - Pin 12");
        EXPECT_EQ(CountKind(skDiode), c.diodes);
        EXPECT_EQ(CountKind(skNmos), c.nmos);
        EXPECT_EQ(CountKind(skPmos), c.pmos);
        EXPECT_EQ(ArrowsNamed("vddio"), c.vddio);
        EXPECT_EQ(ArrowsNamed("DQ3_die"), 1);
        EXPECT_EQ(ArrowsNamed("vsub"), 1);
        EXPECT_EQ(Value("RDQ3"), "0.2");
        EXPECT_EQ(Value("LDQ3"), "3n");
        EXPECT_EQ(Value("CDQ3"), "0.5p");
        EXPECT_EQ(Value("CCcomp_DQ3"), "3p");
        ASSERT_NE(Named("DQ3"), nullptr);
        EXPECT_EQ(Named("DQ3")->Kind, skIO);
        EXPECT_EQ(Named("DQ3")->Pins[1].Name, "DQ3");

        Extract();
        const int pad = Node("DQ3", 1), rl = Node("RDQ3", 2), die = ArrowNode("DQ3_die"), vsub = ArrowNode("vsub");
        EXPECT_EQ(Node("RDQ3", 1), pad);
        EXPECT_EQ(Node("LDQ3", 1), rl);
        EXPECT_EQ(Node("CDQ3", 1), rl);
        EXPECT_EQ(Node("CDQ3", 2), 0);
        EXPECT_EQ(Node("LDQ3", 2), die);
        EXPECT_EQ(Node("CCcomp_DQ3", 1), die);
        EXPECT_EQ(Node("CCcomp_DQ3", 2), vsub);
        EXPECT_EQ(std::set<int>({pad, rl, die, vsub, 0}).size(), 5u);
        const int vddio = ArrowNode("vddio");
        // Each clamp conducts only when the pad leaves its rail; the pull-down
        // transistor ties the pad to the substrate, the pull-up to the I/O supply.
        if (const PlacedSymbol* d = Named("DPowerClamp")) {
            EXPECT_EQ(d->Pins[1].Node, die);
            EXPECT_EQ(d->Pins[2].Node, vddio);
            EXPECT_EQ(d->Props[1], "CLAMP");
            EXPECT_EQ(d->Title, "PowerClamp_7_1");
            EXPECT_EQ(d->Vis, 3);
        }
        if (const PlacedSymbol* d = Named("DGndClamp")) {
            EXPECT_EQ(d->Pins[1].Node, vsub);
            EXPECT_EQ(d->Pins[2].Node, die);
            EXPECT_EQ(d->Title, c.power ? "GndClamp_7_2" : "GndClamp_7_1");
        }
        if (const PlacedSymbol* m = Named("MNPulldown")) {  // pins s, g, d
            EXPECT_EQ(m->Pins[1].Node, vsub);
            EXPECT_EQ(m->Pins[3].Node, die);
            EXPECT_EQ(m->Props[1], "12.00U");
            EXPECT_EQ(m->Props[2], "0.25U");
            EXPECT_EQ(m->Title.substr(0, 15), "Pulldown_12.00_");
        }
        if (const PlacedSymbol* m = Named("MPPullup")) {  // pins s, g, d
            EXPECT_EQ(m->Pins[1].Node, vddio);
            EXPECT_EQ(m->Pins[3].Node, die);
            EXPECT_EQ(m->Props[1], "8.00U");
        }
    }
}

TEST_F(IbisToSchematic, APinGoesBelowTheDrawingAndAnUnloadedModelGetsNoDevices) {
    std::int32_t err = 0;
    AddLine(0, 0, 40, 47, err);
    ComputeSchematicBox();
    ASSERT_EQ(Sch().SchematicBox.y2, 47);
    LoadModel(true, true, true, true);
    PinToRlcRequest r = Pin(true, true);
    r.Row[2] = "other";
    EXPECT_EQ(ConvertPinToRlc(r).Refused, "");
    // 47 rounded down to 45, plus 30; the block's heading 28 above its wire,
    // over the inductor's value and name.
    EXPECT_EQ(Sch().Texts[1].Y, 47);
    EXPECT_EQ(Sch().Texts[1].X, 30);
    EXPECT_EQ(Named("DQ3")->Pins[1].Y, 75);
    EXPECT_EQ(CountKind(skDiode) + CountKind(skNmos) + CountKind(skPmos), 0);
    // The model slot 0's C_comp.
    EXPECT_EQ(Value("CCcomp_DQ3"), Ibis().Models[0].CComp);
}

// A value the file gives as NA never reaches the circuit: a pin's R, L or C
// takes the package's typical value, without one the capacitor is left out
// and a series element shorted, an NA C_comp leaves its capacitor out; the
// notice says what was done. A unit after a number is dropped. A value that is
// neither a number nor NA would reach the netlist as an undefined parameter:
// the pin is refused, naming it, and nothing is placed.
TEST_F(IbisToSchematic, PinValuesNaUnitsAndValuesThatAreNoNumber) {
    const struct {
        IbisPinRow row;
        std::string ccomp, packageR, packageL, packageC;
        std::string r, l, c, ccompPlaced;  // empty: no such capacitor
        std::vector<std::string> notice;
        std::string refused;  // empty: placed
    } cases[] = {
        {{"12", "DQ3", "io33", "0.2", "3n", "0.5p"}, "3p", "1m", "2n", "1p", "0.2", "3n", "0.5p", "3p", {}, ""},
        {{"12", "DQ3", "io33", "0.2", "NA", "NA"}, "3p", "1m", "2n", "1p", "0.2", "2n", "1p", "3p",
         {"L_pin of pin 12 is NA in the IBIS file: the package's typical value 2n is used.",
          "C_pin of pin 12 is NA in the IBIS file: the package's typical value 1p is used."}, ""},
        {{"12", "DQ3", "io33", "na", "NA", "NA"}, "NA", "NA", "", "NA", "0", "0", "", "",
         {"R_pin of pin 12 is NA in the IBIS file: the resistor is shorted (value 0).",
          "L_pin of pin 12 is NA in the IBIS file: the inductor is shorted (value 0).",
          "C_pin of pin 12 is NA in the IBIS file: the capacitor is left out.",
          "C_comp of model io33 is NA in the IBIS file: the capacitor is left out."}, ""},
        {{"12", "DQ3", "io33", "0.2", "1.5nH", "0.5pF"}, "2.0pF", "1m", "2n", "1p", "0.2", "1.5n", "0.5p", "2.0p", {}, ""},
        {{"12", "DQ3", "io33", " 1m", "2nh", "1f"}, "1fF", "1m", "2n", "1p", "1m", "2n", "1f", "1f", {}, ""},
        {{"12", "DQ3", "io33", "io", "1n", "1p"}, "3p", "1m", "2n", "1p", "", "", "", "", {},
         "R_pin of pin 12 is \"io\", not a number: the pin is not converted."},
        {{"12", "DQ3", "io33", "0.2", "1n;x", "1p"}, "3p", "1m", "2n", "1p", "", "", "", "", {},
         "L_pin of pin 12 is \"1n;x\", not a number: the pin is not converted."},
        {{"12", "DQ3", "io33", "0.2", "1n", "{c}"}, "3p", "1m", "2n", "1p", "", "", "", "", {},
         "C_pin of pin 12 is \"{c}\", not a number: the pin is not converted."},
        {{"12", "DQ3", "io33", "0.2", "NA", "1p"}, "3p", "1m", "Lpkg", "1p", "", "", "", "", {},
         "L_pin of pin 12 is NA in the IBIS file: the package's typical value \"Lpkg\" is not a number either: the pin "
         "is not converted."},
        {{"12", "DQ3", "io33", "0.2", "1n", "1p"}, "cc", "1m", "2n", "1p", "", "", "", "", {},
         "C_comp of model io33 of pin 12 is \"cc\", not a number: the pin is not converted."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row[3] + " " + c.row[4] + " " + c.row[5] + " " + c.ccomp);
        InitSchematicUnit();
        LoadModel(false, false, false, false);
        Ibis().Models[1].CComp = c.ccomp;
        PinToRlcRequest r = Pin(false, false);
        r.Row = c.row;
        r.PackageR = c.packageR;
        r.PackageL = c.packageL;
        r.PackageC = c.packageC;
        const PinToRlcResult result = ConvertPinToRlc(r);
        EXPECT_EQ(result.Refused, c.refused);
        if (!c.refused.empty()) {
            EXPECT_EQ(Sch().SymbolCount + Sch().WireCount + Sch().TextCount, 0);
            continue;
        }
        std::string notice;
        for (const std::string& n : c.notice) notice += (notice.empty() ? "" : "\n") + n;
        EXPECT_EQ(result.Notice, notice);
        EXPECT_EQ(Value("RDQ3"), c.r);
        EXPECT_EQ(Value("LDQ3"), c.l);
        const int capacitors = !c.c.empty() + !c.ccompPlaced.empty();
        EXPECT_EQ(CountKind(skCapacitor), capacitors);
        EXPECT_EQ(CountKind(skGround), c.c.empty() ? 0 : 1);
        if (!c.c.empty()) {
            EXPECT_EQ(Value("CDQ3"), c.c);
        }
        if (!c.ccompPlaced.empty()) {
            EXPECT_EQ(Value("CCcomp_DQ3"), c.ccompPlaced);
        }
        for (int i = 1; i <= Sch().SymbolCount; ++i)
            for (int p = 1; p <= 2; ++p) EXPECT_NE(AsciiUpperCase(Sch().Symbols[i].Props[p]), "NA");
    }
    // A signal name holding ';' stays one word of its pin line: the values are
    // those of the line.
    IbisDocument doc;
    ResetIbisData(doc);
    doc.Lines = {"[Pin]", "1 a;b io 1m 1n 1p", "[Model] io"};
    LoadIbis(doc);
    ASSERT_EQ(doc.PinRows.size(), 1u);
    InitSchematicUnit();
    PinToRlcRequest r = Pin(false, false);
    r.Row = doc.PinRows[0];
    EXPECT_EQ(ConvertPinToRlc(r).Refused, "");
    EXPECT_EQ(Value("Ra;b"), "1m");
    EXPECT_EQ(Value("La;b"), "1n");
    EXPECT_EQ(Value("Ca;b"), "1p");
}

TEST_F(IbisToSchematic, NothingSelectedIsRefusedWithAMessage) {
    PinToRlcRequest r = Pin(false, false);
    r.SelectedIndex = -1;
    r.Row = {"N°", "Name", "Model", "R", "L", "C"};
    EXPECT_FALSE(ConvertPinToRlc(r).Refused.empty());
    EXPECT_FALSE(ConvertSupplyToRlc("", "0.1", "1n", "1p", {}).empty());
    EXPECT_EQ(Sch().SymbolCount, 0);
    EXPECT_EQ(Sch().WireCount, 0);
    EXPECT_EQ(Sch().TextCount, 0);
}

TEST_F(IbisToSchematic, SupplyCountsThePinsWhoseModelBeginsTheEntry) {
    // The reader's entries are model + "_" + signal: GND_VSS1 gathers the three
    // GND pins (letter case ignored), not the VDD one.
    const std::vector<IbisPinRow> pins = {{"1", "VSS1", "GND", "", "", ""},
                                          {"2", "VSS2", "gnd", "", "", ""},
                                          {"3", "VSS3", "GND", "", "", ""},
                                          {"4", "VDD1", "VDD", "", "", ""},
                                          {"5", "DQ", "io33", "", "", ""}};
    EXPECT_EQ(SupplyPinCount(pins, "GND_VSS1"), 3);
    EXPECT_EQ(SupplyPinCount(pins, "VDD_VDD1"), 1);
    EXPECT_EQ(ConvertSupplyToRlc("GND_VSS1", "0.3", "3.0nH", "1.0pF", pins), "");
    ASSERT_EQ(Sch().TextCount, 1);
    EXPECT_EQ(Sch().Texts[1].Text, "(3 pins with model name \"GND_VSS1\")");
    // 30 below the empty drawing's box, not rounded; the heading 28 above the wire.
    EXPECT_EQ(Sch().Texts[1].Y, Sch().DefaultViewWindow.y2 + 2);
    EXPECT_EQ(Value("RGND_VSS1"), "0.100");
    EXPECT_EQ(Value("LGND_VSS1"), " 1.00n");
    EXPECT_EQ(Value("CGND_VSS1"), " 3.00p");
    ASSERT_EQ(CountKind(skIO), 1);
    EXPECT_EQ(Sch().Symbols[1].Title, "GND_VSS1");
    EXPECT_EQ(Sch().Symbols[1].Pins[1].Name, "GND_VSS1");
    Extract();
    EXPECT_EQ(Node("LGND_VSS1", 1), Node("CGND_VSS1", 1));
    EXPECT_EQ(Node("CGND_VSS1", 2), 0);
}

TEST_F(IbisToSchematic, ParallelValues) {
    struct Case {
        std::int32_t kind;
        const char* value;
        int k;
        const char* merged;
    };
    const Case cases[] = {
        {skCapacitor, "2.0p", 4, " 8.00p"},  {skCapacitor, "1.0pF", 2, " 2.00p"},
        {skCapacitor, "0.4pf", 3, " 1.20p"}, {skCapacitor, "Cpkg", 4, "Cpkg*4"},
        {skCapacitor, "2", 4, "2*4"},  // beyond the 1 F bound
        {skResistor, "0.1", 4, "0.025"},     {skResistor, "10", 3, "3.333"},
        {skResistor, "246m", 2, "0.123"},    {skResistor, "Rpkg", 2, "Rpkg/2"},
        {skInductor, "3.0n", 4, " 0.75n"},   {skInductor, "1.49nH", 1, " 1.49n"},
        {skInductor, "20nh", 8, " 2.50n"},   {skInductor, "Lpkg", 5, "Lpkg/5"},
        {skIO, "1", 4, "1"},                 {skGround, "", 4, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(MergedParallelValue(c.kind, c.value, c.k), c.merged);
    }
}

}  // namespace
