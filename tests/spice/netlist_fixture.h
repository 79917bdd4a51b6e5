#pragma once
// Netlist runs on schematics built in the tables: symbols placed with their pin
// nodes and properties, the clock fixed, the technology at its start values.
#include "spice_fixture.h"

#include "schematic/symbol_kinds.h"
#include "schematic/technology.h"
#include "spice/netlist/netlist_options.h"
#include "spice/netlist/netlist_writer.h"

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

    // A run with the window's options after a full refresh, for the dialect.
    NetlistResult Write(NetlistDialect dialect) {
        RefreshSpiceOptions(0);
        return dialect == NetlistDialect::Spice ? WriteSpiceNetlist(1) : WriteLTSpiceNetlist(0);
    }
};
