// The component tables: family names, model look-up, the pin grid that stores only
// the cells written, and the package names that reach the same entries.
#include "ibis/reader/ibis_tables.h"
#include "schematic/extraction.h"
#include "util/errors.h"

#include <gtest/gtest.h>

namespace {

TEST(IbisTables, FamilyNamesAndOutsideValues) {
    // Family codes 0 to 8 each have a name; 9, -1 and 255 lie outside that set and all read as
    // "?".
    const std::pair<int, const char*> cases[] = {{0, "bga"}, {1, "pga"}, {2, "csp"},  {3, "dil"},  {4, "sop"},
                                                 {5, "tssop"}, {6, "qfp"}, {7, "qfn"}, {8, "soic"}, {9, "?"},
                                                 {-1, "?"},  {255, "?"}};
    for (const auto& [type, name] : cases) EXPECT_EQ(PackageTypeName(type), name) << type;
}

TEST(IbisTables, FindModelTakesTheHighestSlotOfAName) {
    IbisState& s = Ibis();
    // Only slots 1 to ModelCount are searched, so slot 4 is never seen. A name held by slots 1 and
    // 3 gives 3, the comparison keeps letter case, and 0 means not found.
    s.ModelCount = 3;
    s.Models[1].Name = "io";
    s.Models[2].Name = "out";
    s.Models[3].Name = "io";
    s.Models[4].Name = "beyond";  // past the count
    EXPECT_EQ(FindIbisModel("io"), 3);
    EXPECT_EQ(FindIbisModel("out"), 2);
    EXPECT_EQ(FindIbisModel("IO"), 0);
    EXPECT_EQ(FindIbisModel("beyond"), 0);
}

TEST(IbisTables, GridStoresOnlyTheCellsWrittenAndReadsOthersAsEmpty) {
    IbisPinGrid& g = Ibis().PinGrid;
    EXPECT_EQ(g.StoredColumns(1), 0);
    // Cell (256, 256, 2) is within range but was never written, so Find gives null and PinType
    // reads as empty instead of throwing.
    EXPECT_EQ(g.Find(256, 256, 2), nullptr);
    EXPECT_EQ(g.PinType(256, 256, 2), pkEmpty);
    // Writing cell (3, 5) of die 1 grows that die's stored extent to 3 columns and 5 rows; die 2
    // keeps an extent of 0.
    g(3, 5, 1).PinType = pkSignal;
    EXPECT_EQ(g.StoredColumns(1), 3);
    EXPECT_EQ(g.StoredRows(1), 5);
    EXPECT_EQ(g.StoredColumns(2), 0);
    // A cell created on the way reads as cleared at its own grid numbers.
    const IbisPinCell* between = g.Find(3, 2, 1);
    ASSERT_NE(between, nullptr);
    EXPECT_TRUE(between->Empty());
    EXPECT_EQ(between->PosX, 3);
    EXPECT_EQ(between->PosY, 2);
    EXPECT_EQ(between->Reserved2, 1e-13);
    // After ClearDie(1), the cell written above reads as empty again.
    g.ClearDie(1);
    EXPECT_EQ(g.PinType(3, 5, 1), pkEmpty);
}

TEST(IbisTables, AnEmptyCellIsEmptyWhateverItsOtherFields) {
    IbisPinCell& c = Ibis().PinGrid(1, 1, 1);
    c.SignalName = "A";
    c.ModelName = "io";
    c.PinR = 1;
    // Emptiness depends only on PinType, so the name, model and resistance set here do not count.
    EXPECT_TRUE(c.Empty());
    c.PinType = pkGround;
    EXPECT_FALSE(c.Empty());
}

TEST(IbisTables, ClearingACellKeepsItsLastSegmentKind) {
    IbisPinCell& c = Ibis().PinGrid(2, 4, 1);
    c.PinType = pkPower;
    c.SegmentKind = 6;
    c.SegmentCount = 3;
    c.SegR[3] = 1;
    c.PinL = 2;
    // Clear is given the cell's grid numbers so the position can be reset. The segment count,
    // segment values and PinL go to zero, while SegmentKind stays at 6.
    c.Clear(2, 4);
    EXPECT_EQ(c.PinType, pkEmpty);
    EXPECT_EQ(c.SegmentKind, 6);
    EXPECT_EQ(c.SegmentCount, 0);
    EXPECT_EQ(c.SegR[3], 0);
    EXPECT_EQ(c.PinL, 0);
}

TEST(IbisTables, IndicesOutsideTheTablesAreRangeErrors) {
    IbisPinGrid& g = Ibis().PinGrid;
    // Grid columns, rows and dies count from 1, rows stop at 256 and dies at 2. Pin-list rows stop
    // at 2500, and curve points stop at 512.
    EXPECT_THROW(g(0, 1, 1), RangeError);
    EXPECT_THROW(g(1, 257, 1), RangeError);
    EXPECT_THROW(g(1, 1, 3), RangeError);
    EXPECT_THROW(PinListRowOf(2501, 1), RangeError);
    EXPECT_THROW(PinListColumnOf(1, 0), RangeError);
    EXPECT_THROW(Ibis().Models[0].Pullup.Point(513), RangeError);
}

TEST(IbisTables, PackageNamesReachTheSameEntries) {
    // PackagePinCount is assignable, and the write lands in Ibis().PinCount.
    PackagePinCount() = 12;
    EXPECT_EQ(Ibis().PinCount, 12);
    SetPinListEntry(7, 2, 4, 9);
    EXPECT_EQ(PinLayoutColumn(7, 2), 4);
    EXPECT_EQ(PinLayoutRow(7, 2), 9);
    // Entry 8 was never set, so it reads as row 0.
    EXPECT_EQ(PinLayoutRow(8, 2), 0);
    // Row first in the package name, column first in the grid.
    PackageLayout(9, 4, 2).PosX = 0.0125;
    EXPECT_EQ(Ibis().PinGrid(4, 9, 2).PosX, 0.0125);
}

TEST(IbisTables, ExtractionLeavesThePinCountOfTheLoadedComponent) {
    Ibis().PinCount = 48;
    // Extraction leaves PinCount as it was.
    ExtractCircuit();
    EXPECT_EQ(PackagePinCount(), 48);
}

}  // namespace

