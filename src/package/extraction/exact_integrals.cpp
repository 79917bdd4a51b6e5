#include "package/extraction/exact_integrals.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numbers>

namespace {
// Boxes farther apart than this many times their largest side are integrated
// by the expansion about their centres.
constexpr double kFarSides = 20;

// The rounding error of the perpendicular panels' corner sum over the unit
// rounding times the cube of its farthest corner, with a margin (at most 5.3
// over 800000 random pairs of sides 1 to 1/60 within 20 sides).
constexpr double kRoundingGrowth = 6;

// log(y + sqrt(x² + y² + z²)) without the cancellation of a negative y.
template <class Real>
Real LogSum(Real y, Real q2, Real r) {
    if (y >= 0) return std::log(y + r);
    return std::log(q2 / (r - y));  // y + r = (x² + z²) / (r - y)
}

// The corner term of the rectangle's potential: its mixed second difference
// over the corners gives the integral. (Its terms keep their digits in double
// precision.)
double RectangleCorner(double x, double y, double z) {
    const double r = std::sqrt(x * x + y * y + z * z);
    double f = 0;
    if (x != 0) f += x * LogSum(y, x * x + z * z, r);
    if (y != 0) f += y * LogSum(x, y * y + z * z, r);
    if (z != 0 && x != 0 && y != 0) f -= z * std::atan(x * y / (z * r));
    return f;
}

// The threefold antiderivative of 1/r: its difference over the eight corners
// of a box is the integral of 1/r over the box.
double CuboidCorner(double x, double y, double z) {
    const double x2 = x * x, y2 = y * y, z2 = z * z, r = std::sqrt(x2 + y2 + z2);
    double f = 0;
    if (x != 0 && y != 0) f += x * y * LogSum(z, x2 + y2, r);
    if (y != 0 && z != 0) f += y * z * LogSum(x, y2 + z2, r);
    if (z != 0 && x != 0) f += z * x * LogSum(y, z2 + x2, r);
    if (x != 0 && y != 0 && z != 0)
        f -= (x2 * std::atan(y * z / (x * r)) + y2 * std::atan(z * x / (y * r)) + z2 * std::atan(x * y / (z * r))) / 2;
    return f;
}

// x log((x + r) / sqrt(y² + z²)), zero when x is; without the cancellation of
// a negative x (x + r = (y² + z²) / (r - x)).
template <class Real>
Real XLog(Real x, Real q2, Real r) {
    if (x == 0 || q2 == 0) return 0;
    if (x > 0) return x * std::log((x + r) / std::sqrt(q2));
    return x * std::log(std::sqrt(q2) / (r - x));
}

// The sixfold antiderivative of 1/r (Hoer and Love): its second difference in
// each of x, y and z over the corners of two boxes is the integral of 1/r over
// the pair.
long double HoerLove(long double x, long double y, long double z) {
    const long double x2 = x * x, y2 = y * y, z2 = z * z;
    const long double r = std::sqrt(x2 + y2 + z2);
    long double f = (x2 * x2 + y2 * y2 + z2 * z2 - 3 * x2 * y2 - 3 * y2 * z2 - 3 * z2 * x2) * r / 60;
    f += (y2 * z2 / 4 - y2 * y2 / 24 - z2 * z2 / 24) * XLog(x, y2 + z2, r);
    f += (x2 * z2 / 4 - x2 * x2 / 24 - z2 * z2 / 24) * XLog(y, x2 + z2, r);
    f += (x2 * y2 / 4 - x2 * x2 / 24 - y2 * y2 / 24) * XLog(z, x2 + y2, r);
    if (x != 0 && y != 0 && z != 0) {
        f -= x * y * z2 * z / 6 * std::atan(x * y / (z * r));
        f -= x * y2 * y * z / 6 * std::atan(x * z / (y * r));
        f -= x2 * x * y * z / 6 * std::atan(y * z / (x * r));
    }
    return f;
}

// The fourfold antiderivative of 1/r over two parallel rectangles in the
// planes 0 and z: its second difference in x and in y over the corners is the
// integral of 1/r over the pair. (x log(x + r) taken as XLog: the two differ
// by a term linear in x, which the second difference takes away.)
double PlaneCorner(double x, double y, double z) {
    const double x2 = x * x, y2 = y * y, z2 = z * z;
    const double r = std::sqrt(x2 + y2 + z2);
    double f = -r * (x2 + y2 - 2 * z2) / 6;
    f += (y2 - z2) / 2 * XLog(x, y2 + z2, r);
    f += (x2 - z2) / 2 * XLog(y, x2 + z2, r);
    if (x != 0 && y != 0 && z != 0) f -= x * y * z * std::atan(x * y / (z * r));
    return f;
}

// The fourfold antiderivative of 1/r over a rectangle in the plane z = 0 and
// one in a plane normal to x (the mixed derivative of HoerLove in x and z,
// less terms the differences take away): its first difference in x, second in
// y and first in z over the corners is the integral of 1/r over the pair.
template <class Real>
Real PerpendicularCorner(Real x, Real y, Real z) {
    const Real x2 = x * x, y2 = y * y, z2 = z * z, r = std::sqrt(x2 + y2 + z2);
    Real f = -x * z * r / 3;
    if (z != 0) f += z * (3 * y2 - z2) / 6 * LogSum(x, y2 + z2, r);
    if (x != 0 && z != 0) f += x * y * z * LogSum(y, x2 + z2, r);
    if (x != 0) f += x * (3 * y2 - x2) / 6 * LogSum(z, x2 + y2, r);
    // -(3 x² y atan(yz/(xr)) + y³ atan(xz/(yr)) + 3 y z² atan(xy/(zr))) / 6,
    // whose three arctangents add up to pi/2 times the sign of x y z: the
    // middle one spared. (All vanish where x, y or z does.)
    if (x != 0 && y != 0 && z != 0) {
        const Real turn = (x > 0) == (z > 0) ? std::fabs(y) : -std::fabs(y);  // y times the sign of x y z
        f += (y * ((y2 - 3 * x2) * std::atan(y * z / (x * r)) + (y2 - 3 * z2) * std::atan(x * y / (z * r))) -
              std::numbers::pi_v<Real> / 2 * y2 * turn) /
             6;
    }
    return f;
}

// The four differences of the interval ends along an axis between an interval
// [0, a] and one [lo, lo + d], whose signs are kEndSign; those that are zero
// but for rounding (against the geometry's scale) taken as zero.
using Ends = std::array<long double, 4>;
constexpr int kEndSign[4] = {1, -1, -1, 1};
Ends EndDifferences(double lo, double a, double d, long double scale) {
    Ends q = {lo + d - 0.0L, lo - 0.0L, lo + d - static_cast<long double>(a), lo - static_cast<long double>(a)};
    for (long double& v : q)
        if (std::fabs(v) < 1e-12L * scale) v = 0;
    return q;
}

// The sum of PerpendicularCorner over the corners in Real precision: x from u
// and z from w (each its upper end and its lower), y from v (EndDifferences).
template <class Real>
Real PerpendicularCornerSum(const long double u[2], const Ends& v, const long double w[2]) {
    Real s = 0;
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 4; ++j)
            for (int k = 0; k < 2; ++k)
                s += (i == k ? 1 : -1) * kEndSign[j] *
                     PerpendicularCorner(static_cast<Real>(u[i]), static_cast<Real>(v[j]), static_cast<Real>(w[k]));
    return s;
}

