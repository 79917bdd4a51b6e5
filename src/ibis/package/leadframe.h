#pragma once
// The package leadframe layout: places the pins of the loaded component (the pin
// grid of Ibis()) on a four-sided, two-row or grid package and gives every pin a
// chain of straight segments (ball, lead from the pin to the cavity edge, bond
// wire from the cavity edge to the die edge, and for grid packages a trace from an
// outer ball to the package edge), each with R, L and C from the package's
// per-metre values; the segment sums are the pin's package R, L and C.
//
// A run starts from cleared totals: every pin it visits loses the totals and
// segments of an earlier run, so repeated runs give the same values.
#include <cstdint>
#include <string>

// Segment kinds.
enum LineSegmentKind : std::uint8_t { lsBall = 0, lsLead = 3, lsBoundary = 5, lsBondWire = 6 };

// Segment values of a grid ball.
constexpr double BallR = 0.01, BallL = 1e-10, BallC = 0;

struct SegmentRLC {
    double Length = 0, R = 0, L = 0, C = 0;
};
// The length of (x1, y1)-(x2, y2) and its R, L, C from the per-metre values.
SegmentRLC ComputeSegmentRLC(double x1, double y1, double x2, double y2);
// Adds R, L, C to the totals of cell [column, row, current die]; records the
// segment while fewer than 10 are recorded.
void AddPinSegment(int column, int row, std::uint8_t kind, double r, double l, double c, double x1, double y1,
                   double x2, double y2);

// The layouts, with (x0, y0) the package corner of smallest x and y. Each returns
// false, with the reason shown on the status line and nothing changed, when the
// pins do not fit the tables (more than 256 peripheral pins, or a grid extent
// outside 1..256) or the package's geometry is refused (PackageGeometryProblem).
bool GenerateQfpLeadframe(double x0, double y0);
bool GenerateDilLeadframe(double x0, double y0);
bool GenerateBgaLeadframe(double x0, double y0);
// The layout of the loaded family at the origin (grid families once per die, the
// current die stepping from 1 to the die count); csp and unknown families: none.
bool LayoutLoadedPackage();
// The layout of the loaded family on the current die only.
bool LayoutCurrentDie();

// What makes the loaded package impossible to lay out, or "" when nothing
// does: a pitch (of a die in use), width or height that is not above 0. Every
// pin's R, L and C would be computed from it.
std::string PackageGeometryProblem();

// The status text of a refused layout.
std::string TooManyPinsText(int pins);