namespace {

TEST(IbisPinPathTest, FromThePinsPositionToTheDieCentreOrThePitchTimesTheHalfGrid) {
    IbisState& s = Ibis();
    // Pin 3 of die 1 maps to grid cell (2, 5), so Xs = 0.024 + 0.001 = 0.025 and Ys = 0.024 +
    // 0.002 = 0.026. With no die, the end is start plus pitch times half grid: 0.024 + 0.0005 × 4
    // = 0.026 and 0.024 + 0.0005 × 6 = 0.027.
    SetPinListEntry(3, 1, 2, 5);
    IbisPinCell& c = s.PinGrid(2, 5, 1);
    c.PinType = pkSignal;
    c.PosX = 0.001;
    c.PosY = 0.002;
    s.PackageXStart = s.PackageYStart = 0.024;
    s.PackagePitch[1] = 0.0005;
    s.GridHalfColumns = 4;
    s.GridHalfRows = 6;
    s.LeadAltitude[1] = 0.0003;
    IbisPinPath p;
    ASSERT_TRUE(PackagePinPathOf(3, p));
    EXPECT_DOUBLE_EQ(p.Xs, 0.025);
    EXPECT_DOUBLE_EQ(p.Ys, 0.026);
    EXPECT_DOUBLE_EQ(p.Xe, 0.026);
    EXPECT_DOUBLE_EQ(p.Ye, 0.027);
    EXPECT_DOUBLE_EQ(p.BondInductancePerLength, 4e-7);
    EXPECT_DOUBLE_EQ(p.LeadAltitude, 0.0003);
    // With a die defined, the end is start plus the die centre: 0.024 + 0.002 + 0.002/2 = 0.027,
    // and 0.024 + 0.001 + 0.004/2 = 0.027.
    s.DieDefined[1] = true;
    s.DieXStart[1] = 0.002;
    s.DieWidth[1] = 0.002;
    s.DieYStart[1] = 0.001;
    s.DieHeight[1] = 0.004;
    ASSERT_TRUE(PackagePinPathOf(3, p));
    EXPECT_DOUBLE_EQ(p.Xe, 0.027);
    EXPECT_DOUBLE_EQ(p.Ye, 0.027);
    // Pins outside the list or never stored give nothing.
    for (int n : {0, 2, 4, 2500}) EXPECT_FALSE(PackagePinPathOf(n, p)) << n;
}

}  // namespace
