#pragma once
// The integral of 1/r between two rectangular panels of the capacitance
// mesh (lengths in mm, the result in mm³): from their centres and second
// moments when the panels lie apart, over Gauss points when they lie close,
// which a centre-point sum between panels up to 40:1 elongated gets badly
// wrong, and closer still by the exact potential of one panel at the Gauss
// points of parts of the other, cut finer where the two come closer, or by
// the closed form of the pair where its edges run along each other's
// (parallel panels, or perpendicular ones). Within the near reach the
// integral keeps within 1 % at any angle, beyond it within 0.3 %.

namespace panels {

struct Vec {
    double x = 0, y = 0, z = 0;
};
inline Vec operator+(Vec a, Vec b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline Vec operator*(double s, Vec a) { return {s * a.x, s * a.y, s * a.z}; }
inline double Dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline Vec Cross(Vec a, Vec b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }

// A rectangle panel: centre, unit sides and their lengths.
struct Rect {
    Vec c, e1, e2;
    double s1 = 0, s2 = 0;
};

// Two panels closer than this many times the larger panel diagonal are
// integrated with more than their centres (PairIntegral); farther apart their
// centres and second moments serve (MomentPairIntegral).
inline constexpr double kNearFactor = 2;

// The panel's image in the plane z = -h (twoH = 2h).
Rect Mirror(Rect r, double twoH);
double Diagonal(const Rect& r);
double Distance(Vec a, Vec b);

// The integral of 1/r over the panel q seen from the point p.
double Potential(const Rect& q, Vec p);

// The double integral of 1/r over the panels a and q from their centres and
// second moments: 1/r between the centres with the first term of the
// panels' spread about them, which is second order in size over distance and
// takes the centre value's error of a few per cent between 40:1 panels two
// diagonals apart to a few parts in a thousand. The far sums of the solver
// take the same value (PairSum with the panels' spreads).
double MomentPairIntegral(const Rect& a, const Rect& q);

// The double integral of 1/r over the panels a and q, the same whichever of
// the two comes first; r the distance of their centres and D the larger of
// their diagonals, where the caller has them.
double PairIntegral(const Rect& a, const Rect& q);
double PairIntegral(const Rect& a, const Rect& q, double r, double D);

}  // namespace panels
