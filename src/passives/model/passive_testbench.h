#pragma once
// A fitted passive model drawn into the open schematic: its equivalent circuit
// as resistor, capacitor and inductor symbols joined by wires, with I/O
// connectors on its terminals and, on request, an AC test bench around it (a
// 50-ohm S-parameter port driving the first terminal, the other terminal
// grounded, and an ".AC" command over the model's frequency range).
//
// The circuit is the one the SPICE export writes (same elements and values, the
// choke's common-mode and differential-mode scale factors included). Symbols
// and wires are placed relative to the schematic's insertion point, which is
// left as found; rotation centres, contacts and texts are absolute. Symbols go
// through the schematic's insertion and naming, so a name already in use gets
// the next free one.
#include "passives/model/passive_model.h"

// Draws the model (nothing before a simulated impedance exists), with the test
// bench when IncludeTestSetUp is true. A table that runs full or a library
// symbol that cannot be read skips that step and the drawing goes on; the steps
// that act on the symbol just placed then act on nothing.
void DrawSchematic(const Passive& p, bool IncludeTestSetUp);
