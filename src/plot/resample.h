#pragma once
// From source points to display points: the part of a curve that an x window
// shows (with one point on each side), copied when it holds at most 2500 points
// and min/max-decimated otherwise, in equal x intervals on a linear axis or in
// intervals of equal ratio on a logarithmic one. Points are numbered from 1:
// point p of a curve is pts[p - 1]. The source is taken to be sorted by x.
// Every store stops at the display buffer's capacity.
#include "util/points.h"

// The points a window shows: start (the point before the window, or 1), last
// (the first point at or beyond the window's right edge, or n) and stop (the point
// after last, or n), and the count start..last. Found by binary search, so that
// only the window's points are visited later.
struct WindowSpan {
    int Start = 0, Last = 0, Stop = 0, Count = 0;
};
WindowSpan FindWindowSpan(const Point2DType* pts, int n, double windowMin, double windowMax);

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
