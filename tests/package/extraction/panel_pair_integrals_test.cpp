#include "package/extraction/panel_pair_integrals.h"

#include "package/extraction/exact_integrals.h"

#include "gauss_legendre8.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <numbers>
#include <random>
#include <string>
#include <vector>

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
// over a composite Gauss rule on n1 x n2 parts of a.
double OverPanel(const Rect& a, const Rect& q, int n1, int n2) {
    double sum = 0;
    for (int i = 0; i < n1; ++i)
        for (int j = 0; j < n2; ++j)
            for (int p = 0; p < 8; ++p)
                for (int r = 0; r < 8; ++r) {
                    const double u = (-0.5 + (i + 0.5 + kNode[p]) / n1) * a.s1,
                                 v = (-0.5 + (j + 0.5 + kNode[r]) / n2) * a.s2;
                    sum += kWeight[p] * kWeight[r] * ExactPotential(q, a.c + u * a.e1 + v * a.e2);
                }
    return sum * a.s1 * a.s2 / (n1 * n2);
}

// The vector v turned by `degrees` about the unit axis k (Rodrigues).
Vec Turn(Vec v, Vec k, double degrees) {
    const double t = degrees * std::numbers::pi / 180, c = std::cos(t), s = std::sin(t);
    return c * v + s * panels::Cross(k, v) + ((1 - c) * panels::Dot(k, v)) * k;
}

// The pair turned by `degrees` about the axis through `pivot`.
Rect Turned(Rect q, Vec axis, Vec pivot, double degrees) {
    q.e1 = Turn(q.e1, axis, degrees);
    q.e2 = Turn(q.e2, axis, degrees);
    q.c = pivot + Turn(q.c + (-1) * pivot, axis, degrees);
    return q;
}

Vec Unit(Vec v) { return (1 / std::sqrt(panels::Dot(v, v))) * v; }

// A panel at the origin, turned any way, about `length` long and 1 to 40
// times longer than wide, drawn from `random`.
Rect AnyPanel(std::mt19937& random, double length) {
    std::uniform_real_distribution<double> any(-1, 1);
    const Vec e1 = Unit({any(random), any(random), any(random)});
    const Vec e2 = Unit(panels::Cross(e1, {any(random), any(random), any(random)}));
    const double s1 = length * (1 + 0.8 * any(random));
    return Rect{{0, 0, 0}, e1, e2, s1, s1 / std::exp(std::log(40.0) * (0.5 + 0.5 * any(random)))};
}

// The brute-force reference, 48 parts along the longer side of a and as many
// along the other as its shape calls for.
double Reference(const Rect& a, const Rect& q) {
    const auto parts = [&](double side) { return std::max(4, static_cast<int>(48 * side / std::max(a.s1, a.s2))); };
    return OverPanel(a, q, parts(a.s1), parts(a.s2));
}

