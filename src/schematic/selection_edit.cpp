/*
 * Picks the items of a rectangle out of the drawing as a group, then puts the group down moved,
 * duplicates it, or puts it back, and drags one symbol on its own with the wire ends on its pins.
 * SelectInRect takes each record out (state or Active 0) and marks it Picked 1, or UndeleteMark 1
 * in delete mode, while an Extent grows into GroupBox and the press points. MoveSelection checks
 * every picked point before it shifts any, so a group moves whole or not at all. PasteSelection
 * adds duplicates and turns the picked records into moving copies (Picked 2), which
 * CancelPickedGroup drops while it returns records picked with 1.
 */
#include "schematic/selection_edit.h"

#include "schematic/drawing.h"
#include "schematic/extraction.h"
#include "schematic/messages.h"
#include "schematic/symbol_kinds.h"
#include "schematic/undo_naming.h"
#include "schematic/view.h"
#include "schematic/view_commands.h"
#include "schematic/wire_merge.h"
#include "util/global_state.h"

#include <algorithm>
#include <cstdlib>

namespace {

// The working extent of a selection, empty until something grows it.
struct Extent {
    IntRect r{EmptyBoxLow, EmptyBoxLow, EmptyBoxHigh, EmptyBoxHigh};
    // Grow only widens: x1/y1 keep the minimum and x2/y2 the maximum, so points may come in any
    // order.
    void Grow(std::int32_t x, std::int32_t y) {
        r.x1 = std::min(r.x1, x);
        r.y1 = std::min(r.y1, y);
        r.x2 = std::max(r.x2, x);
        r.y2 = std::max(r.y2, y);
    }
    // An inverted rectangle counts as empty; SelectInRect relies on this to leave PressPoint and
    // GroupBox alone when nothing was taken.
    bool Empty() const { return r.x1 > r.x2 || r.y1 > r.y2; }
};

// Puts the corners in order, e.g. (5, 9, 2, 3) becomes (2, 3, 5, 9).
IntRect Sorted(const IntRect& r) {
    return {std::min(r.x1, r.x2), std::min(r.y1, r.y2), std::max(r.x1, r.x2), std::max(r.y1, r.y2)};
}

// All four bounds are inclusive, so a point on an edge is inside.
bool Inside(std::int32_t x, std::int32_t y, const IntRect& r) {
    return r.x1 <= x && x <= r.x2 && r.y1 <= y && y <= r.y2;
}

// Counts UTF-8 characters by skipping continuation bytes (10xxxxxx): "é" is two bytes but counts
// 1. SelectInRect uses it to estimate a text's width.
int CharacterCount(const std::string& text) {
    int n = 0;
    for (const char c : text)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
    return n;
}

// A picked or deleted wire leaves the drawing.
void TakeWire(int i, bool deleteMode, Extent& extent, bool outline) {
    SchematicWire& w = Sch().Wires[i];
    // Both ends grow the extent before the wire is erased, so the redraw later covers its old
    // place.
    extent.Grow(w.X1, w.Y1);
    extent.Grow(w.X2, w.Y2);
    ++Sch().GroupCount;
    EraseWire(i);
    // State 0 takes the wire out of the drawing; Picked 1 is what MoveSelection, PasteSelection
    // and CancelPickedGroup look for.
    w.State = 0;
    if (deleteMode)
        w.UndeleteMark = 1;
    else
        w.Picked = 1;
    // Only rectangle picks add an outline; the click fallback in SelectInRect passes false.
    if (outline) AddOutlineSegment(w.X1, w.Y1, w.X2, w.Y2);
}

using i64 = std::int64_t;

// Everything of a symbol but its pins; the caller has checked the range
// (ShiftStaysInRange).
void ShiftSymbolFigure(PlacedSymbol& p, std::int32_t dx, std::int32_t dy) {
    // Pins are left out (false) because both callers move pins themselves: MoveSymbol must move
    // the attached wire ends before each pin.
    ForEachSymbolPoint(p, false, [&](std::int32_t& x, std::int32_t& y) {
        x += dx;
        y += dy;
    });
}

// Whether points shifted by (dx, dy) stay in the coordinate range: Take each
// point, then ask Fits.
class ShiftStaysInRange {
public:
    // The offsets are held as 64-bit so the range test works on wide values.
    ShiftStaysInRange(std::int32_t dx, std::int32_t dy) : dx_(dx), dy_(dy) {}
    // Once any point fails, fits_ stays false for every later Take.
    void Take(i64 x, i64 y) { fits_ = fits_ && ShiftInRange(x, y, dx_, dy_); }
    void Take(const PlacedSymbol& p) {
        // Unlike ShiftSymbolFigure, this includes the pins (true), since pins move too.
        ForEachSymbolPoint(p, true, [&](std::int32_t x, std::int32_t y) { Take(x, y); });
    }
    bool Fits() const { return fits_; }

private:
    i64 dx_, dy_;
    bool fits_ = true;
};

// Kinds whose instance names are node names: a copy gets "c" appended, and so do
// the names of the pins that carry node names (the first four or eight).
int NodeNamedPins(std::int32_t kind) {
    // -1 leaves the name as MakeUniqueSymbolName made it; 0 appends "c" to the instance name only;
    // 4 or 8 also mark that many leading pins.
    switch (kind) {
    case skKeyboard:
    case skKeyboardSigned:
    case skDigit: return 4;
    case skDisplay:
    case skSine: return 8;
    case skButton:
    case skRfi:
    case skPwl:
    case skPad:
    case skLight:
    case skSevenSegment: return 0;
    default: return -1;
    }
}

// Keeps a copied record's name apart from its duplicate.
void RenameCopy(PlacedSymbol& p) {
    p.SymbolName = MakeUniqueSymbolName(p.SymbolName);
    const int pins = NodeNamedPins(p.Kind);
    if (pins < 0) return;
    p.SymbolName += "c";
    // Pins 1 to min(pins, PinCount) get "c": a skDisplay with six pins has pins 1 to 6 renamed,
    // one with ten has 1 to 8.
    for (int k = 1; k <= std::min(pins, p.PinCount); ++k) p.Pins[k].Name += "c";
}

template <class Record>
void Restore(Record& r, std::uint8_t& state) {
    // Only records picked with 1 come back to state 1; Picked is cleared on all, so a moving copy
    // (2) stays at state 0 and leaves the drawing. Texts and symbols pass Active as their state.
    if (r.Picked == 1) state = 1;
    r.Picked = 0;
}

}  // namespace

