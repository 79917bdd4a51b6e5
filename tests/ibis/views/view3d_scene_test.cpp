// The 3-D package viewer's logic: families, pin colours, the scale, locating a
// pin, the layout at each opening and on a die change, and the scene's
// primitive lists for small packages set up by hand or read from a file.
#include "ibis/reader/ibis_reader.h"
#include "ibis/reader/ibis_tables.h"
#include "ibis/package/leadframe.h"
#include "ibis/reader/package_map_style.h"
#include "ibis/views/view3d_scene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

// A 3 x 3 ball grid, 6 mm square body, pitch 1 mm: ground in the middle,
// power at (1, 1), signals VDD_3 / vdd_4 / IO_n elsewhere, one empty cell.
void SetUpGrid() {
    IbisState& s = Ibis();
    s.PackageType = pfBga;
    s.GridMaxColumn[1] = s.GridMaxRow[1] = 3;
    s.PackageWidth = s.PackageHeight = 0.006;
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 3; ++j) {
            if (i == 3 && j == 3) continue;
            IbisPinCell& c = s.PinGrid(i, j, 1);
            c.PinType = (i == 2 && j == 2) ? pkGround : (i == 1 && j == 1) ? pkPower : pkSignal;
            c.SignalName = "IO_" + std::to_string(i * 10 + j);
            c.PinName = std::to_string(i * 10 + j);
            c.ModelName = "io";
        }
    s.PinGrid(1, 2, 1).SignalName = "VDD_3";
    s.PinGrid(1, 3, 1).SignalName = "vdd_4";
    s.PinCount = 8;
    IbisPackagePicture().LocatedPinColumn = IbisPackagePicture().LocatedPinRow = 0;
    ASSERT_TRUE(LayoutLoadedPackage());
}

// A two-row package of 8 pins.
void SetUpDil() {
    IbisState& s = Ibis();
    s.PackageType = pfDil;
    s.GridMaxColumn[1] = 1;
    s.GridMaxRow[1] = 4;
    s.PackageWidth = s.PackageHeight = 0.006;
    for (int n = 1; n <= 8; ++n) {
        IbisPinCell& c = s.PinGrid(1, n, 1);
        c.PinType = pkSignal;
        c.SignalName = "S" + std::to_string(n);
        c.PinName = std::to_string(n);
    }
    s.PinCount = 8;
}

int CountOps(const SceneFrame& f, SceneOpKind kind) {
    return static_cast<int>(std::count_if(f.ops.begin(), f.ops.end(), [&](const SceneOp& o) { return o.kind == kind; }));
}

TEST(View3dScene, SignalFamiliesAndTheFamilyList) {
    const std::pair<const char*, const char*> cases[] = {
        {"VDD_3", "VDD_"}, {"_A", ""}, {"A_", ""}, {"A-B_C", "A-"}, {"X", ""}, {"ab_", ""}, {"a_b_", "a_"}};
    for (const auto& [name, family] : cases) EXPECT_EQ(SignalFamily(name), family) << name;

    SetUpGrid();
    const std::vector<std::string> items = FamilyItems({"VCC", "GND"});
    // vdd_ is VDD_ when letter case is ignored; the IO_ names make one family.
    const std::vector<std::string> expected{"*",      "all power", "all gnd", "all input", "all output", "all io",
                                            "all nc", "IO_",       "VDD_",    "+VCC",      "+GND"};
    EXPECT_EQ(items, expected);
}

