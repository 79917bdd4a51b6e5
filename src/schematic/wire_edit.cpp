/*
 * Turns mouse points into wire, contact and text edits on the shared schematic tables in Sch(),
 * whose records are numbered from 1 and count as deleted at State 0. Canvas points are first
 * converted to world or grid coordinates, and the item is then added or moved. Each edit marks the
 * schematic modified and the circuit not extracted. Wire edits then merge overlapping lines and
 * add junction contacts, and AddLineAtMouse also runs smart editing: repeated cut passes, removal
 * of loose contacts and a full junction pass. Errors from AddLine and AddContact collect in
 * CoreErrorCode, and AddLineAtMouse reports the collected error once and clears it.
 */
#include "schematic/wire_edit.h"

#include "schematic/drawing.h"
#include "schematic/messages.h"
#include "schematic/symbol_kinds.h"
#include "schematic/tables.h"
#include "schematic/view.h"
#include "schematic/view_commands.h"
#include "schematic/wire_merge.h"
#include "util/rounding.h"

#include <algorithm>
#include <cstdlib>

namespace {

using std::int32_t;

// A zero-length wire counts as both vertical and horizontal.
bool Vertical(const SchematicWire& w) { return w.X1 == w.X2; }
bool Horizontal(const SchematicWire& w) { return w.Y1 == w.Y2; }

// v lies strictly between a and b (in either order).
bool StrictlyBetween(int32_t v, int32_t a, int32_t b) { return std::min(a, b) < v && v < std::max(a, b); }

// The point lies strictly inside the straight wire (not on an end).
bool InsideStraightWire(const SchematicWire& w, int32_t x, int32_t y) {
    // On a zero-length wire no value lies strictly between equal ends, so the point is never
    // inside; a diagonal wire is never matched.
    if (Vertical(w)) return x == w.X1 && StrictlyBetween(y, w.Y1, w.Y2);
    if (Horizontal(w)) return y == w.Y1 && StrictlyBetween(x, w.X1, w.X2);
    return false;
}

// Both points lie on symbols (each within a present symbol's Rect grown by 2).
bool OnSymbol(int32_t x, int32_t y) {
    // The corners of Rect may come in either order, so each axis is normalised with min and max
    // before the 2-unit growth; the first symbol that contains the point ends the search.
    const SchematicState& s = Sch();
    for (const auto& [i, p] : ActiveRecords(s.Symbols, s.SymbolCount)) {
        const IntRect& r = p.Rect;
        if (std::min(r.x1, r.x2) - 2 <= x && x <= std::max(r.x1, r.x2) + 2 && std::min(r.y1, r.y2) - 2 <= y &&
            y <= std::max(r.y1, r.y2) + 2)
            return true;
    }
    return false;
}

// Adds a wire through the error code of the core; true when a record was made.
bool AddWire(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    SchematicState& s = Sch();
    // AddLine reports only through the error code, so a new record shows up as a larger WireCount;
    // a refused add leaves the count unchanged.
    const int before = s.WireCount;
    AddLine(x1, y1, x2, y2, s.CoreErrorCode);
    return s.WireCount > before;
}

std::string Num(int32_t v) { return std::to_string(v); }

}  // namespace

