#pragma once
// Netlist runs on schematics built in the tables: symbols placed with their pin
// nodes and properties, the clock fixed, the technology at its start values.
#include "spice_fixture.h"

#include "common/ngspice_run.h"

#include "schematic/symbol_kinds.h"
#include "schematic/technology.h"
#include "spice/netlist/netlist_options.h"
#include "spice/netlist/netlist_writer.h"
#include "spice/parametric/parametric_setup.h"
#include "spice/parametric/parametric_values.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

struct SymbolSpec {
    SymbolKindType kind;
    std::string name;
    std::vector<int> nodes;               // pin 1.. nodes
    std::map<int, std::string> props;     // property number -> text
};

class NetlistTest : public SpiceTest {
protected:
    void SetUp() override {
        SpiceTest::SetUp();
        ResetTechnology();
        SimSettings().SimulatorName = "Ngspice";
    }
    void TearDown() override {
        ResetTechnology();
        SpiceTest::TearDown();
    }

    static int Place(const SymbolSpec& spec) {
        std::int32_t err = 0;
        AddSymbol(spec.name, err);
        const int i = Sch().SymbolCount;
        PlacedSymbol& s = Sch().Symbols[i];
        s.Kind = spec.kind;
        for (int node : spec.nodes) {
            AddPin(i, 0, 0, '?', "p", err);
            s.Pins[s.PinCount].Node = node;
        }
        for (const auto& [k, text] : spec.props) s.Props[k] = text;
        return i;
    }
    static void PlaceAll(const std::vector<SymbolSpec>& specs) {
        for (const auto& s : specs) Place(s);
    }

    // A 1 V step (1 ns edges) from node 1 through R1 (1k) into C1 (1n) at node 2.
    static void PlaceRcStep() {
        PlaceAll({{skVoltageSource, "V1", {1, 0},
                   {{1, "1"}, {2, "0"}, {3, "0"}, {9, "1"}, {10, "0"}, {4, "0"}, {5, "0.001"}, {6, "0.001"},
                    {7, "100000"}, {8, "200000"}}},
                  {skResistor, "R1", {1, 2}, {{1, "1k"}}},
                  {skCapacitor, "C1", {2, 0}, {{1, "1n"}}}});
        Sch().NodeCount = 2;
    }

    // One row of the parametric sweep sweeping `param` of component entry
    // `entry` linearly over the given number of values (after BuildComponentList).
    static SweepRowInput SweepRow(int row, const std::string& entry, const std::string& param,
                                  const std::string& start, const std::string& stop, const std::string& count) {
        const auto& list = ParamSweep().CompoList;
        const int c = static_cast<int>(std::find(list.begin(), list.end(), entry) - list.begin());
        const std::vector<std::string> names = ParamNamesOfEntry(entry);
        const int e = static_cast<int>(std::find(names.begin(), names.end(), param) - names.begin());
        return {row, c, entry, e, param, SweepLinNb, start, stop, count};
    }

    static std::vector<std::string> LinesOf(const std::string& text) { return SplitTextLines(text); }

    // The lines of the sources section: after its comment, up to the next "*" line.
    static std::vector<std::string> SourceLines(const std::string& text) {
        const std::vector<std::string> all = LinesOf(text);
        std::vector<std::string> out;
        bool in = false;
        for (const auto& l : all) {
            if (in && l == "*") break;
            if (in) out.push_back(l);
            if (l == "* Voltage and current sources") in = true;
        }
        return out;
    }

    // A batch run of ngspice (no plot window) on the schematic in the tables: the
    // netlist written as run.cir beside run.sch in the test folder, an earlier
    // run.txt removed, ngspice run when the netlist was written. Returns the
    // writer's result; ngspice's log goes to `log`.
    NetlistResult WriteAndRunNgspice(std::string* log = nullptr) {
        Sch().CurrentFileName = JoinPath(Dir(), "run.sch");
        RefreshSpiceOptions(0);
        Spice().Options.Plot = false;
        const NetlistResult r = WriteSpiceNetlist(1);
        if (!r.Written) return r;
        std::remove(JoinPath(Dir(), "run.txt").c_str());
        const std::string text = RunNgspiceBatch(Dir(), "run.cir");
        if (log) *log = text;
        return r;
    }

    // A run with the window's options after a full refresh, for the dialect.
    NetlistResult Write(NetlistDialect dialect) {
        RefreshSpiceOptions(0);
        return dialect == NetlistDialect::Spice ? WriteSpiceNetlist(1) : WriteLTSpiceNetlist(0);
    }
};