TEST(View3dScene, PinColoursByKindFamilyAndValue) {
    SetUpGrid();
    IbisState& s = Ibis();
    View3dControls ctl;
    ctl.FamilyText = "*";
    EXPECT_EQ(PinDisplayColor(2, 2, 1, ctl), 0xFF0000u);  // ground blue
    EXPECT_EQ(PinDisplayColor(1, 1, 1, ctl), 0x0000FFu);  // power red
    EXPECT_EQ(PinDisplayColor(3, 3, 1, ctl), 0xFFFFFFu);  // empty white
    EXPECT_EQ(PinDisplayColor(2, 3, 1, ctl), 0x00FFFFu);  // signal: the ball colour
    ctl.FamilyText = "VDD_";
    ctl.FamilyIndex = 8;
    View3d().FamilyColors[8] = 0x123456;
    EXPECT_EQ(PinDisplayColor(1, 2, 1, ctl), 0x123456u);
    EXPECT_EQ(PinDisplayColor(1, 3, 1, ctl), 0x123456u);  // vdd_4: the prefix ignores letter case

    // By inductance (red) and capacitance (green over the ball colour's green) at InfoScale 0.1.
    View3d().InfoScale = 0.1;
    ctl.FamilyText.clear();
    struct Case {
        int info;
        double l, c;
        std::uint32_t colour;
    };
    const Case cases[] = {
        {1, 1e-9, 0, 0x000064},      {1, 2.55e-9, 0, 0x0000FF}, {3, 9e-9, 0, 0x0000FF},
        {2, 1e-9, 0, 0x00FFFF},      // size only: the colour stays
        {4, 0, 0.2e-12, 0x00FF00},   // 20 on top of green 255 stays 255 and does not reach blue
        {6, 0, 10e-12, 0x00FF00},
    };
    for (const Case& c : cases) {
        IbisPinCell& cell = s.PinGrid(2, 3, 1);
        cell.PinL = c.l;
        cell.PinC = c.c;
        ctl.InfoIndex = c.info;
        EXPECT_EQ(PinDisplayColor(2, 3, 1, ctl), c.colour) << c.info << " " << c.l << " " << c.c;
    }
    View3d().BallColor = 0x000000;
    EXPECT_EQ(PinDisplayColor(2, 3, 1, ctl), 0x00FF00u);  // 1000 * 0.1 * 10 pF saturates at 255
    s.PinGrid(2, 3, 1).PinC = 0.5e-12;
    EXPECT_EQ(PinDisplayColor(2, 3, 1, ctl), 0x003200u);

    // The located cell is purple, an empty one is not marked.
    IbisPackagePicture().LocatedPinColumn = 2;
    IbisPackagePicture().LocatedPinRow = 3;
    EXPECT_EQ(PinDisplayColor(2, 3, 1, ctl), 0x800080u);
    IbisPackagePicture().LocatedPinColumn = IbisPackagePicture().LocatedPinRow = 3;
    EXPECT_EQ(PinDisplayColor(3, 3, 1, {}), 0xFFFFFFu);
}

TEST(View3dScene, ScaleAtTrackBarPositions) {
    const std::pair<int, double> cases[] = {{-10, 0.0072538}, {0, 0.1}, {1, 0.13}, {10, 1.3785849}};
    for (const auto& [pos, scale] : cases) EXPECT_NEAR(InfoScaleAt(pos), scale, 1e-7) << pos;
    // Ball sizes follow 1.3^position.
    SetUpGrid();
    View3dControls ctl;
    ctl.TrackScale = 2;
    const SceneFrame f = BuildScene(ctl);
    const auto ball = std::find_if(f.ops.begin(), f.ops.end(), [](const SceneOp& o) { return o.kind == SceneOpKind::Sphere; });
    ASSERT_NE(ball, f.ops.end());
    EXPECT_NEAR(ball->radius, 0.3 * 1.69, 1e-9);
}

TEST(View3dScene, LocateTakesRanksUpToTheEndOfThePinList) {
    SetPinListEntry(5, 1, 2, 3);
    SetPinListEntry(2499, 1, 7, 8);
    LocateResult r = LocatePin(4, "IO_23_23");
    EXPECT_EQ(r.Caption, "Locate \"IO_23_23\"");
    EXPECT_TRUE(r.Message.empty());
    EXPECT_EQ(IbisPackagePicture().LocatedPinColumn, 2);
    EXPECT_EQ(IbisPackagePicture().LocatedPinRow, 3);
    r = LocatePin(2498, "last");
    EXPECT_EQ(IbisPackagePicture().LocatedPinColumn, 7);
    // Rank 2500 lies past the list: refused with a message, nothing located.
    r = LocatePin(2499, "past");
    EXPECT_EQ(r.Message, LocateRefusedText(2499));
    EXPECT_EQ(r.Caption, "Locate ");
    EXPECT_EQ(IbisPackagePicture().LocatedPinColumn, 0);
    EXPECT_EQ(View3d().LocatedPinName, "<?>");
    r = LocatePin(-1, "");
    EXPECT_TRUE(r.Message.empty());
    EXPECT_EQ(r.Caption, "Locate ");
}