void AddLineAtMouse(int32_t pressX, int32_t pressY, int32_t releaseX, int32_t releaseY) {
    SchematicState& s = Sch();
    // Wires left in state 2 go back to state 1 and are redrawn before the new line is added.
    for (int i = 1; i <= s.WireCount; ++i) {
        if (s.Wires[i].State != 2) continue;
        EraseWire(i);
        s.Wires[i].State = 1;
        DrawWire(i);
    }
    int32_t x1 = ScreenToWorldX(pressX), y1 = ScreenToWorldY(pressY);
    int32_t x2 = ScreenToWorldX(releaseX), y2 = ScreenToWorldY(releaseY);
    if (!s.AnyAngleAllowed) {
        x1 = SnapToGrid(x1), y1 = SnapToGrid(y1), x2 = SnapToGrid(x2), y2 = SnapToGrid(y2);
    }
    // WireMark holds the wire count from before this call adds anything.
    s.WireMark = s.WireCount;

    // Cases: (0,0)–(8,8) gives one 45-degree wire since 8 ≤ 10; (0,0)–(5,30) off symbols gives the
    // vertical (0,0)–(0,30); (0,0)–(20,20) gives the horizontal (0,0)–(20,0), because adx < ady is
    // false on a tie.
    const int32_t adx = std::abs(x2 - x1), ady = std::abs(y2 - y1);
    if (x1 == x2 && y1 == y2) {
        ShowStatus("Cursor at location " + Num(x1) + "," + Num(y1));
    } else if (x1 == x2 || y1 == y2 || (adx == ady && adx <= 10)) {
        const bool added = AddWire(x1, y1, x2, y2);
        ShowStatus("Add line " + Num(x1) + "," + Num(y1) + " to " + Num(x2) + "," + Num(y2));
        if (added) AddJunctionContacts(s.WireCount);
    } else if (s.AnyAngleAllowed) {
        AddWire(x1, y1, x2, y2);
    } else if (OnSymbol(x1, y1) && OnSymbol(x2, y2)) {
        // The sum is taken in long double so that it cannot overflow int32; with x1 = 0 and x2 =
        // 25 the middle is 12.5, truncated to 12 and then snapped. The route is horizontal,
        // vertical, horizontal.
        const int32_t xm = SnapToGrid(TruncToInt((static_cast<long double>(x1) + x2) / 2));
        AddWire(x1, y1, xm, y1);
        AddWire(xm, y1, xm, y2);
        AddWire(xm, y2, x2, y2);
    } else {
        const bool added = adx < ady ? AddWire(x1, y1, x1, y2) : AddWire(x1, y1, x2, y1);
        if (added) AddJunctionContacts(s.WireCount);
    }

    // A merge changes wires that are already drawn, so the whole canvas is redrawn, and the last
    // action is no longer a plain wire addition.
    int32_t merged = 0;
    MergeOverlappingLines(merged);
    if (merged != 0) {
        RedrawSchematic();
        s.LastActionKind = ukNone;
    } else {
        s.LastActionKind = ukWiresAdded;
    }
    SmartEditLines();
    s.SchematicModified = true;
    s.CircuitExtracted = false;
    // PressPoint becomes this line's end in world coordinates, snapped when snapping applied.
    s.PressPoint = {x2, y2};
    if (s.CoreErrorCode != 0) {
        ShowSchematicError(s.CoreErrorCode);
        s.CoreErrorCode = 0;
    }
}

void ConnectAtClick() {
    SchematicState& s = Sch();
    s.SchematicModified = true;
    s.CircuitExtracted = false;
    int32_t x = ScreenToWorldX(s.ClickPoint.x), y = ScreenToWorldY(s.ClickPoint.y);
    // With a grid step of 4 or less the contact goes at the exact world point.
    if (s.GridStep > 4) x = SnapToGrid(x), y = SnapToGrid(y);
    int32_t err = 0;
    AddContact(x, y, err);
    if (err != 0) ShowSchematicError(err);
}

void AddTextAtClick(int32_t x, int32_t y, const std::string& text) {
    SchematicState& s = Sch();
    const int32_t wx = ScreenToWorldX(x), wy = ScreenToWorldY(y);
    int hit = 0;
    // When several texts are hit, the one with the highest index is edited.
    for (int i = 1; i <= s.TextCount; ++i)
        if (s.Texts[i].Active != 0 && TextHit(i, wx, wy)) hit = i;
    if (hit != 0) {
        s.Texts[hit].Text = ShortText(text);
        DrawText(hit);
    } else {
        int32_t err = 0;
        AddText(wx, wy, ShortText(text), err);
        s.LastActionKind = ukTextAdded;
    }
    // An edited or new text may start or stop being a simulator command, so the analysis kind is
    // found again.
    ScanCommandTexts();
    s.SchematicModified = true;
    s.CircuitExtracted = false;
    RedrawSchematic();
}

