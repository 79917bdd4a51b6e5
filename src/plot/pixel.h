#pragma once
// Pixel rounding of the plot drawing. Coordinates far outside any paint box are
// held at a distance the canvas still takes (a point at 1e300 draws as a point
// a long way off, not as an integer overflow); values that are not finite have
// no pixel and callers leave them out before rounding.
#include "util/canvas_port.h"
#include "util/points.h"

#include <cmath>

constexpr double kFarPixel = 1.0e7;

inline bool IsFinitePoint(Point2DType p) { return std::isfinite(p.x) && std::isfinite(p.y); }
// To the nearest integer, halves to the even one.
int Pixel(double v);
// Towards zero.
int PixelTrunc(double v);
inline PortPoint PixelPoint(Point2DType p) { return {Pixel(p.x), Pixel(p.y)}; }