TEST(View3dScene, OpeningTwiceKeepsThePackageValuesAndLines) {
    SetUpGrid();
    View3dControls ctl;
    ASSERT_TRUE(PrepareView3d(ctl));
    const IbisPinCell first = *Ibis().PinGrid.Find(1, 1, 1);
    const size_t lines = View3d().LeadSegments.size();
    EXPECT_GT(first.PinL, 0);
    ASSERT_TRUE(PrepareView3d(ctl));
    const IbisPinCell& again = *Ibis().PinGrid.Find(1, 1, 1);
    EXPECT_DOUBLE_EQ(again.PinR, first.PinR);
    EXPECT_DOUBLE_EQ(again.PinL, first.PinL);
    EXPECT_DOUBLE_EQ(again.PinC, first.PinC);
    EXPECT_EQ(View3d().LeadSegments.size(), lines);
    // Lines by kind: balls, leads and bond wires of the 8 pins, the inner ball's mark.
    int kinds[3] = {0, 0, 0};
    for (const LeadSegment& seg : View3d().LeadSegments) ++kinds[seg.Kind];
    EXPECT_GT(kinds[0], 8);
    EXPECT_GT(kinds[1], 0);
    EXPECT_GT(kinds[2], 0);
    EXPECT_EQ(View3d().LeadSegments.front().Name, "IO_11_11");
}

TEST(View3dScene, DieChangeRunsTheLayoutOfTheFamily) {
    SetUpDil();
    ASSERT_TRUE(PrepareView3d({}));
    const IbisPinCell& pin1 = *Ibis().PinGrid.Find(1, 1, 1);
    const double x = pin1.PosX, y = pin1.PosY, l = pin1.PinL;
    RelayoutForDie(0);
    // The two-row layout again: pin 1 stays on the left-hand row (a grid layout
    // of one column would move it to the middle) with the same lines.
    EXPECT_DOUBLE_EQ(Ibis().PinGrid.Find(1, 1, 1)->PosX, x);
    EXPECT_DOUBLE_EQ(Ibis().PinGrid.Find(1, 1, 1)->PosY, y);
    EXPECT_DOUBLE_EQ(Ibis().PinGrid.Find(1, 1, 1)->PinL, l);
    EXPECT_DOUBLE_EQ(x, 0);
    EXPECT_DOUBLE_EQ(Ibis().PinGrid.Find(1, 5, 1)->PosX, 0.006);
}

TEST(View3dScene, BoxFacesAndNormals) {
    std::vector<SceneOp> ops;
    View3d().DrawColor = 0x0000FF;
    DrawBox(ops, false, 0, 0, 0, 1, 2, 3);
    DrawBox(ops, true, 0, 0, 0, 1, 2, 3);
    ASSERT_EQ(ops.size(), 2u);
    EXPECT_EQ(ops[0].vertices.size(), 24u);
    EXPECT_EQ(ops[1].vertices.size(), 16u);  // open: side walls only
    EXPECT_FLOAT_EQ(ops[0].rgba[0], 255.0f / 256);
    EXPECT_FLOAT_EQ(ops[0].rgba[3], 0.5f);
    // Top face first, its normal from its first three corners, not normalised.
    const SceneVec n = ops[0].normals[0];
    EXPECT_FLOAT_EQ(n.x, 0);
    EXPECT_FLOAT_EQ(n.y, 3);
    EXPECT_FLOAT_EQ(n.z, 0);
    EXPECT_FLOAT_EQ(ops[1].vertices[0].y, 2);
    EXPECT_FLOAT_EQ(ops[1].vertices[0].z, 3);  // first wall z = zb
}

