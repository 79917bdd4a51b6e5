#include "schematic/wire_merge.h"

#include "schematic/tables.h"

#include <algorithm>

namespace {

// One wire seen along an axis: `along` is the coordinate that varies on a straight
// wire of that axis, `across` the one that stays. For horizontal wires along = x.
struct AxisView {
    bool horizontal;
    std::int32_t& A1(SchematicWire& w) const { return horizontal ? w.X1 : w.Y1; }
    std::int32_t& A2(SchematicWire& w) const { return horizontal ? w.X2 : w.Y2; }
    std::int32_t C1(const SchematicWire& w) const { return horizontal ? w.Y1 : w.X1; }
    std::int32_t C2(const SchematicWire& w) const { return horizontal ? w.Y2 : w.X2; }
    bool ContactOn(std::int32_t along, std::int32_t across) const {
        std::int32_t index = 0;
        return horizontal ? ContactAt(along, across, index) : ContactAt(across, along, index);
    }
};

// q becomes the segment from the smallest to the largest of the four values of
// both wires; r is deleted.
void Absorb(const AxisView& ax, SchematicWire& q, SchematicWire& r) {
    const std::int32_t lo = std::min({ax.A1(q), ax.A2(q), ax.A1(r), ax.A2(r)});
    const std::int32_t hi = std::max({ax.A1(q), ax.A2(q), ax.A1(r), ax.A2(r)});
    ax.A1(q) = lo;
    ax.A2(q) = hi;
    r.State = 0;
}

// The wire pair (q, r) on one line of one axis. q's ends are read afresh here.
// Horizontal wires test q's two ends as alternatives; vertical wires test them one
// after the other, so a vertical pair may count twice (callers only test for 0).
void MergePair(const AxisView& ax, SchematicWire& q, SchematicWire& r, std::int32_t& count) {
    const std::int32_t line = ax.C1(q);
    auto endAt = [&](std::int32_t v) { return ax.A1(r) == v || ax.A2(r) == v; };
    auto overlapStep = [&] {
        const std::int32_t minQ = std::min(ax.A1(q), ax.A2(q)), maxQ = std::max(ax.A1(q), ax.A2(q));
        const std::int32_t minR = std::min(ax.A1(r), ax.A2(r)), maxR = std::max(ax.A1(r), ax.A2(r));
        if (!(minR < maxQ && minQ < maxR)) return false;
        ++count;
        if (r.State == 0) return true;
        if (minR < minQ && maxR > maxQ) {
            // r runs past q on both sides: trimming r to one side would lose the
            // other, so q takes the union of both.
            Absorb(ax, q, r);
        } else if (minR < minQ) {
            ax.A1(r) = minR;
            ax.A2(r) = minQ;
        } else {
            ax.A1(r) = maxQ;  // a wire inside q runs backwards from q's far end
            ax.A2(r) = maxR;
        }
        return true;
    };
    auto absorbAt = [&](std::int32_t end) {
        if (!endAt(end) || ax.ContactOn(end, line)) return false;
        Absorb(ax, q, r);
        ++count;
        return true;
    };
    if (ax.horizontal) {
        if (absorbAt(ax.A1(q))) return;
        if (absorbAt(ax.A2(q))) return;
        overlapStep();
    } else {
        absorbAt(ax.A1(q));
        if (!absorbAt(ax.A2(q))) overlapStep();
    }
}

bool OnLine(const AxisView& ax, const SchematicWire& w, std::int32_t line) {
    return ax.C1(w) == line && ax.C2(w) == line;
}

void MergeWires(std::int32_t& count) {
    SchematicState& s = Sch();
    const int n = s.WireCount;
    for (int qi = 1; qi <= n; ++qi) {
        SchematicWire* q = s.Wires.Get(qi);
        if (!q || q->State == 0) continue;
        for (int ri = 1; ri <= n; ++ri) {
            if (ri == qi || q->State == 0) continue;
            SchematicWire* r = s.Wires.Get(ri);
            if (!r || r->State == 0) continue;
            const AxisView horizontal{true}, vertical{false};
            if (q->Y1 == q->Y2 && OnLine(horizontal, *r, q->Y1))
                MergePair(horizontal, *q, *r, count);
            else if (q->X1 == q->X2 && OnLine(vertical, *r, q->X1))
                MergePair(vertical, *q, *r, count);
        }
    }
}

// Removes the contacts that join fewer than three wire ends and lie on no wire's run.
void TidyContacts(std::int32_t& count) {
    SchematicState& s = Sch();
    for (int ci = 1; ci <= s.ContactCount; ++ci) {
        SchematicContact* c = s.Contacts.Get(ci);
        if (!c || c->State == 0) continue;
        int ends = 0, through = 0;
        for (int wi = 1; wi <= s.WireCount; ++wi) {
            const SchematicWire* w = s.Wires.Get(wi);
            if (!w || w->State == 0) continue;
            if (w->X1 == c->X && w->Y1 == c->Y) ++ends;
            if (w->X2 == c->X && w->Y2 == c->Y) ++ends;
            if (w->Y1 == w->Y2 && w->Y1 == c->Y && std::min(w->X1, w->X2) < c->X && c->X < std::max(w->X1, w->X2))
                ++through;
            if (w->X1 == w->X2 && w->X1 == c->X && std::min(w->Y1, w->Y2) < c->Y && c->Y < std::max(w->Y1, w->Y2))
                ++through;
        }
        if ((ends == 1 && through == 0) || (ends == 0 && through == 1) || (ends == 2 && through == 0)) {
            c->State = 0;
            ++count;
        }
    }
}

}  // namespace

bool ContactAt(std::int32_t x, std::int32_t y, std::int32_t& index) {
    const SchematicState& s = Sch();
    index = 0;
    for (int i = 1; i <= s.ContactCount; ++i) {
        const SchematicContact* c = s.Contacts.Get(i);
        if (c && c->State != 0 && c->X == x && c->Y == y) index = i;
    }
    return index != 0;
}

void MergeOverlappingLines(std::int32_t& count) {
    count = 0;
    MergeWires(count);
    TidyContacts(count);
}