// The new canvas point comes as Y before X.
void MoveText(int text, int32_t lastX, int32_t lastY, int32_t newY, int32_t newX) {
    SchematicState& s = Sch();
    const int32_t dx = ScreenToWorldX(newX) - ScreenToWorldX(lastX);
    const int32_t dy = ScreenToWorldY(newY) - ScreenToWorldY(lastY);
    // A move of zero leaves the schematic unmodified.
    if (dx == 0 && dy == 0) return;
    SchematicText& t = s.Texts[text];
    if (!ShiftInRange(t.X, t.Y, dx, dy)) return ShowStatus(OutsideDrawingText);
    t.X += dx;
    t.Y += dy;
    s.SchematicModified = true;
    s.CircuitExtracted = false;
    DrawAllItems();
}

void MoveLineEnd(int wire, int32_t lastX, int32_t lastY, int32_t newY, int32_t newX) {
    SchematicState& s = Sch();
    const int32_t dx = ScreenToGridX(newX) - ScreenToGridX(lastX);
    const int32_t dy = ScreenToGridY(newY) - ScreenToGridY(lastY);
    if (dx == 0 && dy == 0) return;
    const int kind = s.LineEndKind;
    {
        // The ends that move, and the ends of other wires that follow them.
        const SchematicWire& w = s.Wires[wire];
        // Both moving ends are checked before anything changes, so a refused move leaves every
        // wire as it was.
        const bool first = kind == 1 || kind == 3 || kind == 4, second = kind == 2 || kind == 3 || kind == 4;
        if ((first && !ShiftInRange(w.X1, w.Y1, dx, dy)) || (second && !ShiftInRange(w.X2, w.Y2, dx, dy)))
            return ShowStatus(OutsideDrawingText);
    }
    // DragAttachedWires compares other wires with this wire's ends before the move, so it must run
    // before moveEnd or the shift below.
    EraseWire(wire);
    DragAttachedWires(wire, dx, dy, kind);
    SchematicWire& w = s.Wires[wire];
    // An end moved alone keeps the wire straight: it follows the longer offset
    // from the fixed end.
    auto moveEnd = [&](int32_t& x, int32_t& y, int32_t fixedX, int32_t fixedY) {
        // Example: fixed end (0,0), moving end (10,0), offset (2,20) gives the target (12,20);
        // since 12 < 20 the end becomes (0,20) and the wire turns vertical. With offset (2,8) it
        // becomes (12,0).
        const int32_t tx = x + dx, ty = y + dy;
        if (s.AnyAngleAllowed)
            x = tx, y = ty;
        else if (std::abs(fixedX - tx) < std::abs(fixedY - ty))
            x = fixedX, y = ty;
        else
            x = tx, y = fixedY;
    };
    if (kind == 1) {
        moveEnd(w.X1, w.Y1, w.X2, w.Y2);
    } else if (kind == 2) {
        moveEnd(w.X2, w.Y2, w.X1, w.Y1);
    } else if (kind == 3 || kind == 4) {
        w.X1 += dx, w.Y1 += dy, w.X2 += dx, w.Y2 += dy;
    }
    DrawWire(wire);
    s.SchematicModified = true;
    s.CircuitExtracted = false;
    int32_t merged = 0;
    MergeOverlappingLines(merged);
    AddJunctionContacts(wire);
    // The merge may have changed wires already on screen, hence the full redraw.
    if (merged != 0) RedrawSchematic();
}

