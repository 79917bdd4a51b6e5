// Black-box models exported as symbols, placed in one schematic, netlisted by the
// writer and run by ngspice: each symbol gets its own sub-circuit definition and
// the impedance ngspice computes matches the fitted model.
#include "common/ngspice_run.h"
#include "spice/netlist_fixture.h"
#include "sparam/blackbox_ladder.h"

#include "schematic/schematic_file.h"
#include "schematic/undo_naming.h"
#include "sparam/blackbox/blackbox_export.h"
#include "util/eng_number.h"
#include "util/text_words.h"

#include <cmath>

namespace {

// The fixture supplies Dir, Sch and Spice, the folder, schematic and netlist settings the test
// fills in.
class BlackBoxNgspice : public NetlistTest {};

TEST_F(BlackBoxNgspice, ExportedSymbolsSimulateTheirFittedImpedance) {
    if (!FileExists("/usr/bin/ngspice")) GTEST_SKIP() << "ngspice is not installed";
    const struct {
        const char* file;
        std::vector<double> res, cap;
    } devices[] = {{"first.sym", {50, 20, 10}, {2e-12, 5e-12}}, {"second.sym", {80, 30}, {4e-12}}};
    std::vector<std::vector<double>> coef;
    std::vector<int> order;
    for (int d = 0; d < 2; ++d) {
        BlackBoxMeasurement m;
        m.Ports = 1;
        m.Points = 200;
        // Z is filled directly from LadderZ at 200 log-spaced points from 1 MHz to 10 GHz; S is
        // then derived from it.
        m.Z.assign(1, std::vector<SType>(200));
        for (int i = 0; i < 200; ++i) {
            SType& p = m.Z[0][i];
            p.freq = 1e6 * std::pow(1e4, i / 199.0);
            StoreComplex(p, LadderZ(devices[d].res, devices[d].cap, p.freq));
        }
        m.S = ConvertBlackBox(m.Z, 1, 'S');
        BlackBoxParams zFit;
        // The settings search orders 1 to 10 with 0.5 targets; the coefficients and order kept
        // below let the model be evaluated against ngspice's output.
        const std::vector<ParameterFit> fits = SearchOrders(m, m.Z, {1, 10, 0.5, 0.5}, zFit);
        ASSERT_TRUE(fits[0].Found) << fits[0].Status;
        coef.push_back(fits[0].Coef);
        order.push_back(fits[0].Order);
        const std::string sym = JoinPath(Dir(), devices[d].file);
        const BlackBoxSymbol s = BlackBoxSymbolText(fits, 1, sym, "today");
        ASSERT_TRUE(s.Ok) << s.Message;
        WriteFile(devices[d].file, s.Text);
        // Placed as the editor places a symbol file: read, then named.
        ParseSchematicFile(sym, d == 0 ? rmOpen : rmInsertRight);
        AutoNameSymbol();
        ASSERT_EQ(Sch().SymbolCount, d + 1);
        PlacedSymbol& x = Sch().Symbols[d + 1];
        ASSERT_EQ(x.PinCount, 2);
        // Pin 1 goes to node d + 1 and pin 2 to ground, so each model sits alone between its own
        // node and ground.
        x.Pins[1].Node = d + 1;
        x.Pins[2].Node = 0;
    }
    Sch().NodeCount = 2;

    Spice().NetlistName = JoinPath(Dir(), "bb.cir");
    const NetlistResult r = WriteSpiceNetlist(1);
    ASSERT_TRUE(r.Written) << r.Refusal;
    std::string text = NetlistWithoutControl(r.Text);
    EXPECT_NE(text.find(".subckt first "), std::string::npos) << text;
    EXPECT_NE(text.find(".subckt second "), std::string::npos) << text;
    // A 1 A AC source drives each node, so vm at the node equals |Z|; dec 1 from 1e7 to 1e9 gives
    // the three rows 10 MHz, 100 MHz and 1 GHz.
    text += "I1 0 1 AC 1\nI2 0 2 AC 1\n.control\nac dec 1 1e7 1e9\nprint vm(1) vm(2) > bb.txt\n.endc\n.END\n";
    WriteFile("bb.cir", text);
    const std::string log = RunNgspiceBatch(Dir(), "bb.cir");
    const std::string out = JoinPath(Dir(), "bb.txt");
    ASSERT_TRUE(FileExists(out)) << text << log;
    int rows = 0;
    for (const std::string& l : ReadTextLines(out)) {
        // Only data rows are kept: four words with an all-digit index first, followed by
        // frequency, vm(1) and vm(2).
        if (WordCount(l) != 4 || NthWord(l, 1).find_first_not_of("0123456789") != std::string::npos) continue;
        const double f = ParseEngValue(NthWord(l, 2));
        for (int d = 0; d < 2; ++d) {
            const std::vector<SType> model = EvaluateRationalFit(coef[d], order[d], {SType{f, 0, 0}});
            // Each simulated magnitude must lie within 1 % of the fitted model's |Z| at the same
            // frequency.
            EXPECT_NEAR(ParseEngValue(NthWord(l, 3 + d)), model[0].mag, 0.01 * model[0].mag) << f << " Hz, " << d;
        }
        ++rows;
    }
    EXPECT_EQ(rows, 3) << ReadBytes(out);
}

}  // namespace
