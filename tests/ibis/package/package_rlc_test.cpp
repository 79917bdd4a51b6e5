// Package values over the pins of a laid-out component and the coupling between
// bond wires, on small packages set up by hand.
#include "ibis/reader/ibis_tables.h"
#include "ibis/package/leadframe.h"
#include "ibis/package/package_rlc.h"
#include "interconnect/lines/interco_listing.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// A peripheral pin whose only recorded segment is a bond wire from (x1, y1) to (x2, y2).
void BondPin(int n, double x1, double y1, double x2, double y2, double pinL) {
    IbisPinCell& c = Ibis().PinGrid(1, n, 1);
    c.PinType = pkSignal;
    c.PinL = pinL;
    c.SegmentCount = 1;
    c.SegmentKind = lsBondWire;
    c.SegX1[1] = x1, c.SegY1[1] = y1, c.SegX2[1] = x2, c.SegY2[1] = y2;
}

// Mutual inductance per metre of the two bond wires, written out from the
// two-line formula: r = (W + T) / 4, D = 2r + S.
double HandMutualInductance(double S, double H) {
    const double r = (2.5e-5 + 2.5e-5) / 4, D = 2 * r + S;
    return 1e-7 * std::log(((2 * H + r) * (2 * H + r) + D * D) / (r * r + D * D));
}

TEST(PackageCoupling, TwoParallelBondsShareTheirMutualValuesAndRepeatRunsAgree) {
    const double h = 0.0005;
    const double lm = 0.001 * HandMutualInductance(1e-4, h);
    const double cm = 0.001 * CoupledLinesMutualCapa(2.5e-5, 1e-4, 2.5e-5, h, 4.2);
    ASSERT_GT(lm / 1e-9, 0.2);  // with 1 nH pins the pair is above the filter
    struct Case {
        double l1, l2;
        bool coupledC;
    };
    // A pin of no self inductance has no coupling coefficient: inductance only.
    for (const Case& c : {Case{1e-9, 1e-9, true}, Case{1e-9, 0, false}}) {
        IbisState& s = Ibis();
        s = IbisState{};
        s.PackageType = pfDil;
        s.PinCount = 2;
        s.LeadAltitude[1] = h;
        BondPin(1, 0, 0, 0.001, 0, c.l1);
        BondPin(2, 0, 1e-4, 0.001, 1e-4, c.l2);
        // "Generate Ibis" twice gives the same values: every run starts afresh.
        for (int run = 0; run < 2; ++run) {
            ComputePackageCoupling(lsBondWire);
            for (int n = 1; n <= 2; ++n) {
                const IbisPinCell& p = *s.PinGrid.Find(1, n, 1);
                EXPECT_NEAR(p.MutualL, 2 * lm, 1e-22) << n << " run " << run;
                EXPECT_NEAR(p.MutualC, c.coupledC ? 2 * cm : 0, 1e-25) << n << " run " << run;
            }
        }
    }
}

TEST(PackageCoupling, ShortSegmentsOtherKindsAndGridNeighboursInARowNeverCouple) {
    IbisState& s = Ibis();
    s.PackageType = pfDil;
    s.PinCount = 3;
    s.LeadAltitude[1] = 0.0005;
    BondPin(1, 0, 0, 1e-4, 0, 1e-9);          // 0.1 mm: too short to couple as B
    BondPin(2, 0, 1e-4, 1e-4, 1e-4, 1e-9);
    BondPin(3, 0, 2e-4, 0.001, 2e-4, 1e-9);
    s.PinGrid(1, 3, 1).SegmentKind = lsLead;  // its last segment is no bond wire
    ComputePackageCoupling(lsBondWire);
    for (int n = 1; n <= 3; ++n) EXPECT_EQ(s.PinGrid.Find(1, n, 1)->MutualL, 0) << n;

    // A 2 x 2 grid: only the diagonal pairs differ in both column and row.
    s = IbisState{};
    s.PackageType = pfBga;
    s.GridMaxColumn[1] = s.GridMaxRow[1] = 2;
    s.LeadAltitude[1] = 0.0005;
    for (int i = 1; i <= 2; ++i)
        for (int j = 1; j <= 2; ++j) {
            IbisPinCell& c = s.PinGrid(i, j, 1);
            c.PinType = pkSignal;
            c.PinL = 1e-9;
            c.SegmentCount = 1;
            c.SegmentKind = lsBondWire;
            c.SegX1[1] = 0, c.SegY1[1] = (2 * i + j) * 1e-4, c.SegX2[1] = 0.001, c.SegY2[1] = (2 * i + j) * 1e-4;
        }
    s.PinGrid(1, 2, 1).SegmentKind = s.PinGrid(2, 1, 1).SegmentKind = lsBoundary;
    ComputePackageCoupling(lsBondWire);
    // [1,1] and [2,2] are 0.3 mm apart: two shares of that pair each.
    const double lm = 0.001 * HandMutualInductance(3e-4, 0.0005);
    EXPECT_NEAR(s.PinGrid.Find(1, 1, 1)->MutualL, 2 * lm, 1e-22);
    EXPECT_NEAR(s.PinGrid.Find(2, 2, 1)->MutualL, 2 * lm, 1e-22);
    EXPECT_EQ(s.PinGrid.Find(1, 2, 1)->MutualL, 0);
}

