#pragma once
// The view and information services of the editor: clearing and redrawing the
// canvas, setting the visible world window (fit, zoom to a rectangle, zoom a step
// in or out), showing the electrical net under the mouse, finding a pin by name,
// reporting a symbol and the resonance of the last inductor and capacitor clicked,
// and recognising which texts are simulator commands and which analysis they ask.
// Drawing goes to the drawing canvas (util/canvas_port.h) through drawing.h.
#include <cstdint>
#include <string>

// AnalysisKindType: the value of Sch().AnalysisKind.
using AnalysisKindType = std::uint8_t;
constexpr AnalysisKindType akNone = 0;
constexpr AnalysisKindType akTransient = 1;  // ".tran"
constexpr AnalysisKindType akAC = 2;         // ".ac"
constexpr AnalysisKindType akDC = 3;         // ".dc"

// Fills the canvas (CanvasRect widened by one pixel up and left) with black, or
// white in print colours.
void ClearCanvas();
// Shows the world rectangle: the transform is recomputed, ViewWindow becomes the
// world extent of the whole canvas, and the canvas is cleared and redrawn.
void SetViewWindow(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2);
// Clears the canvas, draws the grid and then every item.
void RedrawSchematic();
// Shows the extent of the drawing with a margin (7 units up and left, 15 down and right).
void ZoomToFit();
// Mode 1: the rectangle from PressPoint to the world point of ClickPoint (with a
// 30-unit margin when it is 10 units or less across); mode 2 one step in; any
// other mode one step out (a seventh of the window on each side).
void ZoomView(int mode);

// Net view: the net of the wire or pin under the rectangle from PressPoint to the
// world point of ClickPoint is highlighted (state 3) and reported.
void ShowNodeAt();
// Highlights every pin whose name matches (blanks trimmed, case ignored) and
// reports its node.
void SearchPin(const std::string& name);
// Reports the instance name, the properties and (small symbols, once extracted)
// the nodes of symbol index in the status line; other indices do nothing.
void ShowSymbolInfo(int index);
// Reports the resonance of the last inductor and capacitor clicked.
void ShowResonanceFrequency();
// 1 / (2 pi sqrt(L C)) in hertz from the two value texts ("10nH", "100pF"; a final
// "F" after a digit stays the femto letter); 0 unless both values are positive.
double ResonanceFromTexts(const std::string& inductance, const std::string& capacitance);

// Marks the text items that are simulator commands (Command 1) and sets
// AnalysisKind from the analyses among them (the last one wins).
void ScanCommandTexts();

// Every present contact, wire and symbol, and every pin of a present symbol, back
// to state 1 (no highlight).
void ClearHighlights();
