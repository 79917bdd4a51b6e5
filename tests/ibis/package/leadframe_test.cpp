// The package leadframe layouts on small packages set up by hand.
#include "ibis/reader/ibis_tables.h"
#include "ibis/package/leadframe.h"
#include "util/ui_port.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// A four-sided package of 8 pins, 2 per side: body 4 mm square, pitch 1 mm,
// cavity 2 mm, die 0.6 mm; pin 4 not connected.
void SetUpQfp8() {
    IbisState& s = Ibis();
    s.PackageType = pfQfp;
    s.GridMaxColumn[1] = 2;
    s.GridMaxRow[1] = 2;
    s.PackagePitch[1] = 0.001;
    s.PackageWidth = s.PackageHeight = 0.004;
    s.PackageCavity = 0.002;
    s.DieWidth[1] = s.DieHeight[1] = 0.0006;
    s.PackageRPul = 10;
    s.PackageLPul = 4e-7;
    s.PackageCPul = 1e-10;
    for (int n = 1; n <= 8; ++n) {
        IbisPinCell& c = s.PinGrid(1, n, 1);
        c.PinType = n == 4 ? pkNotConnected : pkSignal;
        c.SignalName = "S" + std::to_string(n);
    }
}

const IbisPinCell& Cell(int column, int row, int die = 1) { return *Ibis().PinGrid.Find(column, row, die); }

TEST(Leadframe, FourSidedPinsGoRoundTheBody) {
    SetUpQfp8();
    ASSERT_TRUE(GenerateQfpLeadframe(0, 0));
    struct Case {
        int pin;
        double x, y;
    };
    const Case cases[] = {{1, 0, 0.0015},     {2, 0, 0.0025},     {3, 0.0015, 0.004}, {4, 0.0025, 0.004},
                          {5, 0.004, 0.0025}, {6, 0.004, 0.0015}, {7, 0.0025, 0},     {8, 0.0015, 0}};
    for (const Case& c : cases) {
        EXPECT_NEAR(Cell(1, c.pin).PosX, c.x, 1e-15) << c.pin;
        EXPECT_NEAR(Cell(1, c.pin).PosY, c.y, 1e-15) << c.pin;
    }
}

TEST(Leadframe, APinSumsItsLeadAndBondWire) {
    SetUpQfp8();
    ASSERT_TRUE(GenerateQfpLeadframe(0, 0));
    // Pin 1 at (0, 1.5 mm): lead to the cavity's left edge at (1, 1.75) mm, bond
    // wire on to the die's left edge at (1.7, 1.95) mm.
    const double lead = std::hypot(0.001, 0.00025), bond = std::hypot(0.0007, 0.0002);
    const IbisPinCell& c = Cell(1, 1);
    EXPECT_NEAR(c.PinR, 10 * (lead + bond), 1e-12);
    EXPECT_NEAR(c.PinL, 4e-7 * (lead + bond), 1e-18);
    EXPECT_NEAR(c.PinC, 1e-10 * (lead + bond), 1e-21);
    ASSERT_EQ(c.SegmentCount, 2);
    EXPECT_NEAR(c.SegX2[1], 0.001, 1e-15);
    EXPECT_NEAR(c.SegY2[1], 0.00175, 1e-15);
    EXPECT_NEAR(c.SegX2[2], 0.0017, 1e-15);
    EXPECT_NEAR(c.SegY2[2], 0.00195, 1e-15);
    EXPECT_EQ(c.SegmentKind, lsBondWire);
    // The not-connected pin gets its lead only.
    EXPECT_EQ(Cell(1, 4).SegmentCount, 1);
    EXPECT_EQ(Cell(1, 4).SegmentKind, lsLead);
}

TEST(Leadframe, WithoutPinToCavityTheBondWireStillStartsAtTheCavity) {
    SetUpQfp8();
    Ibis().LayoutPinToCavity = false;
    ASSERT_TRUE(GenerateQfpLeadframe(0, 0));
    const IbisPinCell& c = Cell(1, 1);
    ASSERT_EQ(c.SegmentCount, 1);
    EXPECT_NEAR(c.SegX1[1], 0.001, 1e-15);
    EXPECT_NEAR(c.PinR, 10 * std::hypot(0.0007, 0.0002), 1e-12);
}

TEST(Leadframe, TwoRowPackage) {
    IbisState& s = Ibis();
    s.GridMaxRow[1] = 2;
    s.PackagePitch[1] = 0.001;
    s.PackageWidth = s.PackageHeight = 0.004;
    for (int n = 1; n <= 4; ++n) s.PinGrid(1, n, 1).PinType = pkSignal;
    ASSERT_TRUE(GenerateDilLeadframe(0, 0));
    const std::pair<double, double> at[] = {{0, 0.0015}, {0, 0.0025}, {0.004, 0.0025}, {0.004, 0.0015}};
    for (int n = 1; n <= 4; ++n) {
        EXPECT_NEAR(Cell(1, n).PosX, at[n - 1].first, 1e-15) << n;
        EXPECT_NEAR(Cell(1, n).PosY, at[n - 1].second, 1e-15) << n;
        EXPECT_EQ(Cell(1, n).SegmentCount, 2) << n;
    }
}