SelectionHooks& SelHooks() {
    static SelectionHooks hooks;
    return hooks;
}

namespace {
const GlobalStateReset selectionHooksReset([] { SelHooks() = SelectionHooks{}; });
}  // namespace

IntRect PickRectangle() {
    const SchematicState& s = Sch();
    // PressPoint is already in world units; only ClickPoint is converted from the screen.
    return Sorted({s.PressPoint.x, s.PressPoint.y, ScreenToWorldX(s.ClickPoint.x), ScreenToWorldY(s.ClickPoint.y)});
}

bool RectTakesSymbol(const PlacedSymbol& symbol, const IntRect& r, bool clickInside) {
    const IntRect b = Sorted(symbol.Rect);
    // The whole symbol rectangle lies inside r, edges included.
    if (r.x1 <= b.x1 && b.x2 <= r.x2 && r.y1 <= b.y1 && b.y2 <= r.y2) return true;
    // Compared wide: a rectangle and a symbol far apart still give their distance.
    return clickInside && i64{r.x1} - b.x1 > 1 && i64{b.x2} - r.x2 > 1 && i64{r.y1} - b.y1 > 1 &&
           i64{b.y2} - r.y2 > 1;
}

void CancelPickedGroup() {
    SchematicState& s = Sch();
    // Nothing is drawn here; callers redraw after.
    for (int i = 1; i <= s.WireCount; ++i) Restore(s.Wires[i], s.Wires[i].State);
    for (int i = 1; i <= s.ContactCount; ++i) Restore(s.Contacts[i], s.Contacts[i].State);
    for (int i = 1; i <= s.TextCount; ++i) Restore(s.Texts[i], s.Texts[i].Active);
    for (int i = 1; i <= s.SymbolCount; ++i) Restore(s.Symbols[i], s.Symbols[i].Active);
}

