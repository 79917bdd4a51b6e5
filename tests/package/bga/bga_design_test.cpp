// The BGA design logic: ball grids and their names, the bonding wires of one
// die worked out by hand, the click-to-plane map, and a path placed by hand
// from a ball through a via to a bonding wire.
#include "package/bga/bga_design.h"
#include "package/model/geo_file.h"
#include "package/model/pck_commands.h"
#include "util/errors.h"
#include "common/test_folder.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

PackageState Bga(int pins, int width = 1000, int pitch = 80) {
    PackageState p;
    p.PackageType = "BGA";
    p.PinCount = pins;
    p.PackageWidth = p.PackageLength = width;
    p.PackageThickness = 140;
    p.Pitch = pitch;
    p.BallDiameter = 100;
    p.CavityWidth = p.CavityLength = 300;
    p.CavityPitch = 15;
    p.BondDiameter = 25;
    p.BondRadius = 12;
    p.Leads.assign(static_cast<std::size_t>(pins) + 1, LeadType{});
    return p;
}

// The design saved with its leads and read back as an import reads it.
PackageState ReadBack(const PackageState& p, const std::string& name) {
    const TestFolder folder("bga_design", false);
    const std::string path = JoinPath(folder.Path(), name);
    std::ofstream(path, std::ios::binary) << BgaGeometryText(p, p.LeadCount, "d");
    PackageState back;
    EXPECT_TRUE(ReadGeoFile(path, back));
    return back;
}

int KeptCount(const BgaGrid& g) {
    int n = 0;
    for (char k : g.kept) n += k;
    return n;
}

TEST(BgaBalls, GridsAndNamesPerConfiguration) {
    const struct {
        BgaIOConf conf;
        int pins, side, width, center;
        int n, balls;
        const char *first, *tenth, *last;
    } cases[] = {
        {BgaIOConf::FanIn, 100, 0, 0, 0, 10, 100, "A1", "K1", "K10"},  // rows A..K without I
        {BgaIOConf::FanIn, 99, 0, 0, 0, 9, 81, "A1", "A2", "J9"},
        {BgaIOConf::FanInFanOut, 0, 26, 4, 8, 26, 8 * 26 + 18 * 8 + 64, "A1", "K1", "AF26"},
        {BgaIOConf::FanOut, 100, 26, 4, 8, 0, 0, "", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.balls);
        PackageState p = Bga(c.pins);
        const BgaGrid g = BgaBallGrid(c.conf, c.pins, c.side, c.width, c.center);
        EXPECT_EQ(g.n, c.n);
        EXPECT_EQ(KeptCount(g), c.balls);
        PlaceBalls(g, p);
        EXPECT_EQ(p.LeadCount, c.balls);
        ASSERT_GE(p.Leads.size(), static_cast<std::size_t>(c.balls) + 1);
        if (c.balls == 0) continue;
        EXPECT_EQ(p.Leads[1].name, c.first);
        EXPECT_EQ(p.Leads[10].name, c.tenth);
        EXPECT_EQ(p.Leads[static_cast<std::size_t>(c.balls)].name, c.last);
    }
    // The 26-wide ring keeps its four outer columns in the middle rows and an
    // 8 x 8 block in rows and columns 10..17.
    const BgaGrid g = BgaBallGrid(BgaIOConf::FanInFanOut, 0, 26, 4, 8);
    for (int row : {5, 9, 18, 22})
        for (int col = 1; col <= 26; ++col) EXPECT_EQ(g.Kept(col, row), col <= 4 || col > 22) << row << "," << col;
    for (int row : {10, 17})
        for (int col = 1; col <= 26; ++col)
            EXPECT_EQ(g.Kept(col, row), col <= 4 || col > 22 || (col >= 10 && col <= 17)) << row << "," << col;
}

