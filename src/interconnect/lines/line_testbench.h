#pragma once
// A line as a test bench on the open schematic: a chain of interconnect cells
// ("Interco", or "LossyInterco" when losses are asked for), one per started
// tenth of a wavelength, each holding the per-cell R, L and C and its segment of
// the line's course; coupled lines add mutual capacitors between paired cells
// and "K" texts that couple the cells' inductors. Everything is placed relative
// to the schematic's insertion point (SymbolInsertPoint), which is left as found.
#include "interconnect/lines/rlcg_line.h"

#include <cstdint>
#include <string>

// What a cell symbol carries besides its name: R (ohm), L (nH) and C (pF) as
// rounded texts, the effective permittivity, the segment's ends and the width in
// mm, the scan flag and, for the lossy cell, thickness (mm), conductivity (MS/m),
// loss tangent and frequency (MHz).
struct LineCellProps {
    std::string R, L, C;
    double eps = 0;
    double x0 = 0, x1 = 0, y0 = 0, y1 = 0, z0 = 0, z1 = 0;
    double w = 0;
    bool scanAllow = false;
    double t = 0, cond = 0, tand = 0, Fmax = 0;
};

// Places the library symbol of kind myModel at the insertion point moved by
// (di, dj), names it myName (or, when another symbol bears that name, the first
// free name MakeUniqueSymbolName gives) and sets its property 1 to myProp.
// Returns the new symbol's index, or 0 with a message when nothing was placed
// (the symbol table is full or the library symbol cannot be read).
int AddSymbolSch(int di, int dj, std::int32_t myModel, const std::string& myProp, const std::string& myName,
                 std::string& message);
// A wire between two points shifted by the insertion point; the code of AddLine
// goes into CoreErrorCode. False with a message when the wire table is full.
bool AddLineSch(int i1, int j1, int i2, int j2, std::string& message);
// Places a cell symbol (skInterco: properties 1 to 13; skLossyInterco: 1 to 17)
// as AddSymbolSch does. Returns its index, or 0 with a message.
int AddIntercoSch(int di, int dj, std::int32_t myModel, const std::string& myName, const LineCellProps& cell,
                  std::string& message);
// Adds a coupling text at (x, y) without the insertion point; a place where a
// text already stands moves it down by 10 until a free one is found. False with a
// message when the text table is full.
bool AddCouplingText(std::int32_t x, std::int32_t y, const std::string& text, std::string& message);

// Places the test bench of the line, as computed for MyLineType, on the open
// schematic: PosSymbolY is the block's vertical offset and IncrElement the first
// cell number minus one. Raises LineSchematicCount (its value makes the names of
// one call differ from those of earlier calls). False with a message, placing
// nothing, for a kind without a model and for a via (nothing to place); false
// with a message, the placing stopped there, when a table runs full or a library
// symbol cannot be read.
bool CreateSchematic(const rlcgLine& line, LineName MyLineType, double PosSymbolY, int IncrElement,
                     std::string& message);