void DragAttachedWires(int wire, int32_t dx, int32_t dy, int kind) {
    SchematicState& s = Sch();
    ShowStatus(std::to_string(kind));
    const SchematicWire& w = s.Wires[wire];
    if (w.State == 0) return;
    const bool first = kind == 1 || kind == 3 || kind == 4;
    const bool second = kind == 2 || kind == 3 || kind == 4;
    const IntPoint a{w.X1, w.Y1}, b{w.X2, w.Y2};
    const IntPoint movedA = first ? IntPoint{a.x + dx, a.y + dy} : a;
    const IntPoint movedB = second ? IntPoint{b.x + dx, b.y + dy} : b;
    for (int i = 1; i <= s.WireCount; ++i) {
        if (i == wire) continue;
        SchematicWire& q = s.Wires[i];
        if (q.State == 0) continue;
        const bool qVertical = Vertical(q);
        // Only perpendicular pairs follow, and a zero-length wire counts as both directions; q
        // keeps its direction because only its coordinate along q changes.
        if (!((qVertical && Horizontal(w)) || (Horizontal(q) && Vertical(w)))) continue;
        // Q's end follows along Q's own direction.
        auto follow = [&](int32_t& qx, int32_t& qy, const IntPoint& wEnd, const IntPoint& moved) {
            if (qx != wEnd.x || qy != wEnd.y) return;
            if (qVertical)
                qy = moved.y;
            else
                qx = moved.x;
        };
        // Each end of q is tested against both original ends of the wire, so an end of q that
        // meets either moved end follows it.
        follow(q.X1, q.Y1, a, movedA);
        follow(q.X2, q.Y2, a, movedA);
        follow(q.X2, q.Y2, b, movedB);
        follow(q.X1, q.Y1, b, movedB);
    }
}

void AddJunctionContacts(int wire) {
    SchematicState& s = Sch();
    const SchematicWire& n = s.Wires[wire];
    const IntPoint a{n.X1, n.Y1}, b{n.X2, n.Y2};
    int countA = 0, countB = 0;
    for (int i = 1; i <= s.WireCount; ++i) {
        // With an error recorded or a grid step of 1 or less, the scan stops and no further
        // contacts are added.
        if (s.CoreErrorCode != 0 || s.GridStep <= 1) break;
        if (i == wire) continue;
        const SchematicWire& q = s.Wires[i];
        if (q.State == 0) continue;
        // An end of the wire on the middle of Q.
        for (const IntPoint& e : {a, b})
            if (InsideStraightWire(q, e.x, e.y)) AddContact(e.x, e.y, s.CoreErrorCode);
        // An end of Q on the middle of the wire.
        for (const IntPoint& e : {IntPoint{q.X1, q.Y1}, IntPoint{q.X2, q.Y2}})
            if (InsideStraightWire(n, e.x, e.y)) AddContact(e.x, e.y, s.CoreErrorCode);
        // Ends shared with at least two other wires.
        auto sharedEnd = [&](const IntPoint& e, int& count) {
            // count is the number of other wires ending at e. The contact is added when a second
            // such wire appears, when three ends meet: with this wire, B and C at (10,10), C sees
            // count 1. A fourth wire adds no second contact.
            if ((q.X1 == e.x && q.Y1 == e.y) || (q.X2 == e.x && q.Y2 == e.y)) {
                if (count == 1) AddContact(e.x, e.y, s.CoreErrorCode);
                ++count;
            }
        };
        sharedEnd(a, countA);
        sharedEnd(b, countB);
    }
    // The flags are set even when no contact was added.
    s.SchematicModified = true;
    s.CircuitExtracted = false;
}

void AddAllJunctionContacts() {
    for (int i = 1; i <= Sch().WireCount; ++i) AddJunctionContacts(i);
}

