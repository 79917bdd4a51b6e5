// ngspice runs the circuits the IBIS and ICEM tools place: the ICEM model with the
// 1 ohm set-up (the mean current through the 1 ohm resistor against the pulse
// source's mean current), and a pin of a real IBIS file with its package chain
// and clamps under an AC analysis.
#include "../../../spice/netlist_fixture.h"

#include "common/ngspice_run.h"
#include "ibis/reader/ibis_reader.h"
#include "ibis/reader/ibis_tables.h"
#include "ibis/reader/ibis_to_schematic.h"
#include "ibis/icem/icem_model.h"
#include "schematic/extraction.h"
#include "schematic/wire_edit.h"
#include "schematic/wire_merge.h"
#include "util/ascii.h"
#include "util/eng_number.h"
#include "util/text_words.h"

#include <cmath>
#include <filesystem>
#include <fstream>

namespace {

class PlacedModelsNgspice : public NetlistTest {
protected:
    void SetUp() override {
        NetlistTest::SetUp();
        std::filesystem::copy(std::filesystem::path(RUDEVI_SOURCE_DIR) / "data" / "IEEE",
                              std::filesystem::path(Dir()) / "IEEE");
        InitSchematicUnit();
        ResetIcem();
        Ibis().DieAltitude[1] = 0.001;
    }
    static void Extract() {
        std::int32_t merged = 0;
        MergeOverlappingLines(merged);
        SmartEditLines();
        ExtractCircuit();
    }
    static const PlacedSymbol& Named(const std::string& name) {
        for (int i = 1; i <= Sch().SymbolCount; ++i)
            if (Sch().Symbols[i].SymbolName == name) return Sch().Symbols[i];
        throw std::runtime_error("no symbol " + name);
    }
    static std::string NodeOf(const std::string& name, int pin) { return Str(Named(name).Pins[pin].Node); }

