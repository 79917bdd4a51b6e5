// Rational fits of sampled functions: known coefficients recovered, large point
// sets thinned, singular systems refused, and the order search with its texts.
#include "sparam/blackbox/blackbox_fit.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// n (P points, log-spaced from 10 MHz to 50 GHz) of the rational x of order n.
std::vector<SType> Sampled(const std::vector<double>& x, int n, int P) {
    std::vector<SType> at(P);
    for (int i = 0; i < P; ++i) at[i].freq = 1e7 * std::pow(5000.0, static_cast<double>(i) / (P - 1));
    return EvaluateRationalFit(x, n, at);
}

struct KnownCase {
    int order, points;
    std::vector<double> coef;  // a0 .. an, b1 .. bn
    bool thinned;
};

TEST(BlackBoxFit, RecoversKnownRationalFunctions) {
    const KnownCase cases[] = {
        {1, 50, {3, 2, 1}, false},
        {2, 200, {10, 4, 0.5, 0.8, 0.3}, false},
        {3, 400, {25, 9, 3, 0.2, 1.1, 0.6, 0.05}, false},
        {2, 1024, {10, 4, 0.5, 0.8, 0.3}, false},
        // More points than a fit holds: thinned evenly, with a message, and still exact.
        {2, 3000, {10, 4, 0.5, 0.8, 0.3}, true},
    };
    for (const KnownCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "order " << c.order << ", " << c.points << " points");
        const RationalFit r = FitRationalLevy(Sampled(c.coef, c.order, c.points), c.order);
        ASSERT_TRUE(r.Solved) << r.Message;
        ASSERT_EQ(r.Coef.size(), c.coef.size());
        for (std::size_t i = 0; i < c.coef.size(); ++i) EXPECT_NEAR(r.Coef[i], c.coef[i], 1e-9 * std::fabs(c.coef[i]) + 1e-12);
        EXPECT_EQ(r.PointsUsed, std::min(c.points, BlackBoxFitMaxPoints));
        EXPECT_EQ(r.Message, c.thinned ? "The fit uses 1024 of the 3000 points, spread evenly." : "");
    }
}

TEST(BlackBoxFit, RefusesASingularSystemAndTooFewPoints) {
    // A zero response leaves the denominator columns zero: R has zeros on its diagonal.
    std::vector<SType> zero = Sampled({0, 0, 0}, 1, 20);
    for (SType& p : zero) p.mag = 0;
    const RationalFit singular = FitRationalLevy(zero, 2);
    EXPECT_FALSE(singular.Solved);
    EXPECT_TRUE(singular.Coef.empty());
    EXPECT_EQ(singular.Message, "The fit system of order 2 is singular.");
    const RationalFit few = FitRationalLevy(Sampled({3, 2, 1}, 1, 2), 3);
    EXPECT_FALSE(few.Solved);
}

BlackBoxMeasurement OnePort(const std::vector<double>& x, int n, int P) {
    BlackBoxMeasurement m;
    m.Ports = 1;
    m.Points = P;
    m.Z = {Sampled(x, n, P)};
    m.S = ConvertBlackBox(m.Z, 1, 'S');
    return m;
}

TEST(BlackBoxFit, OrderSearchStopsAtTheFirstOrderMeetingTheTargets) {
    const BlackBoxMeasurement m = OnePort({10, 4, 0.5, 0.8, 0.3}, 2, 100);
    const struct {
        OrderSearchSettings settings;
        bool found;
        int order;
        const char* statusStart;
    } cases[] = {
        {{1, 10, 5, 5}, true, 2, "S11 - Order found = 2: error on magnitude = "},
        {{1, 10, -5, -5}, true, 2, "S11 - Order found = 2: error on magnitude = "},
        {{1, 1, 5, 5}, false, 1, "S11 - Order found = 1: accuracy criteria not reached !"},
        // An order above the point count is never fitted.
        {{101, 120, 5, 5}, false, 0, "S11 - Order found = 100: accuracy criteria not reached !"},
    };
    for (const auto& c : cases) {
        BlackBoxParams zFit;
        const std::vector<ParameterFit> r = SearchOrders(m, m.Z, c.settings, zFit);
        ASSERT_EQ(r.size(), 1u);
        EXPECT_EQ(r[0].Found, c.found);
        EXPECT_EQ(r[0].Order, c.order);
        EXPECT_EQ(r[0].Status.rfind(c.statusStart, 0), 0u) << r[0].Status;
        if (c.found) {
            EXPECT_LT(std::fabs(r[0].Errors.Mag), 1e-6);
            EXPECT_NEAR(zFit[0][50].mag, m.Z[0][50].mag, 1e-6);
        }
    }
}

TEST(BlackBoxFit, TwoPortSearchFitsEachParameterAtItsOwnOrder) {
    BlackBoxMeasurement m;
    m.Ports = 2;
    m.Points = 80;
    m.Z = {Sampled({100, 20, 0.5}, 1, 80), Sampled({30, 3, 0.2}, 1, 80), Sampled({30, 3, 0.2}, 1, 80),
           Sampled({60, 10, 2, 0.4, 0.7}, 2, 80)};
    m.S = ConvertBlackBox(m.Z, 2, 'S');
    BlackBoxParams zFit;
    const std::vector<ParameterFit> r = SearchOrders(m, m.Z, {1, 10, 1, 1}, zFit);
    ASSERT_EQ(r.size(), 4u);
    const int orders[] = {1, 1, 1, 2};
    for (int k = 0; k < 4; ++k) {
        EXPECT_TRUE(r[k].Found) << r[k].Status;
        EXPECT_EQ(r[k].Order, orders[k]);
        EXPECT_EQ(r[k].Status.substr(0, 3), BlackBoxParamName(k + 1));
    }
}

}  // namespace
