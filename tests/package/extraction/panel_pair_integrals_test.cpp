#include "package/extraction/panel_pair_integrals.h"

#include "package/extraction/exact_integrals.h"

#include "gauss_legendre8.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numbers>

namespace {
using panels::Rect;
using panels::Vec;

// The closed-form potential of the panel q at the point p.
double ExactPotential(const Rect& q, Vec p) {
    const Vec d = p + (-1) * q.c;
    const double X = panels::Dot(d, q.e1), Y = panels::Dot(d, q.e2), Z = panels::Dot(d, panels::Cross(q.e1, q.e2));
    return RectanglePotential(-q.s1 / 2 - X, q.s1 / 2 - X, -q.s2 / 2 - Y, q.s2 / 2 - Y, Z);
}

// The pair integral by brute force: the closed-form potential of q summed
// over a composite Gauss rule on cells x cells parts of a.
double OverPanel(const Rect& a, const Rect& q, int cells) {
    double sum = 0;
    for (int i = 0; i < cells; ++i)
        for (int j = 0; j < cells; ++j)
            for (int p = 0; p < 8; ++p)
                for (int r = 0; r < 8; ++r) {
                    const double u = (-0.5 + (i + 0.5 + kNode[p]) / cells) * a.s1,
                                 v = (-0.5 + (j + 0.5 + kNode[r]) / cells) * a.s2;
                    sum += kWeight[p] * kWeight[r] * ExactPotential(q, a.c + u * a.e1 + v * a.e2);
                }
    return sum * a.s1 * a.s2 / (cells * cells);
}

// The vector v turned by `degrees` about the unit axis k (Rodrigues).
Vec Turn(Vec v, Vec k, double degrees) {
    const double t = degrees * std::numbers::pi / 180, c = std::cos(t), s = std::sin(t);
    return c * v + s * panels::Cross(k, v) + ((1 - c) * panels::Dot(k, v)) * k;
}

// Panels the solver meets within 3 degrees of parallel or perpendicular with
// their edges along each other's (strips of leads one over another, side by
// side and end to end, a bar's adjacent faces, a lead's side over a crossing
// lead's top), the second turned about its centre by 0 to 3 degrees: the
// integral (the exact one of the pair turned into line, put right by the
// difference of the potentials at the Gauss points, within 3 degrees of
// parallel and 2 of perpendicular) lies within 1 % of a fine quadrature at
// every angle (at most 0.66 %, strips touching end to end tilted by 3
// degrees; 0.17 % one over the other), the same whichever panel comes first.
TEST(PanelPairIntegrals, NearlyAlignedPairsAgainstQuadrature) {
    const Vec x{1, 0, 0}, y{0, 1, 0}, z{0, 0, 1};
    const struct {
        const char* what;
        Rect a, q;
        Vec axis;  // the second panel turns about it
    } pairs[] = {
        {"strips 0.47 x 0.05 one over the other, 0.03 apart", {{0, 0, 0}, x, y, 0.47, 0.05},
         {{0.05, 0.015, 0.03}, x, y, 0.47, 0.05}, z},
        {"strips side by side in one plane, 0.1 apart", {{0, 0, 0}, x, y, 0.47, 0.05}, {{0, 0.15, 0}, x, y, 0.47, 0.05},
         z},
        {"strips end to end, tilting", {{0, 0, 0}, x, y, 0.47, 0.05}, {{0.47, 0, 0}, x, y, 0.47, 0.05}, y},
        {"a bar's top and side faces along their shared edge", {{0, 0, 0}, x, y, 0.47, 0.05},
         {{0, 0.025, -0.015}, x, z, 0.47, 0.03}, z},
        {"a lead's side 0.03 over a crossing lead's top", {{0, 0, 0}, x, y, 0.47, 0.2},
         {{0.05, 0.02, 0.045}, x, z, 0.4, 0.03}, z},
    };
    for (const auto& p : pairs)
        for (double degrees : {0.0, 0.001, 1.0, 2.0, 3.0}) {
            SCOPED_TRACE(std::string(p.what) + " turned by " + std::to_string(degrees));
            Rect q = p.q;
            q.e1 = Turn(q.e1, p.axis, degrees);
            q.e2 = Turn(q.e2, p.axis, degrees);
            const double got = panels::PairIntegral(p.a, q), reference = OverPanel(p.a, q, 48);
            EXPECT_NEAR(got / reference, 1, 0.01);
            EXPECT_NEAR(panels::PairIntegral(q, p.a) / got, 1, 1e-12);
        }
}
}  // namespace
