#include "schematic/wire_merge.h"

#include "schematic/tables.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace {

std::uint64_t PlaceKey(std::int32_t x, std::int32_t y) {
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(x)) << 32) | static_cast<std::uint32_t>(y);
}

// The places of the active contacts, for the "is there a junction here" test of
// the merge (the contacts do not change while the wires merge).
class ContactPlaces {
public:
    ContactPlaces() {
        const SchematicState& s = Sch();
        for (int i = 1; i <= s.ContactCount; ++i) {
            const SchematicContact* c = s.Contacts.Get(i);
            if (c && c->State != 0) places_.insert(PlaceKey(c->X, c->Y));
        }
    }
    bool Has(std::int32_t x, std::int32_t y) const { return places_.count(PlaceKey(x, y)) != 0; }

private:
    std::unordered_set<std::uint64_t> places_;
};

// One wire seen along an axis: `along` is the coordinate that varies on a straight
// wire of that axis, `across` the one that stays. For horizontal wires along = x.
struct AxisView {
    bool horizontal;
    const ContactPlaces& contacts;
    std::int32_t& A1(SchematicWire& w) const { return horizontal ? w.X1 : w.Y1; }
    std::int32_t& A2(SchematicWire& w) const { return horizontal ? w.X2 : w.Y2; }
    std::int32_t C1(const SchematicWire& w) const { return horizontal ? w.Y1 : w.X1; }
    std::int32_t C2(const SchematicWire& w) const { return horizontal ? w.Y2 : w.X2; }
    bool ContactOn(std::int32_t along, std::int32_t across) const {
        return horizontal ? contacts.Has(along, across) : contacts.Has(across, along);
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

// The wires on each horizontal line (Y1 = Y2) and each vertical line (X1 = X2),
// by index, so that a wire is compared only with the wires of its own lines. A
// wire that a merge changes is added to the lines it then lies on; a list may
// still name a wire that has left its line, and the caller's own test skips it.
class LineIndex {
public:
    void Add(int index, const SchematicWire& w) {
        if (w.Y1 == w.Y2) Put(rows_[w.Y1], index);
        if (w.X1 == w.X2) Put(columns_[w.X1], index);
    }
    // The active wires that may lie on q's lines, ascending and each once.
    void Candidates(const SchematicWire& q, std::vector<int>& out) {
        out.clear();
        const bool row = q.Y1 == q.Y2, column = q.X1 == q.X2;
        if (row && column) {
            const std::vector<int>& a = Tidy(rows_[q.Y1]);
            const std::vector<int>& b = Tidy(columns_[q.X1]);
            std::set_union(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(out));
        } else if (row) {
            out = Tidy(rows_[q.Y1]);
        } else if (column) {
            out = Tidy(columns_[q.X1]);
        }
    }

private:
    struct Line {
        std::vector<int> wires;
        bool sorted = true;
    };
    static void Put(Line& line, int index) {
        if (!line.wires.empty() && line.wires.back() >= index) line.sorted = false;
        line.wires.push_back(index);
    }
    // Drops the deleted wires (they never come back during a merge) and sorts.
    static const std::vector<int>& Tidy(Line& line) {
        const SchematicState& s = Sch();
        std::erase_if(line.wires, [&s](int i) {
            const SchematicWire* w = s.Wires.Get(i);
            return !w || w->State == 0;
        });
        if (!line.sorted) {
            std::sort(line.wires.begin(), line.wires.end());
            line.wires.erase(std::unique(line.wires.begin(), line.wires.end()), line.wires.end());
            line.sorted = true;
        }
        return line.wires;
    }
    std::unordered_map<std::int32_t, Line> rows_, columns_;
};

// Every wire q against every other wire r of the same line, q and r in table
// order, as a pairwise pass over the whole table would meet them.
void MergeWires(std::int32_t& count) {
    SchematicState& s = Sch();
    const int n = s.WireCount;
    const ContactPlaces contacts;
    const AxisView horizontal{true, contacts}, vertical{false, contacts};
    LineIndex lines;
    for (int i = 1; i <= n; ++i) {
        const SchematicWire* w = s.Wires.Get(i);
        if (w && w->State != 0) lines.Add(i, *w);
    }
    std::vector<int> candidates;
    for (int qi = 1; qi <= n; ++qi) {
        SchematicWire* q = s.Wires.Get(qi);
        if (!q || q->State == 0) continue;
        // Only q and the r in hand change below, so the lines of the wires still
        // to come stay as they were when the list was taken.
        lines.Candidates(*q, candidates);
        for (int ri : candidates) {
            if (ri == qi || q->State == 0) continue;
            SchematicWire* r = s.Wires.Get(ri);
            if (!r || r->State == 0) continue;
            const std::int32_t before = count;
            if (q->Y1 == q->Y2 && OnLine(horizontal, *r, q->Y1))
                MergePair(horizontal, *q, *r, count);
            else if (q->X1 == q->X2 && OnLine(vertical, *r, q->X1))
                MergePair(vertical, *q, *r, count);
            if (count != before) {
                lines.Add(qi, *q);
                if (r->State != 0) lines.Add(ri, *r);
            }
        }
    }
}

// The horizontal (or vertical) wires of non-zero length on one line: their
// lower and upper ends along the line, each list sorted.
struct LineRuns {
    std::vector<std::int32_t> lo, hi;
    // How many of the runs pass strictly over v: those starting before v less
    // those that also end at or before it (every run that ends there started
    // before it).
    int Through(std::int32_t v) const {
        return static_cast<int>((std::lower_bound(lo.begin(), lo.end(), v) - lo.begin()) -
                                (std::upper_bound(hi.begin(), hi.end(), v) - hi.begin()));
    }
};

// Removes the contacts that join fewer than three wire ends and lie on no wire's run.
void TidyContacts(std::int32_t& count) {
    SchematicState& s = Sch();
    std::unordered_map<std::uint64_t, int> endsAt;
    std::unordered_map<std::int32_t, LineRuns> rows, columns;
    for (int wi = 1; wi <= s.WireCount; ++wi) {
        const SchematicWire* w = s.Wires.Get(wi);
        if (!w || w->State == 0) continue;
        ++endsAt[PlaceKey(w->X1, w->Y1)];
        ++endsAt[PlaceKey(w->X2, w->Y2)];
        if (w->Y1 == w->Y2 && w->X1 != w->X2) {
            LineRuns& r = rows[w->Y1];
            r.lo.push_back(std::min(w->X1, w->X2));
            r.hi.push_back(std::max(w->X1, w->X2));
        }
        if (w->X1 == w->X2 && w->Y1 != w->Y2) {
            LineRuns& r = columns[w->X1];
            r.lo.push_back(std::min(w->Y1, w->Y2));
            r.hi.push_back(std::max(w->Y1, w->Y2));
        }
    }
    for (auto* lines : {&rows, &columns})
        for (auto& [line, runs] : *lines) {
            std::sort(runs.lo.begin(), runs.lo.end());
            std::sort(runs.hi.begin(), runs.hi.end());
        }
    for (int ci = 1; ci <= s.ContactCount; ++ci) {
        SchematicContact* c = s.Contacts.Get(ci);
        if (!c || c->State == 0) continue;
        const auto e = endsAt.find(PlaceKey(c->X, c->Y));
        const int ends = e == endsAt.end() ? 0 : e->second;
        int through = 0;
        if (const auto r = rows.find(c->Y); r != rows.end()) through += r->second.Through(c->X);
        if (const auto r = columns.find(c->X); r != columns.end()) through += r->second.Through(c->Y);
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