TEST(Leadframe, GridCornerBallGoesToTheSideEdgeAndInnerBallsGetNoBoundary) {
    IbisState& s = Ibis();
    s.GridMaxColumn[1] = s.GridMaxRow[1] = 4;
    s.PackagePitch[1] = 0.001;
    s.PackageWidth = s.PackageHeight = 0.004;
    s.PackageCavity = 0.002;
    for (int i = 1; i <= 4; ++i)
        for (int j = 1; j <= 4; ++j) s.PinGrid(i, j, 1).PinType = pkSignal;
    ASSERT_TRUE(GenerateBgaLeadframe(0, 0));
    const IbisPinCell& corner = Cell(1, 1);
    EXPECT_NEAR(corner.PosX, 0.0005, 1e-15);
    EXPECT_NEAR(corner.PosY, 0.0005, 1e-15);
    ASSERT_EQ(corner.SegmentCount, 4);  // ball, lead, bond wire, boundary
    EXPECT_EQ(corner.SegmentKind, lsBoundary);
    EXPECT_EQ(corner.SegX2[4], 0);
    EXPECT_NEAR(corner.SegY2[4], 0.0005, 1e-15);
    EXPECT_EQ(corner.SegR[1], BallR);
    EXPECT_NEAR(corner.LineLength,
                std::hypot(corner.SegX2[2] - corner.SegX1[2], corner.SegY2[2] - corner.SegY1[2]) +
                    std::hypot(corner.SegX2[3] - corner.SegX1[3], corner.SegY2[3] - corner.SegY1[3]) + 0.0005,
                1e-15);
    const IbisPinCell& inner = Cell(2, 2);
    EXPECT_EQ(inner.SegmentCount, 3);  // ball, lead, bond wire
    EXPECT_EQ(inner.SegmentKind, lsBondWire);
    // A ball whose cavity point shares a coordinate with it gets no lead: on a 3 by 3
    // grid the corner ball lies on the diagonal, level with the cavity's left edge.
    s.GridMaxColumn[1] = s.GridMaxRow[1] = 3;
    ASSERT_TRUE(GenerateBgaLeadframe(0, 0));
    EXPECT_EQ(Cell(1, 1).SegmentCount, 3);  // ball, bond wire, boundary
}

TEST(Leadframe, AnEmptyGridDieGetsPositionsOnlyAndTheCountOfCellsVisited) {
    RecordingUserPort port;
    UserPort* previous = SetUi(&port);
    IbisState& s = Ibis();
    s.GridMaxColumn[2] = 3;
    s.GridMaxRow[2] = 2;
    s.CurrentDie = 2;
    const bool done = GenerateBgaLeadframe(0, 0);
    SetUi(previous);
    ASSERT_TRUE(done);
    EXPECT_EQ(port.status[0].back(), "No number  :6");
    EXPECT_EQ(Cell(3, 2, 2).SegmentCount, 0);
    EXPECT_NE(Cell(3, 2, 2).PosX, 3);  // placed, no longer the grid number
}

// ---- behaviour that differs from a literal reading of the old layouts ----

TEST(LeadframeMends, ARunStartsFromClearedTotals) {
    SetUpQfp8();
    ASSERT_TRUE(GenerateQfpLeadframe(0, 0));
    const double r = Cell(1, 1).PinR, l = Cell(1, 1).PinL, c = Cell(1, 1).PinC;
    ASSERT_TRUE(GenerateQfpLeadframe(0, 0));
    EXPECT_EQ(Cell(1, 1).PinR, r);
    EXPECT_EQ(Cell(1, 1).PinL, l);
    EXPECT_EQ(Cell(1, 1).PinC, c);
    EXPECT_EQ(Cell(1, 1).SegmentCount, 2);
}

TEST(LeadframeMends, TooManyPinsOrAGridPastTheTableGiveAMessageAndNoLayout) {
    RecordingUserPort port;
    UserPort* previous = SetUi(&port);
    IbisState& s = Ibis();
    s.GridMaxColumn[1] = 64;
    s.GridMaxRow[1] = 65;  // 258 pins round four sides
    const bool qfp = GenerateQfpLeadframe(0, 0);
    s.GridMaxRow[1] = 129;  // 258 pins in two rows
    const bool dil = GenerateDilLeadframe(0, 0);
    s.GridMaxColumn[1] = 300;
    s.GridMaxRow[1] = 2;
    const bool bga = GenerateBgaLeadframe(0, 0);
    SetUi(previous);
    EXPECT_FALSE(qfp);
    EXPECT_FALSE(dil);
    EXPECT_FALSE(bga);
    ASSERT_EQ(port.status[0].size(), 3u);
    EXPECT_EQ(port.status[0][0], TooManyPinsText(258));
    EXPECT_EQ(port.status[0][1], TooManyPinsText(258));
    EXPECT_EQ(s.PinGrid.StoredColumns(1), 0);  // nothing written
}

}  // namespace
