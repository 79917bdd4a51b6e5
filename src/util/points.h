#pragma once
// Points in two and three dimensions, distances and midpoints, spherical
// coordinates, and 3 x 3 rotation matrices with their products. Pure functions
// on records passed by value.
//
// Spherical coordinates follow the physics convention: r the distance from the
// origin, theta the angle from the +z axis (0..pi), phi the azimuth from +x
// towards +y, angles in radians.
#include "util/complex_math.h"
#include "util/fixed_matrix.h"

#include <cstdint>

struct Point2DType {
    double x;
    double y;
};

struct Point2DTypeInt {
    std::int32_t x;
    std::int32_t y;
};

struct Point3DType {
    double x;
    double y;
    double z;
};

struct Point3DcomplexType {
    complexe x;
    complexe y;
    complexe z;
};

// 3 x 3, [row, column] from 1, row by row.
using Matrix3DType = FixedMatrix<double, 3, false>;
using Matrix3DcomplexType = FixedMatrix<complexe, 3, false>;

double Distance2D(Point2DType a, Point2DType b);
double Distance3D(Point3DType a, Point3DType b);
// Each difference divided by the matching component of s; a zero component
// gives an infinite or not-a-number result.
double ScaledDistance2D(Point2DType a, Point2DType b, Point2DType s);
double ScaledDistance3D(Point3DType a, Point3DType b, Point3DType s);
Point2DType Middle2D(Point2DType a, Point2DType b);
Point3DType Middle3D(Point3DType a, Point3DType b);
double DotProduct3D(Point3DType a, Point3DType b);
// Exact comparisons.
bool SamePoint2D(Point2DType a, Point2DType b);
bool SamePoint3D(Point3DType a, Point3DType b);

// (r, theta, phi) in x, y, z; the origin gives (0, pi/2, pi/2), a point on the
// z axis gets phi = pi/2.
Point3DType CartesianToSpherical(Point3DType p);
// V holds (Vr, Vtheta, Vphi) at the direction (theta, phi); the result holds the
// cartesian components, real and imaginary parts transformed alike.
Point3DcomplexType SphericalToCartesianComplex(Point3DcomplexType V, double theta, double phi);

// Rotation by angle (radians) about x (axis 0), y (1) or z (2); any other axis
// gives the identity.
Matrix3DType Matrix3DRotation(int axis, double angle);
Matrix3DcomplexType Matrix3DcomplexRotation(int axis, double angle);
Matrix3DType Matrix3DMul(const Matrix3DType& A, const Matrix3DType& B);
Matrix3DType Matrix3DTranspose(const Matrix3DType& A);
Point3DType Matrix3DMulPoint3D(const Matrix3DType& M, Point3DType p);
Point3DcomplexType Matrix3DMulPoint3Dcomplex(const Matrix3DType& M, Point3DcomplexType P);
// The complex 3 x 3 products use only the real parts of the matrices (the
// program fills them with rotations only): the product of two matrices has
// imaginary parts 0; the product with a vector applies the real parts to the
// real and to the imaginary parts of the vector.
Matrix3DcomplexType Matrix3DcomplexMul(const Matrix3DcomplexType& A, const Matrix3DcomplexType& B);
Point3DcomplexType Matrix3DcomplexMulPoint3Dcomplex(const Matrix3DcomplexType& M, Point3DcomplexType P);
