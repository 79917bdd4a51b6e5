#include "plot/axis_scale.h"

#include "util/errors.h"
#include "util/rounding.h"
#include "util/scalar_math.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

int Sign(double x) { return x > 0 ? 1 : (x < 0 ? -1 : 0); }

// The decade rounding of a logarithmic pair. A zero bound has sign 0, which
// gives 0 for the upper end (and 1e-9 for the lower one).
double LogGridStart(double lo) { return FloorDecade(lo, Sign(lo)); }
double LogGridEnd(double hi) { return hi == 0 ? 0 : CeilDecade(hi, Sign(hi)); }

// n x 10^e as the double nearest to that decimal number (n an integer), so that
// grid values such as 1.4 are the numbers they read as.
double Decimal(double n, int e) {
    return e >= 0 ? n * std::pow(10.0, e) : n / std::pow(10.0, -e);
}

// A grid step of a linear axis: Digit x 10^Exp10 with Digit 2, 5 or 10.
struct LinearStep {
    int Digit = 2;
    int Exp10 = 0;
    double Value() const { return Decimal(Digit, Exp10); }
    double Multiple(double k) const { return Decimal(k * Digit, Exp10); }
};

// The step of a mantissa: 0.2, 0.5 or 1 times its decade (0.2 outside [1, 10)).
// A double just below a power of ten (1e-7 is one) has a mantissa that rounds
// to 10: it is the 1 of the next decade.
LinearStep StepOfMantissa(double x) {
    double m = DecadeMantissa(x);
    int e = DecadeExponent(x);
    if (m >= 10) {
        m /= 10;
        ++e;
    }
    const int digit = m >= 2 && m < 5 ? 5 : (m >= 5 && m < 10 ? 10 : 2);
    return {digit, e - 1};
}

void ApplyFallback(const AxisFallback& f, AxisScale& s) {
    if (f.Step) s.Step = *f.Step;
    if (f.Min) s.WindowMin = *f.Min;
    if (f.Max) s.WindowMax = *f.Max;
}

}  // namespace

bool IsSpreadPair(double lo, double hi) {
    return (hi - lo) / std::max(std::fabs(lo), std::fabs(hi)) > kRoundOffSpan;
}

double LinearGridStep(double lo, double hi) { return StepOfMantissa(hi - lo).Value(); }

double LinearGridValue(double first, int k, double step) {
    const double v = first + k * step;
    return std::fabs(v) < std::fabs(step) * 1e-9 ? 0.0 : v;
}

namespace {

// Step and grid of a spread linear pair: whole steps at or around lo and hi.
void SpreadLinear(double lo, double hi, double& step, double& start, double& end) {
    const LinearStep s = StepOfMantissa(hi - lo);
    step = s.Value();
    start = s.Multiple(std::floor(lo / step));
    end = s.Multiple(std::ceil(hi / step));
}

// Step and nice upper end of a flat pair at lo != 0: the window starts at 0 and
// ends at the first 2, 5 or 10 times a power of ten above 1.25 |lo|, so the
// value stands at most at four fifths of the window (0.99 gets 0 to 2, not 0
// to 1 with its curve or lone point on the frame). The step is a tenth of the end.
void FlatLinear(double lo, double& step, double& end) {
    const LinearStep s = StepOfMantissa(1.25 * std::fabs(lo));
    step = s.Value();
    end = Decimal(s.Digit, s.Exp10 + 1);
}

}  // namespace

namespace {

// |x| as it reads in six significant digits: 0.99999999 is 1, the round-off of
// a flat pair (kRoundOffSpan) left out.
double AsRead(double x) {
    const double a = std::fabs(x);
    if (a == 0 || !std::isfinite(a)) return a;
    return Decimal(std::round(DecadeMantissa(a) * 1e5), DecadeExponent(a) - 5);
}

}  // namespace

AxisScale AutoLinearAxis(double lo, double hi) {
    AxisScale s;
    if (IsSpreadPair(lo, hi)) {
        SpreadLinear(lo, hi, s.Step, s.WindowMin, s.WindowMax);
    } else if (lo == 0 && hi == 0) {
        s = {-1, 1, -1, 1, 0.5};
    } else {
        const double v = std::fabs(lo) > std::fabs(hi) ? lo : hi;
        double end = 0;
        FlatLinear(AsRead(v), s.Step, end);
        s.WindowMin = v < 0 ? -end : 0;
        s.WindowMax = v < 0 ? 0 : end;
    }
    s.GridMin = s.WindowMin;
    s.GridMax = s.WindowMax;
    return s;
}

AxisScale AutoLogAxis(double lo, double hi) {
    AxisScale s;
    if (!IsSpreadPair(lo, hi)) {
        // The decades below and above the value; a value on a decade lies in the middle.
        const double v = AsRead(std::max(lo, hi));
        s.WindowMin = FloorDecade(v, 1);
        s.WindowMax = CeilDecade(v, 1);
        if (s.WindowMin == v) s.WindowMin = Decimal(1, DecadeExponent(v) - 1);
        if (s.WindowMax == v) s.WindowMax = Decimal(1, DecadeExponent(v) + 1);
        // A value in the outer fifth of its decade (0.999, 75 GHz) takes the
        // next decade on that side too, so it does not stand on the frame.
        const double at = AxisFraction(v, s.WindowMin, s.WindowMax, false);
        const auto decade = [](double d, int by) { return Decimal(1, static_cast<int>(std::lround(std::log10(d))) + by); };
        if (at > 0.8) s.WindowMax = decade(s.WindowMax, 1);
        if (at < 0.2) s.WindowMin = decade(s.WindowMin, -1);
    } else {
        s.WindowMin = LogGridStart(lo);
        s.WindowMax = LogGridEnd(hi);
        if (hi < 10 * lo) {
            const AxisScale linear = AutoLinearAxis(lo, hi);
            if (linear.WindowMin > 0) {
                s.WindowMin = linear.WindowMin;
                s.WindowMax = linear.WindowMax;
            }
        }
    }
    s.GridMin = LogGridStart(s.WindowMin);
    s.GridMax = LogGridEnd(s.WindowMax);
    return s;
}

