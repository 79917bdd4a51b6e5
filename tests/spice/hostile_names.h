#pragma once
// A schematic whose symbols all carry one name part, through every route by
// which an instance name reaches a netlist: sources, the element families
// counted by letter, a coupling, probes, scan inductors (one whose name does
// not begin with L), interconnects, a sub-circuit call, a switch, an
// alpha-power MOS and a supply. Every node has a path to ground and a 100 MHz
// sine drives it, so ngspice simulates the deck. And the names that try to
// break a netlist line.
#include "netlist_fixture.h"

#include "schematic/symbol_kinds.h"
#include "util/line_text.h"

#include <string>
#include <vector>

// Names holding each character that would end a word, a line or an element
// name, a line break that would open a control block, a leading digit and
// characters outside ASCII.
inline const std::vector<std::string>& HostileNameParts() {
    static const std::vector<std::string> parts = {
        "a b",  "a;b",  "a$b",  "a*b",    "a(b",   "a)b", "a=b", "a,b",
        "a\nb", "1ab", "a\xC3\xBC" "b", "a-b.c", "a\n.control\nshell touch marker\n.endc\nb"};
    return parts;
}

// The symbols of the deck, their names built on `h`.
inline std::vector<SymbolSpec> EveryNameRoute(const std::string& h) {
    const std::map<int, std::string> line = {{1, "0.1"}, {2, "1"}, {3, "1"}, {13, "1"}};
    const std::map<int, std::string> lossy = {{2, "5"},  {3, "2"},     {6, "0"},   {7, "10"}, {8, "0"},
                                              {9, "0"},  {10, "0"},    {11, "0"},  {12, "0.1"},
                                              {14, "0.035"}, {15, "58"}, {16, "0"}, {17, "1"}, {13, "1"}};
    const std::map<int, std::string> alpha = {{1, "10"}, {2, "1"}, {3, "0.4"}, {4, "1"},
                                              {5, "1.3"}, {6, "1"}, {7, "1e-4"}, {8, "0.05"}};
    const std::map<int, std::string> probe = {{1, "1"}, {2, "1"}, {3, "1"}};
    const auto load = [&h](int node) {
        return SymbolSpec{skResistor, "R" + h + "load" + std::to_string(node), {node, 0}, {{1, "1k"}}};
    };
    return {
        {skVoltageSource, h + "src", {1, 0}, {{1, "0"}, {2, "0"}, {3, "0"}, {9, "2"}, {4, "0"}, {5, "1"}, {6, "100"}, {7, "0"}, {8, "0"}}},
        {skResistor, "R" + h, {1, 2}, {{1, "50"}}},
        {skCapacitor, "C" + h, {2, 0}, {{1, "1p"}}},
        {skLoad, "R" + h + "ld", {2}, {{1, "10k"}, {2, "0.0"}}},
        // A scan inductor named without the letter, one with it (behind a
        // resistor: no loop of inductors), a third for the coupling.
        {skInductor, h + "plainL", {2, 0}, {{1, "10n"}, {2, "scan"}}},
        {skResistor, "R" + h + "l2", {2, 19}, {{1, "10"}}},
        {skInductor, "L" + h + "2", {19, 0}, {{1, "10n"}, {2, "scan"}}},
        {skInductor, "L" + h + "3", {3, 0}, {{1, "10n"}}},
        load(3),
        {skMutual, "K" + h, {}, {{1, "L" + h + "2"}, {2, "L" + h + "3"}, {3, "0.5"}}},
        {skTLine, "T" + h, {2, 0, 18, 0}, {{1, "50"}, {2, "1"}}},
        load(18),
        {skCurrentSource, h + "i", {0, 4}, {{1, "0"}, {2, "0"}, {3, "1m"}, {9, "0"}}},
        load(4),
        {skVcvs, h + "e", {2, 0, 5, 0}, {{1, "2"}}},
        load(5),
        {skVcis, h + "g", {2, 0, 6, 0}, {{1, "1m"}}},
        load(6),
        {skBElement, h + "b", {2, 0, 7, 0}, {{1, "V=V(%1)*2"}}},
        load(7),
        {skOpAmp, h + "op", {2, 0, 8}, {{1, "10"}}},
        load(8),
        {skSupply, "V" + h + "dd", {17}, {{1, "1"}}},
        load(17),
        {skVoltageProbe, h + "vp", {2}, {{1, "0"}, {2, "1"}}},
        {skCurrentProbe, h + "ip", {2, 9}, {{1, "1"}, {2, "1"}}},
        load(9),
        {skDiffVoltageProbe, h + "dp", {2, 0}, probe},
        {skCommonModeVoltageProbe, h + "cm", {2, 0}, probe},
        {skCommonModeCurrentProbe, h + "ci", {2, 10, 2, 11}, probe},
        load(10),
        load(11),
        {skCoupler, h + "cp", {2, 12}, {{1, "50"}, {2, "1"}, {3, "1"}, {4, "1"}, {5, "1"}}},
        load(12),
        {skInterco, h + "ic", {2, 13}, line},
        load(13),
        {skLossyInterco, h + "li", {2, 14}, lossy},
        load(14),
        {skSwitch, "S" + h, {2, 1, 0, 15}, {{1, "0.5"}, {3, "1"}, {4, "1MEG"}}},
        load(15),
        {skNmosAlpha, h + "m", {0, 1, 16}, alpha},
        {skResistor, "R" + h + "d", {16, 1}, {{1, "1k"}}},
    };
}

class NetlistNamesTest : public NetlistTest {
protected:
    // A fresh schematic holding the deck, with its sub-circuit call (named
    // without X) and the analysis.
    static void PlaceEveryNameRoute(const std::string& h) {
        InitSchematicUnit();
        ResetSpiceGlobals();
        PlaceAll(EveryNameRoute(h));
        PlaceResistorSubcircuit(h + "x", "filt");
        Sch().NodeCount = 19;
        PutText(0, 0, ".tran 0.1n 50n");
    }
    // A call of a user sub-circuit of the given title holding one resistor,
    // from the node to ground.
    static void PlaceResistorSubcircuit(const std::string& name, const std::string& title, int node = 2) {
        PlacedSymbol& sub = Sch().Symbols[Place({skUserSubcircuit, name, {node, 0}, {}})];
        sub.Title = title;
        const std::vector<std::string> body = {".SUBCKT " + title + " a b", "R1 a b 1k", ".ENDS"};
        for (std::size_t k = 0; k < body.size(); ++k) sub.SpiceLines[static_cast<int>(k) + 1] = body[k];
        sub.SpiceLineCount = static_cast<int>(body.size());
    }
    // A fresh schematic, no message yet: a 1 V source on node 1 through R1 to
    // node 2, and R2 from node 2 to ground when asked.
    void StartDivider(bool withR2) {
        InitSchematicUnit();
        ResetSpiceGlobals();
        ui.Clear();
        PlaceAll({{skVoltageSource, "V1", {1, 0}, {{1, "1"}, {2, "0"}, {3, "0"}}},
                  {skResistor, "R1", {1, 2}, {{1, "1k"}}}});
        if (withR2) Place({skResistor, "R2", {2, 0}, {{1, "1k"}}});
    }
};
