/*
 * Checks ComputeFreqPlan, which crosses harmonics -n..n of two frequencies into a row-major
 * product array and a sorted list of its distinct non-negative values. The list is compared bit
 * for bit with a reference built by a selection sort. The tests also cover At's 1-based indexing
 * and range errors, the order limits, UnitToHertz's unit index, and the saved plan's text and file
 * name. The products are never rounded, so two values that are equal in theory but differ in the
 * last bit both stay listed.
 */
#include "spectrum/converters/intermodulation.h"

#include "util/eng_number.h"
#include "util/errors.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

// The list as the window's first form built it: the non-negative products in
// array order, a selection sort that takes the last of equal smallest values,
// then every value that differs in any bit from the one before it.
std::vector<double> SelectionSortReference(double f1, double f2, int n) {
    // Gathers all (2n+1)^2 products in row-major order; n = 100 gives 201 x 201 = 40401 products.
    std::vector<double> t;
    for (int i = 1; i <= 2 * n + 1; ++i)
        for (int j = 1; j <= 2 * n + 1; ++j) {
            // Index 1..2n+1 maps to harmonic -n..n; with n = 10, i = 1 gives -10.
            const double v = (i - n - 1) * f1 + (j - n - 1) * f2;
            // The test -0.0 >= 0 is true, so a product of -0 is kept here too.
            if (v >= 0) t.push_back(v);
        }
    for (std::size_t k = 0; k < t.size(); ++k) {
        std::size_t smallest = k;
        // With <= the last of equal smallest values moves to position k, and +0 and -0 compare
        // equal, so this choice decides which zero the bit-wise pass meets first.
        for (std::size_t l = k; l < t.size(); ++l)
            if (t[l] <= t[smallest]) smallest = l;
        std::swap(t[k], t[smallest]);
    }
    // Unlike ==, comparing bit patterns keeps +0 and -0 apart.
    const auto bits = [](double v) { return std::bit_cast<std::uint64_t>(v); };
    std::vector<double> list;
    for (double v : t)
        if (list.empty() || bits(v) != bits(list.back())) list.push_back(v);
    return list;
}

void ExpectSameBits(const std::vector<double>& got, const std::vector<double>& want) {
    // The assert stops the test before the loop could index past the shorter list.
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t k = 0; k < got.size(); ++k)
        EXPECT_EQ(std::bit_cast<std::uint64_t>(got[k]), std::bit_cast<std::uint64_t>(want[k])) << k;
}

}  // namespace

TEST(Intermodulation, ListMatchesTheSelectionSortReference) {
    const struct {
        double f1, f2;
        int n;
    } cases[] = {
        {200e6, 100e6, 10},            // the defaults
        {0.3, 0.1, 7},                 // equal in theory, apart in the last bit
        {123.456e6, 78.9e6, 100},      // 201 x 201 products
        {UnitToHertz(1, 2.45), UnitToHertz(2, 0.9), 100},
        {-50e6, 30e6, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.f1);
        // The product at m = n = 0 is always zero, so the list always starts at 0.
        const FreqPlan plan = ComputeFreqPlan(c.f1, c.f2, c.n);
        ExpectSameBits(plan.List, SelectionSortReference(c.f1, c.f2, c.n));
        EXPECT_EQ(plan.List.front(), 0.0);
    }
}

