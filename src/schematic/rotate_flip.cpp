/*
 * Turns and mirrors the wires, contacts and symbols taken by the pick rectangle about its
 * grid-snapped centre, all or nothing. Transformed works in 64 bits, so SelectionStaysInRange can
 * test every affected point before TransformSelection changes anything. Only after that test
 * passes does TransformSelection erase, move and redraw each item, and then it marks the circuit
 * as needing extraction again. ColorSymbolsInRect separately sets a colour letter on the symbols
 * inside a canvas rectangle.
 */
#include "schematic/rotate_flip.h"

#include "schematic/drawing.h"
#include "schematic/messages.h"
#include "schematic/selection_edit.h"
#include "schematic/tables.h"
#include "schematic/view.h"
#include "schematic/view_commands.h"
#include "util/rounding.h"

#include <algorithm>

namespace {

using std::int32_t;
using i64 = std::int64_t;

enum class Turn { Right, Left, FlipX, FlipY };

struct Centre {
    int32_t x, y;
};

struct WidePoint {
    i64 x, y;
};

// The point turned or mirrored, computed wide so that the range can be tested
// before anything changes.
WidePoint Transformed(Turn t, const Centre& c, i64 x, i64 y) {
    switch (t) {
    // Worked case: with centre (0,0), the point (10,0) turns right to (0 - 0, 0 + 10) = (0,10),
    // and a left turn gives (0,-10); mirroring in x about cx = 5 sends x = 2 to 8.
    case Turn::Right: return {c.x - (y - c.y), c.y + (x - c.x)};
    case Turn::Left: return {c.x + (y - c.y), c.y - (x - c.x)};
    case Turn::FlipX: return {2 * i64{c.x} - x, y};
    case Turn::FlipY: return {x, 2 * i64{c.y} - y};
    }
    return {x, y};
}

bool StaysInRange(Turn t, const Centre& c, i64 x, i64 y) {
    const WidePoint p = Transformed(t, c, x, y);
    return CoordinateInRange(p.x) && CoordinateInRange(p.y);
}

bool SymbolStaysInRange(Turn t, const Centre& c, const PlacedSymbol& p) {
    bool fits = true;
    // Once one point fails, fits stays false and the && skips the range test for the remaining
    // points.
    ForEachSymbolPoint(p, true, [&](int32_t x, int32_t y) { fits = fits && StaysInRange(t, c, x, y); });
    return fits;
}

// Callers test the range first; the clamp only keeps the arithmetic defined.
void Transform(Turn t, const Centre& c, int32_t& x, int32_t& y) {
    const WidePoint p = Transformed(t, c, x, y);
    x = ClampCoordinate(p.x);
    y = ClampCoordinate(p.y);
}

void TransformRect(Turn t, const Centre& c, IntRect& r) {
    Transform(t, c, r.x1, r.y1);
    Transform(t, c, r.x2, r.y2);
    // Transforming the corners can swap their order, so the rectangle is rebuilt from min/max. For
    // example, (0,0,10,4) turned right about (0,0) gives corners (0,0) and (-4,10), stored as
    // (-4,0,0,10).
    r = {std::min(r.x1, r.x2), std::min(r.y1, r.y2), std::max(r.x1, r.x2), std::max(r.y1, r.y2)};
}

void TransformSymbol(Turn t, const Centre& c, PlacedSymbol& p) {
    TransformRect(t, c, p.Rect);
    TransformRect(t, c, p.Box);
    Transform(t, c, p.TitleX, p.TitleY);
    for (int k = 1; k <= p.PinCount; ++k) Transform(t, c, p.Pins[k].X, p.Pins[k].Y);
    for (int k = 1; k <= p.FigureLineCount; ++k) {
        SymbolFigureLine& f = p.FigureLines[k];
        Transform(t, c, f.X1, f.Y1);
        Transform(t, c, f.X2, f.Y2);
    }
}

// Whether every item that the rectangle takes stays in the coordinate range.
bool SelectionStaysInRange(Turn t, const Centre& c, const IntRect& r) {
    const SchematicState& s = Sch();
    for (int i = 1; i <= s.WireCount; ++i) {
        const SchematicWire& w = s.Wires[i];
        if (WireInsideRect(i, r.x1, r.y1, r.x2, r.y2) &&
            !(StaysInRange(t, c, w.X1, w.Y1) && StaysInRange(t, c, w.X2, w.Y2)))
            return false;
    }
    for (int i = 1; i <= s.ContactCount; ++i) {
        const SchematicContact& k = s.Contacts[i];
        // Contacts with State 0 are skipped here and again when moving, so the test covers exactly
        // the contacts that will move.
        if (k.State != 0 && PointInRect(k.X, k.Y, r.x1, r.y1, r.x2, r.y2) && !StaysInRange(t, c, k.X, k.Y))
            return false;
    }
    for (const auto& [i, p] : ActiveRecords(s.Symbols, s.SymbolCount))
        if (RectTakesSymbol(p, r, true) && !SymbolStaysInRange(t, c, p)) return false;
    return true;
}

// The items inside the rectangle turn or mirror about its centre on the grid;
// when one of them would leave the coordinate range nothing moves.
void TransformSelection(Turn t) {
    SchematicState& s = Sch();
    const IntRect r = PickRectangle();
    // The corner sum is taken in long double so it cannot overflow int32. For example, x1 = 0 and
    // x2 = 15 give 7.5, truncated to 7 and then snapped to the grid.
    const Centre c{SnapToGrid(TruncToInt((static_cast<long double>(r.x1) + r.x2) / 2)),
                   SnapToGrid(TruncToInt((static_cast<long double>(r.y1) + r.y2) / 2))};
    if (!SelectionStaysInRange(t, c, r)) {
        ShowStatus(OutsideDrawingText);
        return;
    }
    for (int i = 1; i <= s.WireCount; ++i) {
        if (!WireInsideRect(i, r.x1, r.y1, r.x2, r.y2)) continue;
        SchematicWire& w = s.Wires[i];
        // The wire is erased at its old position before its coordinates change, so the old image
        // is removed where it was drawn.
        EraseWire(i);
        Transform(t, c, w.X1, w.Y1);
        Transform(t, c, w.X2, w.Y2);
        DrawWire(i);
    }
    for (int i = 1; i <= s.ContactCount; ++i) {
        SchematicContact& k = s.Contacts[i];
        if (k.State == 0 || !PointInRect(k.X, k.Y, r.x1, r.y1, r.x2, r.y2)) continue;
        Transform(t, c, k.X, k.Y);
        DrawContact(i);
    }
    for (const auto& [i, p] : ActiveRecords(s.Symbols, s.SymbolCount)) {
        if (!RectTakesSymbol(p, r, true)) continue;
        // RotateSymbolRight repeats the range test already passed and draws nothing itself; the
        // turned symbol is left to DrawAllItems below.
        if (t == Turn::Right) {
            RotateSymbolRight(i, c.x, c.y);
        } else {
            TransformSymbol(t, c, p);
            DrawSymbol(i);
        }
    }
    DrawAllItems();
    // Moved items change which pins and wires touch, so any earlier node extraction no longer
    // holds.
    s.CircuitExtracted = false;
    s.SchematicModified = true;
}

}  // namespace

