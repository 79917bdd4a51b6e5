// The grid of boxes gives exactly the pairs a test of every two boxes gives,
// each once, whatever the boxes: mixed sizes, rows, stacks, far outliers,
// flat and point boxes, coordinates that are not finite.
#include "package/extraction/box_grid.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using Pairs = std::set<std::pair<int, int>>;

Pairs EveryPair(const std::vector<AxisBox>& boxes, double slack) {
    Pairs pairs;
    for (int a = 0; a < static_cast<int>(boxes.size()); ++a)
        for (int b = a + 1; b < static_cast<int>(boxes.size()); ++b)
            if (BoxesMeet(boxes[a], boxes[b], slack)) pairs.insert({a, b});
    return pairs;
}

AxisBox Box(double x, double y, double z, double sx, double sy, double sz) {
    return {{x, y, z}, {x + sx, y + sy, z + sz}};
}

// Random boxes: most small, some ten and a thousand times larger, long thin
// ones along each axis, flat ones and points, a few whose low side lies above
// their high one, a few far away, a few with a coordinate that is infinite or
// not a number, some repeated exactly.
std::vector<AxisBox> MixedBoxes(unsigned seed, int count, double side) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> u(0, 1);
    std::vector<AxisBox> boxes;
    for (int k = 0; k < count; ++k) {
        const double x = u(rng) * side, y = u(rng) * side, z = u(rng) * side / 4;
        const double r = u(rng), s = r < 0.7 ? 1 : r < 0.9 ? 10 : 1000;
        double size[3] = {s * u(rng), s * u(rng), s * u(rng)};
        if (u(rng) < 0.2) size[rng() % 3] = 50 * side * u(rng);  // long and thin
        if (u(rng) < 0.1) size[rng() % 3] = 0;                    // flat
        if (u(rng) < 0.02) size[0] = size[1] = size[2] = 0;       // a point
        if (u(rng) < 0.02) size[rng() % 3] = -s * u(rng);         // turned inside out
        AxisBox b = Box(x, y, z, size[0], size[1], size[2]);
        const double odd = u(rng);
        if (odd < 0.02) {
            for (int d = 0; d < 3; ++d) b.lo[d] += 2e7, b.hi[d] += 2e7;
        } else if (odd < 0.03) {
            b.hi[rng() % 3] = std::numeric_limits<double>::quiet_NaN();
        } else if (odd < 0.035) {
            b.lo[rng() % 3] = -std::numeric_limits<double>::infinity();
        } else if (odd < 0.04) {
            b.hi[rng() % 3] = std::numeric_limits<double>::infinity();
        } else if (odd < 0.06 && !boxes.empty()) {
            b = boxes[rng() % boxes.size()];
        }
        boxes.push_back(b);
    }
    return boxes;
}

// Rows and stacks that a grid over one axis or over the whole extent misses:
// boxes side by side along x, along y, stacked in z at one spot, all on one
// spot, a row beside one box 2e7 away, touching end to end (within the slack),
// rows along x crossing rows along y.
std::vector<AxisBox> Arranged(const std::string& how, int count) {
    std::vector<AxisBox> boxes;
    for (int k = 0; k < count; ++k) {
        const double at = 0.3 * k, step = k % 7 == 0 ? 0.25 : 0.2;
        if (how == "along x") boxes.push_back(Box(at, 0, 0, step, 3, 0.1));
        if (how == "along y") boxes.push_back(Box(0, at, 0, 3, step, 0.1));
        if (how == "stacked") boxes.push_back(Box(0, 0, at, 0.1, 0.1, step));
        if (how == "one spot") boxes.push_back(Box(0, 0, 0, 1 + k % 3, 0.2, 0.1));
        if (how == "far one") boxes.push_back(k == 0 ? Box(2e7, 2e7, 0, 1, 1, 1) : Box(at, at * 0.5, 0, step, 0.2, 0.1));
        if (how == "end to end") boxes.push_back(Box(k * 1.0, 0, 0, 1 - (k % 5 == 0 ? 1e-10 : 0), 0.5, 0.5));
        // Long boxes along x crossing long boxes along y among small ones.
        if (how == "crossing rows")
            boxes.push_back(k % 3 == 0   ? Box(0, at, 0, 180, 0.02, 0.1)
                            : k % 3 == 1 ? Box(at, 0, 0.05, 0.02, 180, 0.1)
                                         : Box(at, at, 0, 0.2, 0.2, 0.2));
    }
    return boxes;
}

