// Data bounds, extremes and the decibel conversion of the source points.
#include "plot/Graph2D.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

void AddCurve(Graph2D& g, const char* family, const std::vector<Point2DType>& pts) {
    g.CreateCourbe(family);
    const int k = g.ReturnNbCourbesSource(family);
    for (const Point2DType& p : pts) g.AddPointSource(p, family, k);
}

TEST(Bounds, DataBoundsOverFamiliesAndModes) {
    const struct {
        const char* mode;
        std::vector<Point2DType> simu, meas;
        Point2DType min, max;
    } cases[] = {
        {"Time", {{2, 5}}, {}, {2, 5}, {2, 5}},            // one point: the axes give it a window around it
        {"Time", {{0, 0}}, {}, {-1, -1}, {1, 1}},          // one point at 0: -1 to 1, not the default window
        {"Freq", {{1, 2}, {4, -3}}, {{0, 9}}, {0, -3}, {4, 9}},
        {"Histo", {{1, 2}, {4, 3}}, {}, {1, 0}, {4, 3}},
        {"Histo", {{1, 2}, {4, 2}}, {}, {1, 0}, {4, 2}},  // y from 0 up to the common value
        {"Histo", {{1, -2}, {4, 3}}, {}, {1, -2}, {4, 3}},
        {"Histo", {{2, 0}}, {}, {2, 0}, {2, 1}},           // a single 0 on y raises only the top
        {"Smith", {{2, 5}}, {}, {7, 7}, {8, 8}},           // unchanged
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        Graph2D g(nullptr, 0);
        g.ModeDisplay = c.mode;
        g.Borne_min = {7, 7};
        g.Borne_max = {8, 8};
        if (!c.simu.empty()) AddCurve(g, "Simu", c.simu);
        if (!c.meas.empty()) AddCurve(g, "Meas", c.meas);
        g.Recherche_Bornes_All_Courbes();
        EXPECT_EQ(g.Borne_min.x, c.min.x);
        EXPECT_EQ(g.Borne_min.y, c.min.y);
        EXPECT_EQ(g.Borne_max.x, c.max.x);
        EXPECT_EQ(g.Borne_max.y, c.max.y);
    }
}

TEST(Bounds, FamilyWithEmptyFirstCurveIsSkipped) {
    Graph2D g(nullptr, 0);
    AddCurve(g, "Simu", {});
    AddCurve(g, "Simu", {{100, 100}});
    AddCurve(g, "Meas", {{1, 1}, {2, 3}});
    g.Recherche_Bornes_All_Courbes();
    EXPECT_EQ(g.Borne_max.x, 2);
    EXPECT_EQ(g.Borne_max.y, 3);
}

// The axes fit what is drawn: a hidden curve (the phase beside an impedance
// of 1E17 ohm) and an infinite value are left out of the bounds and searches.
TEST(Bounds, OnlyTheFiniteValuesOfVisibleCurves) {
    Graph2D g(nullptr, 0);
    AddCurve(g, "Simu", {{1, 80}, {2, INFINITY}, {3, 1e17}});
    AddCurve(g, "Simu", {{0, -3}, {9, 1e-13}});
    g.ShowOrHideCurve("hide", "Simu", 2);
    g.Recherche_Bornes_All_Courbes();
    EXPECT_EQ(g.Borne_min.x, 1);
    EXPECT_EQ(g.Borne_min.y, 80);
    EXPECT_EQ(g.Borne_max.x, 3);
    EXPECT_EQ(g.Borne_max.y, 1e17);
    EXPECT_EQ(g.Recherche_min_Positif_DisplayedCurves("Y"), 80);
    EXPECT_EQ(g.Recherche_max_DisplayedCurves("Y"), 1e17);
}

TEST(Bounds, ExtremesAndTheirIndices) {
    Graph2D g(nullptr, 0);
    AddCurve(g, "Simu", {{0, 1}, {1, 3}, {2, 3}, {3, 2}});
    AddCurve(g, "Meas", {{-4, 2}, {5, 1}, {6, 1}});
    EXPECT_EQ(g.ReturnIndPtMaxCourbeSource("Simu", 1), 2);
    EXPECT_EQ(g.ReturnIndPtMinCourbeSource("Meas", 1), 2);
    EXPECT_EQ(g.ReturnPtMaxCourbeSource("Simu", 1).x, 1);
    EXPECT_EQ(g.ReturnIndPtMaxCourbeSource("Simu", 2), 0);  // closed
    EXPECT_EQ(g.ReturnPtMinCourbeSource("Simu", 2).y, 0);

    Graph2D y(nullptr, 0);
    AddCurve(y, "Gab", {{1, -1}, {2, 0}, {3, 0.5}, {4, 2}});
    EXPECT_EQ(y.Recherche_min_Positif_DisplayedCurves("Y"), 0.5);
    EXPECT_EQ(y.Recherche_max_Positif_DisplayedCurves("Y"), 2);
    EXPECT_EQ(y.Recherche_min_DisplayedCurves("Y"), -1);
    EXPECT_EQ(y.Recherche_max_DisplayedCurves("X"), 4);
    EXPECT_EQ(y.Recherche_min_DisplayedCurves("Z"), 0);
    Graph2D negative(nullptr, 0);
    AddCurve(negative, "Simu", {{-1, -1}});
    EXPECT_EQ(negative.Recherche_min_Positif_DisplayedCurves("Y"), 0);
}

TEST(Bounds, DecibelsInPlaceAndBack) {
    const struct {
        bool todB;
        int typeLog;
        double mult, in, out;
    } cases[] = {
        {true, 20, 1e6, 1e-3, 60},   {false, 20, 1e-6, 60, 1e-3}, {true, 10, 1, 1e-3, -30},
        {true, 20, -5, 10, 20},      // a negative multiplier counts as 1
        {true, 7, 1, 10, 20},        // any type but 10 is 20
        {true, 20, 1, 0, -INFINITY},
    };
    for (const auto& c : cases) {
        Graph2D g(nullptr, 0);
        AddCurve(g, "Simu", {{1, c.in}});
        AddCurve(g, "Gab", {{1, c.in}});
        g.ConvertAllCourbeSourcedB(c.todB, c.typeLog, c.mult);
        const double y = g.ReturnPointSource("Simu", 1, 1).y;
        if (std::isinf(c.out)) {
            EXPECT_EQ(y, c.out);
        } else {
            EXPECT_NEAR(y, c.out, std::fabs(c.out) * 1e-12) << c.in;
        }
        EXPECT_EQ(g.ReturnPointSource("Simu", 1, 1).x, 1);
        EXPECT_EQ(g.ReturnPointSource("Gab", 1, 1).y, c.in);  // templates keep their values
    }
}

}  // namespace