void SelectInRect(bool deleteMode) {
    SchematicState& s = Sch();
    // A group still picked from an earlier selection goes back first, so that
    // no two groups mix and none is left out of the drawing.
    CancelPickedGroup();
    s.SchematicModified = true;
    s.CircuitExtracted = false;
    // The undelete record starts before any UndeleteMark is set below.
    StartUndeleteRecord();
    s.GroupOutline.clear();
    s.GroupCount = 0;
    Extent extent;

    const IntRect r = PickRectangle();
    // A rectangle without width or height is a click, e.g. from (10, 10) to (10, 30).
    const bool area = r.x1 < r.x2 && r.y1 < r.y2;

    PurgeDeletedItems();
    ClearGroupMarks();

    for (int i = 1; i <= s.WireCount; ++i)
        if (WireInsideRect(i, r.x1, r.y1, r.x2, r.y2)) TakeWire(i, deleteMode, extent, true);
    // A click that took no wire falls back on wires with an end within 2 units of (r.x2, r.y2): a
    // click at (40, 40) takes a wire ending at (42, 38). State != 0 skips wires already taken.
    if (s.GroupCount == 0 && !area) {
        auto near = [&](std::int32_t x, std::int32_t y) { return std::abs(x - r.x2) <= 2 && std::abs(y - r.y2) <= 2; };
        for (int i = 1; i <= s.WireCount; ++i) {
            const SchematicWire& w = s.Wires[i];
            if (w.State != 0 && (near(w.X1, w.Y1) || near(w.X2, w.Y2))) TakeWire(i, deleteMode, extent, false);
        }
    }

    for (const auto& [i, p] : ActiveRecords(s.Symbols, s.SymbolCount)) {
        // Clicking inside a symbol picks it only while AnyAngleAllowed is false.
        if (!RectTakesSymbol(p, r, !s.AnyAngleAllowed)) continue;
        // The raw Rect corners are used; Grow's min and max make their order irrelevant.
        extent.Grow(p.Rect.x1, p.Rect.y1);
        extent.Grow(p.Rect.x2, p.Rect.y2);
        for (int k = 1; k <= p.FigureLineCount; ++k) {
            const SymbolFigureLine& f = p.FigureLines[k];
            AddOutlineSegment(f.X1, f.Y1, f.X2, f.Y2);
        }
        ++s.GroupCount;
        p.Active = 0;
        if (deleteMode)
            p.UndeleteMark = 1;
        else
            p.Picked = 1;
    }

    // Contacts count one unit beyond r, so a click at (5, 5) takes a normal contact at (6, 4);
    // only contacts in state 1 are taken.
    const IntRect around{r.x1 - 1, r.y1 - 1, r.x2 + 1, r.y2 + 1};
    for (int i = 1; i <= s.ContactCount; ++i) {
        SchematicContact& c = s.Contacts[i];
        if (c.State != 1 || !Inside(c.X, c.Y, around)) continue;
        c.State = 0;
        if (deleteMode)
            c.UndeleteMark = 1;
        else
            c.Picked = 1;
        extent.Grow(c.X - 1, c.Y - 1);
        extent.Grow(c.X + 1, c.Y + 1);
        ++s.GroupCount;
    }

    for (int i = 1; i <= s.TextCount; ++i) {
        SchematicText& t = s.Texts[i];
        // A text is taken when its anchor lies in r or TextHit reports it hit at r's low corner.
        if (t.Active == 0 || !(Inside(t.X, t.Y, r) || TextHit(i, r.x1, r.y1))) continue;
        t.Active = 0;
        if (!deleteMode) t.Picked = 1;
        // The right end is estimated as 8 screen pixels per character plus 8, then turned back
        // into world units.
        const std::int32_t right = ScreenToWorldX(WorldToScreenX(t.X) + 8 * CharacterCount(t.Text) + 8);
        extent.Grow(t.X - 1, t.Y - 1);
        extent.Grow(t.X + 1, t.Y + 1);
        extent.Grow(right - 1, t.Y - 1);
        extent.Grow(right + 1, t.Y + 1);
        AddOutlineSegment(t.X, t.Y, t.X + 5, t.Y);
        AddOutlineSegment(t.X, t.Y + 2, t.X + 5, t.Y + 2);
        ++s.GroupCount;
    }

    // Using the grown extent, wires crossing any taken item, text widths included, are drawn
    // again.
    for (int i = 1; i <= s.WireCount; ++i)
        if (WireTouchesRect(i, extent.r.x1, extent.r.y1, extent.r.x2, extent.r.y2)) DrawWire(i);

    if (!extent.Empty()) {
        s.PressPoint = {extent.r.x1, extent.r.y1};
        const IntRect& c = s.CanvasRect;
        // The extent's high corner on screen, clamped into CanvasRect, so the press point stays on
        // the canvas.
        s.PressScreenPoint = {std::clamp(WorldToScreenX(extent.r.x2), c.x1, c.x2),
                              std::clamp(WorldToScreenY(extent.r.y2), c.y1, c.y2)};
        s.GroupBox = extent.r;
    }

    if (s.GroupCount > 0) {
        if (deleteMode) {
            std::int32_t merged = 0;
            // Only deletion merges lines; picked items are still to be put down.
            MergeOverlappingLines(merged);
        }
        RedrawSchematic();
    } else {
        ShowStatus("Error! Nothing include in this area.");
    }
}