TEST(BgaBalls, RowNamesFollowTheIbisBallNamesPastRowTwenty) {
    const struct {
        int row, column;
        const char* name;
    } cases[] = {{1, 1, "A1"},   {8, 3, "H3"},    {20, 12, "Y12"}, {21, 1, "AA1"}, {25, 1, "AE1"},
                 {26, 7, "AF7"}, {30, 1, "AK1"},  {40, 2, "AY2"},  {41, 1, "BA1"}};
    for (const auto& c : cases) EXPECT_EQ(BgaBallName(c.row, c.column), c.name);
    // Every row of a wide grid is named with letters of the table only.
    for (int row = 1; row <= 60; ++row)
        for (char ch : BgaBallName(row, 1))
            if (!std::isdigit(static_cast<unsigned char>(ch))) {
                EXPECT_NE(std::string("ABCDEFGHJKLMNPRTUVWY").find(ch), std::string::npos) << row;
            }
}

TEST(BgaBalls, BallsStandOnTheBaseCentredOnThePackageAndLeadsGrow) {
    PackageState p = Bga(100);
    PlaceBalls(BgaBallGrid(BgaIOConf::FanIn, 100, 0, 0, 0), p);
    const LeadSegmentType& first = p.Leads[1].tronc_tab[1];
    EXPECT_EQ(p.Leads[1].nb_tronc, 1);
    EXPECT_EQ(first.typ, Ball);
    EXPECT_DOUBLE_EQ(first.P1.x, 3.6);  // 500 - (1000 - 9 * 80) div 2
    EXPECT_DOUBLE_EQ(first.P1.y, 3.6);
    EXPECT_DOUBLE_EQ(first.P1.z, 0.05);  // its centre, the top at the bottom of layer 1
    EXPECT_DOUBLE_EQ(first.P2.z, 0.1);
    EXPECT_DOUBLE_EQ(first.w, 0.1);
    EXPECT_DOUBLE_EQ(first.section_lat, 2 * 0.1 * 0.2);
    EXPECT_DOUBLE_EQ(p.Leads[100].tronc_tab[1].P1.x, -3.6);
    EXPECT_DOUBLE_EQ(p.Leads[2].tronc_tab[1].P1.y, 2.8);  // row B one pitch lower
    // A second press appends after the first set; the table grows to hold it.
    PlaceBalls(BgaBallGrid(BgaIOConf::FanIn, 100, 0, 0, 0), p);
    EXPECT_EQ(p.LeadCount, 200);
    EXPECT_GE(p.Leads.size(), 201u);
    EXPECT_EQ(p.Leads[101].name, "A1");
    EXPECT_EQ(BgaPinListNames(p).size(), 100u);
}

// The editor after "OK" with one layer at the ball tops and one die of 0.5 mm
// with the given pads at the centre, 0.7 mm up.
BgaEditorState Defined(PackageState& p, int pads, std::vector<BgaLayerRow> layers = {{0, 100, 20}}) {
    BgaEditorState e;
    DefineLayers(layers, {{0, 0, 0.7, 500, 500, pads}}, p, e);
    return e;
}

TEST(BgaBonds, EightPadsOfOneDieByHand) {
    PackageState p = Bga(8);
    BgaEditorState e = Defined(p, 8);
    PlaceBonds(p, e);
    // s = 2; cavity margin (300 - 15) div 2 = 142; die margin rnd(142 * 50 / 300) =
    // 24; pad pitch 50 - 48 = 2; the die centre enters as whole mm (z 0.7 -> 1).
    const struct {
        double sx, sy, dx, dy;
    } ends[] = {{150, 8, 25, 1},     {150, -7, 25, -1},  {8, -150, 1, -25},  {-7, -150, -1, -25},
                {-150, -8, -25, -1}, {-150, 7, -25, 1},  {-8, 150, -1, 25},  {7, 150, 1, 25}};
    for (int b = 1; b <= 8; ++b) {
        SCOPED_TRACE(b);
        const LeadSegmentType& t = e.BgaBonds[static_cast<std::size_t>(b)].tronc_tab[1];
        EXPECT_EQ(t.typ, Bonding);
        EXPECT_NEAR(t.P1.x, ends[b - 1].sx * 0.01, 1e-12);
        EXPECT_NEAR(t.P1.y, ends[b - 1].sy * 0.01, 1e-12);
        EXPECT_DOUBLE_EQ(t.P1.z, 0.1);
        EXPECT_NEAR(t.P2.x, ends[b - 1].dx * 0.01, 1e-12);
        EXPECT_NEAR(t.P2.y, ends[b - 1].dy * 0.01, 1e-12);
        EXPECT_DOUBLE_EQ(t.P2.z, 1);
        EXPECT_DOUBLE_EQ(t.w, 0.024);
        EXPECT_DOUBLE_EQ(t.w_end, 0);
        EXPECT_NEAR(t.long_line, std::hypot(t.P2.x - t.P1.x, t.P2.y - t.P1.y), 1e-12);
        EXPECT_NEAR(t.dir.z, std::sin(0.0872664626), 1e-12);
        EXPECT_FALSE(e.BgaBondUsed[static_cast<std::size_t>(b)]);
    }
}