void SplitWiresAtJunctions(int32_t& cuts) {
    SchematicState& s = Sch();
    cuts = 0;
    // Cuts wire w at the point: the kept piece runs from keepEnd to the point, the
    // new piece from the point to the other end. The new piece must fit the table
    // first, so that a full table leaves the wire whole.
    auto cut = [&](int w, int32_t px, int32_t py, bool keepFirst) {
        // When the table is full no cut is made and cuts is not raised, so a full table leaves the
        // wire whole.
        if (s.WireCount >= MaxWires) return;
        SchematicWire& c = s.Wires[w];
        int32_t err = 0;
        if (keepFirst) {
            // Example: q from (0,0) to (0,20) with S ending at (0,8) gives a new piece
            // (0,8)–(0,20), and q becomes (0,0)–(0,8).
            AddLine(px, py, c.X2, c.Y2, err);
            c.X2 = px, c.Y2 = py;
        } else {
            AddLine(c.X1, c.Y1, px, py, err);
            c.X1 = px, c.Y1 = py;
        }
        ++cuts;
    };
    // n is fixed before the pass, so pieces added here are examined only by a later pass;
    // SmartEditLines repeats the pass for that reason.
    const int n = s.WireCount;
    for (int qi = 1; qi <= n - 1; ++qi) {
        for (int si = qi + 1; si <= n; ++si) {
            const SchematicWire& q = s.Wires[qi];
            // A deleted q takes part in no pair, so the rest of its row is skipped.
            if (q.State == 0) break;
            if (s.Wires[si].State == 0) continue;
            // Cuts made to S in the tests below change its record but not this copy, so every test
            // sees S's ends from the start of the pair.
            const SchematicWire sw = s.Wires[si];  // S as the pair is taken up
            if (Vertical(q) && sw.X1 == q.X1 && StrictlyBetween(sw.Y1, q.Y1, q.Y2)) cut(qi, sw.X1, sw.Y1, true);
            if (Vertical(q) && sw.X2 == q.X1 && StrictlyBetween(sw.Y2, q.Y1, q.Y2)) cut(qi, sw.X2, sw.Y2, true);
            if (Horizontal(q) && sw.Y1 == q.Y1 && StrictlyBetween(sw.X1, q.X1, q.X2)) cut(qi, sw.X1, sw.Y1, true);
            if (Horizontal(q) && sw.Y2 == q.Y1 && StrictlyBetween(sw.X2, q.X1, q.X2)) cut(qi, sw.X2, sw.Y2, true);
            // Second half: S is cut where an end of q lies strictly inside it.
            const bool sVertical = sw.X1 == sw.X2, sHorizontal = sw.Y1 == sw.Y2;
            if (sVertical && q.X1 == sw.X1 && StrictlyBetween(q.Y1, sw.Y1, sw.Y2)) cut(si, q.X1, q.Y1, false);
            if (sVertical && q.X2 == sw.X1 && StrictlyBetween(q.Y2, sw.Y1, sw.Y2)) cut(si, q.X2, q.Y2, true);
            if (sHorizontal && q.Y1 == sw.Y1 && StrictlyBetween(q.X1, sw.X1, sw.X2)) cut(si, q.X1, q.Y1, false);
            if (sHorizontal && q.Y2 == sw.Y1 && StrictlyBetween(q.X2, sw.X1, sw.X2)) cut(si, q.X2, q.Y2, true);
        }
    }
    if (cuts > 0) {
        s.SchematicModified = true;
        s.CircuitExtracted = false;
    }
}

void RemoveLooseContacts() {
    SchematicState& s = Sch();
    for (int i = 1; i <= s.ContactCount; ++i) {
        SchematicContact& c = s.Contacts[i];
        if (c.State == 0) continue;
        bool through = false;
        for (int k = 1; k <= s.WireCount && !through; ++k) {
            const SchematicWire& w = s.Wires[k];
            if (w.State == 0) continue;
            // The ranges include the ends, so a contact at a wire's end counts as passed through.
            through = (w.X1 == c.X && std::min(w.Y1, w.Y2) <= c.Y && c.Y <= std::max(w.Y1, w.Y2)) ||
                      (w.Y1 == c.Y && std::min(w.X1, w.X2) <= c.X && c.X <= std::max(w.X1, w.X2));
        }
        if (!through) c.State = 0;
    }
}

void SmartEditLines() {
    if (!Sch().SmartLineEditing) return;
    int32_t cuts = 0;
    // Each pass resets cuts; the loop stops after the first pass that cuts nothing, or after 9
    // passes.
    for (int pass = 0; pass < 9; ++pass) {
        SplitWiresAtJunctions(cuts);
        if (cuts == 0) break;
    }
    RemoveLooseContacts();
    AddAllJunctionContacts();
}
