#pragma once
// A passive model drawn on a fresh schematic: the library symbols it uses copied
// into the library folder, and what was placed read back by name.
#include "../spice/netlist_fixture.h"

#include "passives/model/passive_model.h"
#include "passives/model/passive_testbench.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

class PassiveTestbenchTest : public NetlistTest {
protected:
    void SetUp() override {
        NetlistTest::SetUp();
        namespace fs = std::filesystem;
        const fs::path to = fs::path(Util().StartDir) / "IEEE";
        fs::create_directories(to);
        for (const char* name : {"res.sym", "capa.sym", "self.sym", "io.sym", "vss.sym", "SPort.sym"})
            fs::copy_file(fs::path(RUDEVI_SOURCE_DIR) / "data" / "IEEE" / name, to / name,
                          fs::copy_options::overwrite_existing);
        RecordHooks();
    }

    // A model with a simulated impedance on a logarithmic grid from 100 kHz to 1 GHz.
    static std::unique_ptr<Passive> Model(ComposantType kind, ModeleComposantType model) {
        auto p = CreatePassive(false);
        p->CompoType = kind;
        p->ModelCompoType = model;
        p->NbFreq = 401;
        p->FillFreqVector(1e5, 1e9, false);
        p->Freq[1] = 1e5;
        p->Freq[p->NbFreq] = 1e9;
        p->C0 = 100e-9;
        p->L0 = 1e-9;
        p->R0 = 0.01;
        p->Rp0 = 1000;
        p->C0DM = 10e-12;
        p->L0DM = 1e-6;
        p->R0Dm = 0.02;
        p->Rp0DM = 500;
        p->Port1A = "1";
        p->Port1B = "2";
        p->Port2A = "3";
        p->Port2B = "4";
        p->Simu_Loaded = true;
        return p;
    }

    static std::vector<std::string> SymbolNames() {
        std::vector<std::string> out;
        for (int i = 1; i <= Sch().SymbolCount; ++i)
            if (Sch().Symbols[i].Active) out.push_back(Sch().Symbols[i].SymbolName);
        return out;
    }
    static const PlacedSymbol* Named(const std::string& name) {
        for (int i = 1; i <= Sch().SymbolCount; ++i)
            if (Sch().Symbols[i].Active && Sch().Symbols[i].SymbolName == name) return &Sch().Symbols[i];
        return nullptr;
    }
    // Where the first pin of a symbol lies; (-9999, -9999) when it is missing.
    static IntPoint FirstPin(const std::string& name) {
        const PlacedSymbol* s = Named(name);
        if (!s || s->PinCount < 1) return {-9999, -9999};
        return {s->Pins[1].X, s->Pins[1].Y};
    }
    static bool HasWire(int x1, int y1, int x2, int y2) {
        for (int i = 1; i <= Sch().WireCount; ++i) {
            const SchematicWire& w = Sch().Wires[i];
            if (!w.State) continue;
            if ((w.X1 == x1 && w.Y1 == y1 && w.X2 == x2 && w.Y2 == y2) ||
                (w.X1 == x2 && w.Y1 == y2 && w.X2 == x1 && w.Y2 == y1))
                return true;
        }
        return false;
    }
    // The active text that begins with `start`, with its place; empty when none.
    static const SchematicText* TextStarting(const std::string& start) {
        for (int i = 1; i <= Sch().TextCount; ++i)
            if (Sch().Texts[i].Active && Sch().Texts[i].Text.rfind(start, 0) == 0) return &Sch().Texts[i];
        return nullptr;
    }
};