TEST(BgaBonds, RefusedWhereTheLayoutCannotBeComputed) {
    // One pad a side leaves no pad pitch.
    PackageState p = Bga(8);
    BgaEditorState e = Defined(p, 5);
    EXPECT_THROW(PlaceBonds(p, e), RangeError);
    // Fewer than four pads all go on the fourth side.
    e = Defined(p, 3);
    PlaceBonds(p, e);
    for (int b = 1; b <= 3; ++b) EXPECT_DOUBLE_EQ(e.BgaBonds[static_cast<std::size_t>(b)].tronc_tab[1].P1.y, 1.5);
    // Pads added after "OK": the wires beyond the table are refused, those before stay.
    e = Defined(p, 8);
    p.Dies[1].nb_pad = 12;
    EXPECT_THROW(PlaceBonds(p, e), RangeError);
    EXPECT_EQ(e.BgaBonds[8].nb_tronc, 1);
}

TEST(BgaEditor, ClickToPlane) {
    const struct {
        int viewX, viewY, viewZ, X, Y;
        double x, y;
    } cases[] = {{0, 0, 0, 250, 250, 0, 0},     {0, 0, 0, 500, 250, 5, 0},   {0, 0, 5, 500, 250, 2.5, 0},
                 {0, 0, 5, 250, 0, 0, 2.5},     {2, -1, 0, 250, 250, -2, 1}, {0, 0, -10, 0, 500, -10, -10}};
    for (const auto& c : cases) {
        BgaEditorState e;
        e.BgaViewX = c.viewX;
        e.BgaViewY = c.viewY;
        e.BgaViewZ = c.viewZ;
        e.BgaExtent = e.BgaBaseExtent - c.viewZ;
        const PlanePoint p = PixelToPlane(c.X, c.Y, 500, 500, e);
        EXPECT_DOUBLE_EQ(p.x, c.x) << c.X << "," << c.Y;
        EXPECT_DOUBLE_EQ(p.y, c.y) << c.X << "," << c.Y;
    }
}

TEST(BgaEditor, LayersAndDiesAreBoundedByTheirTables) {
    PackageState p = Bga(4);
    BgaEditorState e = Defined(p, 4, {{0, 100, 20}, {150, 80, 20}});
    EXPECT_EQ(e.BgaLayerCount, 2);
    EXPECT_DOUBLE_EQ(e.BgaLayers[1].height, 0.1);  // typed 0 over 100 µm balls
    EXPECT_DOUBLE_EQ(e.BgaLayers[2].height, 0.25);
    EXPECT_DOUBLE_EQ(e.BgaLayers[2].track_width, 0.08);
    EXPECT_DOUBLE_EQ(p.Dies[1].die_size.x, 0.5);
    EXPECT_EQ(e.BgaBonds.size(), 5u);
    const std::vector<BgaLayerRow> seven(7, BgaLayerRow{0, 100, 20});
    EXPECT_THROW(Defined(p, 4, seven), RangeError);
    BgaEditorState f;
    EXPECT_THROW(DefineLayers({{0, 100, 20}}, std::vector<BgaDieRow>(7, BgaDieRow{0, 0, 0, 500, 500, 4}), p, f),
                 RangeError);
    EXPECT_EQ(f.BgaPadCount, 0);
    EXPECT_THROW(BgaLayer(e, 3), RangeError);
}