void RotateSelectionRight() { TransformSelection(Turn::Right); }
void RotateSelectionLeft() { TransformSelection(Turn::Left); }

bool RotateSymbolRight(int symbol, int32_t cx, int32_t cy) {
    // Symbol slots are 1-based.
    if (symbol < 1 || symbol > Sch().SymbolCount) return false;
    PlacedSymbol& p = Sch().Symbols[symbol];
    if (!SymbolStaysInRange(Turn::Right, {cx, cy}, p)) return false;
    TransformSymbol(Turn::Right, {cx, cy}, p);
    return true;
}

// Any axis other than 0 mirrors y.
void FlipSelection(int axis) { TransformSelection(axis == 0 ? Turn::FlipX : Turn::FlipY); }

void ColorSymbolsInRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    SchematicState& s = Sch();
    const int32_t wx1 = ScreenToWorldX(x1), wy1 = ScreenToWorldY(y1);
    const int32_t wx2 = ScreenToWorldX(x2), wy2 = ScreenToWorldY(y2);
    // The canvas corners are converted to world coordinates first and then ordered, so either
    // corner may come first.
    const IntRect r{std::min(wx1, wx2), std::min(wy1, wy2), std::max(wx1, wx2), std::max(wy1, wy2)};
    char letter = 0;
    switch (s.ChosenSymbolColour) {
    // Only these five values of ChosenSymbolColour map to a letter; any other leaves letter 0, so
    // the loop changes no symbol, although the schematic is still redrawn.
    case 32768: letter = 'g'; break;
    case 255: letter = 'r'; break;
    case 16711680: letter = 'b'; break;
    case 8388736: letter = 'p'; break;
    case 65535: letter = 'y'; break;
    default: break;
    }
    for (const auto& [i, p] : ActiveRecords(s.Symbols, s.SymbolCount))
        if (letter != 0 && RectTakesSymbol(p, r, false)) p.Colour = letter;
    RedrawSchematic();
}