    // The netlist the writer makes of the extracted drawing, without its control
    // block and analysis, with the test's lines added; ngspice's log.
    std::string RunWith(const std::string& added) {
        Sch().CurrentFileName = JoinPath(Dir(), "run.sch");
        RefreshSpiceOptions(0);
        Spice().Options.Plot = false;
        const NetlistResult r = WriteSpiceNetlist(1);
        EXPECT_TRUE(r.Written) << r.Refusal;
        netlist = r.Text;
        // The writer's default transient line gives way to the test's analysis.
        std::string text;
        for (const std::string& l : SplitTextLines(NetlistWithoutControl(r.Text)))
            if (l.rfind(".TRAN", 0) != 0) text += l + "\n";
        std::ofstream(JoinPath(Dir(), "test.cir")) << text << added << ".end\n";
        return RunNgspiceBatch(Dir(), "test.cir");
    }
    // The value of a ".meas" result in the log ("name = value ..."); NaN when absent.
    static double Measured(const std::string& log, const std::string& name) {
        for (const std::string& l : SplitTextLines(log)) {
            if (WordCount(l) < 3 || NthWord(l, 1) != name || NthWord(l, 2) != "=") continue;
            return std::stod(NthWord(l, 3));
        }
        return std::nan("");
    }
    // The netlist lines that begin with the element name, letter case ignored.
    int ElementLines(const std::string& name) const {
        int n = 0;
        for (const std::string& l : SplitTextLines(netlist)) {
            const std::string first = NthWord(l, 1);
            if (first.size() == name.size() && SameText(first, name)) ++n;
        }
        return n;
    }
    static bool SameText(const std::string& a, const std::string& b) {
        for (size_t i = 0; i < a.size(); ++i)
            if (AsciiUpper(a[i]) != AsciiUpper(b[i])) return false;
        return true;
    }
    static std::string Lower(std::string s) {
        for (char& c : s) c = AsciiLower(c);
        return s;
    }
    std::string netlist;
};

TEST_F(PlacedModelsNgspice, OneOhmMethodCarriesTheActivityCurrent) {
    IcemFields f;
    RefreshIcemFields(f);
    f.Setup = isOneOhm;
    PlaceIcemModel(f);
    Extract();
    // The pulse: 20 mA to 200 mA, 1 ns edges, 0.1 ns on, every 5 ns.
    const double low = 0.02, peak = 0.2, edge = 1e-9, width = 0.1e-9, period = 5e-9;
    const double mean = low + (peak - low) * (width + edge) / period;
    const std::string tap = NodeOf("lpack_vss", 1);
    // 40 periods; the mean over the last 20 whole ones, after the network settled.
    const std::string log = RunWith(".tran 0.01n 200n 0 0.01n\n"
                                    ".meas tran vtap AVG v(" + tap + ") FROM=100n TO=200n\n");
    ASSERT_NE(netlist.find("PULSE("), std::string::npos) << netlist;
    const double oneOhm = Measured(log, "vtap") / 1.0;
    ASSERT_FALSE(std::isnan(oneOhm)) << log << "\n" << netlist;
    RecordProperty("mean_current_1ohm_A", FloatToStrDot(oneOhm));
    RecordProperty("mean_current_source_A", FloatToStrDot(mean));
    // The analyser branch (49 + 50 ohm) beside the 1 ohm resistor takes 1/100 of
    // the return current; both together carry the source's mean current.
    EXPECT_NEAR(oneOhm * (1 + 1.0 / 99), mean, 0.01 * mean) << log;
    EXPECT_NEAR(oneOhm, mean, 0.0101 * mean) << log;
}

// A pin of a real file, placed with its clamps, runs in ngspice; a pin whose
// L and C the file gives as NA gets the package's typical values instead.
TEST_F(PlacedModelsNgspice, APinOfARealFileRunsAnAcAnalysis) {
    const struct {
        const char* file;
        const char* pin;  // nullptr: the first pin whose model was read
    } cases[] = {{"ibis_v3_2.ibs", nullptr}, {"ibis_v1_1.ibs", "3"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        InitSchematicUnit();
        IbisDocument doc;
        ASSERT_TRUE(ImportIbisCommand(std::string(RUDEVI_SOURCE_DIR) + "/tests/ibis/data/" + c.file, doc));
        int index = -1;
        for (size_t i = 0; i < doc.PinRows.size() && index < 0; ++i)
            if (c.pin ? doc.PinRows[i][0] == c.pin : FindIbisModel(doc.PinRows[i][2]) > 0) index = static_cast<int>(i);
        ASSERT_GE(index, 0);
        PinToRlcRequest request;
        request.Row = doc.PinRows[static_cast<size_t>(index)];
        request.SelectedIndex = index;
        request.Clamps = true;
        request.PackageR = doc.EditR;
        request.PackageL = doc.EditL;
        request.PackageC = doc.EditC;
        EXPECT_EQ(ConvertPinToRlc(request).Refused, "");
        const IbisModel& model = Ibis().Models[static_cast<size_t>(FindIbisModel(request.Row[2]))];
        ASSERT_GT(model.GndClamp.Count, 0);
        Extract();
        const std::string signal = request.Row[1];
        const std::string pad = NodeOf(signal, 1), die = NodeOf("L" + signal, 2);
        std::string added = "Vdrive " + pad + " 0 DC 0 AC 1\n.model CLAMP D\n";
        // The substrate and the I/O supply arrows, held at their rails.
        for (int i = 1; i <= Sch().SymbolCount; ++i) {
            const PlacedSymbol& s = Sch().Symbols[i];
            if (s.Kind == skNodeArrow && s.Props[1] == "vsub") added += "Vsub " + Str(s.Pins[1].Node) + " 0 DC 0\n";
            if (s.Kind == skNodeArrow && s.Props[1] == "vddio") added += "Vio " + Str(s.Pins[1].Node) + " 0 DC 3.3\n";
        }
        const std::string log = RunWith(added + ".ac dec 10 1meg 10g\n.meas ac vdie FIND v(" + die + ") AT=1meg\n");
        // Every placed element is in the netlist.
        for (const std::string& name : {"R" + signal, "L" + signal, "C" + signal, "CCcomp_" + signal})
            EXPECT_EQ(ElementLines(name), 1) << name << "\n" << netlist;
        int diodes = 0;
        for (const std::string& l : SplitTextLines(netlist)) diodes += !l.empty() && l[0] == 'D' && l.find("CLAMP") != std::string::npos;
        EXPECT_EQ(diodes, (model.PowerClamp.Count > 0) + 1) << netlist;
        const double vdie = Measured(log, "vdie");
        ASSERT_FALSE(std::isnan(vdie)) << log << "\n" << netlist;
        EXPECT_GT(vdie, 0.0);
        EXPECT_EQ(Lower(log).find("error"), std::string::npos) << log;
    }
}

}  // namespace
