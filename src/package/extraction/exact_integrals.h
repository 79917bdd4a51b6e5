#pragma once
// Closed forms of the 1/r integrals over rectangles and boxes that the package
// solvers use where two panels or two filaments lie close together (and for a
// panel or filament with itself), where the value at the centres is far off.

// The integral of 1/sqrt(t² + rho2) for t from t1 to t2: the potential of a
// uniform unit line charge along a line at distance sqrt(rho2), its ends t1
// and t2 measured from the foot of the point. Each end is taken in the form
// that does not cancel (t + R = rho2 / (R - t) where t is negative).
double LineSegmentPotential(double t1, double t2, double rho2);

// The integral of 1/r over the box [lo[0], hi[0]] x [lo[1], hi[1]] x [lo[2],
// hi[2]] seen from the origin: the potential of a uniform unit volume charge.
double CuboidPotential(const double lo[3], const double hi[3]);

// The integral of 1/r over the rectangle [x1, x2] x [y1, y2] of the plane z = 0
// seen from the point (0, 0, z): the potential of a unit surface charge,
// without the 1/(4 pi eps).
double RectanglePotential(double x1, double x2, double y1, double y2, double z);

// The integral of 1/|r - r'| over r in the rectangle of sides a1 (along x) and
// a2 (along y) centred at the origin of the plane z = 0, and r' in the
// rectangle of sides b1 and b2 along the same axes centred at (x, y, z): the
// mutual potential of two parallel panels with parallel edges (in one plane
// or in two, at any offset), without the 1/(4 pi eps). Its 16 terms cancel
// digits as the panels move apart, but fewer than double precision holds
// (a pair of 40:1 panels keeps 12 digits within two lengths, 8 at 19); far
// apart (20 times their largest side) by the expansion about their centres.
double ParallelRectanglePairIntegral(double a1, double a2, double b1, double b2, double x, double y, double z);

// The integral of 1/|r - r'| over r in the rectangle of sides a1 (along x)
// and a2 (along y) centred at the origin of the plane z = 0, and r' in the
// rectangle of sides b2 (along y) and b3 (along z) centred at (x, y, z) in the
// plane through that point normal to x: two perpendicular panels with
// parallel edges (a bar's adjacent faces, a lead's face and a crossing
// lead's side), without the 1/(4 pi eps). Its 16 terms are summed in double
// precision while that keeps ten digits, in extended precision where they
// cancel more (thin panels a few lengths apart); far apart (20 times their
// largest side) by the expansion about their centres.
double PerpendicularRectanglePairIntegral(double a1, double a2, double b2, double b3, double x, double y, double z);

// The integral of 1/|r - r'| over r in the box [0, a] x [0, b] x [0, l1] and r'
// in the box [E, E + d] x [P, P + c] x [l3, l3 + l2] (both boxes with their
// edges along the axes): the mutual partial inductance of two parallel bars
// times (4 pi / mu0) a b c d. In extended precision, for the sum of 64 terms
// cancels most of its digits; boxes far apart (20 times their largest side) by
// the expansion about their centres to second order, where no precision would
// hold the few digits left.
double BoxPairIntegral(double a, double b, double l1, double d, double c, double l2, double E, double P,
                       double l3);