void MoveSelection(std::int32_t dx, std::int32_t dy, bool& moved) {
    SchematicState& s = Sch();
    dx = SnapToGrid(dx);
    dy = SnapToGrid(dy);
    // An offset that snaps to nothing is a cancel and the group goes back.
    if (dx == 0 && dy == 0) {
        ShowStatus("");
        moved = false;
        CancelPickedGroup();
        return;
    }
    ShiftStaysInRange range(dx, dy);
    // Picked != 0 also takes the moving copies (2) of a paste.
    for (int i = 1; i <= s.TextCount; ++i)
        if (s.Texts[i].Picked != 0) range.Take(s.Texts[i].X, s.Texts[i].Y);
    for (int i = 1; i <= s.ContactCount; ++i)
        if (s.Contacts[i].Picked != 0) range.Take(s.Contacts[i].X, s.Contacts[i].Y);
    for (int i = 1; i <= s.SymbolCount; ++i)
        if (s.Symbols[i].Picked != 0) range.Take(s.Symbols[i]);
    for (int i = 1; i <= s.WireCount; ++i) {
        const SchematicWire& w = s.Wires[i];
        if (w.Picked == 0) continue;
        range.Take(w.X1, w.Y1);
        range.Take(w.X2, w.Y2);
    }
    // No record has moved yet, so a refusal leaves every coordinate as it was.
    if (!range.Fits()) {
        // Refused as a whole: the group goes back as for a cancel.
        ShowStatus(OutsideDrawingText);
        moved = false;
        CancelPickedGroup();
        return;
    }
    // The offset of the move, kept with the GroupMark set below.
    s.UndoOffset = {dx, dy};
    moved = true;
    ShowStatus("Move " + std::to_string(dx) + "," + std::to_string(dy));
    for (int i = 1; i <= s.TextCount; ++i) {
        SchematicText& t = s.Texts[i];
        if (t.Picked == 0) continue;
        t.X += dx, t.Y += dy;
        t.GroupMark = 1, t.Active = 1, t.Picked = 0;
    }
    for (int i = 1; i <= s.ContactCount; ++i) {
        SchematicContact& c = s.Contacts[i];
        if (c.Picked == 0) continue;
        c.X += dx, c.Y += dy;
        c.GroupMark = 1, c.State = 1, c.Picked = 0;
    }
    for (int i = 1; i <= s.SymbolCount; ++i) {
        PlacedSymbol& p = s.Symbols[i];
        if (p.Picked == 0) continue;
        // The figure moves without its pins, which are moved in the loop that follows.
        ShiftSymbolFigure(p, dx, dy);
        for (int k = 1; k <= p.PinCount; ++k) {
            p.Pins[k].X += dx;
            p.Pins[k].Y += dy;
        }
        p.GroupMark = 1, p.Active = 1, p.Picked = 0;
    }
    for (int i = 1; i <= s.WireCount; ++i) {
        SchematicWire& w = s.Wires[i];
        if (w.Picked == 0) continue;
        w.X1 += dx, w.Y1 += dy, w.X2 += dx, w.Y2 += dy;
        w.GroupMark = 1, w.State = 1, w.Picked = 0;
    }
    DrawAllItems();
    s.SchematicModified = true;
    s.CircuitExtracted = false;
}

