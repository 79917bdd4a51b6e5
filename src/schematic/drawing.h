#pragma once
// Drawing of the schematic on the drawing canvas (DrawingCanvas(), util/canvas_port.h):
// wires, junction dots, symbols with their figure lines, pins and values, free texts
// and the grid of dots, each in world units converted by the view transform. Black
// background, or white in print colours (print mode or MonochromeView).
#include "schematic/tables.h"
#include "util/canvas_port.h"

#include <cstdint>

// Editing modes of the main window that change how things are drawn.
constexpr std::int32_t EditModeViewNode = 18;
constexpr std::int32_t EditModePrint = 19;

// Print colours: black on white (print mode or MonochromeView).
bool PrintColours();
// The colour of a symbol colour letter (upper case compared): 'B' light blue,
// 'P' purple, 'R' red, 'Y' yellow, any other lime.
TColor SymbolColour(char letter);

// The display flags of a symbol (Vis): each setter changes only its bit.
bool ShowsPinNames(const PlacedSymbol& p);      // bit value 1
bool ShowsPropertyText(const PlacedSymbol& p);  // bit value 2
bool ShowsPinNumbers(const PlacedSymbol& p);    // bit value 64
void SetShowPinNames(PlacedSymbol& p, bool on);
void SetShowPropertyText(PlacedSymbol& p, bool on);
void SetShowPinNumbers(PlacedSymbol& p, bool on);

// Appends a world segment to GroupOutline unless an identical one is listed or
// 1000 are listed.
constexpr int MaxGroupOutline = 1000;
void AddOutlineSegment(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2);

void DrawWire(int wire);
void EraseWire(int wire);  // clears the wire's colour from the black background
void DrawWireMode(int wire, bool draw);
void DrawContact(int contact);
void DrawText(int text);
void DrawSymbol(int symbol);
// The values shown beside a symbol whose property text is shown, and its name.
void DrawSymbolValues(int symbol);
// Every text, then every contact, symbol and wire, in table order.
void DrawAllItems();
// The grid of dots and the origin mark; sets GridStep to the dot spacing.
void DrawGrid();