// The integral of 1/r over two bodies far apart, from the offset (X, Y, Z) of
// their centres, the product of their measures and the variance of the
// difference of two uniform positions in them along each axis: the centre
// value and the second-order term of the spread, good to a few parts in a
// million once the distance is 20 times the largest side.
double CentreExpansion(double X, double Y, double Z, double measures, double vx, double vy, double vz) {
    const double R2 = X * X + Y * Y + Z * Z, R = std::sqrt(R2);
    const double spread = vx * (3 * X * X - R2) + vy * (3 * Y * Y - R2) + vz * (3 * Z * Z - R2);
    return measures * (1 / R + spread / (2 * R2 * R2 * R));
}
}  // namespace

double LineSegmentPotential(double t1, double t2, double rho2) {
    const double r1 = std::sqrt(t1 * t1 + rho2), r2 = std::sqrt(t2 * t2 + rho2);
    const double s1 = t1 >= 0 ? t1 + r1 : rho2 / (r1 - t1), s2 = t2 >= 0 ? t2 + r2 : rho2 / (r2 - t2);
    return std::log(s2 / s1);
}

double CuboidPotential(const double lo[3], const double hi[3]) {
    double s = 0;
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j)
            for (int k = 0; k < 2; ++k) {
                // + for an odd count of upper ends (three upper ends +, three lower -).
                const double sign = (i + j + k) % 2 == 1 ? 1 : -1;
                s += sign * CuboidCorner(i ? hi[0] : lo[0], j ? hi[1] : lo[1], k ? hi[2] : lo[2]);
            }
    return s;
}

double RectanglePotential(double x1, double x2, double y1, double y2, double z) {
    // A point in the rectangle's plane but for rounding lies in it (no arctangent).
    if (std::fabs(z) < 1e-12 * (std::fabs(x1) + std::fabs(x2) + std::fabs(y1) + std::fabs(y2))) z = 0;
    return RectangleCorner(x2, y2, z) - RectangleCorner(x1, y2, z) - RectangleCorner(x2, y1, z) +
           RectangleCorner(x1, y1, z);
}

