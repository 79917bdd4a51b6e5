/*
 * Computes distances, midpoints, spherical conversions and 3 x 3 rotation products, doing the
 * arithmetic in long double and rounding to double once per result. Complex matrices are handled
 * through their real parts only. RealParts copies them into a 0-based double array, Product
 * multiplies two such arrays, and FromEntries rebuilds a matrix with zero imaginary parts.
 * ApplyReal applies a matrix's real parts to a complex vector through Combine. Rotations are first
 * built as arrays by RotationEntries, then wrapped by FromEntries for either matrix type. Matrices
 * index from 1 and the arrays from 0.
 */
#include "util/points.h"

#include "util/scalar_math.h"

#include <cmath>
#include <type_traits>

namespace {

using ext = long double;

ext Sq(ext v) { return v * v; }

// One component ka a + kb b + kc c, the real coefficients applied to the real
// and to the imaginary parts alike.
complexe Combine(ext ka, complexe a, ext kb, complexe b, ext kc, complexe c) {
    // Both sums are taken in long double, and each part is rounded to double only once.
    return complexe{static_cast<double>(ka * a.Re + kb * b.Re + kc * c.Re),
                    static_cast<double>(ka * a.Im + kb * b.Im + kc * c.Im)};
}

template <typename M>
void RealParts(const M& A, double out[3][3]) {
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 3; ++j) {
            // if constexpr chooses the element access at compile time, so one template serves both
            // matrix types; for complex matrices the imaginary parts are dropped here.
            if constexpr (std::is_same_v<typename M::Element, complexe>)
                out[i - 1][j - 1] = A(i, j).Re;
            else
                out[i - 1][j - 1] = A(i, j);
        }
}

// The real parts of A applied to the real and to the imaginary parts of P.
template <typename M>
Point3DcomplexType ApplyReal(const M& A, Point3DcomplexType P) {
    double m[3][3];
    RealParts(A, m);
    return Point3DcomplexType{Combine(m[0][0], P.x, m[0][1], P.y, m[0][2], P.z),
                              Combine(m[1][0], P.x, m[1][1], P.y, m[1][2], P.z),
                              Combine(m[2][0], P.x, m[2][1], P.y, m[2][2], P.z)};
}

template <typename M>
M FromEntries(const double m[3][3]) {
    M out;
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 3; ++j) {
            if constexpr (std::is_same_v<typename M::Element, complexe>)
                out(i, j) = complexe{m[i - 1][j - 1], 0.0};
            else
                out(i, j) = m[i - 1][j - 1];
        }
    return out;
}

void RotationEntries(int axis, double angle, double m[3][3]) {
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) m[i][j] = i == j ? 1.0 : 0.0;
    if (axis < 0 || axis > 2) return;
    // The two coordinates that turn, in the cyclic order that makes the
    // rotation right-handed about the axis.
    const int p = (axis + 1) % 3;
    const int q = (axis + 2) % 3;
    m[p][p] = c;
    m[p][q] = -s;
    m[q][p] = s;
    m[q][q] = c;
}

void Product(const double a[3][3], const double b[3][3], double out[3][3]) {
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            out[i][j] = static_cast<double>(ext(a[i][0]) * b[0][j] + ext(a[i][1]) * b[1][j] + ext(a[i][2]) * b[2][j]);
}

template <typename M>
M Rotation(int axis, double angle) {
    double m[3][3];
    RotationEntries(axis, angle, m);
    return FromEntries<M>(m);
}

// The product of the real parts of A and B.
template <typename M>
M RealProduct(const M& A, const M& B) {
    double a[3][3], b[3][3], c[3][3];
    RealParts(A, a);
    RealParts(B, b);
    Product(a, b, c);
    return FromEntries<M>(c);
}

}  // namespace

double Distance2D(Point2DType a, Point2DType b) {
    // Squares and their sum are formed in long double and rounded only after the square root.
    return static_cast<double>(std::sqrt(Sq(ext(b.x) - a.x) + Sq(ext(b.y) - a.y)));
}

double Distance3D(Point3DType a, Point3DType b) {
    return static_cast<double>(std::sqrt(Sq(ext(b.x) - a.x) + Sq(ext(b.y) - a.y) + Sq(ext(b.z) - a.z)));
}

