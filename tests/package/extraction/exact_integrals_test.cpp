#include "package/extraction/exact_integrals.h"

#include "gauss_legendre8.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>
#include <vector>

namespace {
// The pair integral by brute force: the closed-form potential of the second
// panel summed over a composite Gauss rule on cells x cells parts of the first
// (whose bounds fall on the edges of the second where it overlaps the first).
double OverFirstPanel(double a1, double a2, double b1, double b2, double x, double y, double z, int cells) {
    const double h1 = a1 / cells, h2 = a2 / cells;
    double sum = 0;
    for (int i = 0; i < cells; ++i)
        for (int j = 0; j < cells; ++j)
            for (int p = 0; p < 8; ++p)
                for (int q = 0; q < 8; ++q) {
                    const double u = -a1 / 2 + (i + 0.5 + kNode[p]) * h1, v = -a2 / 2 + (j + 0.5 + kNode[q]) * h2;
                    sum += kWeight[p] * kWeight[q] *
                           RectanglePotential(x - b1 / 2 - u, x + b1 / 2 - u, y - b2 / 2 - v, y + b2 / 2 - v, z);
                }
    return sum * h1 * h2;
}

// A composite Gauss rule on [lo, hi] whose cells halve (down to 2^-levels of
// the part) toward its ends and the breaks inside it, where the integrand has
// a kink, each cell cut into split equal ones: nodes and weights.
std::vector<std::pair<double, double>> GradedRule(double lo, double hi, std::vector<double> breaks, int levels,
                                                  int split) {
    breaks.push_back(lo);
    breaks.push_back(hi);
    std::erase_if(breaks, [&](double t) { return t < lo || t > hi; });
    std::sort(breaks.begin(), breaks.end());
    std::vector<std::pair<double, double>> rule;
    const auto cell = [&](double p, double q) {
        const double h = (q - p) / split;
        for (int c = 0; c < split; ++c)
            for (int k = 0; k < 8; ++k) rule.emplace_back(p + (c + 0.5 + kNode[k]) * h, kWeight[k] * h);
    };
    for (std::size_t b = 0; b + 1 < breaks.size(); ++b) {
        const double p = breaks[b], q = breaks[b + 1];
        double t = (q - p) / 2;  // the halves' cells from the middle out to each end
        if (t <= 0) continue;
        for (int l = 0; l < levels; ++l, t /= 2) {
            cell(p + t / 2, p + t);
            cell(q - t, q - t / 2);
        }
        cell(p, p + t);
        cell(q - t, q);
    }
    return rule;
}

// The perpendicular pair by brute force: the closed-form potential of the
// second panel (in its own frame: its sides along y and z, the distance along
// x as its normal) summed over a graded Gauss rule on the first, refined
// toward the line where the second panel's plane meets it and its edges
// (split: how many parts each cell of the rule is cut into).
double OverHorizontalPanel(double a1, double a2, double b2, double b3, double x, double y, double z, int split) {
    double sum = 0;
    for (const auto& [u, wu] : GradedRule(-a1 / 2, a1 / 2, {x}, 12, split))
        for (const auto& [v, wv] : GradedRule(-a2 / 2, a2 / 2, {y - b2 / 2, y + b2 / 2}, 12, split))
            sum += wu * wv * RectanglePotential(y - b2 / 2 - v, y + b2 / 2 - v, z - b3 / 2, z + b3 / 2, x - u);
    return sum;
}

// Perpendicular panels in every relation the capacitance solver meets them in
// (mm): a bar's adjacent faces, touching at a corner, standing on or passing
// through the other, beside it, thin strips near and far (where the terms
// cancel most and the sum goes to extended precision), and beyond the
// expansion's reach.
TEST(ExactIntegrals, PerpendicularRectanglePairAgainstQuadrature) {
    const struct {
        const char* what;
        double a1, a2, b2, b3, x, y, z, tolerance;
    } cases[] = {
        {"a bar's top and side faces sharing their long edge, 40:1", 0.025, 1, 1, 0.025, 0.0125, 0, -0.0125, 1e-9},
        {"40:1 strips sharing a short edge, standing up", 1, 0.025, 0.025, 1, 0.5, 0, 0.5, 1e-9},
        {"touching only at a corner", 0.2, 0.1, 0.1, 0.2, 0.1, 0.1, 0.1, 1e-9},
        {"a T: standing on the inside of the other", 0.3, 0.2, 0.1, 0.15, 0.05, 0.02, 0.075, 1e-9},
        {"passing through the inside of the other", 0.3, 0.2, 0.1, 0.15, 0.05, 0.02, 0.03, 1e-9},
        {"passing through the other and out past its edges", 0.3, 0.2, 0.5, 0.15, -0.05, 0.02, 0.03, 1e-9},
        {"40:1 strips crossing, one standing on the other", 1, 0.025, 1, 0.025, 0.2, 0.1, 0.0125, 1e-9},
        {"beside the other at a gap", 0.3, 0.2, 0.25, 0.15, 0.2, 0.05, 0.1, 1e-9},
        {"below at negative offsets", 0.3, 0.2, 0.25, 0.15, -0.4, -0.05, -0.3, 1e-9},
        {"40:1 strips three lengths apart", 1, 0.025, 0.025, 1, 1.5, -2, 1.8, 1e-9},
        {"40:1 strips 19 lengths apart, the most digits cancelled", 1, 0.025, 0.025, 1, 11, 11, -11, 1e-9},
        {"panels 30 sides apart", 0.1, 0.05, 0.08, 0.04, 1.5, 1.2, -2.5, 2e-6},
    };
    for (const auto& c : cases) {
        const double exact = PerpendicularRectanglePairIntegral(c.a1, c.a2, c.b2, c.b3, c.x, c.y, c.z);
        const double brute = OverHorizontalPanel(c.a1, c.a2, c.b2, c.b3, c.x, c.y, c.z, 2);
        // The reference is converged well past the tolerance.
        EXPECT_NEAR(OverHorizontalPanel(c.a1, c.a2, c.b2, c.b3, c.x, c.y, c.z, 1) / brute, 1, 1e-11) << c.what;
        EXPECT_NEAR(exact / brute, 1, c.tolerance) << c.what;
        // The same pair seen from the other panel (x and z swapped), and
        // mirrored along each axis.
        EXPECT_NEAR(PerpendicularRectanglePairIntegral(c.b3, c.b2, c.a2, c.a1, -c.z, -c.y, -c.x) / exact, 1, 1e-10)
            << c.what;
        EXPECT_NEAR(PerpendicularRectanglePairIntegral(c.a1, c.a2, c.b2, c.b3, -c.x, c.y, c.z) / exact, 1, 1e-10)
            << c.what;
        EXPECT_NEAR(PerpendicularRectanglePairIntegral(c.a1, c.a2, c.b2, c.b3, c.x, -c.y, c.z) / exact, 1, 1e-10)
            << c.what;
        EXPECT_NEAR(PerpendicularRectanglePairIntegral(c.a1, c.a2, c.b2, c.b3, c.x, c.y, -c.z) / exact, 1, 1e-10)
            << c.what;
    }
    // No step where the expansion about the centres takes over (20 sides).
    EXPECT_NEAR(PerpendicularRectanglePairIntegral(0.4, 0.01, 0.01, 0.4, 7.999, 0, 0.01) /
                    PerpendicularRectanglePairIntegral(0.4, 0.01, 0.01, 0.4, 8.001, 0, 0.01),
                8.001 / 7.999, 1e-6);
}

// Parallel panels in every relation the capacitance solver meets them in (mm):
// beside, touching, overlapping, facing across a gap at an offset, itself, just
// short of the centre expansion (where the closed form's terms cancel most) and
// beyond it.
TEST(ExactIntegrals, ParallelRectanglePairAgainstQuadrature) {
    const struct {
        const char* what;
        double a1, a2, b1, b2, x, y, z;
    } cases[] = {
        {"strips 40:1 side by side in one plane", 1.0, 0.025, 1.0, 0.025, 0, 0.05, 0},
        {"strips touching along their long edges", 0.5, 0.05, 0.5, 0.05, 0, 0.05, 0},
        {"strips touching end to end", 0.4, 0.01, 0.4, 0.01, 0.4, 0, 0},
        {"panels facing across a gap at an offset", 0.2, 0.06, 0.16, 0.08, 0.03, -0.02, 0.03},
        {"panels facing below at negative offsets", 0.3, 0.1, 0.25, 0.12, -0.2, -0.1, -0.05},
        {"panels overlapping in one plane", 0.5, 0.2, 0.1, 0.3, -0.15, 0.05, 0},
        {"a 40:1 panel with itself", 0.4, 0.01, 0.4, 0.01, 0, 0, 0},
        {"40:1 panels 19 lengths apart, the most digits cancelled", 0.4, 0.01, 0.4, 0.01, 7.6, 0.02, 0.01},
        {"panels 30 sides apart", 0.1, 0.05, 0.08, 0.04, 1.5, 1.2, 2.5},
    };
    for (const auto& c : cases) {
        const double exact = ParallelRectanglePairIntegral(c.a1, c.a2, c.b1, c.b2, c.x, c.y, c.z);
        const double brute = OverFirstPanel(c.a1, c.a2, c.b1, c.b2, c.x, c.y, c.z, 50);
        EXPECT_NEAR(exact / brute, 1, 2e-6) << c.what;
        // The same pair seen from the other panel (to the digits the cancellation leaves).
        EXPECT_NEAR(ParallelRectanglePairIntegral(c.b1, c.b2, c.a1, c.a2, -c.x, -c.y, -c.z) / exact, 1, 1e-8)
            << c.what;
    }
    // No step where the expansion about the centres takes over (20 sides).
    EXPECT_NEAR(ParallelRectanglePairIntegral(0.4, 0.01, 0.4, 0.01, 7.999, 0, 0.01) /
                    ParallelRectanglePairIntegral(0.4, 0.01, 0.4, 0.01, 8.001, 0, 0.01),
                8.001 / 7.999, 1e-6);
    // The unit square with itself: 4 ln(1 + sqrt 2) - 4 (sqrt 2 - 1) / 3.
    EXPECT_NEAR(ParallelRectanglePairIntegral(1, 1, 1, 1, 0, 0, 0),
                4 * std::log(1 + std::sqrt(2.0)) - 4 * (std::sqrt(2.0) - 1) / 3, 1e-12);
}
}  // namespace