double BoxPairIntegral(double a, double b, double l1, double d, double c, double l2, double E, double P,
                       double l3) {
    // Far apart, the 64 terms (each of the order of the distance to the fifth)
    // cancel to the order of the volumes over the distance, which no precision
    // holds (a filament and its image in a plane a metre away); there the
    // expansion about the centres takes over.
    const double X = E + d / 2 - a / 2, Y = P + c / 2 - b / 2, Z = l3 + l2 / 2 - l1 / 2;
    const double side = std::max({a, b, l1, d, c, l2});
    if (X * X + Y * Y + Z * Z > kFarSides * kFarSides * side * side)
        return CentreExpansion(X, Y, Z, a * b * l1 * d * c * l2, (a * a + d * d) / 12, (b * b + c * c) / 12,
                               (l1 * l1 + l2 * l2) / 12);
    const long double scale = std::max({a, b, l1, d, c, l2, std::fabs(E), std::fabs(P), std::fabs(l3)});
    const Ends qx = EndDifferences(E, a, d, scale), qy = EndDifferences(P, b, c, scale),
               qz = EndDifferences(l3, l1, l2, scale);
    long double s = 0;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            for (int k = 0; k < 4; ++k) s += kEndSign[i] * kEndSign[j] * kEndSign[k] * HoerLove(qx[i], qy[j], qz[k]);
    return static_cast<double>(s);
}

double ParallelRectanglePairIntegral(double a1, double a2, double b1, double b2, double x, double y, double z) {
    // Far apart the 16 terms cancel to nothing as the boxes' do.
    const double side = std::max({a1, a2, b1, b2});
    if (x * x + y * y + z * z > kFarSides * kFarSides * side * side)
        return CentreExpansion(x, y, z, a1 * a2 * b1 * b2, (a1 * a1 + b1 * b1) / 12, (a2 * a2 + b2 * b2) / 12, 0);
    const long double scale = std::max({a1, a2, b1, b2, std::fabs(x), std::fabs(y), std::fabs(z)});
    const Ends qx = EndDifferences(x + (a1 - b1) / 2, a1, b1, scale),
               qy = EndDifferences(y + (a2 - b2) / 2, a2, b2, scale);
    // Panels in one plane but for rounding lie in one (no arctangent).
    const double h = std::fabs(z) < 1e-12 * scale ? 0 : z;
    double s = 0;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            s += kEndSign[i] * kEndSign[j] * PlaneCorner(static_cast<double>(qx[i]), static_cast<double>(qy[j]), h);
    return s;
}

double PerpendicularRectanglePairIntegral(double a1, double a2, double b2, double b3, double x, double y, double z) {
    // Far apart the 16 terms cancel to nothing as the boxes' do. (B has no
    // extent along x, A none along z.)
    const double side = std::max({a1, a2, b2, b3});
    if (x * x + y * y + z * z > kFarSides * kFarSides * side * side)
        return CentreExpansion(x, y, z, a1 * a2 * b2 * b3, a1 * a1 / 12, (a2 * a2 + b2 * b2) / 12, b3 * b3 / 12);
    // In units of the largest side, where the logarithms stay of order one
    // (the change of unit adds only terms the differences take away), with
    // the ends that are zero but for rounding taken as zero.
    const long double unit = side;
    const long double scale = std::max({a1, a2, b2, b3, std::fabs(x), std::fabs(y), std::fabs(z)}) / unit;
    const auto inUnits = [&](long double t) { return std::fabs(t / unit) < 1e-12L * scale ? 0 : t / unit; };
    const long double u[2] = {inUnits(x + a1 / 2.0L), inUnits(x - a1 / 2.0L)},
                      w[2] = {inUnits(z + b3 / 2.0L), inUnits(z - b3 / 2.0L)};
    Ends v = EndDifferences(y + (a2 - b2) / 2, a2, b2, scale * unit);
    for (long double& t : v) t /= unit;
    const long double volume = unit * unit * unit;
    // The terms are of the order of the cube of the farthest corner; where
    // their sum keeps fewer than ten of double's digits (thin panels a few
    // lengths apart), it is taken in extended precision.
    const double reach = std::sqrt(std::max(u[0] * u[0], u[1] * u[1]) +
                                   std::max({v[0] * v[0], v[1] * v[1], v[2] * v[2], v[3] * v[3]}) +
                                   std::max(w[0] * w[0], w[1] * w[1]));
    const double s = PerpendicularCornerSum<double>(u, v, w);
    if (std::fabs(s) * 1e-10 >= kRoundingGrowth * std::numeric_limits<double>::epsilon() * reach * reach * reach)
        return static_cast<double>(s * volume);
    return static_cast<double>(PerpendicularCornerSum<long double>(u, v, w) * volume);
}
