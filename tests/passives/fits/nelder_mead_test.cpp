// The Nelder-Mead search of the passive fits.
#include "passives/fits/nelder_mead.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

auto Same = [](auto p) { return p; };

// A bowl in two and in three dimensions: the search converges on its bottom
// before the iteration limit.
TEST(NelderMead, QuadraticBowlConverges) {
    const auto bowl2 = [](Point2DType p) { return (p.x - 2) * (p.x - 2) + 10 * (p.y - 5) * (p.y - 5); };
    const auto out2 = NelderMeadSearch(Point2DType{1, 1}, bowl2, 500, 1e-9, Same);
    EXPECT_TRUE(out2.converged);
    EXPECT_LT(out2.steps, 500);
    EXPECT_LT(out2.size, 1e-9);
    EXPECT_NEAR(out2.best.x, 2, 1e-6);
    EXPECT_NEAR(out2.best.y, 5, 1e-6);

    // Three vertices in three dimensions: the start ones lie on one line,
    // (1, 1, 1) + t (1, -1, 1), and the search finds the bowl's lowest point on
    // that line, t = -1/3.
    const auto bowl3 = [](Point3DType p) { return (p.x - 2) * (p.x - 2) + (p.y - 3) * (p.y - 3) + (p.z - 1) * (p.z - 1); };
    const auto out3 = NelderMeadSearch(Point3DType{1, 1, 1}, bowl3, 500, 1e-9, Same);
    EXPECT_NEAR(out3.best.x, 2.0 / 3, 1e-6);
    EXPECT_NEAR(out3.best.y, 4.0 / 3, 1e-6);
    EXPECT_NEAR(out3.best.z, 2.0 / 3, 1e-6);
}

// One iteration on a plane traced point by point: the start simplex, the
// vertices again, the reflection, the expansion (kept, being better), the
// vertices after the move; the best is the expanded point.
TEST(NelderMead, OneIterationEvaluatesInOrder) {
    std::vector<Point2DType> calls;
    const auto plane = [&](Point2DType p) {
        calls.push_back(p);
        return p.x + 2 * p.y;
    };
    const auto out = NelderMeadSearch(Point2DType{1, 1}, plane, 1, 1e-11, Same);
    const std::vector<Point2DType> expected = {{1, 1},     {1.2, 0.8}, {0.8, 1.2}, {1.2, 0.8}, {1, 1},   {0.8, 1.2},
                                               {1.4, 0.6}, {1.7, 0.3}, {1.2, 0.8}, {1, 1},     {1.7, 0.3}};
    ASSERT_EQ(calls.size(), expected.size());
    for (size_t i = 0; i < calls.size(); ++i) {
        EXPECT_NEAR(calls[i].x, expected[i].x, 1e-12) << i;
        EXPECT_NEAR(calls[i].y, expected[i].y, 1e-12) << i;
    }
    EXPECT_EQ(out.steps, 1);
    EXPECT_FALSE(out.converged);
    EXPECT_NEAR(out.best.x, 1.7, 1e-12);
    EXPECT_NEAR(out.best.y, 0.3, 1e-12);
}

// A reflection worse than the worst vertex is contracted (C1 when it is the
// better one and not above the worst); with both contractions worse, the
// simplex shrinks towards the best vertex and the middle one becomes M.
TEST(NelderMead, ContractionAndShrink) {
    struct Case {
        const char* what;
        double elsewhere;  // the value away from the start vertices
        bool valley;       // 1000 (x - 1)^2 + y instead
        Point2DType third, second;  // the vertices the move leaves as V3 and V2
    };
    // Valley: f(V1)=1, f(V2)=40.8, f(V3)=41.2, M=(1.1, 0.9), R=(1.4, 0.6) scores
    // 160.6, C1=(0.95, 1.05) scores 3.55, C2=(1.25, 0.75) 63.25.
    // Plateau: V1, V2, V3 score 0, 1, 2 and every other point 10.
    const Case cases[] = {{"contraction", 0, true, {0.95, 1.05}, {1.2, 0.8}},
                          {"shrink", 10, false, {0.9, 1.1}, {1.1, 0.9}}};
    for (const Case& c : cases) {
        std::vector<Point2DType> calls;
        auto near = [](Point2DType p, double x, double y) { return std::abs(p.x - x) + std::abs(p.y - y) < 1e-9; };
        const auto f = [&](Point2DType p) {
            calls.push_back(p);
            if (c.valley) return 1000 * (p.x - 1) * (p.x - 1) + p.y;
            return near(p, 1, 1) ? 0.0 : near(p, 1.2, 0.8) ? 1.0 : near(p, 0.8, 1.2) ? 2.0 : c.elsewhere;
        };
        NelderMeadSearch(Point2DType{1, 1}, f, 1, 1e-11, Same);
        ASSERT_EQ(calls.size(), 12u) << c.what;
        const Point2DType trials[] = {{1.4, 0.6}, {0.95, 1.05}, {1.25, 0.75}, {1, 1}, c.second, c.third};
        for (int i = 0; i < 6; ++i) {
            EXPECT_NEAR(calls[6 + i].x, trials[i].x, 1e-12) << c.what << " " << i;
            EXPECT_NEAR(calls[6 + i].y, trials[i].y, 1e-12) << c.what << " " << i;
        }
    }
}

}  // namespace
