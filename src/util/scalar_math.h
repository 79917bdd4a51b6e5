#pragma once
// Scalar functions of the numeric code: signs and parity, decibels with a floor,
// the four-quadrant angle, sinc, complete elliptic integrals, decade rounding for
// axis limits, the 1-2-3-5-10 ladder and straight-line interpolation. Computed in
// extended precision (long double) and returned as doubles.
#include <concepts>

bool IsPositive(double x);  // x > 0
bool IsNegative(double x);  // x < 0
bool IsOdd(int n);          // lowest bit set, negative odd numbers included

// 10 log10(x) and 20 log10(x) for x > 0; -200 for every other x (NaN included).
double TenLog10(double x);
double TwentyLog10(double x);

// Angle of the point (x, y) in radians, in (-pi, pi]; the y argument comes first.
// x = 0 gives pi/2 for y >= 0 (the origin included) and -pi/2 for y < 0.
double PhaseAngle(double y, double x);
double Sinc(double x);                // sin(x)/x, 1 at 0
double PolarMagnitude(double r, double degrees);  // |r| through cos and sin

// Closed-form ratio of complete elliptic integrals: with s = sqrt(1 + u) and
// t = (4u)^0.25, p < 1/sqrt(2) gives 2 pi / ln(2(s + t)/(s - t)) with u = q,
// otherwise ln(2(s + t)/(s - t)) / (2 pi) with u = p.
double EllipticRatio(double p, double q);
// K(k) and E(k) by the trapezoid rule over [0, pi/2] with 200 intervals.
double EllipticK(double k);
double EllipticE(double k);

// Decade rounding; mode is the sign of the value (1 or -1), other modes give 0.
// FloorDecade: mode 1 the power of ten at or below |x|, mode -1 minus the power of
// ten just above |x|; 1e-9 for x = 0.
// CeilDecade: mode 1 the power of ten at or above |x|, mode -1 minus the power of
// ten at or below |x|; 1 for x = 0.
// Infinities give infinities of the mode's sign, NaN gives NaN.
double FloorDecade(double x, int mode);
double CeilDecade(double x, int mode);
// |x| rounded up on the 1, 2, 3, 5, 10 ladder of its decade, times factor; 0 for 0.
double NiceRoundUp(double x, int factor);
// |x| / 10^floor(log10 |x|) in [1, 10), and floor(log10 |x|); both 0 for x = 0.
double DecadeMantissa(double x);
int DecadeExponent(double x);

// The line through (x1, y1) and (x2, y2) at x; x1 = x2 gives an infinity or NaN.
double LinearInterpolate(double y1, double y2, double x1, double x2, double x);

// The value comes first: a call with the mode or factor first does not compile.
template <std::integral I, std::floating_point F>
double FloorDecade(I, F) = delete;
template <std::integral I, std::floating_point F>
double CeilDecade(I, F) = delete;
template <std::integral I, std::floating_point F>
double NiceRoundUp(I, F) = delete;
