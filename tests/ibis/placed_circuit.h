#pragma once
// A fresh schematic with the project's symbol library, and what a test reads back
// of a circuit placed on it: symbols by element name, counts by kind, and the
// nodes of their pins after the drawing is tidied and extracted as a run does.
#include "../schematic/schematic_fixture.h"

#include "schematic/extraction.h"
#include "schematic/symbol_kinds.h"
#include "schematic/wire_edit.h"
#include "schematic/wire_merge.h"

#include <filesystem>
#include <string>

class PlacedCircuitTest : public SchematicTest {
protected:
    void SetUp() override {
        SchematicTest::SetUp();
        namespace fs = std::filesystem;
        fs::create_directories(fs::path(Dir()) / "IEEE");
        fs::copy(fs::path(RUDEVI_SOURCE_DIR) / "data" / "IEEE", fs::path(Dir()) / "IEEE",
                 fs::copy_options::overwrite_existing | fs::copy_options::recursive);
    }

    static const PlacedSymbol* Named(const std::string& name) {
        for (int i = 1; i <= Sch().SymbolCount; ++i)
            if (Sch().Symbols.Get(i) && Sch().Symbols[i].SymbolName == name) return &Sch().Symbols[i];
        return nullptr;
    }
    static int CountKind(std::int32_t kind) {
        int n = 0;
        for (int i = 1; i <= Sch().SymbolCount; ++i) n += Sch().Symbols[i].Kind == kind;
        return n;
    }
    static std::string Value(const std::string& name, int prop = 1) {
        const PlacedSymbol* s = Named(name);
        return s ? s->Props[prop] : "<missing " + name + ">";
    }
    // Merge, tidy and number the nodes, as the netlist commands begin.
    static void Extract() {
        std::int32_t merged = 0;
        MergeOverlappingLines(merged);
        SmartEditLines();
        ExtractCircuit();
    }
    // The node of pin k of the named symbol (-2 when there is no such symbol or pin).
    static int Node(const std::string& name, int pin) {
        const PlacedSymbol* s = Named(name);
        if (!s || pin > s->PinCount) return -2;
        return s->Pins[pin].Node;
    }
};
