/*
 * Checks the point and matrix helpers: distances, scaled distances, midpoints, exact point
 * equality, Cartesian-to-spherical conversion, complex field conversion from spherical to
 * Cartesian, axis rotations and matrix products. ExpectPoint compares coordinates within a
 * tolerance, and Norm2 gives the squared length of a complex vector. The randomized tests use
 * fixed seeds, so they repeat exactly. They check invariants rather than fixed values: rotations
 * keep lengths, products compose, and the transpose inverts a rotation. The complex matrix
 * routines are shown to ignore the imaginary parts of matrix entries.
 */
#include "util/points.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>
#include <string>

namespace {

constexpr double pi = std::numbers::pi;

// A tolerance of 0 demands exact equality, and the label goes into each failure message so looped
// cases can be told apart.
void ExpectPoint(Point3DType got, Point3DType want, double tol, const std::string& what) {
    EXPECT_NEAR(got.x, want.x, tol) << what;
    EXPECT_NEAR(got.y, want.y, tol) << what;
    EXPECT_NEAR(got.z, want.z, tol) << what;
}

// Sum of squared moduli of the three components; an orthonormal change of basis must leave it
// unchanged.
double Norm2(Point3DcomplexType p) {
    return ComplexAbs(p.x) * ComplexAbs(p.x) + ComplexAbs(p.y) * ComplexAbs(p.y) + ComplexAbs(p.z) * ComplexAbs(p.z);
}

TEST(Points, DistancesAndMidpoints) {
    EXPECT_DOUBLE_EQ(Distance2D({1, 1}, {4, 5}), 5);
    EXPECT_DOUBLE_EQ(Distance3D({1, 1, 1}, {3, 4, 7}), 7);
    // Each difference is divided by its scale component first. In 2D (2/2, 6/3) = (1, 2) has
    // length sqrt 5, and in 3D (1, 2, -2) has length 3.
    EXPECT_DOUBLE_EQ(ScaledDistance2D({0, 0}, {2, 6}, {2, 3}), std::sqrt(5.0));
    EXPECT_DOUBLE_EQ(ScaledDistance3D({0, 0, 0}, {2, 6, -8}, {2, 3, 4}), 3);
    EXPECT_DOUBLE_EQ(DotProduct3D({1, 2, 3}, {4, -5, 6}), 12);
    const Point2DType m2 = Middle2D({-1, 2}, {3, 5});
    EXPECT_EQ(m2.x, 1);
    EXPECT_EQ(m2.y, 3.5);
    ExpectPoint(Middle3D({0, 0, 0}, {1, -2, 3}), {0.5, -1, 1.5}, 0, "middle");

    // A zero scale component divides by zero without an error.
    EXPECT_TRUE(std::isinf(ScaledDistance2D({0, 0}, {1, 1}, {0, 1})));
    // Here x is 0/0, which is NaN and makes the whole result NaN.
    EXPECT_TRUE(std::isnan(ScaledDistance2D({0, 0}, {0, 1}, {0, 1})));
    EXPECT_TRUE(std::isinf(ScaledDistance3D({0, 0, 0}, {1, 1, 1}, {1, 1, 0})));

    // zNext is the next double above 0.1. SamePoint compares exactly with no tolerance, so a
    // one-ulp change counts as different, while +0 and -0 compare equal as doubles do.
    const double z = 0.1, zNext = std::nextafter(0.1, 1.0);
    EXPECT_TRUE(SamePoint3D({1, 2, z}, {1, 2, z}));
    EXPECT_FALSE(SamePoint3D({1, 2, z}, {1, 2, zNext}));
    EXPECT_FALSE(SamePoint2D({z, 2}, {zNext, 2}));
    EXPECT_TRUE(SamePoint2D({0.0, 2}, {-0.0, 2}));
}

// The result holds r in x, theta measured from +z in y and phi in z. Phi spans (-pi, pi], as
// (-1,-1,0) gives -3pi/4 and (-1,0,0) gives pi. On the z axis, including the origin, phi comes out
// as pi/2, and the origin also gets theta = pi/2.
TEST(Points, CartesianToSpherical) {
    struct Case {
        Point3DType p, want;
    };
    const Case cases[] = {
        {{0, 0, 1}, {1, 0, pi / 2}},
        {{1, 0, 0}, {1, pi / 2, 0}},
        {{0, 0, 0}, {0, pi / 2, pi / 2}},
        {{0, 0, -2}, {2, pi, pi / 2}},
        {{-1, -1, 0}, {std::sqrt(2.0), pi / 2, -3 * pi / 4}},
        {{-1, 0, 0}, {1, pi / 2, pi}},
        {{1, 1, std::sqrt(2.0)}, {2, pi / 4, pi / 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "(" << c.p.x << ", " << c.p.y << ", " << c.p.z << ")");
        ExpectPoint(CartesianToSpherical(c.p), c.want, 1e-15, "spherical");
    }
}

TEST(Points, SphericalFieldToCartesian) {
    // A fixed seed makes the hundred random points the same on every run.
    std::mt19937_64 rng(105);
    std::uniform_real_distribution<double> u(-2, 2);
    for (int n = 0; n < 100; ++n) {
        const Point3DType p{u(rng), u(rng), u(rng)};
        const Point3DType s = CartesianToSpherical(p);
        // A radial field points along p.
        const complexe vr{u(rng), u(rng)};
        // Only the radial component is nonzero, so the Cartesian result must be that complex value
        // times the unit vector p/r, where r is s.x.
        const Point3DcomplexType radial = SphericalToCartesianComplex({vr, {0, 0}, {0, 0}}, s.y, s.z);
        const Point3DType unit{p.x / s.x, p.y / s.x, p.z / s.x};
        EXPECT_NEAR(radial.x.Re, vr.Re * unit.x, 1e-14);
        EXPECT_NEAR(radial.y.Im, vr.Im * unit.y, 1e-14);
        EXPECT_NEAR(radial.z.Re, vr.Re * unit.z, 1e-14);
        // The spherical unit vectors are orthonormal: the field keeps its length.
        const Point3DcomplexType V{{u(rng), u(rng)}, {u(rng), u(rng)}, {u(rng), u(rng)}};
        EXPECT_NEAR(Norm2(SphericalToCartesianComplex(V, s.y, s.z)), Norm2(V), 1e-13);
    }
    // theta = pi/2, phi = 0: r along x, theta along -z, phi along y.
    const Point3DcomplexType c = SphericalToCartesianComplex({{1, 2}, {3, 4}, {5, 6}}, pi / 2, 0);
    EXPECT_NEAR(c.x.Re, 1, 1e-15);
    EXPECT_NEAR(c.x.Im, 2, 1e-15);
    EXPECT_NEAR(c.y.Re, 5, 1e-15);
    EXPECT_NEAR(c.y.Im, 6, 1e-15);
    // The z component is the negated theta component (3, 4), because at theta = pi/2 the theta
    // direction points along -z.
    EXPECT_NEAR(c.z.Re, -3, 1e-15);
    EXPECT_NEAR(c.z.Im, -4, 1e-15);
}

// A quarter turn about axis 0, 1 or 2 (x, y, z) sends each basis vector to the next one
// counter-clockwise. Axis numbers outside 0..2, such as 3, -1 and 255, give the identity.
TEST(Points, RotationsTurnRightHanded) {
    struct Case {
        int axis;
        Point3DType from, to;
    };
    const Case cases[] = {
        {0, {0, 1, 0}, {0, 0, 1}}, {0, {0, 0, 1}, {0, -1, 0}}, {1, {0, 0, 1}, {1, 0, 0}},
        {1, {1, 0, 0}, {0, 0, -1}}, {2, {1, 0, 0}, {0, 1, 0}}, {2, {0, 1, 0}, {-1, 0, 0}},
        {3, {1, 2, 3}, {1, 2, 3}}, {-1, {1, 2, 3}, {1, 2, 3}}, {255, {1, 2, 3}, {1, 2, 3}},
    };
    for (const Case& c : cases) {
        const std::string what = "axis " + std::to_string(c.axis);
        ExpectPoint(Matrix3DMulPoint3D(Matrix3DRotation(c.axis, pi / 2), c.from), c.to, 1e-15, what);
        // The complex rotation is the same matrix with zero imaginary parts.
        const Matrix3DcomplexType mc = Matrix3DcomplexRotation(c.axis, pi / 2);
        // Each input's imaginary part is the negated real part, so the imaginary result must be
        // the negated target. This shows both parts pass through the same rotation.
        const Point3DcomplexType pc =
            Matrix3DcomplexMulPoint3Dcomplex(mc, {{c.from.x, -c.from.x}, {c.from.y, -c.from.y}, {c.from.z, -c.from.z}});
        ExpectPoint({pc.x.Re, pc.y.Re, pc.z.Re}, c.to, 1e-15, what + " complex, real parts");
        ExpectPoint({pc.x.Im, pc.y.Im, pc.z.Im}, {-c.to.x, -c.to.y, -c.to.z}, 1e-15, what + " complex, imag parts");
        // Matrix indices run from 1 to 3.
        for (int i = 1; i <= 3; ++i)
            for (int j = 1; j <= 3; ++j) EXPECT_EQ(mc(i, j).Im, 0.0);
    }
}

TEST(Points, RotationsKeepLengthsAndCompose) {
    std::mt19937_64 rng(3);
    std::uniform_real_distribution<double> u(-4, 4);
    std::uniform_int_distribution<int> axis(0, 2);
    for (int n = 0; n < 100; ++n) {
        // Axes are drawn from 0..2 and angles from [-4, 4], so products mix rotations about
        // different axes.
        const Matrix3DType A = Matrix3DRotation(axis(rng), u(rng));
        const Matrix3DType B = Matrix3DRotation(axis(rng), u(rng));
        const Matrix3DType AB = Matrix3DMul(A, B);
        const Point3DType p{u(rng), u(rng), u(rng)};
        const Point3DType q = Matrix3DMulPoint3D(AB, p);
        // A rotation keeps the distance from the origin.
        EXPECT_NEAR(Distance3D(q, {0, 0, 0}), Distance3D(p, {0, 0, 0}), 1e-14);
        ExpectPoint(q, Matrix3DMulPoint3D(A, Matrix3DMulPoint3D(B, p)), 1e-14, "(A B) p = A (B p)");
        // The transpose undoes the rotation.
        ExpectPoint(Matrix3DMulPoint3D(Matrix3DTranspose(AB), q), p, 1e-14, "transpose inverts");
        // The real matrix applied to a complex vector turns both parts.
        const Point3DcomplexType P{{p.x, q.x}, {p.y, q.y}, {p.z, q.z}};
        const Point3DcomplexType R = Matrix3DMulPoint3Dcomplex(A, P);
        ExpectPoint({R.x.Re, R.y.Re, R.z.Re}, Matrix3DMulPoint3D(A, p), 1e-14, "real parts");
        ExpectPoint({R.x.Im, R.y.Im, R.z.Im}, Matrix3DMulPoint3D(A, q), 1e-14, "imag parts");
    }
}

// Matrix entries get nonzero imaginary parts, 10i and -7j. The complex product must still equal
// the real product with zero imaginary parts, and the complex matrix times a point must equal the
// real matrix times it.
TEST(Points, ComplexMatrixProductsUseRealPartsOnly) {
    Matrix3DcomplexType A, B;
    Matrix3DType a, b;
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 3; ++j) {
            a(i, j) = i + 2 * j;
            b(i, j) = i * j - 3;
            A(i, j) = {a(i, j), 10.0 * i};
            B(i, j) = {b(i, j), -7.0 * j};
        }
    const Matrix3DcomplexType C = Matrix3DcomplexMul(A, B);
    const Matrix3DType c = Matrix3DMul(a, b);
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 3; ++j) {
            EXPECT_EQ(C(i, j).Re, c(i, j));
            EXPECT_EQ(C(i, j).Im, 0.0);
        }
    const Point3DcomplexType P{{1, 2}, {3, 4}, {5, 6}};
    const Point3DcomplexType viaComplex = Matrix3DcomplexMulPoint3Dcomplex(A, P);
    const Point3DcomplexType viaReal = Matrix3DMulPoint3Dcomplex(a, P);
    EXPECT_TRUE(ComplexEqual(viaComplex.x, viaReal.x));
    EXPECT_TRUE(ComplexEqual(viaComplex.y, viaReal.y));
    EXPECT_TRUE(ComplexEqual(viaComplex.z, viaReal.z));
    // Row or column indices outside 1..3 throw RangeError instead of reading out of bounds.
    EXPECT_THROW(A(0, 1), RangeError);
    EXPECT_THROW(A(1, 4), RangeError);
}

}  // namespace
