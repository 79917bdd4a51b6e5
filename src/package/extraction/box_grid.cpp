#include "package/extraction/box_grid.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {
// Beyond this many cells from the origin (2^52) a coordinate's cell is no
// longer counted exactly: such a box is kept apart and tried against all.
constexpr double kFarthestCell = 4.5e15;
// The relative margin by which a box's query extent is widened, wider than the
// rounding of any sum of a coordinate and the slack.
constexpr double kRounding = 1e-14;

// Whether a box's coordinates are finite and its low sides not above its high ones.
bool GriddableBox(const AxisBox& b) {
    for (int d = 0; d < 3; ++d)
        if (!std::isfinite(b.lo[d]) || !std::isfinite(b.hi[d]) || b.lo[d] > b.hi[d]) return false;
    return true;
}

std::int64_t CellOf(double x, double cell) { return static_cast<std::int64_t>(std::floor(x / cell)); }

// A box's extent along axis d with the slack on both sides.
double Extent(const AxisBox& b, int d, double slack) { return b.hi[d] - b.lo[d] + 2 * slack; }
}  // namespace

bool BoxesMeet(const AxisBox& a, const AxisBox& b, double slack) {
    for (int d = 0; d < 3; ++d)
        if (a.hi[d] + slack < b.lo[d] || b.hi[d] + slack < a.lo[d]) return false;
    return true;
}

std::size_t BoxGrid::Hash(const CellKey& k) {
    std::uint64_t h = static_cast<std::uint64_t>(k.c[0]) * 0x9E3779B97F4A7C15ull;
    h = (h ^ (h >> 29)) + static_cast<std::uint64_t>(k.c[1]) * 0xBF58476D1CE4E5B9ull;
    h = (h ^ (h >> 31)) + static_cast<std::uint64_t>(k.c[2]) * 0x94D049BB133111EBull;
    return static_cast<std::size_t>(h ^ (h >> 32));
}

const BoxGrid::Cell* BoxGrid::Level::Find(const CellKey& key) const {
    const std::size_t mask = table.size() - 1;
    for (std::size_t at = Hash(key) & mask;; at = (at + 1) & mask) {
        if (table[at] == 0) return nullptr;
        const Cell& c = filled[table[at] - 1];
        if (c.key == key) return &c;
    }
}

void BoxGrid::CellSpan(const Level& level, const double lo[3], const double hi[3], std::int64_t first[3],
                       std::int64_t last[3]) {
    for (int d = 0; d < 3; ++d) first[d] = CellOf(lo[d], level.cell[d]), last[d] = CellOf(hi[d], level.cell[d]);
}

void BoxGrid::Widened(int k, double lo[3], double hi[3]) const {
    const AxisBox& b = boxes_[static_cast<std::size_t>(k)];
    for (int d = 0; d < 3; ++d) {
        lo[d] = (b.lo[d] - slack_) - kRounding * (std::fabs(b.lo[d]) + slack_);
        hi[d] = (b.hi[d] + slack_) + kRounding * (std::fabs(b.hi[d]) + slack_);
    }
}