void PasteSelection(bool& copied) {
    SchematicState& s = Sch();
    s.SchematicModified = true;
    s.CircuitExtracted = false;
    // Each loop stops once an error is recorded here.
    s.CoreErrorCode = 0;
    int counter = 0;
    // A picked record whose duplicate was made becomes the moving copy (2); one
    // left without a duplicate stays an ordinary picked item and comes back on a
    // cancel.
    auto fail = [&](std::int32_t err) {
        s.CoreErrorCode = err;
        ShowSchematicError(err);
    };

    // The count is read once, so records added inside the loop are not visited.
    const int wires = s.WireCount;
    for (int i = 1; i <= wires && s.CoreErrorCode == 0; ++i) {
        SchematicWire& w = s.Wires[i];
        if (w.Picked != 1) continue;
        ++counter;
        std::int32_t err = 0;
        const int before = s.WireCount;
        AddLine(w.X1, w.Y1, w.X2, w.Y2, err);
        if (err != 0) fail(err);
        // Marked 2 only when the count grew, that is, when a duplicate was actually added.
        if (s.WireCount > before) s.Wires[i].Picked = 2;
    }
    const int texts = s.TextCount;
    for (int i = 1; i <= texts && s.CoreErrorCode == 0; ++i) {
        SchematicText& t = s.Texts[i];
        if (t.Picked != 1) continue;
        ++counter;
        std::int32_t err = 0;
        const int before = s.TextCount;
        AddText(t.X, t.Y, t.Text, err);
        if (err != 0) fail(err);
        if (s.TextCount > before) s.Texts[i].Picked = 2;
    }
    const int contacts = s.ContactCount;
    for (int i = 1; i <= contacts && s.CoreErrorCode == 0; ++i) {
        SchematicContact& c = s.Contacts[i];
        if (c.Picked != 1) continue;
        ++counter;
        std::int32_t err = 0;
        const int before = s.ContactCount;
        AddContact(c.X, c.Y, err);
        if (err != 0) fail(err);
        if (s.ContactCount > before) s.Contacts[i].Picked = 2;
    }
    const int symbols = s.SymbolCount;
    for (int i = 1; i <= symbols && s.CoreErrorCode == 0; ++i) {
        if (s.Symbols[i].Picked != 1) continue;
        ++counter;
        std::int32_t err = 0;
        // The new last record is then overwritten with a copy of the picked one, so the duplicate
        // keeps its place, name and pins, made active and unpicked with pins in state 1.
        AddSymbol(s.Symbols[i].SymbolName, err);
        if (err != 0) {
            fail(err);
            break;
        }
        // References are taken after AddSymbol has added its record.
        PlacedSymbol& picked = s.Symbols[i];
        PlacedSymbol& dup = s.Symbols[s.SymbolCount];
        dup = picked;
        dup.Active = 1;
        dup.Picked = 0;
        for (int k = 1; k <= dup.PinCount; ++k) dup.Pins[k].State = 1;
        // The picked record, not the duplicate, takes the new name and becomes the moving copy.
        RenameCopy(picked);
        picked.Picked = 2;
        DrawSymbol(s.SymbolCount);
    }

    // counter counts picked records tried, including those whose duplicate failed.
    copied = counter > 0;
    if (!copied) ShowSchematicError(ecNothingInArea);
    s.CoreErrorCode = 0;
}

