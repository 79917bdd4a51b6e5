// The drawing operations of the package views as primitive lists: lead pieces,
// bonding wires, balls, vias and the body worked by hand, and the model
// viewer's scene of a generated package.
#include "package/model/draw_ops.h"
#include "package/model/lead_generators.h"
#include "util/errors.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// Zero vector for any centre or translation a case leaves unused.
const VectorType kOrigin{};
const TGLColor kRed{1, 0, 0, 1}, kGreen{0, 1, 0, 1}, kBlue{0, 0, 1, 1};

// Asserts the sizes first so the loop stays inside both vectors; each coordinate must match to
// 1e-12, with the point's index in the trace.
void ExpectPoints(const std::vector<VectorType>& actual, const std::vector<VectorType>& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(actual[i].x, expected[i].x, 1e-12);
        EXPECT_NEAR(actual[i].y, expected[i].y, 1e-12);
        EXPECT_NEAR(actual[i].z, expected[i].z, 1e-12);
    }
}

// Only the kind, the ends, the start width and the end width are set; the end width is 0 unless
// given.
LeadSegmentType Piece(ConnexType typ, VectorType a, VectorType b, double w, double wEnd = 0) {
    LeadSegmentType t;
    t.typ = typ;
    t.P1 = a;
    t.P2 = b;
    t.w = w;
    t.w_end = wEnd;
    return t;
}

// Corners run as the start pair, then the end pair. In the flat case the corners sit 0.1 either
// side at both ends even though its end width is 0, so the rectangular flag uses only w. The
// tapered case gives ±0.1 at the start and ±0.03 at the end.
TEST(DrawOps, LeadPieces) {
    const struct {
        const char* what;
        LeadSegmentType t;
        bool rect;
        VectorType normale, center, trans;
        double rot;
        std::vector<VectorType> corners;
    } cases[] = {
        {"flat 0.2 mm from (0,0) to (1,0)", Piece(LeadRect, {0, 0, 0}, {1, 0, 0}, 0.2, 0), true, {0, 0, 1}, {}, {},
         0, {{0, 0.1, 0}, {0, -0.1, 0}, {1, -0.1, 0}, {1, 0.1, 0}}},
        {"tapered along -y", Piece(Lead, {0, 0, 0.7}, {0, -2, 0.7}, 0.2, 0.06), false, {0, 0, 1}, {}, {}, 0,
         {{0.1, 0, 0.7}, {-0.1, 0, 0.7}, {-0.03, -2, 0.7}, {0.03, -2, 0.7}}},
        {"turned 90 degrees about (1,0) and moved", Piece(LeadRect, {1, 0, 0}, {2, 0, 0}, 0.2), true, {0, 0, 1},
         {1, 0, 0}, {0, 0, 0.5}, 90, {{-0.1, 0, 0.5}, {0.1, 0, 0.5}, {0.1, 1, 0.5}, {-0.1, 1, 0.5}}},
        {"sloped foot across its side normal", Piece(LeadRect, {-6, 3.75, 0}, {-6, 3.75, 0.7}, 0.2), true,
         {-1, 0, 0}, {}, {}, 0, {{-6, 3.65, 0}, {-6, 3.85, 0}, {-6, 3.85, 0.7}, {-6, 3.65, 0.7}}},
        {"sloped with an upward normal has no width", Piece(Lead, {0, 0, 0}, {1, 0, 1}, 0.2, 0.2), false,
         {0, 0, 1}, {}, {}, 0, {{0, 0, 0}, {0, 0, 0}, {1, 0, 1}, {1, 0, 1}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DrawList list;
        // Corners come out relative to the centre and then moved: in the turned case P1, which is
        // on the centre, lands on the translation (0,0,0.5), and P2, one unit along x, turns to
        // one unit along y.
        Draw_Lead(list, c.t, c.center, c.trans, c.rot, c.rect, c.normale, kRed, kGreen, kBlue);
        ASSERT_EQ(list.size(), 1u);
        EXPECT_EQ(list[0].kind, PrimitiveKind::Polygon);
        ExpectPoints(list[0].vertices, c.corners);
        ExpectPoints(list[0].normals, {c.normale});
        // The three colours differ, so any swap of the specular, diffuse and ambient arguments
        // fails here.
        EXPECT_EQ(list[0].specular, kRed);
        EXPECT_EQ(list[0].diffuse, kGreen);
        EXPECT_EQ(list[0].ambient, kBlue);
        EXPECT_EQ(list[0].shininess, 100);
    }
}

// The wire is two line pieces, start to apex and apex to end, with the apex over P2 raised or
// lowered by the rise according to the orientation; the line width is twice w.
TEST(DrawOps, LevelBondWireRisesFiveDegreesAndDropsBack) {
    // 3-4-5 triangle in plan: 5 mm long; tan 5 degrees = 0.0874887.
    const LeadSegmentType t = Piece(Bonding, {0, 0, 0.7}, {3, 4, 0.7}, 0.024);
    // 0.0872664626 is that angle in radians; the rise 5 × tan ≈ 0.4374 puts the apex near 1.1374
    // for orientation 1 and near 0.2626 for -1.
    const double rise = 5 * std::tan(0.0872664626);
    for (int orientation : {1, -1}) {
        SCOPED_TRACE(orientation);
        DrawList list;
        Draw_Bond(list, t, kOrigin, kOrigin, 0, orientation, kRed, kRed, kRed);
        ASSERT_EQ(list.size(), 1u);
        EXPECT_EQ(list[0].kind, PrimitiveKind::Lines);
        EXPECT_DOUBLE_EQ(list[0].lineWidth, 0.048);
        const double top = 0.7 + orientation * rise;
        ExpectPoints(list[0].vertices, {{0, 0, 0.7}, {3, 4, top}, {3, 4, top}, {3, 4, 0.7}});
    }
}

TEST(DrawOps, BallViaAndBody) {
    DrawList list;
    // The (0,0,1) translation lifts the ball centre from 0.05 to 1.05, and its radius is half the
    // 0.1 width.
    Draw_Ball(list, Piece(Ball, {1, 2, 0.05}, {}, 0.1), kOrigin, {0, 0, 1}, 0, kRed, kRed, kRed);
    Draw_Via(list, Piece(Via, {1, 2, 0.1}, {1, 2, 0.4}, 0.1), kOrigin, kOrigin, 0, kRed, kRed, kRed);
    DrawPckExt(list, 10, 8, 1.4, kOrigin, {3, 3, 0.1}, 45, kRed, kRed, kRed);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].kind, PrimitiveKind::Sphere);
    ExpectPoints({list[0].at}, {{1, 2, 1.05}});
    EXPECT_DOUBLE_EQ(list[0].radius, 0.05);
    EXPECT_EQ(list[1].kind, PrimitiveKind::Cylinder);
    EXPECT_NEAR(list[1].height, 0.3, 1e-12);
    EXPECT_EQ(list[0].slices * list[0].stacks, 18 * 18);
    // The body is neither turned nor moved in x and y; only its base rises.
    const Primitive& body = list[2];
    EXPECT_EQ(body.kind, PrimitiveKind::Quads);
    ExpectPoints(body.normals, {{0, 0, 1}, {0, 0, -1}, {0, 1, 0}, {0, -1, 0}, {-1, 0, 0}, {1, 0, 0}});
    ASSERT_EQ(body.vertices.size(), 24u);
    for (std::size_t f = 0; f < 6; ++f)
        for (std::size_t k = 0; k < 4; ++k) {
            const VectorType& v = body.vertices[f * 4 + k];
            EXPECT_EQ(std::fabs(v.x), 5);
            EXPECT_EQ(std::fabs(v.y), 4);
            EXPECT_TRUE(v.z == 0.1 || v.z == 1.5);
            // Each corner lies in its face's plane.
            const VectorType& n = body.normals[f];
            // Distance from the box centre (0,0,0.8) along the face normal, which must equal the
            // half extent 5, 4 or 0.7 of the 10 by 8 by 1.4 body.
            const double along = n.x * v.x + n.y * v.y + n.z * (v.z - 0.8);
            EXPECT_NEAR(along, n.x != 0 ? 5 : n.y != 0 ? 4 : 0.7, 1e-12);
        }
}