// Two layers; the balls of a 2 x 2 grid and the 8 wires of one die placed.
struct PlacedDesign {
    PackageState p = Bga(4, 400, 200);
    BgaEditorState e;
    PlacedDesign() {
        e = Defined(p, 8, {{0, 100, 20}, {150, 100, 20}});
        PlaceBalls(BgaBallGrid(BgaIOConf::FanIn, 4, 0, 0, 0), p);
        PlaceBonds(p, e);
        e.BgaCurrentPin = 1;
    }
    // A track on the selected layer from the press to the release.
    void Track(PlanePoint from, PlanePoint to) {
        e.BgaPlaceLead = true;
        BgaMouseDown(from, p, e);
        BgaMouseUp(to, p, e);
        BgaValidate({0.1, 0.02, 0}, p, e);
    }
};

TEST(BgaEditor, TrackViaTrackJoinsTheBondingWire) {
    PlacedDesign d;
    const LeadSegmentType ball = d.p.Leads[1].tronc_tab[1];
    EXPECT_DOUBLE_EQ(ball.P1.x, 1);
    // A track from the ball's top towards the cavity on layer 1.
    d.Track({ball.P1.x + 0.2, ball.P1.y - 0.1}, {1, 0.5});
    LeadType& pin = d.p.Leads[1];
    ASSERT_EQ(pin.nb_tronc, 2);
    EXPECT_EQ(pin.tronc_tab[2].typ, LeadRect);
    EXPECT_DOUBLE_EQ(pin.tronc_tab[2].P1.x, 1);  // picked at the ball's end
    EXPECT_DOUBLE_EQ(pin.tronc_tab[2].P2.y, 0.5);
    EXPECT_DOUBLE_EQ(pin.tronc_tab[2].long_line, 0.5);
    EXPECT_DOUBLE_EQ(pin.tronc_tab[2].section_lat, 2 * 0.5 * 0.12);
    // A via up from the track's end moves the design to layer 2.
    d.e.BgaPlaceVia = true;
    BgaMouseDown({1.1, 0.45}, d.p, d.e);
    BgaValidate({0, 0, 100}, d.p, d.e);
    ASSERT_EQ(pin.nb_tronc, 3);
    EXPECT_EQ(pin.tronc_tab[3].typ, Via);
    EXPECT_DOUBLE_EQ(pin.tronc_tab[3].P2.z, 0.25);
    EXPECT_DOUBLE_EQ(pin.tronc_tab[3].w, 0.1);
    EXPECT_EQ(d.e.BgaSelectedLayer, 2);
    // On the top layer, a track ending near wire 1's substrate end (1.5, 0.08)
    // takes the wire as its next segment. The wires' landing points are on the
    // top layer, so they are 0.25 up.
    d.Track({1, 0.5}, {1.52, 0.1});
    ASSERT_EQ(pin.nb_tronc, 5);
    EXPECT_EQ(pin.tronc_tab[5].typ, Bonding);
    EXPECT_TRUE(d.e.BgaBondUsed[1]);
    EXPECT_FALSE(d.e.BgaBondUsed[2]);
    // The design writes and reads back with the same pins.
    const PackageState back = ReadBack(d.p, "bga_design_path.geo");
    ASSERT_EQ(back.LeadCount, 4);
    EXPECT_EQ(back.DieCount, 1);
    ASSERT_EQ(back.Leads[1].nb_tronc, 5);
    EXPECT_EQ(back.Leads[1].name, "A1");
    const ConnexType kinds[] = {Ball, LeadRect, Via, LeadRect, Bonding};
    for (int k = 1; k <= 5; ++k) {
        EXPECT_EQ(back.Leads[1].tronc_tab[static_cast<std::size_t>(k)].typ, kinds[k - 1]) << k;
        const LeadSegmentType &read = back.Leads[1].tronc_tab[static_cast<std::size_t>(k)],
                        &made = pin.tronc_tab[static_cast<std::size_t>(k)];
        // Nothing moves: every point where it was (a ball's centre too), to
        // the file's hundredth of a millimetre.
        EXPECT_NEAR(read.P1.x, made.P1.x, 0.005) << k;
        EXPECT_NEAR(read.P1.y, made.P1.y, 0.005) << k;
        EXPECT_NEAR(read.P1.z, made.P1.z, 0.005) << k;
        if (k > 1) {
            EXPECT_NEAR(read.P2.x, made.P2.x, 0.005) << k;
            EXPECT_NEAR(read.P2.y, made.P2.y, 0.005) << k;
            EXPECT_NEAR(read.P2.z, made.P2.z, 0.005) << k;
        }
        EXPECT_NEAR(read.w, made.w, 0.002) << k;
    }
}