TEST(PackageValues, TypicalMinimumAndMaximumRunOverThePinsThatExist) {
    IbisState& s = Ibis();
    struct Case {
        int type;
        double typR, minR, maxR;
    };
    for (const Case& c : {Case{pfQfp, 0.2, 0.1, 0.3}, Case{pfBga, 0.2, 0.1, 0.3}}) {
        s = IbisState{};
        s.PackageType = static_cast<std::uint8_t>(c.type);
        s.PinCount = 3;
        s.GridMaxColumn[1] = 2;
        s.GridMaxRow[1] = 2;  // the grid's cell [2, 2] holds no pin
        const double r[] = {0.1, 0.2, 0.3};
        for (int n = 1; n <= 3; ++n) {
            IbisPinCell& cell = c.type == pfBga ? s.PinGrid(1 + (n - 1) / 2, 1 + (n - 1) % 2, 1) : s.PinGrid(1, n, 1);
            cell.PinType = pkSignal;
            cell.PinR = r[n - 1];
            cell.PinL = r[n - 1] * 1e-8;
            cell.PinC = r[n - 1] * 1e-11;
        }
        if (c.type == pfBga) s.PinGrid(2, 2, 1);  // an empty cell that was stored
        ASSERT_TRUE(ComputePackageRLC());
        EXPECT_NEAR(s.RPackTyp, c.typR, 1e-15) << c.type;
        EXPECT_EQ(s.RPackMin, c.minR) << c.type;
        EXPECT_EQ(s.RPackMax, c.maxR) << c.type;
        EXPECT_NEAR(s.LPackTyp, c.typR * 1e-8, 1e-22);
        EXPECT_EQ(s.CPackMax, c.maxR * 1e-11);
    }
}

TEST(PackageValues, NoPinsGiveZeroAndTooManyPeripheralPinsAreRefused) {
    IbisState& s = Ibis();
    s.PackageType = pfBga;
    s.RPackTyp = 7;
    ASSERT_TRUE(ComputePackageRLC());
    EXPECT_EQ(s.RPackTyp, 0);
    EXPECT_EQ(s.LPackMin, 0);

    s.PackageType = pfQfp;
    s.PinCount = 300;
    s.RPackTyp = 7;
    EXPECT_FALSE(ComputePackageRLC());
    EXPECT_EQ(s.RPackTyp, 7);
    EXPECT_NO_THROW(ComputePackageCoupling(lsBondWire));
    // A csp package keeps its values.
    s.PackageType = pfCsp;
    EXPECT_TRUE(ComputePackageRLC());
    EXPECT_EQ(s.RPackTyp, 7);
}

TEST(PackageValues, TheFilterTextIsTakenOnlyWhenValid) {
    struct Case {
        const char* text;
        double filter;
        const char* shown;
    };
    const Case cases[] = {{"0.5", 0.5, "0.500"}, {"abc", 0.2, "abc"}, {"150", 0.2, "150"}, {"12.25", 12.25, "12.250"}};
    for (const Case& c : cases) {
        PackageRlc().CouplingFilterK = 0.2;
        EXPECT_EQ(ApplyCouplingFilterText(c.text), c.shown) << c.text;
        EXPECT_EQ(PackageRlc().CouplingFilterK, c.filter) << c.text;
    }
}

}  // namespace