BoxGrid::BoxGrid(const std::vector<AxisBox>& boxes, double slack)
    : boxes_(boxes), slack_(slack), levelOf_(boxes.size(), -1) {
    const std::size_t n = boxes.size();
    // The finest cells: the median extent along each axis (that of the other
    // axes where the boxes are flat along one, a unit where they are points).
    double base[3] = {0, 0, 0};
    std::vector<double> sizes;
    for (int d = 0; d < 3; ++d) {
        sizes.clear();
        for (const AxisBox& b : boxes)
            if (GriddableBox(b)) sizes.push_back(Extent(b, d, slack));
        if (sizes.empty()) return;
        const auto middle = sizes.begin() + static_cast<std::ptrdiff_t>(sizes.size() / 2);
        std::nth_element(sizes.begin(), middle, sizes.end());
        base[d] = *middle;
    }
    double largest = std::max({base[0], base[1], base[2]});
    if (!(largest > 0) || !std::isfinite(largest)) largest = 1;
    for (double& b : base)
        if (!(b > 0) || !std::isfinite(b)) b = largest;

    // Each box's size class: along each axis the finest cells as large as the
    // box; none for a box kept apart.
    using Class = std::array<int, 3>;
    std::vector<Class> size(n, Class{-1, -1, -1});
    for (std::size_t k = 0; k < n; ++k) {
        const AxisBox& b = boxes[k];
        if (!GriddableBox(b)) continue;
        double lo[3], hi[3];
        Widened(static_cast<int>(k), lo, hi);
        Class c{0, 0, 0};
        bool gridded = true;
        for (int d = 0; d < 3 && gridded; ++d) {
            const double e = Extent(b, d, slack), ratio = e / base[d];
            // Counted exactly in the finest cells, which every class's cells hold whole.
            gridded = std::fabs(lo[d] / base[d]) < kFarthestCell && std::fabs(hi[d] / base[d]) < kFarthestCell &&
                      ratio < 1e300;
            if (!gridded || ratio <= 1) continue;
            int l = std::ilogb(ratio);
            while (e > std::ldexp(base[d], l)) ++l;
            c[static_cast<std::size_t>(d)] = l;
        }
        if (gridded) size[k] = c;
    }
    // The classes from the finest, by the sum of their levels: of two classes
    // the finer (by that order) owns the pairs, its boxes reaching into fewer
    // cells of the other's than the other's boxes would of its.
    const auto before = [](const Class& a, const Class& b) {
        const int sa = a[0] + a[1] + a[2], sb = b[0] + b[1] + b[2];
        return sa != sb ? sa < sb : a < b;
    };
    std::vector<Class> classes;
    for (const Class& c : size)
        if (c[0] >= 0) classes.push_back(c);
    std::sort(classes.begin(), classes.end(), before);
    classes.erase(std::unique(classes.begin(), classes.end()), classes.end());
    levels_.resize(classes.size());
    for (std::size_t c = 0; c < classes.size(); ++c)
        for (int d = 0; d < 3; ++d) {
            levels_[c].cell[d] = std::ldexp(base[d], classes[c][static_cast<std::size_t>(d)]);
            levels_[c].box.lo[d] = 1e300, levels_[c].box.hi[d] = -1e300;
        }

    // Each box listed in the cells its own extent reaches, in its class.
    struct Entry {
        CellKey key;
        int box;
    };
    std::vector<std::vector<int>> members(levels_.size());
    for (std::size_t k = 0; k < n; ++k) {
        if (size[k][0] < 0) continue;
        levelOf_[k] = static_cast<int>(std::lower_bound(classes.begin(), classes.end(), size[k], before) - classes.begin());
        members[static_cast<std::size_t>(levelOf_[k])].push_back(static_cast<int>(k));
    }
    // Class by class, so that only one class's entries are held at a time.
    std::vector<Entry> e;
    for (std::size_t c = 0; c < levels_.size(); ++c) {
        Level& level = levels_[c];
        std::size_t count = 0;
        for (int k : members[c]) {
            const AxisBox& b = boxes[static_cast<std::size_t>(k)];
            std::int64_t first[3], last[3];
            CellSpan(level, b.lo, b.hi, first, last);
            count += static_cast<std::size_t>((last[0] - first[0] + 1) * (last[1] - first[1] + 1) * (last[2] - first[2] + 1));
            for (int d = 0; d < 3; ++d)
                level.box.lo[d] = std::min(level.box.lo[d], b.lo[d]), level.box.hi[d] = std::max(level.box.hi[d], b.hi[d]);
        }
        e.clear();
        e.reserve(count);
        for (int k : members[c]) {
            std::int64_t first[3], last[3];
            CellSpan(level, boxes[static_cast<std::size_t>(k)].lo, boxes[static_cast<std::size_t>(k)].hi, first, last);
            for (std::int64_t z = first[2]; z <= last[2]; ++z)
                for (std::int64_t y = first[1]; y <= last[1]; ++y)
                    for (std::int64_t x = first[0]; x <= last[0]; ++x) e.push_back({{{x, y, z}}, k});
        }
        std::vector<int>().swap(members[c]);
        std::sort(e.begin(), e.end(), [](const Entry& a, const Entry& b) {
            for (int d = 0; d < 3; ++d)
                if (a.key.c[d] != b.key.c[d]) return a.key.c[d] < b.key.c[d];
            return a.box < b.box;
        });
        level.listed.resize(e.size());
        for (std::size_t at = 0, end = 0; at < e.size(); at = end) {
            for (end = at + 1; end < e.size() && e[end].key == e[at].key;) ++end;
            level.filled.push_back({e[at].key, static_cast<std::uint32_t>(at), static_cast<std::uint32_t>(end)});
        }
        for (std::size_t at = 0; at < e.size(); ++at) level.listed[at] = e[at].box;
        std::size_t slots = 2;
        while (slots < 2 * level.filled.size()) slots *= 2;
        level.table.assign(slots, 0);
        const std::size_t mask = slots - 1;
        for (std::size_t f = 0; f < level.filled.size(); ++f) {
            std::size_t slot = Hash(level.filled[f].key) & mask;
            while (level.table[slot] != 0) slot = (slot + 1) & mask;
            level.table[slot] = static_cast<std::uint32_t>(f + 1);
        }
    }
}

