/*
 * Moves a block of newly added schematic items clear of the older ones. MarkTables records the
 * four table counts before items are added. Called afterwards with that mark, MoveAddedBlockClear
 * bounds the added items and tests whether any older item touches that bound. If one does, every
 * added item shifts down past the older drawing's bottom, by a multiple of 5.
 */
#include "schematic/block_placement.h"

#include "schematic/selection_edit.h"
#include "schematic/tables.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace {

using i64 = std::int64_t;

// The box starts inverted, with min above max, so it is Empty until the first Take. Meets uses
// closed intervals, so a shared edge counts as touching.
struct Box {
    i64 x1 = std::numeric_limits<i64>::max(), y1 = std::numeric_limits<i64>::max();
    i64 x2 = std::numeric_limits<i64>::min(), y2 = std::numeric_limits<i64>::min();
    bool Empty() const { return x1 > x2 || y1 > y2; }
    void Take(i64 ax, i64 ay, i64 bx, i64 by) {
        x1 = std::min({x1, ax, bx});
        y1 = std::min({y1, ay, by});
        x2 = std::max({x2, ax, bx});
        y2 = std::max({y2, ay, by});
    }
    void Take(const Box& b) {
        if (!b.Empty()) Take(b.x1, b.y1, b.x2, b.y2);
    }
    bool Meets(const Box& b) const { return !Empty() && !b.Empty() && x1 <= b.x2 && b.x1 <= x2 && y1 <= b.y2 && b.y1 <= y2; }
};

Box SymbolBox(const PlacedSymbol& p) {
    Box b;
    b.Take(p.Box.x1, p.Box.y1, p.Box.x2, p.Box.y2);
    // Pins are indexed 1..PinCount and widen the box wherever they stick out of the symbol's
    // outline.
    for (int k = 1; k <= p.PinCount; ++k) b.Take(p.Pins[k].X, p.Pins[k].Y, p.Pins[k].X, p.Pins[k].Y);
    return b;
}
Box WireBox(const SchematicWire& w) {
    Box b;
    b.Take(w.X1, w.Y1, w.X2, w.Y2);
    return b;
}
Box ContactBox(const SchematicContact& c) {
    Box b;
    b.Take(c.X, c.Y, c.X, c.Y);
    return b;
}
// A text's extent as the drawing's extent counts it.
Box TextBox(const SchematicText& t) {
    Box b;
    // A fixed 40 by 10 extent from the text's anchor, computed in 64 bits so the sum cannot
    // overflow.
    b.Take(t.X, t.Y, i64{t.X} + 40, i64{t.Y} + 10);
    return b;
}

// Calls f with the box of every present symbol, contact and text added since
// the mark `from` up to the mark `to`, and g with every such wire.
template <class F, class G>
void ForEachItem(const TableMark& from, const TableMark& to, F&& f, G&& g) {
    SchematicState& s = Sch();
    for (int i = from.Symbols + 1; i <= to.Symbols; ++i)
        if (const PlacedSymbol* p = s.Symbols.Get(i); p && p->Active != 0) f(SymbolBox(*p));
    for (int i = from.Wires + 1; i <= to.Wires; ++i)
        if (const SchematicWire* w = s.Wires.Get(i); w && w->State != 0) g(*w);
    for (int i = from.Contacts + 1; i <= to.Contacts; ++i)
        if (const SchematicContact* c = s.Contacts.Get(i); c && c->State != 0) f(ContactBox(*c));
    for (int i = from.Texts + 1; i <= to.Texts; ++i)
        if (const SchematicText* t = s.Texts.Get(i); t && t->Active != 0) f(TextBox(*t));
}

// A wire touches the box when it crosses or meets it; the drawing's wires are
// straight or diagonal segments, tested by clipping the segment to the box.
bool WireMeets(const SchematicWire& w, const Box& b) {
    if (!WireBox(w).Meets(b)) return false;
    double t0 = 0, t1 = 1;
    const double dx = static_cast<double>(w.X2) - w.X1, dy = static_cast<double>(w.Y2) - w.Y1;
    // Along P(t) = (X1,Y1) + t(dx,dy), each box side gives p t <= q. When p = 0 the segment is
    // parallel to that side and is inside only if q >= 0. The kept interval [t0,t1] narrows side
    // by side and fails as soon as it empties. Example: (0,0)-(10,10) against the box 4..6 keeps t
    // in [0.4, 0.6], a hit.
    const auto clip = [&](double p, double q) {
        if (p == 0) return q >= 0;
        const double r = q / p;
        if (p < 0) {
            if (r > t1) return false;
            t0 = std::max(t0, r);
        } else {
            if (r < t0) return false;
            t1 = std::min(t1, r);
        }
        return true;
    };
    return clip(-dx, static_cast<double>(w.X1 - b.x1)) && clip(dx, static_cast<double>(b.x2 - w.X1)) &&
           clip(-dy, static_cast<double>(w.Y1 - b.y1)) && clip(dy, static_cast<double>(b.y2 - w.Y1));
}

}  // namespace

TableMark MarkTables() {
    const SchematicState& s = Sch();
    return {s.SymbolCount, s.WireCount, s.ContactCount, s.TextCount};
}

std::int32_t MoveAddedBlockClear(const TableMark& mark) {
    SchematicState& s = Sch();
    const TableMark now = MarkTables();
    Box block;
    ForEachItem(
        mark, now, [&](const Box& b) { block.Take(b); }, [&](const SchematicWire& w) { block.Take(WireBox(w)); });
    // Nothing present was added since the mark, so there is no block to move.
    if (block.Empty()) return 0;

    Box older;
    bool touches = false;
    ForEachItem(
        TableMark{}, mark,
        [&](const Box& b) {
            older.Take(b);
            touches = touches || b.Meets(block);
        },
        [&](const SchematicWire& w) {
            older.Take(WireBox(w));
            touches = touches || WireMeets(w, block);
        });
    if (!touches) return 0;

    // Below the older items, on the grid of 5 the symbols are placed on.
    const i64 dy = (older.y2 + BlockGap - block.y1 + 4) / 5 * 5;
    // Because a touching item lies inside older, block.y1 <= older.y2. Adding 4 before the
    // division rounds the drop up to a multiple of 5, so a needed drop of 37 becomes 40. Only the
    // block's bottom edge after the move is checked against the coordinate range.
    if (!CoordinateInRange(block.y2 + dy)) return 0;  // no room below: the block stays
    const auto shift = static_cast<std::int32_t>(dy);
    for (int i = mark.Symbols + 1; i <= now.Symbols; ++i)
        if (PlacedSymbol* p = s.Symbols.Get(i))
            ForEachSymbolPoint(*p, true, [shift](std::int32_t&, std::int32_t& y) { y += shift; });
    for (int i = mark.Wires + 1; i <= now.Wires; ++i)
        if (SchematicWire* w = s.Wires.Get(i)) w->Y1 += shift, w->Y2 += shift;
    for (int i = mark.Contacts + 1; i <= now.Contacts; ++i)
        if (SchematicContact* c = s.Contacts.Get(i)) c->Y += shift;
    for (int i = mark.Texts + 1; i <= now.Texts; ++i)
        if (SchematicText* t = s.Texts.Get(i)) t->Y += shift;
    // The items have moved, so any circuit extracted earlier no longer matches the drawing.
    s.CircuitExtracted = false;
    // Zero from any of the early returns means nothing moved.
    return shift;
}
