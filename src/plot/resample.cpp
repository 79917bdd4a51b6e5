/*
 * Cuts a curve down to at most a buffer's worth of display points while keeping its visible shape;
 * all indices and WindowSpan fields count from 1. FillDisplayPoints takes curves sorted by x. It
 * binary-searches the span that meets the window and copies the span when it holds at most 2500
 * points. Otherwise it keeps the lowest and highest point of each of about 2500 intervals, equal
 * in x or in log10 x. FillDisplayPointsInOrder takes points in any x order: it finds the span by a
 * linear scan and thins a long span by screen cells, enlarging the cells until the points fit.
 */
#include "plot/resample.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Stores the lowest and highest point of an interval in x order, once when they
// are the same point. Returns false when the buffer is full.
inline bool StorePair(const Point2DType* pts, int lowIndex, int highIndex, Point2DType* out, int& stored,
                      int capacity) {
    const Point2DType& low = pts[lowIndex - 1];
    const Point2DType& high = pts[highIndex - 1];
    if (lowIndex == highIndex) {
        out[stored++] = low;
        return stored < capacity;
    }
    const bool highFirst = high.x < low.x;
    out[stored++] = highFirst ? high : low;
    // Capacity is checked between the two writes, so the second write never goes past the buffer;
    // false tells the caller to stop.
    if (stored >= capacity) return false;
    out[stored++] = highFirst ? low : high;
    return stored < capacity;
}

// Where a value stands across a window, 0 to 1 inside it.
inline double WindowFraction(double v, double lo, double hi, bool linear) {
    // On a logarithmic axis with lo > 0, a negative v gives NaN and v = 0 gives minus infinity.
    return linear ? (v - lo) / (hi - lo) : std::log10(v / lo) / std::log10(hi / lo);
}

// The cell of a point on cells of `size` pixels. Points left or right of the
// window make one cell per side, as do those above or below it; a point
// without a place (NaN, or not positive on a logarithmic axis) one more.
inline long long CellOf(Point2DType p, const ScreenCells& s, int size) {
    const double tx = WindowFraction(p.x, s.Xmin, s.Xmax, s.LinearX);
    const double ty = WindowFraction(p.y, s.Ymin, s.Ymax, s.LinearY);
    // Comparing a value with itself catches NaN. Cells inside the window are 0 or more, so the
    // negative codes never collide with them.
    if (!(tx == tx) || !(ty == ty)) return -5;
    if (tx < 0) return -1;
    if (tx > 1) return -2;
    if (ty < 0) return -3;
    if (ty > 1) return -4;
    // Columns hold Height + 1 rows, so ty = 1 never spills into the next column. E.g. Width 600,
    // Height 400, size 4, tx 0.5 and ty 0.25 give cx 75, cy 25 and cell 75 * 401 + 25 = 30100.
    const long long cx = static_cast<long long>(tx * s.Width) / size;
    const long long cy = static_cast<long long>(ty * s.Height) / size;
    return cx * (static_cast<long long>(s.Height) + 1) + cy;
}

// One pass of ThinInOrder at a given cell size; false when the buffer overflowed.
bool ThinPass(const Point2DType* pts, int indmin, int indmax, const ScreenCells& screen, int size, Point2DType* out,
              int capacity, int& stored) {
    // A run of points in one cell shrinks to its two ends; a run of one point is kept once.
    stored = 0;
    const auto store = [&](int i) {
        if (stored >= capacity) return false;
        out[stored++] = pts[i - 1];
        return true;
    };
    if (!store(indmin)) return false;
    int last = indmin;  // the point stored last
    long long cell = CellOf(pts[indmin - 1], screen, size);
    for (int i = indmin + 1; i <= indmax; ++i) {
        const long long c = CellOf(pts[i - 1], screen, size);
        if (c == cell) continue;
        // The run's last point (unless it was its first) and the next run's first.
        if (i - 1 != last && !store(i - 1)) return false;
        if (!store(i)) return false;
        last = i;
        cell = c;
    }
    // indmax is stored unless it was the point stored last, so the result ends on it.
    return indmax == last || store(indmax);
}

}  // namespace

