#pragma once
// Which of many axis-aligned boxes meet, without trying every two: a hashed
// grid in three dimensions whose cells take the boxes' own sizes along each
// axis, one grid per size class. Found in time linear in the boxes and the
// pairs that meet for boxes stacked at one spot, far apart, in long rows along
// any axis, rows along x beside rows along y, and boxes of widely mixed sizes.
#include <cstdint>
#include <functional>
#include <vector>

struct AxisBox {
    double lo[3], hi[3];  // along x, y and z
};

// Whether two boxes meet within `slack`: along every axis neither lies more
// than `slack` beyond the other (a + slack < b counts as apart). A coordinate
// that is not a number never sets two boxes apart.
bool BoxesMeet(const AxisBox& a, const AxisBox& b, double slack);

// Calls visit(a, b), a < b, once for every two boxes that meet within `slack`
// (BoxesMeet), in no particular order: exactly the pairs a test of every two
// finds.
void ForMeetingBoxes(const std::vector<AxisBox>& boxes, double slack, const std::function<void(int, int)>& visit);

// The grid itself, for searches that need only some of the pairs. Every pair
// that meets belongs to one of its two boxes (the one of the finer size class,
// in one class the one of the lower number); VisitOwned(k, ...) gives the
// pairs that belong to box k, so that going over all boxes gives each pair once.
//
// The finest cells are the median box's extent along each axis. A box's size
// class gives along each axis the finest cells, the finest times a power of
// two, as large as the box is along it, so that a long thin box has long thin
// cells; each class has a grid of its own, its cells kept in a hash table (far-
// away boxes cost nothing), each box listed in the (at most eight) cells it
// reaches into. The classes are ordered by the sum of their powers: a box looks
// for its partners in its own class and the classes after it, in the cells its
// extent widened by the slack reaches (a few, or the filled cells of that
// class where they are fewer), skipping a class whose boxes all lie away from
// it. A box with a coordinate that is not finite, a low side above its high
// one, or too far from the origin for its cells to be counted exactly, is kept
// apart and tried against every box.
class BoxGrid {
public:
    BoxGrid(const std::vector<AxisBox>& boxes, double slack);

    // Calls visit(q) for every box q, from <= q < to, that meets box k and
    // whose pair with k belongs to k; each such q once. The boxes of a cell
    // are listed in their order, so a narrow range costs little.
    void VisitOwned(int k, int from, int to, const std::function<void(int)>& visit) const;

private:
    struct CellKey {
        std::int64_t c[3];
        bool operator==(const CellKey& o) const { return c[0] == o.c[0] && c[1] == o.c[1] && c[2] == o.c[2]; }
    };
    // A filled cell: its boxes are listed[begin, end).
    struct Cell {
        CellKey key;
        std::uint32_t begin = 0, end = 0;
    };
    struct Level {
        double cell[3];
        AxisBox box;                        // around its boxes
        std::vector<Cell> filled;           // in the order of their keys
        std::vector<std::uint32_t> table;   // 1 + the filled cell of each slot (0: none), hashed with
                                            // linear probing, at most half full, a power of two long
        std::vector<int> listed;            // the boxes of each cell, in their order, cell after cell
        const Cell* Find(const CellKey& key) const;
    };
    static std::size_t Hash(const CellKey& k);
    // The coordinates of the cells a box's extent from lo to hi reaches, along each axis.
    static void CellSpan(const Level& level, const double lo[3], const double hi[3], std::int64_t first[3],
                         std::int64_t last[3]);
    // The query extent of box k: widened by the slack and a margin for rounding.
    void Widened(int k, double lo[3], double hi[3]) const;

    const std::vector<AxisBox>& boxes_;
    double slack_;
    std::vector<Level> levels_;  // the size classes, the finest first
    std::vector<int> levelOf_;   // each box's class, -1 for one kept apart
};
