#pragma once
// A line test bench placed on a fresh schematic: the cell and capacitor symbols
// copied from the source tree into the library folder, lines whose totals are
// set directly (or computed by their model), and reading back what was placed.
#include "../spice/netlist_fixture.h"

#include "interconnect/lines/line_subcircuit.h"
#include "interconnect/lines/line_testbench.h"

#include <filesystem>
#include <string>
#include <vector>

class LineTestbenchTest : public NetlistTest {
protected:
    void SetUp() override {
        NetlistTest::SetUp();
        CopyLibrary({"Interco.sym", "LossyInterco.sym", "capa.sym"});
    }
    void CopyLibrary(const std::vector<std::string>& names) const {
        namespace fs = std::filesystem;
        const fs::path to = fs::path(Dir()) / "IEEE";
        fs::create_directories(to);
        for (const std::string& name : names)
            fs::copy_file(fs::path(RUDEVI_SOURCE_DIR) / "data" / "IEEE" / name, to / name,
                          fs::copy_options::overwrite_existing);
    }

    // A line with its totals set: R 1 ohm, L 10 nH, C 4 pF, 1 GHz, eps_eff 4.
    static rlcgLine Line(double length) {
        rlcgLine l;
        l.Length = length;
        l.Freq = 1e9;
        l.eps_eff = 4;
        l.epsrDielec = 4;
        l.R11DCTot = 1;
        l.L11Tot = 10e-9;
        l.C11Tot = 4e-12;
        l.C12tot = 0.5e-12;
        l.Coef_K = 0.123;
        l.Width = 2e-4;
        l.Spacing = 1e-3;
        return l;
    }
    // A line of the kind computed by its model (SI inputs as set).
    static rlcgLine Computed(LineName kind, double length, int conductors = 1) {
        rlcgLine l;
        l.NbCond = conductors;
        l.Width = 3e-4;
        l.Spacing = 3e-4;
        l.Length = length;
        l.Freq = 1e9;
        EXPECT_TRUE(l.ExtractRLCGParam(kind)) << l.ReadErrorMessage();
        return l;
    }

    static bool Create(const rlcgLine& l, LineName kind, std::string* message = nullptr) {
        std::string m;
        const bool ok = CreateSchematic(l, kind, 0, 0, m);
        EXPECT_EQ(ok, m.empty()) << m;
        if (message) *message = m;
        return ok;
    }
    static const PlacedSymbol* Named(const std::string& name) {
        for (int i = 1; i <= Sch().SymbolCount; ++i)
            if (Sch().Symbols[i].SymbolName == name) return &Sch().Symbols[i];
        return nullptr;
    }
    static std::vector<std::string> TextsStartingWith(char c) {
        std::vector<std::string> out;
        for (int i = 1; i <= Sch().TextCount; ++i)
            if (Sch().Texts[i].Active && !Sch().Texts[i].Text.empty() && Sch().Texts[i].Text[0] == c)
                out.push_back(Sch().Texts[i].Text);
        return out;
    }
};