WindowSpan FindWindowSpanUnsorted(const Point2DType* pts, int n, double windowMin, double windowMax) {
    WindowSpan s;
    // Each point and its successor form a segment. A segment counts when its x range meets the
    // window, even with both ends outside.
    const auto meets = [windowMin, windowMax](double a, double b) {
        return std::min(a, b) <= windowMax && std::max(a, b) >= windowMin;
    };
    for (int i = 1; i <= n; ++i) {
        // E.g. x = 0, 5, 10 and the window [2, 3]: only the segment 0..5 meets it, which gives
        // Start 1, Last 2 and Count 2.
        const double a = pts[i - 1].x, b = i < n ? pts[i].x : a;
        if (!meets(a, b)) continue;
        if (s.Start == 0) s.Start = i;
        s.Last = i < n ? i + 1 : i;
    }
    // No segment meets the window, so the span comes back untouched, with Start 0.
    if (s.Start == 0) return s;
    s.Stop = s.Last;
    s.Count = s.Last - s.Start + 1;
    return s;
}

int ThinInOrder(const Point2DType* pts, int n, int indmin, int indmax, const ScreenCells& screen, Point2DType* out,
                int capacity) {
    if (capacity < 1 || n < 1 || indmin < 1 || indmin > n) return 0;
    indmax = std::min(indmax, n);
    ScreenCells s = screen;
    // At least one column and one row, whatever the screen's size.
    s.Width = std::max(s.Width, 1);
    s.Height = std::max(s.Height, 1);
    // With an empty, inverted or non-finite y window, the range is rebuilt from the span's own y
    // values, from positive ones only on a logarithmic axis.
    if (!(s.Ymax > s.Ymin) || !std::isfinite(s.Ymax - s.Ymin)) {
        s.Ymin = s.Ymax = pts[indmin - 1].y;
        for (int i = indmin; i <= indmax; ++i) {
            const double y = pts[i - 1].y;
            if (s.LinearY ? std::isfinite(y) : y > 0 && std::isfinite(y)) {
                s.Ymin = std::min(s.Ymin, y);
                s.Ymax = std::max(s.Ymax, y);
            }
        }
    }
    const int largest = std::max(s.Width, s.Height);
    int stored = 0;
    // Cell sizes grow 1, 2, 3, 4, 6, 9, 13, ... until a pass fits. Past the larger screen side,
    // the last pass's points are returned even when it overflowed.
    for (int size = 1;; size += std::max(1, size / 2)) {
        if (ThinPass(pts, indmin, indmax, s, size, out, capacity, stored) || size > largest) return stored;
    }
}

WindowSpan FindWindowSpan(const Point2DType* pts, int n, double windowMin, double windowMax) {
    WindowSpan s;
    if (n <= 0) return s;
    // The first point at or beyond the left edge among 1..n-1, else n.
    const Point2DType* lastButOne = pts + (n - 1);
    const Point2DType* left =
        std::partition_point(pts, lastButOne, [windowMin](const Point2DType& p) { return p.x < windowMin; });
    const int j = static_cast<int>(left - pts) + 1;
    const Point2DType* right =
        std::partition_point(left, lastButOne, [windowMax](const Point2DType& p) { return p.x < windowMax; });
    s.Last = static_cast<int>(right - pts) + 1;
    // Start steps one point left of the first point inside, and Stop one point right of Last, so
    // the lines that enter and leave the window are kept. E.g. x = 0..9 and the window [2.5, 6.5]
    // give Start 3, Last 8, Stop 9 and Count 6.
    s.Start = j == 1 ? 1 : j - 1;
    s.Stop = s.Last == n ? n : s.Last + 1;
    s.Count = s.Last - s.Start + 1;
    return s;
}