AxisScale ChooseAxisScale(bool linear, bool userMode, double lo, double hi, bool hasCurves,
                          const AxisFallback& fallback, const std::function<double()>& smallestPositive,
                          const AxisScale& current) {
    AxisScale s = current;
    const bool spread = IsSpreadPair(lo, hi);
    if (!userMode) {
        if (!hasCurves || (!spread && lo == 0)) {
            ApplyFallback(fallback, s);
            s.GridMin = s.WindowMin;
            s.GridMax = s.WindowMax;
            return s;
        }
        if (linear) return AutoLinearAxis(lo, hi);
        // A zero minimum is the decade below 0 (1e-9); a negative one gives way
        // to the smallest positive value drawn.
        const double first = lo > 0 ? lo : (lo == 0 ? LogGridStart(lo) : smallestPositive());
        if (!(first > 0)) {
            s.WindowMin = s.GridMin = first;
            s.WindowMax = s.GridMax = LogGridEnd(hi);
            return s;
        }
        const AxisScale log = AutoLogAxis(first, hi);
        s.WindowMin = log.WindowMin;
        s.WindowMax = log.WindowMax;
        s.GridMin = log.GridMin;
        s.GridMax = log.GridMax;
        return s;
    }
    s.WindowMin = lo;
    s.WindowMax = hi;
    if (!linear) {
        if (s.WindowMin <= 0) s.WindowMin = smallestPositive();
        s.GridMin = LogGridStart(s.WindowMin);
        s.GridMax = LogGridEnd(s.WindowMax);
    } else if (spread) {
        SpreadLinear(lo, hi, s.Step, s.GridMin, s.GridMax);
    } else if (lo != 0) {
        double end = 0;
        FlatLinear(lo, s.Step, end);
        s.GridMin = 0;
        s.GridMax = end;
    } else {
        ApplyFallback(fallback, s);
        s.GridMin = s.WindowMin;
        s.GridMax = s.WindowMax;
    }
    return s;
}

std::vector<double> AxisLabelValues(const AxisScale& s, bool linear) {
    std::vector<double> values;
    const auto inside = [&](double v) { return v >= s.WindowMin && v <= s.WindowMax; };
    const int count = GridPositionCount(s, linear);
    if (linear) {
        for (int k = 0; k <= (s.Step > 0 ? count : 0); ++k)
            if (const double v = LinearGridValue(s.GridMin, k, s.Step); inside(v)) values.push_back(v);
        return values;
    }
    std::vector<double> steps;
    for (int k = 0; k < count; ++k) {
        const double decade = std::pow(10.0, k) * s.GridMin;
        if (inside(decade)) values.push_back(decade);
        for (int m = 2; m <= 9 && k < count - 1; ++m)
            if (inside(m * decade)) steps.push_back(m * decade);
    }
    if (values.size() < 2) {
        values.insert(values.end(), steps.begin(), steps.end());
        std::sort(values.begin(), values.end());
    }
    return values;
}

AxisProblem AxisProblemOf(const AxisScale& s, bool linear) {
    if (s.WindowMin >= s.WindowMax) return AxisProblem::Scale;
    if (!linear && (s.WindowMin <= 0 || s.WindowMax <= 0)) return AxisProblem::LogScale;
    return AxisProblem::None;
}

int GridPositionCount(const AxisScale& s, bool linear) {
    if (linear) {
        const long double q = (static_cast<long double>(s.GridMax) - s.GridMin) / s.Step;
        if (std::isnan(q)) return 1;  // no step yet: one position
        if (!(std::fabs(q) < static_cast<long double>(INT_MAX))) throw OverflowError();
        const std::int64_t n = Round(q) + 1;
        if (n > INT_MAX || n < INT_MIN) throw OverflowError();
        return static_cast<int>(n);
    }
    double r = s.GridMax / s.GridMin;
    if (r == INFINITY) throw OverflowError();  // the count would never end
    int n = 1;
    while (r > 1) {
        ++n;
        r /= 10;
    }
    return n;
}

void StepAxisMaximum(double lo, double& hi, int& divide, bool enlarge) {
    const double span = hi - lo;
    if (enlarge) {
        hi += (divide == 1 ? 0.5 : 0.2) * span;
        divide = divide == 1 ? 3 : divide - 1;
        return;
    }
    const double newMax = hi - (divide == 3 ? 0.5 : 0.2) * span;
    if (lo < newMax) {
        hi = newMax;
        divide = divide == 3 ? 1 : divide + 1;
    }
}

double AxisFraction(double v, double a, double b, bool linear) {
    return linear ? (v - a) / (b - a) : std::log10(v / a) / std::log10(b / a);
}

double AxisValue(double fraction, double a, double b, bool linear) {
    return linear ? a + fraction * (b - a) : a * std::pow(10.0, fraction * std::log10(b / a));
}