TEST(ModelViewerScene, GeneratedQfpAndTheViewBars) {
    PackageState p;
    PackageDescription d;
    GeneratePackageModel(d, "d", p);
    PckViewState view;
    view.PckViewX = -10;
    view.PckViewY = 3;
    view.PckViewZ = 1;
    view.PckTransparency = 0.5;
    const PckScene scene = ModelViewerScene(p, view);
    ExpectPoints({scene.lightPosition}, {{-5, 2, 20}});
    // The die, three lead pieces and a wire per pin, the body.
    ASSERT_EQ(scene.items.size(), 1u + 64 * 4 + 1);
    const Primitive& die = scene.items.front();
    EXPECT_EQ(die.ambient, PckColors::DieAmb);
    ExpectPoints(die.vertices, {{-0.25, -0.25, 0.7}, {0.25, -0.25, 0.7}, {0.25, 0.25, 0.7}, {-0.25, 0.25, 0.7}});
    EXPECT_EQ(scene.items[1].diffuse, PckColors::Lead);
    EXPECT_EQ(scene.items[4].kind, PrimitiveKind::Lines);
    EXPECT_EQ(scene.items[4].diffuse, PckColors::Bond);
    // The body shows the transparency of the bar at this very frame.
    const Primitive& body = scene.items.back();
    EXPECT_FLOAT_EQ(body.diffuse[3], 0.5f);
    EXPECT_FLOAT_EQ(body.diffuse[2], 0.6f);
    EXPECT_DOUBLE_EQ(body.vertices[0].z, 1.4);
}

TEST(ModelViewerScene, DiesBgaHeightAndBadTables) {
    PackageState p;
    p.PackageType = "BGA";
    p.BallDiameter = 300;
    p.DieCount = 2;
    p.Dies.resize(3);
    p.Dies[1].die_size = {1, 0, 0};  // no y extent: not drawn
    p.Dies[2].die_size = {1, 1, 0};
    p.Dies[2].die_center = {0, 0, 0.2};
    p.PackageThickness = 100;
    PckScene scene = ModelViewerScene(p, {});
    ASSERT_EQ(scene.items.size(), 2u);
    // Die 1 is skipped; die 2's z of 0.2 plus the ball diameter 300, read as 0.3, gives 0.5.
    EXPECT_NEAR(scene.items[0].vertices[0].z, 0.5, 1e-12);  // on the balls' top plane
    // The thickness 100 gives 1.0, raised by the same 0.3.
    EXPECT_NEAR(scene.items[1].vertices[0].z, 1.3, 1e-12);  // the body top, over the balls
    // Counts beyond the tables stop the drawing with a range error.
    p.DieCount = 3;
    // Entry 0 is unused, so a third die overruns the three-entry table.
    EXPECT_THROW(ModelViewerScene(p, {}), RangeError);
    p.DieCount = 2;
    p.Leads.resize(2);
    p.LeadCount = 1;
    // One segment more than a pin may hold.
    p.Leads[1].nb_tronc = MaxSegmentsPerPin + 1;
    EXPECT_THROW(ModelViewerScene(p, {}), RangeError);
}

}  // namespace
