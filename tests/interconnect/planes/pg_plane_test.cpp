/*
 * Tests the power-ground plane model: default board and port values, port limits, observed and
 * loaded port lists, per-port loads, the shared Touchstone model table, setter limits, result
 * invalidation after edits, and computed port positions. Ports are numbered from 1. Deleting a
 * port renumbers every later port and every list and load that refers to one.
 */
#include "interconnect/planes/pg_plane.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

TEST(PGPlane, StartsWithOneObservedPortOnTheDefaultBoard) {
    PGPlane pg;
    EXPECT_EQ(pg.NbPort, 1);
    EXPECT_EQ(pg.GetPortName(1), "P1");
    EXPECT_EQ(pg.ListPortObs, std::vector<int>{1});
    EXPECT_TRUE(pg.ListPortLoad.empty());
    EXPECT_DOUBLE_EQ(pg.Wpcb, 0.1);
    EXPECT_DOUBLE_EQ(pg.Tpcb, 0.0004);
    EXPECT_DOUBLE_EQ(pg.epsr, 4.5);
    EXPECT_DOUBLE_EQ(pg.cond, 5.7e7);
    EXPECT_EQ(PGPlane(25).NbPort, 20);
}

TEST(PGPlane, AddPortRefusesAFullBoardAndPositionsOffThePlane) {
    PGPlane pg;
    // AddPort takes millimetres from the board centre, and the default board is 0.1 m wide, so 60
    // mm lies 10 mm beyond the 50 mm half-width.
    EXPECT_EQ(pg.AddPort("A", 60, 0, true), "The port must lie on the PG plane surface !");
    // 50 mm is exactly half of Wpcb, so a port on the boundary is accepted.
    EXPECT_EQ(pg.AddPort("B", 50, -50, true), "");  // on the edge
    EXPECT_EQ(pg.NbPort, 2);
    while (!pg.ReachNbMaxPort()) ASSERT_EQ(pg.AddPort("x", 0, 0, false), "");
    EXPECT_EQ(pg.AddPort("C", 0, 0, true), "Max port number (= 20) reached !");
    EXPECT_EQ(pg.NbPort, 20);
}

TEST(PGPlane, DeletingAPortRenumbersTheLaterPortsAndTheMarkLists) {
    PGPlane pg(4);
    pg.SetNonePortObserv();
    // The observed list keeps marks in the order they were set and ignores a repeat.
    for (int p : {3, 1, 4}) pg.SetPortObserv(p, true);
    pg.SetPortObserv(3, true);  // already marked
    EXPECT_EQ(pg.ListPortObs, (std::vector<int>{3, 1, 4}));
    pg.SetPortObserv(1, false);
    EXPECT_EQ(pg.ListPortObs, (std::vector<int>{3, 4}));
    pg.SetPortPos(4, 0.01, 0.02);
    pg.AddLoad(4, true);
    pg.SetRLCLoad(4, 1, 1, 2e-9, 3e-9);
    // Port 4 becomes port 3 and takes its position, load and observed mark with it, but its name
    // stays "P4".
    pg.DeleteOnePort(3);
    EXPECT_EQ(pg.ListPortObs, std::vector<int>{3});
    EXPECT_EQ(pg.ListPortLoad, std::vector<int>{3});
    EXPECT_EQ(pg.GetPortName(3), "P4");
    EXPECT_DOUBLE_EQ(pg.GetPortPos(3).y, 0.02);
    EXPECT_EQ(pg.GetLoad(3, 1).LoadNature, "RLC");
    EXPECT_EQ(pg.NbPort, 3);
}

TEST(PGPlane, LoadsAreLimitedToThreeAndMarkThePortOnce) {
    PGPlane pg;
    // The fourth AddLoad is ignored, and the port enters ListPortLoad only once.
    for (int i = 0; i < 4; ++i) pg.AddLoad(1, true);
    EXPECT_EQ(pg.GetPortLoadNb(1), 3);
    EXPECT_EQ(pg.ListPortLoad, std::vector<int>{1});
    pg.DeleteOneLoadOnePort(1, 1);
    pg.DeleteOneLoadOnePort(1, 1);
    EXPECT_TRUE(pg.IsPortLoad(1));
    // Removing the last remaining load also clears the port's load mark.
    pg.DeleteOneLoadOnePort(1, 1);
    EXPECT_FALSE(pg.IsPortLoad(1));
    EXPECT_EQ(pg.GetPortLoadNb(1), 0);
}

TEST(PGPlane, TouchstoneModelsAreSharedCountedAndRenumbered) {
    PGPlane pg(2);
    for (int n = 1; n <= 3; ++n) pg.AddLoad(1, true);
    pg.AddLoad(2, true);
    pg.SetTouchstoneLoad(1, 1, "/d/a.s1p");
    pg.SetTouchstoneLoad(1, 2, "/d/b.s2p");
    pg.SetTouchstoneLoad(2, 1, "/d/b.s2p");
    // Only the s1p and s2p extensions are accepted here, so load 3 keeps nature "None" and adds no
    // model.
    pg.SetTouchstoneLoad(1, 3, "/d/c.s3p");  // refused extension
    EXPECT_EQ(pg.GetLoad(1, 3).LoadNature, "None");
    // The same file path used by two loads is stored once with a use count of 2, so the table has
    // a.s1p and b.s2p.
    ASSERT_EQ(pg.NbTouchstoneModel(), 2);
    EXPECT_EQ(pg.TouchstoneModel[1].ModelName, "b.s2p");
    EXPECT_EQ(pg.TouchstoneModel[1].NbPort, 2);
    EXPECT_EQ(pg.TouchstoneModel[1].NbUse, 2);
    pg.DeleteOneLoadOnePort(1, 1);  // the only user of a.s1p
    ASSERT_EQ(pg.NbTouchstoneModel(), 1);
    // Loads refer to models from 1 while TouchstoneModel is indexed from 0. Once a.s1p is dropped,
    // b.s2p moves from index 1 to index 0, and both of its loads now hold 1.
    EXPECT_EQ(pg.GetLoad(1, 1).TouchFileModel, 1);  // b.s2p moved down
    EXPECT_EQ(pg.GetLoad(2, 1).TouchFileModel, 1);
    pg.DeleteOnePort(1);
    // Deleting port 1 removes one user of b.s2p, so the model stays in the table with a count of
    // 1.
    EXPECT_EQ(pg.TouchstoneModel[0].NbUse, 1);
    for (int i = 0; i < 9; ++i) EXPECT_GT(pg.AddOneTouchstoneModel("/m" + std::to_string(i) + ".s1p"), 0);
    // With 1 model already stored, the nine additions make 10, and the next one is refused with a
    // return of 0.
    EXPECT_EQ(pg.AddOneTouchstoneModel("/eleventh.s1p"), 0);
}