int ResampleLinX(const Point2DType* pts, int n, int indmin, int indmax, Point2DType* out, int capacity) {
    if (capacity < 1 || n < 1 || indmin < 1 || indmin > n) return 0;
    indmax = std::min(indmax, n);
    const double ax = pts[indmin - 1].x;
    const double dX = (pts[indmax - 1].x - ax) / 2499;
    int stored = 0;
    out[stored++] = pts[indmin - 1];
    if (stored >= capacity) return stored;
    // The scan may take in the point after indmax, never one past the curve.
    const int limit = std::min(indmax + 1, n);
    int m = 1;
    int r = indmin;
    while (r <= indmax) {
        const double edge = ax + m * dX;
        // An interval starts at the point that closed the previous one, so a point just past an
        // edge counts in both intervals.
        int lowIndex = r, highIndex = r;
        double lowY = pts[r - 1].y, highY = lowY;
        double px = pts[r - 1].x;
        while (px < edge && r < limit) {
            const Point2DType& p = pts[r];  // point r + 1
            ++r;
            px = p.x;
            if (p.y < lowY) {
                lowY = p.y;
                lowIndex = r;
            }
            if (p.y > highY) {
                highY = p.y;
                highIndex = r;
            }
        }
        if (!(px >= edge)) break;  // the range ran out inside the interval
        if (!StorePair(pts, lowIndex, highIndex, out, stored, capacity)) break;
        ++m;
    }
    return stored;
}

// The window's log10 range, not the points' range, is cut into 2500 equal parts, while the edges
// start from the first point's x. E.g. a window of 1 to 1e5 gives d = 0.002 decades, a factor of
// about 1.0046 per interval. Empty intervals store nothing.
int ResampleLogX(const Point2DType* pts, int n, int indmin, int indmax, double windowMin, double windowMax,
                 Point2DType* out, int capacity) {
    if (capacity < 1 || n < 1 || indmin < 1 || indmin > n) return 0;
    indmax = std::min(indmax, n);
    int stored = 0;
    out[stored++] = pts[indmin - 1];
    if (stored >= capacity) return stored;
    const double d = std::log10(windowMax / windowMin) / 2500;
    double left = pts[indmin - 1].x;
    int j = indmin;
    for (int interval = 0; interval < 2500; ++interval) {
        const double right = std::pow(10.0, std::log10(left) + d);
        while (j <= indmax && pts[j - 1].x <= left) ++j;
        int count = 0, lowIndex = 0, highIndex = 0;
        double lowY = 0, highY = 0;
        while (j <= indmax && pts[j - 1].x <= right) {
            const double y = pts[j - 1].y;
            if (++count == 1) {
                lowIndex = highIndex = j;
                lowY = highY = y;
            } else {
                if (y < lowY) {
                    lowY = y;
                    lowIndex = j;
                }
                if (y > highY) {
                    highY = y;
                    highIndex = j;
                }
            }
            ++j;
        }
        if (count > 0 && !StorePair(pts, lowIndex, highIndex, out, stored, capacity)) break;
        left = right;
    }
    return stored;
}

int FillDisplayPoints(const Point2DType* pts, int n, double windowMin, double windowMax, bool linearX,
                      Point2DType* out, int capacity) {
    if (n <= 0 || capacity <= 0) return 0;
    const WindowSpan s = FindWindowSpan(pts, n, windowMin, windowMax);
    // Up to 2500 points are copied from Start to Stop, bounded by capacity; longer spans are
    // resampled over the same range, edge points included.
    if (s.Count <= 2500) {
        const int copied = std::min(s.Stop - s.Start + 1, capacity);
        std::copy(pts + (s.Start - 1), pts + (s.Start - 1 + copied), out);
        return std::min(s.Count, capacity);
    }
    return linearX ? ResampleLinX(pts, n, s.Start, s.Stop, out, capacity)
                   : ResampleLogX(pts, n, s.Start, s.Stop, windowMin, windowMax, out, capacity);
}

int FillDisplayPointsInOrder(const Point2DType* pts, int n, const ScreenCells& screen, Point2DType* out,
                             int capacity) {
    if (n <= 0 || capacity <= 0) return 0;
    const WindowSpan s = FindWindowSpanUnsorted(pts, n, screen.Xmin, screen.Xmax);
    // No point or segment meets the window.
    if (s.Count == 0) return 0;
    if (s.Count <= 2500) {
        const int copied = std::min(s.Count, capacity);
        std::copy(pts + (s.Start - 1), pts + (s.Start - 1 + copied), out);
        return copied;
    }
    // Thinning keeps the points' own order, which may go back and forth in x.
    return ThinInOrder(pts, n, s.Start, s.Last, screen, out, capacity);
}