// "Place Lead": a click without a drag, or a width or thickness of 0, gives a
// track the solvers cannot compute (its direction was 0 / 0): refused naming
// the lead, the pin left as it was, and the placing goes on.
TEST(BgaEditor, ATrackOfNoLengthOrSectionIsRefused) {
    const struct {
        const char* what;
        bool drag;
        BgaValidateFields fields;
        const char* problem;
    } cases[] = {{"click without a drag", false, {0.1, 0.02, 0}, "has zero length"},
                 {"zero width", true, {0, 0.02, 0}, "has zero width"},
                 {"zero thickness", true, {0.1, 0, 0}, "has zero thickness"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PlacedDesign d;
        const PlanePoint ballTop{d.p.Leads[1].tronc_tab[1].P1.x, d.p.Leads[1].tronc_tab[1].P1.y};
        d.e.BgaPlaceLead = true;
        BgaMouseDown(ballTop, d.p, d.e);
        BgaMouseUp(c.drag ? PlanePoint{1, 0.5} : ballTop, d.p, d.e);
        try {
            BgaValidate(c.fields, d.p, d.e);
            ADD_FAILURE() << "placed";
        } catch (const GeometryRefused& e) {
            EXPECT_NE(std::string(e.what()).find("Lead 1 (A1), segment 2 " + std::string(c.problem)), std::string::npos)
                << e.what();
        }
        EXPECT_EQ(d.p.Leads[1].nb_tronc, 1);
        EXPECT_TRUE(d.e.BgaPlaceLead);
        // A drag with a section then places the track.
        BgaMouseDown(ballTop, d.p, d.e);
        BgaMouseUp({1, 0.5}, d.p, d.e);
        BgaValidate({0.1, 0.02, 0}, d.p, d.e);
        ASSERT_EQ(d.p.Leads[1].nb_tronc, 2);
        EXPECT_TRUE(SegmentGeometryProblem(d.p.Leads[1].tronc_tab[2]).empty());
    }
}

// Ball placement past the 1000 pins the tables hold is refused before any ball.
TEST(BgaBalls, MoreBallsThanTheTablesHoldAreRefused) {
    PackageState p = Bga(4, 400, 200);
    EXPECT_THROW(PlaceBalls(BgaBallGrid(BgaIOConf::FanIn, 1024, 0, 0, 0), p), GeometryRefused);
    EXPECT_EQ(p.LeadCount, 0);
    EXPECT_THROW(BgaBallGrid(BgaIOConf::FanInFanOut, 0, 100000, 2, 0), GeometryRefused);
}

TEST(BgaEditor, EveryIndexIsChecked) {
    PlacedDesign d;
    // A via from the top layer has no layer to reach.
    d.e.BgaSelectedLayer = 2;
    d.p.Leads[1].tronc_tab[1].P2.z = 0.25;  // an end on layer 2 to pick
    d.e.BgaPlaceVia = true;
    EXPECT_THROW(BgaMouseDown({1, 1}, d.p, d.e), RangeError);
    BgaUndo(d.e);
    // An eleventh segment.
    d.p.Leads[2].nb_tronc = MaxSegmentsPerPin;
    d.e.BgaCurrentPin = 2;
    EXPECT_THROW(BgaValidate({}, d.p, d.e), RangeError);
    d.e.BgaPlaceBall = true;
    EXPECT_THROW(BgaMouseDown({0, 0}, d.p, d.e), RangeError);
    BgaUndo(d.e);
    // A pin outside the table.
    d.e.BgaCurrentPin = static_cast<int>(d.p.Leads.size());
    EXPECT_THROW(BgaValidate({}, d.p, d.e), RangeError);
}

TEST(BgaEditor, TheJoinSearchStaysInTheWireTable) {
    // Four pins and three wires: a track that reaches no wire is completed and
    // the search ends at the table's end.
    PackageState p = Bga(4, 400, 200);
    BgaEditorState e = Defined(p, 3);
    PlaceBalls(BgaBallGrid(BgaIOConf::FanIn, 4, 0, 0, 0), p);
    PlaceBonds(p, e);
    e.BgaCurrentPin = 1;
    e.BgaPlaceLead = true;
    BgaMouseDown({1, 1}, p, e);
    BgaMouseUp({0, 0}, p, e);
    BgaValidate({0.1, 0.02, 0}, p, e);
    EXPECT_EQ(p.Leads[1].nb_tronc, 2);
    EXPECT_FALSE(e.BgaPlaceLead);
    for (char used : e.BgaBondUsed) EXPECT_FALSE(used);
}

TEST(BgaEditor, APickedEndOnAnotherLayerDoesNotFallBackToItsStart) {
    PlacedDesign d;
    LeadType& pin = d.p.Leads[1];
    // Segment 2 from (0, 0) on layer 1 to (0.1, 0) on layer 2: both ends within reach.
    pin.nb_tronc = 2;
    pin.tronc_tab[2].typ = LeadRect;
    pin.tronc_tab[2].P1 = {0, 0, 0.1};
    pin.tronc_tab[2].P2 = {0.1, 0, 0.25};
    pin.tronc_tab[1].P1 = pin.tronc_tab[1].P2 = {5, 5, 0};  // the ball far away
    d.e.BgaPlaceLead = true;
    BgaMouseDown({0.05, 0}, d.p, d.e);
    EXPECT_FALSE(d.e.BgaPointSet);
    // On layer 2 the end is picked.
    d.e.BgaSelectedLayer = 2;
    BgaMouseDown({0.05, 0}, d.p, d.e);
    EXPECT_TRUE(d.e.BgaPointSet);
    EXPECT_DOUBLE_EQ(d.e.BgaFirstX, 0.1);
}

TEST(BgaEditor, ABallClickKeepsItsCentreHeight) {
    PlacedDesign d;
    d.e.BgaPlaceBall = true;
    BgaMouseDown({0.5, 0.5}, d.p, d.e);
    EXPECT_EQ(d.p.LeadCount, 5);
    BgaValidate({0, 0, 300}, d.p, d.e);
    const LeadSegmentType& b = d.p.Leads[1].tronc_tab[2];
    EXPECT_EQ(d.p.Leads[1].nb_tronc, 2);
    EXPECT_DOUBLE_EQ(b.P1.z, 0.05);
    EXPECT_DOUBLE_EQ(b.w, 0.3);
    EXPECT_FALSE(d.e.BgaPlaceBall);
    // The lead the click counted has no segment yet; the design still reads back.
    const PackageState back = ReadBack(d.p, "bga_design_ball.geo");
    EXPECT_EQ(back.LeadCount, 5);
    EXPECT_EQ(back.Leads[1].nb_tronc, 2);
    EXPECT_NEAR(back.Leads[1].tronc_tab[2].P1.z, 0.05, 0.005);  // the centre, where it was
}

TEST(PckDescription, FieldsToIntegers) {
    PckDescriptionTexts t;
    PackageDescription d = ReadPackageDescription(t);
    EXPECT_EQ(d.PackageWidth, 1000);
    EXPECT_EQ(d.PackageThickness, 140);
    EXPECT_EQ(d.DieHeight, 70);
    EXPECT_EQ(d.DieWidth, 50);
    EXPECT_EQ(d.CavityPitch, 15);
    EXPECT_EQ(d.BondDiameter, 25);
    t.dieWidth = "505";  // rnd(50.5) = 50, ties to even
    EXPECT_EQ(ReadPackageDescription(t).DieWidth, 50);
    t.pins = "6.4";
    EXPECT_THROW(ReadPackageDescription(t), ConversionError);
}

}  // namespace