TEST(BoxGrid, GivesEveryPairThatMeetsOnce) {
    struct Case {
        std::string what;
        std::vector<AxisBox> boxes;
        double slack;
    };
    std::vector<Case> cases;
    for (unsigned seed = 1; seed <= 3; ++seed) {
        cases.push_back({"mixed sparse " + std::to_string(seed), MixedBoxes(seed, 1500, 400), 0});
        cases.push_back({"mixed dense " + std::to_string(seed), MixedBoxes(seed, 1500, 20), 1e-9});
        cases.push_back({"mixed, wide slack " + std::to_string(seed), MixedBoxes(seed, 800, 100), 3});
    }
    for (const char* how : {"along x", "along y", "stacked", "one spot", "far one", "end to end", "crossing rows"})
        for (double slack : {0.0, 1e-9, 0.05}) cases.push_back({how, Arranged(how, 600), slack});
    cases.push_back({"empty", {}, 0});
    cases.push_back({"all not a number", MixedBoxes(9, 0, 1), 0});
    for (int k = 0; k < 20; ++k) {
        const double nan = std::numeric_limits<double>::quiet_NaN();
        cases.back().boxes.push_back({{nan, 0, 0}, {nan, 1, 1}});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what + ", slack " + std::to_string(c.slack));
        Pairs got;
        int given = 0;
        ForMeetingBoxes(c.boxes, c.slack, [&](int a, int b) {
            EXPECT_LT(a, b);
            got.insert({a, b});
            ++given;
        });
        const Pairs want = EveryPair(c.boxes, c.slack);
        EXPECT_EQ(got, want);
        EXPECT_EQ(given, static_cast<int>(want.size())) << "a pair given twice";
    }
}

// Asked box by box for the partners in a range of numbers, the grid gives
// the pairs it gives for all partners whose partner lies in the range (each
// pair that meets belongs to one box: searches that need only the pairs with
// a partner below a bound ask for no more).
TEST(BoxGrid, OwnedPairsInARangeAreThoseWithThePartnerInIt) {
    const std::vector<AxisBox> boxes = MixedBoxes(4, 1500, 30);
    const BoxGrid grid(boxes, 1e-9);
    const int n = static_cast<int>(boxes.size());
    const auto owned = [&](int from, int to) {
        std::multiset<std::pair<int, int>> pairs;  // owner, partner
        for (int k = 0; k < n; ++k) grid.VisitOwned(k, from, to, [&](int q) { pairs.insert({k, q}); });
        return pairs;
    };
    const std::multiset<std::pair<int, int>> all = owned(0, n);
    Pairs once;
    for (const auto& [k, q] : all) once.insert({std::min(k, q), std::max(k, q)});
    EXPECT_EQ(once, EveryPair(boxes, 1e-9));
    EXPECT_EQ(once.size(), all.size());
    for (const auto& [from, to] : {std::pair{0, 300}, std::pair{500, 700}, std::pair{1400, n}, std::pair{9, 9}}) {
        SCOPED_TRACE(std::to_string(from) + ".." + std::to_string(to));
        std::multiset<std::pair<int, int>> want;
        for (const auto& [k, q] : all)
            if (q >= from && q < to) want.insert({k, q});
        EXPECT_EQ(owned(from, to), want);
    }
}

}  // namespace