double ScaledDistance2D(Point2DType a, Point2DType b, Point2DType s) {
    return static_cast<double>(std::sqrt(Sq((ext(b.x) - a.x) / s.x) + Sq((ext(b.y) - a.y) / s.y)));
}

double ScaledDistance3D(Point3DType a, Point3DType b, Point3DType s) {
    return static_cast<double>(
        std::sqrt(Sq((ext(b.x) - a.x) / s.x) + Sq((ext(b.y) - a.y) / s.y) + Sq((ext(b.z) - a.z) / s.z)));
}

Point2DType Middle2D(Point2DType a, Point2DType b) {
    return Point2DType{static_cast<double>((ext(a.x) + b.x) * 0.5L), static_cast<double>((ext(a.y) + b.y) * 0.5L)};
}

Point3DType Middle3D(Point3DType a, Point3DType b) {
    return Point3DType{static_cast<double>((ext(a.x) + b.x) * 0.5L), static_cast<double>((ext(a.y) + b.y) * 0.5L),
                       static_cast<double>((ext(a.z) + b.z) * 0.5L)};
}

double DotProduct3D(Point3DType a, Point3DType b) {
    return static_cast<double>(ext(a.x) * b.x + ext(a.y) * b.y + ext(a.z) * b.z);
}

bool SamePoint2D(Point2DType a, Point2DType b) { return a.x == b.x && a.y == b.y; }

bool SamePoint3D(Point3DType a, Point3DType b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

Point3DType CartesianToSpherical(Point3DType p) {
    // r uses all three squares, theta comes from the distance to the z axis and z, and phi comes
    // from y and x, both through PhaseAngle.
    const ext rho2 = Sq(p.x) + Sq(p.y);
    const double r = static_cast<double>(std::sqrt(rho2 + Sq(p.z)));
    const double theta = PhaseAngle(static_cast<double>(std::sqrt(rho2)), p.z);
    const double phi = PhaseAngle(p.y, p.x);
    return Point3DType{r, theta, phi};
}

Point3DcomplexType SphericalToCartesianComplex(Point3DcomplexType V, double theta, double phi) {
    const ext st = std::sin(ext(theta)), ct = std::cos(ext(theta));
    const ext sp = std::sin(ext(phi)), cp = std::cos(ext(phi));
    // The coefficients are the unit vectors r = (st cp, st sp, ct), theta = (ct cp, ct sp, -st)
    // and phi = (-sp, cp, 0). With theta = pi/2 and phi = 0 the result is x = Vr, y = Vphi, z =
    // -Vtheta.
    return Point3DcomplexType{Combine(st * cp, V.x, ct * cp, V.y, -sp, V.z),
                              Combine(st * sp, V.x, ct * sp, V.y, cp, V.z),
                              Combine(ct, V.x, -st, V.y, 0.0L, V.z)};
}

Matrix3DType Matrix3DRotation(int axis, double angle) {
    return Rotation<Matrix3DType>(axis, angle);
}

Matrix3DcomplexType Matrix3DcomplexRotation(int axis, double angle) {
    return Rotation<Matrix3DcomplexType>(axis, angle);
}

Matrix3DType Matrix3DMul(const Matrix3DType& A, const Matrix3DType& B) {
    return RealProduct(A, B);
}

Matrix3DType Matrix3DTranspose(const Matrix3DType& A) {
    Matrix3DType T;
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 3; ++j) T(j, i) = A(i, j);
    return T;
}

Point3DType Matrix3DMulPoint3D(const Matrix3DType& M, Point3DType p) {
    const auto row = [&](int i) {
        // Each row's dot product is formed in long double and rounded once.
        return static_cast<double>(ext(M(i, 1)) * p.x + ext(M(i, 2)) * p.y + ext(M(i, 3)) * p.z);
    };
    return Point3DType{row(1), row(2), row(3)};
}

Point3DcomplexType Matrix3DMulPoint3Dcomplex(const Matrix3DType& M, Point3DcomplexType P) {
    return ApplyReal(M, P);
}

Matrix3DcomplexType Matrix3DcomplexMul(const Matrix3DcomplexType& A, const Matrix3DcomplexType& B) {
    // The imaginary parts of A and B are ignored, so the product's imaginary parts are all zero.
    return RealProduct(A, B);
}

Point3DcomplexType Matrix3DcomplexMulPoint3Dcomplex(const Matrix3DcomplexType& M, Point3DcomplexType P) {
    return ApplyReal(M, P);
}
