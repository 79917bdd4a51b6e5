#pragma once
// From source points to display points: the part of a curve that an x window
// shows (with one point on each side), copied when it holds at most 2500 points
// and min/max-decimated otherwise, in equal x intervals on a linear axis or in
// intervals of equal ratio on a logarithmic one. Points are numbered from 1:
// point p of a curve is pts[p - 1]. That path takes the source as sorted by x;
// a curve that is not (an I-V loop, a polar trace) takes its window by a scan
// and is thinned in its own order, by screen column. Every store stops at the
// display buffer's capacity.
#include "util/points.h"

// The points a window shows: start (the point before the window, or 1), last
// (the first point at or beyond the window's right edge, or n) and stop (the point
// after last, or n), and the count start..last. Found by binary search, so that
// only the window's points are visited later.
struct WindowSpan {
    int Start = 0, Last = 0, Stop = 0, Count = 0;
};
WindowSpan FindWindowSpan(const Point2DType* pts, int n, double windowMin, double windowMax);

// The points a window shows on a curve not sorted by x, found by one scan:
// start is the first point of the first pair of successive points whose x
// extent meets the window, last (and stop) the second point of the last such
// pair; all between are taken, in their order, so no two points are joined
// that the curve does not join. Count 0 when no pair meets the window (a
// single point counts as a pair with itself).
WindowSpan FindWindowSpanUnsorted(const Point2DType* pts, int n, double windowMin, double windowMax);

// The screen a curve not sorted by x is thinned for: the visible window and
// the curve area's size in pixels. A y window that is empty or not finite
// gives way to the y extent of the points thinned.
struct ScreenCells {
    double Xmin = 0, Xmax = 1, Ymin = 0, Ymax = 0;
    bool LinearX = true, LinearY = true;
    int Width = 2500, Height = 2500;
};

// Points indmin..indmax into out in their own order, thinned by screen cell:
// each run of successive points in one cell (a pixel, or a square of pixels)
// gives the points where the curve enters and leaves it, so every drawn
// segment is one of the curve's own or lies within a cell. All the points on
// one side outside the window make one cell (nothing between them shows).
// When that overflows the capacity the cells grow until it fits (at the
// window's size it stores what fits). Returns the number of points stored.
int ThinInOrder(const Point2DType* pts, int n, int indmin, int indmax, const ScreenCells& screen, Point2DType* out,
                int capacity);

// Points indmin..indmax into out in 2499 equal x intervals: the first point, then
// per interval its lowest and highest point in x order (once when they are the
// same point). The point that crosses an interval's edge belongs to that interval
// and starts the next one; a point that skips intervals is stored once for each.
// Returns the number of points stored (at most capacity).
int ResampleLinX(const Point2DType* pts, int n, int indmin, int indmax, Point2DType* out, int capacity);

// The same in 2500 intervals (left, right] of equal ratio from the range's first
// point; the width in decades is log10(windowMax / windowMin) / 2500.
int ResampleLogX(const Point2DType* pts, int n, int indmin, int indmax, double windowMin, double windowMax,
                 Point2DType* out, int capacity);

// The display points of a curve for the window [windowMin, windowMax] (x):
// copied up to 2500, else resampled (linear or logarithmic intervals). Returns
// the display count.
int FillDisplayPoints(const Point2DType* pts, int n, double windowMin, double windowMax, bool linearX,
                      Point2DType* out, int capacity);
// The same for a curve not sorted by x: its window found by a scan, copied up
// to 2500 points, else thinned in order on the screen.
int FillDisplayPointsInOrder(const Point2DType* pts, int n, const ScreenCells& screen, Point2DType* out,
                             int capacity);
