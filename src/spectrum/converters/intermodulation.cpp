/*
 * Computes the intermodulation products of two frequencies and writes them as a frequency plan.
 * ComputeFreqPlan fills a row-major square array and passes its non-negative entries to
 * SortedDistinct to build the list. FreqPlanFileText then reads the array back through At, one
 * output row per n, followed by the list in order. UnitToHertz converts inputs to hertz, and
 * FreqPlanRangeRefusal refuses any order whose largest product would not be finite.
 */
#include "spectrum/converters/intermodulation.h"

#include "util/eng_number.h"
#include "util/errors.h"
#include "util/text_words.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// Hertz factors for the units of FreqPlanUnits, index for index.
constexpr std::array<double, 4> UnitFactors = {1.0, 1e3, 1e6, 1e9};

}  // namespace

const std::vector<std::string>& FreqPlanUnits() {
    static const std::vector<std::string> units = {"Hz", "KHz", "MHz", "GHz"};
    return units;
}

std::string FreqPlanRangeRefusal(double f1, double f2, int order) {
    // order (|f1| + |f2|) bounds every |m f1 + n f2|, so one check covers them all; a NaN input
    // also fails isfinite and is refused.
    if (std::isfinite(order * (std::fabs(f1) + std::fabs(f2)))) return {};
    return "The products of the two frequencies up to the index " + Str(order) +
           " are too large a number: give smaller frequencies.";
}

double UnitToHertz(int unit, double x) {
    if (unit < 0 || unit >= static_cast<int>(UnitFactors.size())) throw RangeError();
    return x * UnitFactors[static_cast<std::size_t>(unit)];
}

double FreqPlan::At(int i, int j) const {
    if (i < 1 || i > Size() || j < 1 || j > Size()) throw RangeError();
    // The array is row-major with stride 2N + 1: for N = 1, At(3, 1) reads Array[6], which holds
    // f1 - f2.
    return Array[static_cast<std::size_t>((i - 1) * Size() + (j - 1))];
}

std::vector<double> SortedDistinct(std::vector<double> values) {
    // -0 and +0 compare equal but differ in their sign bit; as one zero the
    // order of equal values no longer matters, and every run of equal values
    // is a run of bit-equal ones.
    for (double& v : values)
        if (v == 0.0) v = 0.0;
    std::sort(values.begin(), values.end());
    values.erase(std::unique(values.begin(), values.end()), values.end());
    return values;
}

FreqPlan ComputeFreqPlan(double f1, double f2, int order) {
    if (order < 1 || order > FreqPlanMaxOrder) throw RangeError();
    FreqPlan p;
    p.Order = order;
    p.F1 = f1;
    p.F2 = f2;
    const int size = p.Size();
    p.Array.resize(static_cast<std::size_t>(size) * static_cast<std::size_t>(size));
    std::vector<double> nonNegative;
    for (int i = 1; i <= size; ++i) {
        for (int j = 1; j <= size; ++j) {
            // For f1 = 10, f2 = 3 and N = 1 the nine products are -13, -10, -7, -3, 0, 3, 7, 10,
            // 13, and the list becomes 0, 3, 7, 10, 13. The test v >= 0 also takes -0.0, which
            // SortedDistinct turns into +0.
            const double v = (i - order - 1) * f1 + (j - order - 1) * f2;
            p.Array[static_cast<std::size_t>((i - 1) * size + (j - 1))] = v;
            if (v >= 0) nonNegative.push_back(v);
        }
    }
    p.List = SortedDistinct(std::move(nonNegative));
    return p;
}

std::string FreqPlanFileText(const FreqPlanFields& fields, const FreqPlan& plan) {
    std::string text;
    const auto line = [&text](const std::string& s) {
        text += s;
        text += "\r\n";
    };
    line("Rudevi v2.9 - Frequency planning result:");
    line("");
    line("Frequency 1: " + fields.F1 + " " + fields.Unit1);
    line("Frequency 2: " + fields.F2 + " " + fields.Unit2);
    line("Maximum Harmonic Index: " + fields.Order);
    line("");
    line("");
    line("Array of Harmonics - Frequency vs Harmonic Index:");
    const int n = plan.Order;
    std::string row;
    // The header row starts with a tab, so the m labels sit over the value columns and not over
    // the row labels.
    for (int m = -n; m <= n; ++m) row += "\t" + Str(m);
    line(row);
    for (int j = 1; j <= plan.Size(); ++j) {
        row = Str(j - n - 1);
        // The outer loop runs over j and the inner loop over i, so the file shows the stored array
        // transposed: rows by n, columns by m.
        for (int i = 1; i <= plan.Size(); ++i) row += "\t" + FloatToStrDot(plan.At(i, j));
        line(row);
    }
    line("");
    line("");
    line("List of Harmonics with Positive Frequency:");
    for (std::size_t r = 0; r < plan.List.size(); ++r) line(Str(static_cast<int>(r + 1)) + "\t" + FloatToStrDot(plan.List[r]));
    return text;
}

std::string FreqPlanFileName(const std::string& chosen) { return StripExtension(chosen) + ".txt"; }
