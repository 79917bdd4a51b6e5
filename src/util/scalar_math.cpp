#include "util/scalar_math.h"

#include "util/rounding.h"

#include <climits>
#include <cmath>
#include <limits>

namespace {

constexpr long double kPi = 3.141592653589793238462643383279502884L;
constexpr long double kDegree = 0.017453292519943295769L;  // pi / 180
constexpr double kLogFloor = -200.0;

long double PowerOfTen(long double exponent) { return std::pow(10.0L, exponent); }

// The decade helpers' answer for a value they cannot normalise: NaN stays NaN,
// an infinity is its own power of ten, signed by the mode.
double NonFinite(double x, int mode) {
    if (std::isnan(x)) return x;
    if (mode == 1) return std::numeric_limits<double>::infinity();
    if (mode == -1) return -std::numeric_limits<double>::infinity();
    return 0;
}

// ln(2(s + t)/(s - t)) with s = sqrt(1 + u) and t = (4u)^0.25.
long double EllipticLog(long double u) {
    const long double s = std::sqrt(1.0L + u);
    const long double t = std::pow(4.0L * u, 0.25L);
    return std::log(2.0L * (s + t) / (s - t));
}

// Composite trapezoid rule over [0, pi/2] with 200 intervals.
template <typename F>
double Trapezoid200(F f) {
    long double sum = 0;
    for (int i = 0; i < 200; ++i) {
        const long double a = i * (kPi / 2) / 200;
        const long double b = (i + 1) * (kPi / 2) / 200;
        sum += (f(a) + f(b)) * kPi / 800;
    }
    return static_cast<double>(sum);
}

}  // namespace

bool IsPositive(double x) { return x > 0; }
bool IsNegative(double x) { return x < 0; }
bool IsOdd(int n) { return (n & 1) != 0; }

double TenLog10(double x) {
    return x > 0 ? static_cast<double>(10 * std::log(static_cast<long double>(x)) / std::log(10.0L)) : kLogFloor;
}

double TwentyLog10(double x) {
    return x > 0 ? static_cast<double>(20 * std::log(static_cast<long double>(x)) / std::log(10.0L)) : kLogFloor;
}

double PhaseAngle(double y, double x) {
    if (x == 0) return static_cast<double>(y >= 0 ? kPi / 2 : -kPi / 2);
    const long double t = std::atan(static_cast<long double>(y) / x);
    if (x > 0) return static_cast<double>(t);
    return static_cast<double>(y >= 0 ? t + kPi : t - kPi);
}

double Sinc(double x) { return x == 0 ? 1.0 : static_cast<double>(std::sin(static_cast<long double>(x)) / x); }

double PolarMagnitude(double r, double degrees) {
    const long double a = degrees * kDegree;
    const long double re = r * std::cos(a);
    const long double im = r * std::sin(a);
    return static_cast<double>(std::sqrt(re * re + im * im));
}

double EllipticRatio(double p, double q) {
    if (p < 1.0L / std::sqrt(2.0L)) return static_cast<double>(2 * kPi / EllipticLog(q));
    return static_cast<double>(EllipticLog(p) / (2 * kPi));
}

double EllipticK(double k) {
    return Trapezoid200([k](long double theta) {
        const long double s = k * std::sin(theta);
        return 1.0L / std::sqrt(1.0L - s * s);
    });
}

double EllipticE(double k) {
    return Trapezoid200([k](long double theta) {
        const long double s = k * std::sin(theta);
        return std::sqrt(1.0L - s * s);
    });
}

// The normalising loops step by ten in double precision.
double FloorDecade(double x, int mode) {
    if (x == 0) return 1e-9;
    if (!std::isfinite(x)) return NonFinite(x, mode);
    double a = std::fabs(x);
    if (a <= 1) {
        int m = 0;
        for (; a < 1; ++m) a *= 10;
        if (mode == 1) return static_cast<double>(PowerOfTen(-m));
        if (mode == -1) return static_cast<double>(-PowerOfTen(1 - m));
        return 0;
    }
    int n = 0;
    for (; a >= 1; ++n) a /= 10;
    if (mode == 1) return static_cast<double>(PowerOfTen(n - 1));
    if (mode == -1) return static_cast<double>(-PowerOfTen(n));
    return 0;
}

double CeilDecade(double x, int mode) {
    if (x == 0) return 1;
    if (!std::isfinite(x)) return NonFinite(x, mode);
    double a = std::fabs(x);
    if (a <= 1) {
        int m = 0;
        for (; a < 1; ++m) a *= 10;
        if (mode == 1) return static_cast<double>(a == 1 ? PowerOfTen(-m) : PowerOfTen(1 - m));
        if (mode == -1) return static_cast<double>(-PowerOfTen(-m));
        return 0;
    }
    int n = 0;
    for (; a > 1; ++n) a /= 10;
    if (mode == 1) return static_cast<double>(PowerOfTen(n));
    if (mode == -1) return static_cast<double>(-PowerOfTen(n - 1));
    return 0;
}

double NiceRoundUp(double x, int factor) {
    double a = std::fabs(x);
    if (a == 0) return 0;
    if (!std::isfinite(a)) return static_cast<double>(static_cast<long double>(factor) * a);
    int exponent = 0;
    for (; a < 1; --exponent) a *= 10;
    for (; a >= 10; ++exponent) a *= 0.1;
    if (a > 5) a = 10;
    else if (a > 3) a = 5;
    else if (a > 2) a = 3;
    else if (a > 1) a = 2;
    return static_cast<double>(PowerOfTen(exponent) * factor * a);
}

double DecadeMantissa(double x) {
    if (x == 0) return 0;
    const long double a = std::fabs(static_cast<long double>(x));
    return static_cast<double>(a / PowerOfTen(std::floor(std::log10(a))));
}

int DecadeExponent(double x) {
    if (x == 0) return 0;
    const std::int64_t e = Trunc(std::floor(std::log10(std::fabs(static_cast<long double>(x)))));
    return e > INT_MAX ? INT_MAX : (e < INT_MIN ? INT_MIN : static_cast<int>(e));
}

double LinearInterpolate(double y1, double y2, double x1, double x2, double x) {
    const long double dx = static_cast<long double>(x2) - x1;
    return static_cast<double>((static_cast<long double>(y2) - y1) * x / dx +
                               (static_cast<long double>(y1) * x2 - static_cast<long double>(y2) * x1) / dx);
}
