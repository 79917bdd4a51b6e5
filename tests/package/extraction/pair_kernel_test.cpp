#include "package/extraction/pair_kernel.h"

#include "package/extraction/panel_pair_integrals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace {
using panels::Rect;
using panels::Vec;

// Panels as the capacitance solver hands them to the sums: centres, areas
// and second moments (s² / 12 along each side).
struct Cloud {
    std::vector<double> x, y, z, w, m[6], size;
    void Add(const Rect& r) {
        x.push_back(r.c.x);
        y.push_back(r.c.y);
        z.push_back(r.c.z);
        w.push_back(r.s1 * r.s2);
        const double e1[3] = {r.e1.x, r.e1.y, r.e1.z}, e2[3] = {r.e2.x, r.e2.y, r.e2.z};
        const int i[6] = {0, 1, 2, 0, 0, 1}, j[6] = {0, 1, 2, 1, 2, 2};
        for (int e = 0; e < 6; ++e)
            m[e].push_back(r.s1 * r.s1 / 12 * e1[i[e]] * e1[j[e]] + r.s2 * r.s2 / 12 * e2[i[e]] * e2[j[e]]);
        size.push_back(panels::Diagonal(r));
    }
    PairPoints Points(bool moments) const {
        PairPoints p{x.data(), y.data(), z.data(), w.data()};
        if (moments)
            for (int e = 0; e < 6; ++e) p.m[e] = m[e].data();
        return p;
    }
};

Rect AnyPanel(std::mt19937& random, Vec centre) {
    std::uniform_real_distribution<double> any(-1, 1);
    const auto unit = [](Vec v) { return (1 / std::sqrt(panels::Dot(v, v))) * v; };
    const Vec e1 = unit({any(random), any(random), any(random)});
    const Vec e2 = unit(panels::Cross(e1, {any(random), any(random), any(random)}));
    const double length = 0.3 + 0.2 * any(random);
    return {centre, e1, e2, length, length / (1 + 19.5 * (1 + any(random)))};
}
}  // namespace

// The far sums take a pair of panels, and a panel and the other's image in the
// ground plane, as MomentPairIntegral does: the solver puts the near pairs
// right by the difference of their integral and that value.
TEST(PairKernel, SumsTakeEachPairAsItsMoments) {
    std::mt19937 random(5);
    std::uniform_real_distribution<double> any(-1, 1);
    Cloud c;
    std::vector<Rect> rects;
    for (int k = 0; k < 12; ++k) {
        rects.push_back(AnyPanel(random, {2 * any(random), 2 * any(random), 0.3 + 0.2 * any(random)}));
        c.Add(rects.back());
    }
    const PairPoints p = c.Points(true);
    const double twoH = 0.8;
    for (int a = 0; a < 12; ++a)
        for (int b = 0; b < 12; ++b) {
            if (a == b) continue;
            const Rect& ra = rects[static_cast<std::size_t>(a)];
            const Rect& rb = rects[static_cast<std::size_t>(b)];
            const double free = panels::MomentPairIntegral(ra, rb);
            const double image = panels::MomentPairIntegral(ra, panels::Mirror(rb, twoH));
            const double sum = PairSum<false, false>(p, a, a + 1, p, b, b + 1, 0.0, 0.0);
            const double withImage = PairSum<true, false>(p, a, a + 1, p, b, b + 1, 0.0, twoH);
            EXPECT_NEAR(sum / free, 1, 1e-12) << a << " " << b;
            EXPECT_NEAR(withImage / (free - image), 1, 1e-10) << a << " " << b;
        }
}

// Blocks far apart are summed between clusters that each count as one point
// with their panels' moments about its centre: within 3e-4 of the panels' own
// sum (at most 1.6e-4) for clusters of four strips side by side, where the
// clusters' centres and weights alone err by up to 3.5 %. A block's row of
// sums is what each pair of blocks gives alone.
TEST(PairKernel, FarClustersKeepTheirPanelsMoments) {
    std::mt19937 random(9);
    std::uniform_real_distribution<double> any(-1, 1);
    Cloud c;
    std::vector<int> clusterFirst, blockFirst;
    // Eight blocks of two clusters, each cluster a cell's strip of four
    // panels side by side on a tilted face; the blocks 1.5 to 4 mm apart.
    for (int block = 0; block < 8; ++block) {
        blockFirst.push_back(static_cast<int>(c.x.size()));
        const Vec origin{1.5 * block, 2.5 * any(random), 0.5 * any(random)};
        const Rect face = AnyPanel(random, origin);
        for (int cluster = 0; cluster < 2; ++cluster) {
            clusterFirst.push_back(static_cast<int>(c.x.size()));
            for (int k = 0; k < 4; ++k) {
                Rect r{origin + ((cluster - 0.5) * 0.4) * face.e1 + ((k - 1.5) * 0.05) * face.e2, face.e1, face.e2,
                       0.4, 0.05};
                c.Add(r);
            }
        }
    }
    clusterFirst.push_back(static_cast<int>(c.x.size()));
    blockFirst.push_back(static_cast<int>(c.x.size()));
    const PairPoints p = c.Points(true);
    const FarField far(p, clusterFirst, blockFirst, c.size);
    // (A cluster's centre and weight alone, as the sums took it before.)
    const auto centresAlone = [&](int a, int b) {
        double sum = 0;
        const auto centre = [&](int k) {
            Vec v;
            for (int i = clusterFirst[k]; i < clusterFirst[k + 1]; ++i) v = v + 0.25 * Vec{c.x[i], c.y[i], c.z[i]};
            return v;
        };
        for (int k = 2 * a; k < 2 * a + 2; ++k)
            for (int l = 2 * b; l < 2 * b + 2; ++l) {
                const Vec u = centre(k), v = centre(l), image{v.x, v.y, -v.z - 1.0};
                sum += 0.08 * 0.08 * (1 / panels::Distance(u, v) - 1 / panels::Distance(u, image));
            }
        return sum;
    };
    double worstCentres = 0;
    std::vector<double> row(8), scratch;
    for (int a = 0; a < 8; ++a) {
        far.Row<true, false>(a, 0, 8, 0.0, 1.0, scratch, row.data());
        for (int b = 0; b < 8; ++b) {
            if (a == b) continue;
            const double fine = PairSum<true, false>(p, blockFirst[a], blockFirst[a + 1], p, blockFirst[b],
                                                     blockFirst[b + 1], 0.0, 1.0);
            double alone = 0;
            far.Row<true, false>(a, b, b + 1, 0.0, 1.0, scratch, &alone);
            EXPECT_NEAR(alone / fine, 1, 3e-4) << a << " " << b;
            EXPECT_NEAR(row[static_cast<std::size_t>(b)] / alone, 1, 1e-13) << a << " " << b;
            worstCentres = std::max(worstCentres, std::abs(centresAlone(a, b) / fine - 1));
        }
    }
    EXPECT_GT(worstCentres, 1e-2);
}
