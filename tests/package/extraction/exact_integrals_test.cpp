#include "package/extraction/exact_integrals.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

namespace {
// 8-point Gauss-Legendre nodes and weights on [-1/2, 1/2].
constexpr std::array<double, 8> kNode = {-0.48014492824876811, -0.39833323870681337, -0.26276620495816450,
                                         -0.09171732124782490, 0.09171732124782490,  0.26276620495816450,
                                         0.39833323870681337,  0.48014492824876811};
constexpr std::array<double, 8> kWeight = {0.05061426814518813, 0.11119051722668724, 0.15685332293894364,
                                           0.18134189168918099, 0.18134189168918099, 0.15685332293894364,
                                           0.11119051722668724, 0.05061426814518813};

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
