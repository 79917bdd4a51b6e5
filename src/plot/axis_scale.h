#pragma once
// The window and grid of one plot axis, chosen from the data bounds (automatic)
// or from the user's bounds (user mode), on a linear or a decimal-logarithmic
// axis; the grid-position count; and the data <-> pixel fractions. Plain
// functions shared by every plot of the program.
#include <functional>
#include <optional>
#include <vector>

// What an axis falls back on when there is nothing to bound (the display mode's
// defaults). Unset parts leave the axis as it is.
struct AxisFallback {
    std::optional<double> Step;
    std::optional<double> Min, Max;
};

// One axis's window, grid and step.
struct AxisScale {
    double WindowMin = 0, WindowMax = 0;  // the visible window
    double GridMin = 0, GridMax = 0;      // first and last grid value
    double Step = 0;                      // grid step of a linear axis
};

// Linear step of a spread pair: 0.2, 0.5 or 1 times the decade of hi - lo, by its
// mantissa (1..2, 2..5, 5..10).
double LinearGridStep(double lo, double hi);

// The pair (lo, hi) is spread when (hi - lo) / max(|lo|, |hi|) exceeds the
// round-off of values read from files and computed from them (1e-6: single
// precision, seven written digits). A narrower pair is one value (|S21| = 1
// read as 1 +- 7.5e-8): its axis spans as a flat pair's, so its labels differ.
constexpr double kRoundOffSpan = 1e-6;
bool IsSpreadPair(double lo, double hi);

// The automatic window and step of a linear axis over the data [lo, hi]:
// whole grid steps around a spread pair; a flat one (a constant curve, a lone
// point) from 0 to the first 2, 5 or 10 times a power of ten above 1.25 times
// its value (or the negative of that), and -1 to 1 at 0. The value of a flat
// pair is taken as it reads in six digits (0.99999999 is 1), so it stands at
// most at four fifths of the window and never on its frame.
AxisScale AutoLinearAxis(double lo, double hi);

// The automatic window of a logarithmic axis over the data [lo, hi] (lo > 0):
// the decades around data that reach over a decade or more; the window of
// AutoLinearAxis around data within one decade when it starts above 0 (75 to
// 110 GHz, not 10 GHz to 1 THz); a flat pair from the decade below its value to
// the decade above it, one decade more on the side of a value in the outer
// fifth of its decade, so a constant curve or lone point lies inside, off the
// frame. The grid runs over the decades that hold the window.
AxisScale AutoLogAxis(double lo, double hi);

// The grid values of an axis that carry a number, in increasing order: the
// whole steps of a linear axis inside its window; the decades of a logarithmic
// one inside its window, and their 2 to 9 multiples as well when fewer than two
// decades lie inside (a sub-decade window has its own numbers).
std::vector<double> AxisLabelValues(const AxisScale& s, bool linear);

// Chooses the window and grid of an axis.
//   linear: the axis is linear (else decimal logarithmic);
//   userMode: (lo, hi) is the user's window and only the grid is fitted to it;
//             otherwise (lo, hi) are the data bounds and the window follows them;
//   hasCurves: some family holds a curve (automatic mode only);
//   fallback: the display mode's defaults for a flat pair at 0 or no curves;
//   smallestPositive: the smallest positive displayed value of this axis (0 when
//             none); asked only when a logarithmic window starts at or below 0.
// `current` is the axis as it stands: the parts a step does not set keep it.
AxisScale ChooseAxisScale(bool linear, bool userMode, double lo, double hi, bool hasCurves,
                          const AxisFallback& fallback, const std::function<double()>& smallestPositive,
                          const AxisScale& current);

// What a chosen window cannot show: an empty or inverted window (Scale), or on a
// logarithmic axis a bound at or below 0 (LogScale); Scale when both apply.
enum class AxisProblem { None, Scale, LogScale };
AxisProblem AxisProblemOf(const AxisScale& s, bool linear);

// Grid positions, both ends included: round((max - min) / step) + 1 on a linear
// axis, one per decade on a logarithmic one. Raises OverflowError beyond 32 bits.
int GridPositionCount(const AxisScale& s, bool linear);

// One step of the reduce/enlarge ladder of an axis, moving only its maximum;
// divide (1, 2, 3) is where the axis stands in the ladder. With span = hi - lo:
// reduce from 1 or 2 takes 0.2 span off and steps on, from 3 takes 0.5 span off
// and returns to 1 (a step that would empty the window is not taken); enlarge
// from 1 adds 0.5 span and goes to 3, from 2 or 3 adds 0.2 span and steps back.
void StepAxisMaximum(double lo, double& hi, int& divide, bool enlarge);

// Grid value k of a linear axis: first + k x step. A value that sums to a
// rounding residue of the step (8.27E-25 where the grid crosses 0) is 0, so its
// label reads 0 and not the residue.
double LinearGridValue(double first, int k, double step);

// The fraction of the window [a, b] at which v lies: (v - a) / (b - a) on a linear
// axis, log10(v / a) / log10(b / a) on a logarithmic one; and back.
double AxisFraction(double v, double a, double b, bool linear);
double AxisValue(double fraction, double a, double b, bool linear);