TEST(Intermodulation, ArrayAndListOfSmallCases) {
    const FreqPlan defaults = ComputeFreqPlan(200e6, 100e6, 10);
    EXPECT_EQ(defaults.Size(), 21);
    // Products m x 200 + n x 100 MHz with |m|, |n| <= 10 fall on a 100 MHz grid from -3 to 3 GHz,
    // and 31 of those points are non-negative.
    ASSERT_EQ(defaults.List.size(), 31u);  // 0 to 3 GHz in steps of 100 MHz
    for (std::size_t k = 0; k < 31; ++k) EXPECT_EQ(defaults.List[k], k * 100e6);
    // Row and column 1 are m = n = -10: -2000 - 1000 MHz.
    EXPECT_EQ(defaults.At(1, 1), -3000e6);
    EXPECT_EQ(defaults.At(12, 9), 0.0);                   // m = 1, n = -2
    EXPECT_EQ(defaults.At(21, 11), 2000e6);               // m = 10, n = 0
    // Indices run from 1 to 2n+1 = 21, so 22 and 0 are both out of range.
    EXPECT_THROW(defaults.At(22, 1), RangeError);
    EXPECT_THROW(defaults.At(1, 0), RangeError);

    const FreqPlan same = ComputeFreqPlan(5e6, 5e6, 1);
    // Rows are m = -1..1 and columns n = -1..1; the third entry, m = -1 and n = 1, is -5 + 5 = 0.
    EXPECT_EQ(same.Array, (std::vector<double>{-10e6, -5e6, 0, -5e6, 0, 5e6, 0, 5e6, 10e6}));
    EXPECT_EQ(same.List, (std::vector<double>{0, 5e6, 10e6}));

    // 0.3 and 3 x 0.1 are both listed.
    const FreqPlan apart = ComputeFreqPlan(0.3, 0.1, 3);
    EXPECT_NE(std::find(apart.List.begin(), apart.List.end(), 0.3), apart.List.end());
    EXPECT_NE(std::find(apart.List.begin(), apart.List.end(), 3 * 0.1), apart.List.end());

    // Both frequencies negative: the product at m = n = 0 is -0, listed as the one 0.
    const FreqPlan negative = ComputeFreqPlan(-200e6, -100e6, 1);
    ASSERT_EQ(negative.List.size(), 4u);
    EXPECT_FALSE(std::signbit(negative.List.front()));

    // The order must lie in 1..FreqPlanMaxOrder.
    EXPECT_THROW(ComputeFreqPlan(1, 1, 0), RangeError);
    EXPECT_THROW(ComputeFreqPlan(1, 1, FreqPlanMaxOrder + 1), RangeError);
    // Index 0 leaves the value as it is, index 3 multiplies it by 1e9, and indices outside 0..3
    // throw.
    EXPECT_EQ(UnitToHertz(0, 7), 7);
    EXPECT_EQ(UnitToHertz(3, 7), 7e9);
    EXPECT_THROW(UnitToHertz(-1, 7), RangeError);
    EXPECT_THROW(UnitToHertz(4, 7), RangeError);
}

TEST(Intermodulation, SavedPlanFile) {
    const FreqPlan plan = ComputeFreqPlan(200e6, 100e6, 1);
    // The typed fields are echoed as given and every line ends in CRLF. The array's header row
    // holds the f2 indices and each row begins with its f1 index. The list is numbered from 1.
    EXPECT_EQ(FreqPlanFileText({"200", "MHz", "100", "MHz", "1"}, plan),
              "Rudevi v2.9 - Frequency planning result:\r\n"
              "\r\n"
              "Frequency 1: 200 MHz\r\n"
              "Frequency 2: 100 MHz\r\n"
              "Maximum Harmonic Index: 1\r\n"
              "\r\n"
              "\r\n"
              "Array of Harmonics - Frequency vs Harmonic Index:\r\n"
              "\t-1\t0\t1\r\n"
              "-1\t-300000000\t-100000000\t100000000\r\n"
              "0\t-200000000\t0\t200000000\r\n"
              "1\t-100000000\t100000000\t300000000\r\n"
              "\r\n"
              "\r\n"
              "List of Harmonics with Positive Frequency:\r\n"
              "1\t0\r\n"
              "2\t100000000\r\n"
              "3\t200000000\r\n"
              "4\t300000000\r\n");

    // A comma as the user's decimal separator leaves the numbers with '.'.
    struct Restore {
        // The destructor puts the separator back even when an expectation above fails, so later
        // tests see the old one.
        char was = DecimalSeparator();
        ~Restore() { SetDecimalSeparator(was); }
    } restore;
    SetDecimalSeparator(',');
    // The typed "1,5" stays in the header as typed, while the computed numbers use '.'.
    const std::string text = FreqPlanFileText({"1,5", "Hz", "0.25", "Hz", "1"}, ComputeFreqPlan(1.5, 0.25, 1));
    EXPECT_NE(text.find("Frequency 1: 1,5 Hz\r\n"), std::string::npos);
    EXPECT_NE(text.find("\n0\t-1.5\t0\t1.5\r\n"), std::string::npos);
    // The fifth list entry, 1.75, is 1.5 + 0.25.
    EXPECT_NE(text.find("\n5\t1.75\r\n"), std::string::npos);

    // An extension is replaced by .txt, and a name without one gets .txt added.
    EXPECT_EQ(FreqPlanFileName("/w/plan.csv"), "/w/plan.txt");
    EXPECT_EQ(FreqPlanFileName("/w/plan"), "/w/plan.txt");
}