void UnselectAll() {
    // The hook runs both before and after the group is cancelled.
    if (SelHooks().ResetToSelectMode) SelHooks().ResetToSelectMode();
    CancelPickedGroup();
    ClearHighlights();
    if (SelHooks().ResetToSelectMode) SelHooks().ResetToSelectMode();
    RedrawSchematic();
}

// newY comes before newX in the arguments.
void DragSymbolToGrid(int symbol, std::int32_t lastX, std::int32_t lastY, bool& moved, std::int32_t newY,
                      std::int32_t newX) {
    const std::int32_t dx = ScreenToGridX(newX) - ScreenToGridX(lastX);
    const std::int32_t dy = ScreenToGridY(newY) - ScreenToGridY(lastY);
    // Short-circuit: MoveSymbol is not called when both grid differences are 0.
    moved = (dx != 0 || dy != 0) && MoveSymbol(symbol, dx, dy);
}

bool MoveSymbol(int symbol, std::int32_t dx, std::int32_t dy) {
    SchematicState& s = Sch();
    PlacedSymbol& p = s.Symbols[symbol];
    // The wire ends that follow lie on pins, so the symbol's points decide.
    ShiftStaysInRange range(dx, dy);
    range.Take(p);
    if (!range.Fits()) {
        ShowStatus(OutsideDrawingText);
        return false;
    }
    ShiftSymbolFigure(p, dx, dy);
    for (int k = 1; k <= p.PinCount; ++k) {
        SymbolPin& pin = p.Pins[k];
        for (int i = 1; i <= s.WireCount; ++i) {
            SchematicWire& w = s.Wires[i];
            int end = 0;
            // Only normal wires (State 1) are checked; end 0 from PinOnWire means no end of this
            // wire lies on the pin.
            if (w.State != 1 || !PinOnWire(pin.X, pin.Y, i, end) || end == 0) continue;
            // References to the end on the pin, so one shift below serves either end.
            std::int32_t& x = end == 1 ? w.X1 : w.X2;
            std::int32_t& y = end == 1 ? w.Y1 : w.Y2;
            EraseWire(i);
            // A horizontal wire follows a move in x only and a vertical one a move in y only;
            // other wires keep their ends. For (0, 10)-(20, 10) with end 2 on the pin and dx 5, it
            // becomes (0, 10)-(25, 10).
            if (w.Y1 == w.Y2 && dy == 0)
                x += dx;
            else if (w.X1 == w.X2 && dx == 0)
                y += dy;
            DrawWire(i);
        }
        // The pin moves after its wires, since PinOnWire compares the old pin position.
        pin.X += dx;
        pin.Y += dy;
    }
    s.CircuitExtracted = false;
    s.SchematicModified = true;
    // The whole canvas is cleared before the redraw, as the symbol's old place must vanish.
    ClearCanvas();
    DrawAllItems();
    return true;
}