void BoxGrid::VisitOwned(int k, int from, int to, const std::function<void(int)>& visit) const {
    from = std::max(from, 0);
    to = std::min(to, static_cast<int>(boxes_.size()));
    const AxisBox& a = boxes_[static_cast<std::size_t>(k)];
    const int own = levelOf_[static_cast<std::size_t>(k)];
    if (own < 0) {
        // Kept apart: its pairs with every listed box are its own, and with
        // another box kept apart when that one comes later.
        for (int q = from; q < to; ++q)
            if (q != k && (levelOf_[static_cast<std::size_t>(q)] >= 0 || q > k) &&
                BoxesMeet(a, boxes_[static_cast<std::size_t>(q)], slack_))
                visit(q);
        return;
    }
    double lo[3], hi[3];
    Widened(k, lo, hi);
    for (std::size_t c = static_cast<std::size_t>(own); c < levels_.size(); ++c) {
        // In its own class only the later boxes: the earlier ones own the pair.
        const int start = std::max(from, c == static_cast<std::size_t>(own) ? k + 1 : 0);
        if (start >= to) continue;
        const Level& level = levels_[c];
        bool near = true;
        for (int d = 0; d < 3 && near; ++d) near = lo[d] <= level.box.hi[d] && level.box.lo[d] <= hi[d];
        if (!near) continue;
        const auto cell = [&](const Cell& filled) {
            const auto begin = level.listed.begin() + filled.begin, end = level.listed.begin() + filled.end;
            for (auto q = std::lower_bound(begin, end, start); q != end && *q < to; ++q) {
                const AxisBox& b = boxes_[static_cast<std::size_t>(*q)];
                if (!BoxesMeet(a, b, slack_)) continue;
                // Two boxes that meet share the cell holding the lower corner
                // of their overlap: there, and only there, the pair is given.
                bool corner = true;
                for (int d = 0; d < 3 && corner; ++d) corner = CellOf(std::max(lo[d], b.lo[d]), level.cell[d]) == filled.key.c[d];
                if (corner) visit(*q);
            }
        };
        std::int64_t first[3], last[3];
        CellSpan(level, lo, hi, first, last);
        double count = 1;
        for (int d = 0; d < 3; ++d) count *= static_cast<double>(last[d] - first[d]) + 1;
        if (count > static_cast<double>(level.filled.size())) {
            // Reaching into more cells than the class fills (a box far longer
            // along an axis than the class's cells): its filled cells instead.
            for (const Cell& filled : level.filled) {
                bool inside = true;
                for (int d = 0; d < 3 && inside; ++d) inside = filled.key.c[d] >= first[d] && filled.key.c[d] <= last[d];
                if (inside) cell(filled);
            }
            continue;
        }
        for (std::int64_t z = first[2]; z <= last[2]; ++z)
            for (std::int64_t y = first[1]; y <= last[1]; ++y)
                for (std::int64_t x = first[0]; x <= last[0]; ++x) {
                    if (const Cell* filled = level.Find(CellKey{{x, y, z}})) cell(*filled);
                }
    }
}

void ForMeetingBoxes(const std::vector<AxisBox>& boxes, double slack, const std::function<void(int, int)>& visit) {
    const BoxGrid grid(boxes, slack);
    const int n = static_cast<int>(boxes.size());
    for (int k = 0; k < n; ++k) grid.VisitOwned(k, 0, n, [&](int q) { visit(std::min(k, q), std::max(k, q)); });
}