// Pairs the solver meets (strips of leads one over another, crossing at any
// angle, side by side and end to end, a bar's adjacent faces, a lead's side
// over a crossing lead's top; panels square to 40:1, 0.01 to 0.1 mm apart or
// touching), the second turned by 0 to 90 degrees, and pairs of any size,
// shape, direction and distance drawn at random within the near reach: the
// integral lies within 1 % of a fine quadrature at every angle (at most 0.17
// % over the table and at random), the same whichever panel comes first.
// (Where one strip crossed another 0.01 mm over it at 20 to 60 degrees, or a
// strip touching another's end was tilted, the Gauss points of the whole
// panel erred by 5 to 17 %.)
TEST(PanelPairIntegrals, PairsAtAnyAngleAgainstQuadrature) {
    const Vec x{1, 0, 0}, y{0, 1, 0}, z{0, 0, 1};
    const struct {
        const char* what;
        Rect a, q;
        Vec axis, pivot;  // the second panel turns about the axis through the pivot
    } pairs[] = {
        {"strips 0.47 x 0.05 one over the other, 0.03 apart", {{0, 0, 0}, x, y, 0.47, 0.05},
         {{0.05, 0.015, 0.03}, x, y, 0.47, 0.05}, z, {0.05, 0.015, 0.03}},
        {"the same 0.01 apart", {{0, 0, 0}, x, y, 0.47, 0.05}, {{0.05, 0.015, 0.01}, x, y, 0.47, 0.05}, z,
         {0.05, 0.015, 0.01}},
        {"a strip 0.1 over a wide one", {{0, 0, 0}, x, y, 0.47, 0.2}, {{0.05, 0.015, 0.1}, x, y, 0.47, 0.05}, z,
         {0.05, 0.015, 0.1}},
        {"squares 0.02 apart", {{0, 0, 0}, x, y, 0.1, 0.1}, {{0.01, 0.02, 0.02}, x, y, 0.1, 0.12}, z,
         {0.01, 0.02, 0.02}},
        {"strips side by side in one plane", {{0, 0, 0}, x, y, 0.47, 0.05}, {{0, 0.3, 0}, x, y, 0.47, 0.05}, z,
         {0, 0.3, 0}},
        {"strips end to end, tilting", {{0, 0, 0}, x, y, 0.47, 0.05}, {{0.47, 0, 0}, x, y, 0.47, 0.05}, y,
         {0.235, 0, 0}},
        {"a bar's top and side faces, opening about their edge", {{0, 0, 0}, x, y, 0.47, 0.05},
         {{0, 0.025, -0.015}, x, z, 0.47, 0.03}, x, {0, 0.025, 0}},
        {"a lead's side 0.03 over a crossing lead's top", {{0, 0, 0}, x, y, 0.47, 0.2},
         {{0.05, 0.02, 0.045}, x, z, 0.4, 0.03}, z, {0.05, 0.02, 0.045}},
    };
    const auto check = [](const Rect& a, const Rect& q) {
        const double got = panels::PairIntegral(a, q);
        // (The smaller panel's points in the larger's potential, as the program takes it.)
        const double reference = a.s1 * a.s2 <= q.s1 * q.s2 ? Reference(a, q) : Reference(q, a);
        EXPECT_NEAR(got / reference, 1, 0.01);
        EXPECT_NEAR(panels::PairIntegral(q, a) / got, 1, 1e-12);
    };
    for (const auto& p : pairs)
        for (double degrees : {0.0, 0.001, 1.0, 2.0, 3.0, 5.0, 10.0, 20.0, 30.0, 45.0, 60.0, 90.0}) {
            SCOPED_TRACE(std::string(p.what) + " turned by " + std::to_string(degrees));
            check(p.a, Turned(p.q, p.axis, p.pivot, degrees));
        }
    std::mt19937 random(7);
    std::uniform_real_distribution<double> any(-1, 1);
    for (int k = 0; k < 150; ++k) {
        SCOPED_TRACE("pair drawn at random " + std::to_string(k));
        const Rect a = AnyPanel(random, 0.5);
        Rect q = AnyPanel(random, 0.5);
        const double D = std::max(panels::Diagonal(a), panels::Diagonal(q));
        q.c = (D * (1.1 + 0.9 * any(random))) * Unit({any(random), any(random), any(random)});
        // (Panels that pass through each other are no pair of a mesh.)
        if (panels::Distance(a.c, q.c) < (panels::Diagonal(a) + panels::Diagonal(q)) / 2 * 1.2) continue;
        check(a, q);
    }
}

