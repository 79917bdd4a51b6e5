#include "util/scalar_math.h"

#include "util/rounding.h"

#include <algorithm>
#include <array>
#include <charconv>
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

namespace {

// The double nearest digit x 10^e, read from its decimal text so that it is
// correctly rounded: 1e-12 is the same double as the literal 1e-12. Below the
// normal range the extended-precision power stands in.
double DecimalDouble(int digit, int e) {
    char text[32] = {};
    char* const end = std::to_chars(text, text + 15, digit).ptr;
    *end = 'e';
    const auto stop = std::to_chars(end + 1, text + sizeof text, e).ptr;
    double v = 0;
    if (std::from_chars(text, stop, v).ec == std::errc()) return v;
    return e > 0 ? std::numeric_limits<double>::infinity() : static_cast<double>(digit * PowerOfTen(e));
}

constexpr int kLowestDecade = -330, kHighestDecade = 310;

// 10^e as the double nearest it; 0 and infinity beyond the double range.
double Decade(int e) {
    static const auto table = [] {
        std::array<double, kHighestDecade - kLowestDecade + 1> t{};
        for (int k = kLowestDecade; k <= kHighestDecade; ++k) t[k - kLowestDecade] = DecimalDouble(1, k);
        return t;
    }();
    return table[std::clamp(e, kLowestDecade, kHighestDecade) - kLowestDecade];
}

// The exponent of the decade of a finite a > 0: the largest e with
// Decade(e) <= a, so that a power of ten is its own decade. The logarithm only
// guesses; the comparisons decide.
int FloorExponent(double a) {
    int e = static_cast<int>(std::clamp(std::floor(std::log10(a)), double(kLowestDecade), double(kHighestDecade)));
    while (e > kLowestDecade && Decade(e) > a) --e;
    while (e < kHighestDecade && Decade(e + 1) <= a) ++e;
    return e;
}

}  // namespace

// The decades are the doubles nearest the powers of ten (a value equal to one
// of them is a power of ten), found by comparison rather than by stepping by
// ten, whose rounding errors drift a decade off (1e-12 would give 1e-13).
double FloorDecade(double x, int mode) {
    if (x == 0) return 1e-9;
    if (!std::isfinite(x)) return NonFinite(x, mode);
    const int e = FloorExponent(std::fabs(x));  // Decade(e) <= |x| < Decade(e + 1)
    if (mode == 1) return Decade(e);
    if (mode == -1) return -Decade(e + 1);
    return 0;
}

double CeilDecade(double x, int mode) {
    if (x == 0) return 1;
    if (!std::isfinite(x)) return NonFinite(x, mode);
    const double a = std::fabs(x);
    const int e = FloorExponent(a);
    const int ceiling = a == Decade(e) ? e : e + 1;  // Decade(ceiling - 1) < |x| <= Decade(ceiling)
    if (mode == 1) return Decade(ceiling);
    // Mode -1: the decade at or below |x| up to 1, the one strictly below above 1.
    if (mode == -1) return -Decade(a <= 1 ? e : ceiling - 1);
    return 0;
}

double NiceRoundUp(double x, int factor) {
    const double a = std::fabs(x);
    if (a == 0) return 0;
    if (!std::isfinite(a)) return static_cast<double>(static_cast<long double>(factor) * a);
    // Each rung is the double nearest rung x 10^e, so a value on a rung stays there.
    const int e = FloorExponent(a);
    double rung = Decade(e + 1);
    for (int step : {5, 3, 2, 1})
        if (const double r = step == 1 ? Decade(e) : DecimalDouble(step, e); a <= r) rung = r;
    return static_cast<double>(static_cast<long double>(rung) * factor);
}

double DecadeMantissa(double x) {
    if (x == 0) return 0;
    const long double a = std::fabs(static_cast<long double>(x));
    if (!std::isfinite(x)) return static_cast<double>(a / PowerOfTen(std::floor(std::log10(a))));
    return static_cast<double>(a / Decade(FloorExponent(std::fabs(x))));
}

int DecadeExponent(double x) {
    if (x == 0) return 0;
    if (std::isfinite(x)) return FloorExponent(std::fabs(x));
    const std::int64_t e = Trunc(std::floor(std::log10(std::fabs(static_cast<long double>(x)))));
    return e > INT_MAX ? INT_MAX : (e < INT_MIN ? INT_MIN : static_cast<int>(e));
}

double LinearInterpolate(double y1, double y2, double x1, double x2, double x) {
    const long double dx = static_cast<long double>(x2) - x1;
    return static_cast<double>((static_cast<long double>(y2) - y1) * x / dx +
                               (static_cast<long double>(y1) * x2 - static_cast<long double>(y2) * x1) / dx);
}
