#pragma once
// Turning the current schematic into a reusable part: a SPICE sub-circuit whose
// terminals are the schematic's input and output connector symbols, packed into a
// user symbol file (kind 3000) with a rectangular body and one pin per terminal.
//
// The sub-circuit line buffer (SubcircuitLines, AddSpiTextLine) and the pin count
// IOPinCount are shared with the other symbol-generating tools, which fill the
// same buffer before writing their own symbols.
#include "util/canvas_port.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

constexpr int MaxSubcircuitLines = 10000;

struct SymbolToolState {
    // The sub-circuit text being built, line by line: SubcircuitLines[0] is line 1.
    std::vector<std::string> SubcircuitLines;
    int SubcircuitLineCount = 0;
    // The smallest body width used when pins sit on the top or bottom side.
    int SymbolMinWidth = 40;
    // Rows filled in the I/O grid (the pin count of the symbol being generated).
    int IOPinCount = 0;
    // Writes the netlist writer's sub-circuit body of the current schematic into
    // the file named (the tool's window installs the SPICE writer WriteSubcircuitBodyFile);
    // false when nothing was written.
    std::function<bool(const std::string& fileName)> WriteSubcircuitBody;
};
SymbolToolState& SymbolTools();
// Every value back to its start; the installed body writer stays.
void ResetSymbolTools();

// Appends a line (control characters as blanks, as NetlistLineText makes them;
// cut to 255 characters) while the buffer holds fewer than 10000
// lines; false when the line was dropped.
bool AddSpiTextLine(const std::string& text);

// Rebuilds the buffer from the current, extracted schematic: the terminal
// comments, ".subckt " + CircuitName + the terminals' nodes, the body the netlist
// writer gives for a sub-circuit (written into a temporary file of the system's
// temporary folder, so the last simulation's netlist is left alone), ".ends".
// False when no body was written (no writer, or the writer refused and said why).
bool BuildSubcircuitText();

// One row of the I/O grid: pin name, position (a number text) and side text.
struct IoPinRow {
    std::string Name, Position, Side;
};
// One row per input or output connector symbol in table order: its pin 1's name,
// side "L" or "R" by which half of the view its pin lies in, and the next number
// of that side.
std::vector<IoPinRow> FillIoPinRows();
// Renumbers the positions by the upper-cased names: order 0 increasing, 1 decreasing.
void SortPinRows(std::vector<IoPinRow>& rows, int order);

// Pin sides read from the first letter of the side text.
enum class PinSide { None, Left, Right, Top, Bottom };
PinSide ReadPinSide(const std::string& side);

struct LayoutPin {
    std::string Name;
    std::int32_t X = 0, Y = 0;
};
struct IntBox {
    std::int32_t Left = 0, Top = 0, Right = 0, Bottom = 0;
    bool operator==(const IntBox&) const = default;
};
struct SymbolLayout {
    std::vector<LayoutPin> Pins;
    IntBox Box{0, 0, 40, 30};   // x1, y1, x2, y2
    IntBox Body{0, 0, 40, 30};  // the drawn rectangle
    std::int32_t TitleX = 10, TitleY = -2;
    std::int32_t Kind = 3000;
};
// The symbol for the grid rows: box sized by the pins per side (at least
// minWidth wide when pins sit on top or bottom), body 5 units inside it, pins on
// its edge 10 units apart. A row whose side is none of L R T U B D is placed on
// the left.
SymbolLayout BuildSymbolLayout(const std::vector<IoPinRow>& rows, int minWidth);

// The text of the user symbol file: name as typed, geometry, SPICE lines.
std::string SubcircuitSymbolFileText(const SymbolLayout& layout, const std::string& name,
                                     const std::vector<std::string>& spiceLines);
// Writes it whole; a file that cannot be created is reported ("Write error in "
// the file, then why) and false is returned. The schematic is marked unmodified either way.
bool WriteSubcircuitSymbolFile(const std::string& fileName, const SymbolLayout& layout, const std::string& name);

// The preview of a layout on a canvas of width x height pixels.
void DrawSymbolPreview(CanvasPort& canvas, const SymbolLayout& layout, int width, int height);
