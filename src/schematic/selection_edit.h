#pragma once
// Group editing: a rectangle picks wires, symbols, contacts and texts; in delete
// mode they are deleted (state 0), in pick mode they are taken out of the drawing
// (state 0 with Picked set) until a move puts them down, a paste duplicates them,
// or a cancel puts them back. A single symbol can also be dragged on its own in
// grid steps, taking the ends of attached straight wires with it.
#include "schematic/tables.h"

#include <cstdint>
#include <functional>

// Picks what lies in the rectangle from PressPoint to the world point of ClickPoint
// (a click when it has no area). Sets GroupCount, GroupBox and GroupOutline; in
// delete mode the items are deleted and the wires merged. Nothing picked shows
// "Error! Nothing include in this area.".
void SelectInRect(bool deleteMode);

// Puts the picked group down moved by (dx, dy) world units, snapped to the grid;
// the items put down get GroupMark 1 for the undo. A move that snaps to (0, 0) is
// a cancel: moved is false and the group goes back where it was (a pasted copy is
// dropped instead, since its duplicates already stand there).
void MoveSelection(std::int32_t dx, std::int32_t dy, bool& moved);

// The first step of a copy: every picked item is added again in its place (the
// duplicates keep the names); the picked records take unique symbol names and are
// what the following MoveSelection puts down. copied: anything was duplicated.
void PasteSelection(bool& copied);

// Cancels any picked group (a moved group comes back, a pasted copy goes), resets
// every state that is not deleted to normal and redraws; ResetToSelectMode runs
// through the hook below.
void UnselectAll();

// Moves symbol by the difference of the two canvas points snapped to the grid;
// moved is false when they snap to the same point.
void DragSymbolToGrid(int symbol, std::int32_t lastX, std::int32_t lastY, bool& moved, std::int32_t newY,
                      std::int32_t newX);

// Moves one symbol by (dx, dy) world units; the ends of straight normal wires on
// its pins follow along the wire (a horizontal wire when dy is 0, a vertical one
// when dx is 0). Then everything is redrawn. A move that would take the symbol
// beyond the coordinate range is refused (false, OutsideDrawingText shown).
bool MoveSymbol(int symbol, std::int32_t dx, std::int32_t dy);

// Calls f(x, y) with a reference to every point of a symbol: its title, the
// corners of its rectangle and box, the ends of its figure lines and, with
// pins, its pins.
template <class Symbol, class F>
void ForEachSymbolPoint(Symbol& p, bool pins, F&& f) {
    f(p.TitleX, p.TitleY);
    f(p.Rect.x1, p.Rect.y1);
    f(p.Rect.x2, p.Rect.y2);
    f(p.Box.x1, p.Box.y1);
    f(p.Box.x2, p.Box.y2);
    for (int k = 1; k <= p.FigureLineCount; ++k) {
        auto& l = p.FigureLines[k];
        f(l.X1, l.Y1);
        f(l.X2, l.Y2);
    }
    if (pins)
        for (int k = 1; k <= p.PinCount; ++k) f(p.Pins[k].X, p.Pins[k].Y);
}

// The rectangle of the area operations: PressPoint and the world point of
// ClickPoint, as (smaller x, smaller y, larger x, larger y).
IntRect PickRectangle();
// A symbol that a rectangle takes: its Rect lies inside r, or, when clickInside,
// r lies inside its Rect with more than one unit to spare on every side.
bool RectTakesSymbol(const PlacedSymbol& symbol, const IntRect& r, bool clickInside);
// Puts a picked group back: records picked with 1 return to the drawing, the
// moving records of a copy (2) are dropped. Nothing is drawn.
void CancelPickedGroup();

// Services of the main window that the group operations call. Unset, nothing runs.
struct SelectionHooks {
    std::function<void()> ResetToSelectMode;
};
SelectionHooks& SelHooks();
