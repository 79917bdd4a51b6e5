#pragma once
// The immunity test bench the susceptibility tests simulate, drawn from the
// symbol library as a user draws it: an RFI source feeding a coupler, node
// "in" ended in 50 ohms, then a 1 kohm / 10 pF low-pass to the probed output,
// and an analysis text. Saved under the given name and opened again.
#include "../spice/rc_schematic.h"

#include "schematic/schematic_file.h"
#include "schematic/schematic_lifecycle.h"
#include "schematic/symbol_kinds.h"
#include "schematic/tables.h"
#include "util/globals.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

inline void DrawRfiBench(const std::string& schematic, const std::string& analysis) {
    namespace fs = std::filesystem;
    rc::CopySymbolLibrary();
    for (const char* name : {"rfi.sym", "coupler.sym"})
        fs::copy_file(fs::path(RUDEVI_SOURCE_DIR) / "data" / "IEEE" / name, fs::path(Util().StartDir) / "IEEE" / name,
                      fs::copy_options::overwrite_existing);
    const int rfi = rc::Put(skRfi, 0, 0);
    const int gRfi = rc::Put(skGround, 0, 60);
    const int coupler = rc::Put(skCoupler, 60, -40);
    const int r1 = rc::Put(skResistor, 130, -35);
    const int c1 = rc::Put(skCapacitor, 190, -40);
    const int gC = rc::Put(skGround, 190, 20);
    const int term = rc::Put(skResistor, 110, 35);
    const int gTerm = rc::Put(skGround, 150, 70);
    Sch().Symbols[r1].Props[1] = "1k";
    Sch().Symbols[c1].Props[1] = "10p";
    Sch().Symbols[term].Props[1] = "50";
    rc::Wire(rc::PinAt(rfi, 2), rc::PinAt(gRfi, 1));
    rc::Wire(rc::PinAt(rfi, 1), rc::PinAt(coupler, 1));
    rc::Wire(rc::PinAt(coupler, 2), rc::PinAt(r1, 1));
    rc::Wire(rc::PinAt(coupler, 2), rc::PinAt(term, 1));
    rc::Wire(rc::PinAt(term, 2), rc::PinAt(gTerm, 1));
    rc::Wire(rc::PinAt(r1, 2), rc::PinAt(c1, 1));
    rc::Wire(rc::PinAt(c1, 2), rc::PinAt(gC, 1));
    const IntPoint top = rc::PinAt(c1, 1);
    rc::Put(skVoltageProbe, top.x, top.y);
    std::int32_t err = 0;
    AddText(0, 120, analysis, err);
    WriteSchematicFile(schematic);
    ClearSchematic();
    ASSERT_TRUE(OpenSchematicFile(schematic));
}