TEST(PGPlane, SettersKeepTheirLimits) {
    PGPlane pg;
    pg.SetModelOrderOnOneAxis("x", 5000);
    pg.SetModelOrderOnOneAxis("z", 7);
    // 5000 is clamped to 1000. The unknown axis "z" changes nothing, so OrderY keeps 50.
    EXPECT_EQ(pg.OrderX, 1000);
    EXPECT_EQ(pg.OrderY, 50);
    pg.SetFreqSweepType("Lin");
    EXPECT_EQ(pg.SweepFreqType, "Lin");
    pg.SetFreqSweepType("lin");
    // The match is case-sensitive: any value other than "Lin" selects "Log".
    EXPECT_EQ(pg.SweepFreqType, "Log");
    pg.SetParamPGPlane("NbF", 2.5);
    // The count is truncated to an integer: 2.5 becomes 2.
    EXPECT_EQ(pg.NbFreq, 2);
}

// Every edit of ports, marks or loads leaves no readable result behind.
TEST(PGPlane, EditsOfPortsMarksAndLoadsInvalidateTheResults) {
    const std::vector<std::pair<const char*, std::function<void(PGPlane&)>>> edits = {
        {"add port", [](PGPlane& p) { p.AddPort("P3", 10, 10, false); }},
        {"delete port", [](PGPlane& p) { p.DeleteOnePort(2); }},
        {"move port", [](PGPlane& p) { p.SetPortPos(1, 0.01, 0.01); }},
        {"unmark", [](PGPlane& p) { p.SetPortObserv(1, false); }},
        {"mark all", [](PGPlane& p) { p.SetAllPortObserv(); }},
        {"load mark", [](PGPlane& p) { p.SetPortLoad(2, true); }},
        {"add load", [](PGPlane& p) { p.AddLoad(1, true); }},
        {"rlc", [](PGPlane& p) { p.SetRLCLoad(2, 1, 5, 0, 1e-9); }},
        {"load none", [](PGPlane& p) { p.SetLoadToNone(2, 1); }},
        {"delete load", [](PGPlane& p) { p.DeleteOneLoadOnePort(2, 1); }},
    };
    for (const auto& [name, edit] : edits) {
        // Each edit starts from a fresh, fully computed plane with an RLC load on port 2, using
        // small orders and 2 frequencies per decade to keep it quick.
        PGPlane pg(2);
        pg.SetPortPos(2, 0.02, 0.02);
        pg.AddLoad(2, true);
        pg.SetRLCLoad(2, 1, 1, 0, 1e-6);
        pg.SetModelOrderOnBothAxis(5, 5);
        pg.SetParamPGPlane("NbFreqDec", 2);
        // Initialisation, the double-sum response and the load response must run in this order
        // before any result can be read.
        ASSERT_TRUE(pg.InitPGResponseComputation());
        ASSERT_TRUE(pg.ComputePGPlaneResponse_DoubleSum());
        ASSERT_TRUE(pg.ComputePGPlaneLoadResponse());
        ASSERT_GT(pg.GetZPG_Obs_Module(1, 1, 1, false), 0) << name;
        edit(pg);
        EXPECT_FALSE(pg.ResultsValid()) << name;
        // After an edit, the getters return 0 and the load response refuses to run until the plane
        // is computed again.
        EXPECT_EQ(pg.GetZPG_Obs_Module(1, 1, 1, true), 0) << name;
        EXPECT_EQ(pg.GetZPG_Compute_Complexe(1, 1, 1, false).Re, 0) << name;
        EXPECT_FALSE(pg.ComputePGPlaneLoadResponse()) << name;
    }
}

TEST(PGPlane, DeletingAPortShiftsItsComputedPosition) {
    PGPlane pg(3);
    pg.SetPortPos(2, 0.01, 0.02);
    pg.SetPortPos(3, -0.03, 0.04);
    pg.SetModelOrderOnBothAxis(2, 2);
    ASSERT_TRUE(pg.InitPGResponseComputation());
    pg.DeleteOnePort(1);
    // Computed positions are measured from a corner, offset by half the 0.1 m board: (0.01, 0.02)
    // becomes (0.06, 0.07), and old port 3 at x = -0.03 becomes 0.02.
    EXPECT_DOUBLE_EQ(pg.GetPortPosCalcul(1).x, 0.06);
    EXPECT_DOUBLE_EQ(pg.GetPortPosCalcul(1).y, 0.07);
    EXPECT_DOUBLE_EQ(pg.GetPortPosCalcul(2).x, 0.02);
    // The freed third slot reads 0.
    EXPECT_DOUBLE_EQ(pg.GetPortPosCalcul(3).x, 0);
}

}  // namespace
