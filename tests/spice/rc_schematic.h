#pragma once
// An RC low-pass drawn from the symbol library, as a user draws it: a voltage
// source V1 from node "in" to ground, R1 from "in" to "out", C1 from "out" to
// ground, a voltage probe on "out", wires from pin to pin and a ".tran" command
// text. The library symbols
// are copied from the source tree into StartDir/IEEE first.
#include "schematic/schematic_file.h"
#include "schematic/schematic_lifecycle.h"
#include "schematic/symbol_kinds.h"
#include "schematic/tables.h"
#include "util/file_io.h"
#include "util/globals.h"

#include <filesystem>
#include <string>
#include <utility>

namespace rc {

inline void CopySymbolLibrary() {
    namespace fs = std::filesystem;
    const fs::path to = fs::path(Util().StartDir) / "IEEE";
    fs::create_directories(to);
    for (const char* name : {"vsource.sym", "res.sym", "capa.sym", "vss.sym", "probe.sym", "EyeDiag.sym"})
        fs::copy_file(fs::path(RUDEVI_SOURCE_DIR) / "data" / "IEEE" / name, to / name,
                      fs::copy_options::overwrite_existing);
}

// Places a library symbol with its box's corner at (x, y); returns its index.
inline int Put(SymbolKindType kind, int x, int y) {
    Sch().SymbolInsertPoint = {x, y};
    InsertSymbolOfKind(kind, 3);
    return Sch().SymbolCount;
}

inline IntPoint PinAt(int symbol, int pin) {
    const SymbolPin& p = Sch().Symbols[symbol].Pins[pin];
    return {p.X, p.Y};
}

// A wire from a to b: straight, or across then down when they differ in both.
inline void Wire(IntPoint a, IntPoint b) {
    std::int32_t err = 0;
    if (a.x != b.x && a.y != b.y) {
        AddLine(a.x, a.y, b.x, a.y, err);
        AddLine(b.x, a.y, b.x, b.y, err);
    } else {
        AddLine(a.x, a.y, b.x, b.y, err);
    }
}

// Draws the RC low-pass with the given values and analysis text; the symbols
// keep their library names (V1, R1, C1 as instance naming gives them).
inline void DrawRcLowPass(const std::string& r, const std::string& c, const std::string& analysis) {
    CopySymbolLibrary();
    const int v = Put(skVoltageSource, 0, 0);
    const int res = Put(skResistor, 30, -10);
    const int cap = Put(skCapacitor, 70, 0);
    const int g1 = Put(skGround, 0, 45);
    const int g2 = Put(skGround, 70, 45);
    Sch().Symbols[res].Props[1] = r;
    Sch().Symbols[cap].Props[1] = c;
    Wire(PinAt(v, 1), PinAt(res, 1));
    Wire(PinAt(res, 2), PinAt(cap, 1));
    Wire(PinAt(v, 2), PinAt(g1, 1));
    Wire(PinAt(cap, 2), PinAt(g2, 1));
    // The probe's pin on C1's upper pin.
    const IntPoint top = PinAt(cap, 1);
    Put(skVoltageProbe, top.x, top.y);
    std::int32_t err = 0;
    AddText(0, 70, analysis, err);
    Sch().SchematicModified = true;
}

// Makes the voltage source a pulse from low to high after the delay; the times
// are in ns, as the properties dialog takes them.
struct Pulse {
    const char *Low, *High, *Delay, *Rise, *Fall, *Width, *Period;
};
inline void MakePulseSource(int source, const Pulse& p) {
    const std::pair<int, const char*> props[] = {{1, p.High}, {2, "0"},    {3, "0"},     {9, "1"},    {10, p.Low},
                                                 {4, p.Delay}, {5, p.Rise}, {6, p.Fall}, {7, p.Width}, {8, p.Period}};
    for (const auto& [k, v] : props) Sch().Symbols[source].Props[k] = v;
}

// Makes the voltage source a single 1 V step at 10 ns (a pulse rising and falling
// in 0.1 ns, 1000 ns high, of period 2000 ns).
inline void MakeStepSource(int source) { MakePulseSource(source, {"0", "1", "10", "0.1", "0.1", "1000", "2000"}); }

// Makes the voltage source piecewise linear, its points read from the file
// (looked for beside the schematic when the netlist is written).
inline void MakePwlSource(int source, const std::string& file) {
    const std::pair<int, std::string> props[] = {{1, "0"}, {2, "0"}, {3, "0"}, {9, "3"}, {4, file}};
    for (const auto& [k, v] : props) Sch().Symbols[source].Props[k] = v;
}

// Saves the schematic drawn as <dir>/<folder>/<file> and clears the tables, so
// that the test opens it as a user does. Returns the file.
inline std::string SaveAndClear(const std::string& dir, const std::string& folderName, const std::string& file) {
    const std::string folder = JoinPath(dir, folderName);
    std::filesystem::create_directories(folder);
    const std::string schematic = JoinPath(folder, file);
    WriteSchematicFile(schematic);
    ClearSchematic();
    return schematic;
}

// The test bench a user simulates: R = 1k, C = 10p (a time constant of 10 ns)
// after a 1 V step at 10 ns, saved as <dir>/RcBench/RC_Filter.SCH, and the tables
// cleared again so that the test opens it as a user does. Returns the file.
inline std::string SaveRcStepBench(const std::string& dir) {
    DrawRcLowPass("1k", "10p", ".tran 0.1n 60n");
    MakeStepSource(1);
    return SaveAndClear(dir, "RcBench", "RC_Filter.SCH");
}

}  // namespace rc