// Pairs beyond the near reach, 2 to 8 diagonals apart (square to 40:1, side
// by side, end to end and in any direction), which the solver takes from
// their centres and second moments: within 0.3 % of a fine quadrature (at
// most 0.23 %, 2 to 2.5 diagonals apart), where their centres alone err by up
// to 3 % between 40:1 strips side by side or end to end.
TEST(PanelPairIntegrals, PairsApartFromTheirMoments) {
    std::mt19937 random(11);
    std::uniform_real_distribution<double> any(-1, 1);
    double centresErr = 0;
    for (int k = 0; k < 240; ++k) {
        SCOPED_TRACE("pair " + std::to_string(k));
        const Rect a = AnyPanel(random, 0.3);
        Rect q = AnyPanel(random, 0.3);
        Vec towards = Unit({any(random), any(random), any(random)});
        if (k % 3 == 0) towards = Unit(a.e1 + (0.3 * any(random)) * a.e2);  // end to end
        if (k % 3 == 1) {                                                   // side by side
            q.e1 = a.e1;
            q.e2 = a.e2;
            towards = Unit(a.e2 + (0.2 * any(random)) * a.e1);
        }
        const double D = std::max(panels::Diagonal(a), panels::Diagonal(q)), r = D * (5 + 3 * any(random));
        q.c = r * towards;
        const double parts = 24 / std::max(a.s1, a.s2);
        const double reference = OverPanel(a, q, std::max(4, static_cast<int>(parts * a.s1)),
                                           std::max(4, static_cast<int>(parts * a.s2)));
        EXPECT_NEAR(panels::PairIntegral(a, q) / reference, 1, 3e-3);
        EXPECT_NEAR(panels::PairIntegral(q, a) / reference, 1, 3e-3);
        centresErr = std::max(centresErr, std::abs(a.s1 * a.s2 * q.s1 * q.s2 / r / reference - 1));
    }
    EXPECT_GT(centresErr, 0.02);  // (the pairs reach where the centres alone fall short)
}

// Across each switch the integral keeps: from the Gauss points of both panels
// to the cut parts of the smaller in the larger's potential, as a strip beside
// another comes closer; the parts cut finer as one strip comes down over a
// crossing one; and from the cut parts to the closed form as a pair turns
// into alignment. Its error against a fine quadrature changes by under 0.3 %
// of the integral in each step (at most 0.14 %).
TEST(PanelPairIntegrals, ContinuousAcrossItsSwitches) {
    const double ten = 10 * std::numbers::pi / 180, thirty = 30 * std::numbers::pi / 180;
    const Rect a{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 0.47, 0.05};
    const struct {
        const char* what;
        std::function<Rect(double)> q;
        std::vector<double> at;
    } sweeps[] = {
        {"a strip beside, 10 degrees off parallel, its centre along y",
         [&](double y) {
             return Rect{{0.1, y, 0}, {std::cos(ten), std::sin(ten), 0}, {-std::sin(ten), std::cos(ten), 0}, 0.5, 0.06};
         },
         [] {
             std::vector<double> ys;
             for (double y = 0.08; y < 0.9; y += 0.01) ys.push_back(y);
             return ys;
         }()},
        {"a strip crossing at 30 degrees, its height",
         [&](double h) {
             return Rect{{0.05, 0.01, h}, {std::cos(thirty), std::sin(thirty), 0}, {-std::sin(thirty), std::cos(thirty), 0},
                         0.47, 0.05};
         },
         [] {
             std::vector<double> hs;
             for (double h = 0.002; h < 0.8; h *= 1.15) hs.push_back(h);
             return hs;
         }()},
        {"strips 0.03 apart, one turning into parallel (degrees)",
         [&](double degrees) {
             return Turned({{0.05, 0.015, 0.03}, {1, 0, 0}, {0, 1, 0}, 0.47, 0.05}, {0, 0, 1}, {0.05, 0.015, 0.03},
                           degrees);
         },
         {1e-2, 1e-3, 1e-4, 1e-5, 1e-6, 1e-7, 0}},
    };
    for (const auto& s : sweeps) {
        SCOPED_TRACE(s.what);
        double last = std::nan("");
        for (double at : s.at) {
            SCOPED_TRACE(at);
            const Rect q = s.q(at);
            const double error = panels::PairIntegral(a, q) / Reference(a, q) - 1;
            EXPECT_LT(std::fabs(error), 0.01);
            if (std::isfinite(last)) {
                EXPECT_LT(std::fabs(error - last), 0.003);
            }
            last = error;
        }
    }
}
}  // namespace
