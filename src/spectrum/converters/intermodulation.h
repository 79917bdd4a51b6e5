#pragma once
// Intermodulation products of two frequencies: every m f1 + n f2 with the
// harmonic indices m and n from -N to N, as a square array and as the sorted
// list of the distinct non-negative values, and the frequency plan file that
// holds both.
#include <string>
#include <vector>

constexpr int FreqPlanMaxOrder = 100;

// The unit lists' texts and their factors to hertz, in list order.
const std::vector<std::string>& FreqPlanUnits();
// x times the factor of the unit at index `unit` of FreqPlanUnits; throws
// RangeError for an index outside the list.
double UnitToHertz(int unit, double x);

struct FreqPlan {
    int Order = 0;  // N
    double F1 = 0, F2 = 0;
    // (2N+1) x (2N+1) products; At(i, j) = (i - N - 1) f1 + (j - N - 1) f2 for
    // i, j = 1 .. 2N + 1, so i runs over m and j over n.
    std::vector<double> Array;
    // The distinct non-negative products, ascending; the first is 0 (m = n = 0).
    std::vector<double> List;

    int Size() const { return 2 * Order + 1; }
    // Throws RangeError outside 1 .. 2N + 1.
    double At(int i, int j) const;
};

// Why the products of f1 and f2 (Hz) up to the order cannot be computed: ""
// when the largest, order (|f1| + |f2|), is a finite number.
std::string FreqPlanRangeRefusal(double f1, double f2, int order);

// The products for 1 <= order <= FreqPlanMaxOrder (RangeError otherwise).
FreqPlan ComputeFreqPlan(double f1, double f2, int order);

// The values in ascending order with equal neighbours merged: a value is kept
// when it differs from the one kept before it. Only values that are equal in
// every bit are merged (no tolerance); a zero is always kept as +0. The values
// must not be NaN.
std::vector<double> SortedDistinct(std::vector<double> values);

// The texts of the window's fields that the file's header repeats.
struct FreqPlanFields {
    std::string F1, Unit1, F2, Unit2, Order;
};

// The frequency plan file: header, the array with rows labelled by n and
// columns by m, and the list; fields separated by a tab, numbers with '.' as
// decimal mark whatever the locale, every line ended by CR LF.
std::string FreqPlanFileText(const FreqPlanFields& fields, const FreqPlan& plan);

// The file a chosen name is saved to: its extension (when it has one) replaced
// by ".txt".
std::string FreqPlanFileName(const std::string& chosen);