TEST(View3dScene, GridFrameChosenLocatedAndSegments) {
    SetUpGrid();
    View3dControls ctl;
    ASSERT_TRUE(PrepareView3d(ctl));
    // The first frame is cleared black, later ones white.
    EXPECT_EQ(BuildScene(ctl).clear[0], 0.0f);
    EXPECT_EQ(BuildScene(ctl).clear[0], 1.0f);

    // "*" chooses nothing in a grid package; "all power" the one power pin, labelled.
    SceneFrame f = BuildScene(ctl);
    EXPECT_EQ(f.chosenPins, 0);
    EXPECT_EQ(CountOps(f, SceneOpKind::Sphere), 8);
    ctl.FamilyIndex = 1;
    ctl.FamilyText = "all power";
    f = BuildScene(ctl);
    EXPECT_EQ(f.chosenPins, 1);
    ASSERT_EQ(CountOps(f, SceneOpKind::Label), 1);
    EXPECT_EQ(std::find_if(f.ops.begin(), f.ops.end(), [](const SceneOp& o) { return o.kind == SceneOpKind::Label; })->text,
              "IO_11");

    // A located pin is raised by a fifth; segments of the located name turn red.
    IbisPackagePicture().LocatedPinColumn = 2;
    IbisPackagePicture().LocatedPinRow = 2;
    View3d().LocatedPinName = "IO_22";
    ctl.FamilyIndex = 0;
    ctl.FamilyText = "*";
    f = BuildScene(ctl);
    const float y = 0.3f + 0.05f - 0.05f;
    int raised = 0;
    for (const SceneOp& o : f.ops)
        if (o.kind == SceneOpKind::Sphere && std::abs(o.at.y - 1.2f * y) < 1e-5f) ++raised;
    EXPECT_EQ(raised, 1);
    int red = 0;
    for (const SceneOp& o : f.ops)
        if ((o.kind == SceneOpKind::Line || (o.kind == SceneOpKind::Quads && o.normals.empty())) &&
            o.rgba[0] > 0.9f && o.rgba[1] == 0 && o.rgba[2] == 0)
            ++red;
    EXPECT_GT(red, 0);

    // A die chosen beyond the die count hides every pin and die, but still counts chosen pins.
    ctl.DiesIndex = 2;
    ctl.FamilyIndex = 2;
    ctl.FamilyText = "all gnd";
    f = BuildScene(ctl);
    EXPECT_EQ(CountOps(f, SceneOpKind::Sphere), 0);
    EXPECT_EQ(f.chosenPins, 1);
}

TEST(View3dScene, PgaPinsKeepTheirCylinder) {
    SetUpGrid();
    Ibis().PackageType = pfPga;
    View3dControls ctl;
    ctl.InfoIndex = 3;
    const SceneFrame f = BuildScene(ctl);
    for (const SceneOp& o : f.ops)
        if (o.kind == SceneOpKind::PgaPin) {
            EXPECT_DOUBLE_EQ(o.radius, 0.2);
            EXPECT_DOUBLE_EQ(o.length, 1.0);
        }
    EXPECT_EQ(CountOps(f, SceneOpKind::PgaPin), 8);
}

TEST(View3dScene, PeripheralPinsAreLeadBoxesChosenByPrefix) {
    SetUpDil();
    View3dControls ctl;
    ASSERT_TRUE(PrepareView3d(ctl));
    ctl.FamilyText = "S1";
    SceneFrame f = BuildScene(ctl);
    EXPECT_EQ(f.chosenPins, 1);
    ctl.FamilyText = "all power";
    ctl.FamilyIndex = 1;
    f = BuildScene(ctl);
    EXPECT_EQ(f.chosenPins, 0);
    // Eight pin boxes, the open body and the die.
    int boxes = 0;
    for (const SceneOp& o : f.ops)
        if (o.kind == SceneOpKind::Quads && !o.normals.empty()) ++boxes;
    EXPECT_EQ(boxes, 10);
}

TEST(View3dScene, DescriptionOfAFileWithHiddenKeywords) {
    IbisDocument doc;
    doc.Lines = {"[Component] Q8",  "[Package Model] qfp8", "|pack_width = 4m", "|pack_height = 5m",
                 "|pack_pitch = 1m", "|ic_width2 = 1.5m",   "|ic_thickness = 200u",
                 "[Pin] signal model R_pin L_pin C_pin",     "1 A1 io", "2 VDD POWER", "3 GND GND", "4 N4 NC",
                 "5 S5 io", "6 S6 io", "7 S7 io", "8 S8 io", "[Model] io", "Model_type Output", "[End]"};
    LoadIbis(doc);
    const std::vector<std::string> lines = DescriptionLines();
    const std::vector<std::string> expected{
        "---(Die 1)---",        "> pins X : 2",         "> pins Y : 2",          "> IOs: 8",
        "> IC width : 2.00mm",  "> IC height : 2.00mm", "> IC thickness : 0.20mm", "> IC altitude : 0.05mm",
        "> Ball pitch : 1.00mm", "> Ball radius : 0.30mm", "---(Die 2)---",        "> pins X : 1",
        "> pins Y : 1",         "> IOs: 8",             "> IC width : 1.50mm",   "> IC height : 2.00mm",
        "> IC thickness : 0.02mm", "> IC altitude : 0.37mm", "> Ball pitch : 1.00mm", "> Ball radius : 0.30mm",
        "> Package width : 4.00mm", "> Package height : 5.00mm", "> Package thickness : 1.00mm"};
    EXPECT_EQ(lines, expected);
}

}  // namespace
