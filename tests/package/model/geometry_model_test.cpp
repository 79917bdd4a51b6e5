/*
 * Checks how a segment's derived fields follow from its ends and sizes. SetSegmentEnds sets the
 * length and direction. SetSegmentWidth and SetSegmentThickness take a pin and an index, because a
 * tapered lead takes its start from the segment before it. SetSegmentDiameter sizes the round
 * kinds and, for a ball, the package's ball diameter. ATan and the global reset are checked
 * alongside.
 */
#include "package/model/geometry_model.h"
#include "package/segment_expect.h"
#include "util/errors.h"
#include "util/global_state.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {
// 5 degrees in radians; wires take their direction from this angle.
const double kCos5 = std::cos(0.0872664625997165), kSin5 = std::sin(0.0872664625997165);

struct Expected {
    double long_line, dx, dy, dz, w, w_end, e, e_end, section, section_lat;
};

void ExpectSegment(const LeadSegmentType& t, const Expected& x, const char* what) {
    SCOPED_TRACE(what);
    // Copies the segment and replaces only the derived fields, so the comparison checks just
    // those.
    LeadSegmentType want = t;
    want.long_line = x.long_line;
    want.dir = {x.dx, x.dy, x.dz};
    want.w = x.w;
    want.w_end = x.w_end;
    want.e = x.e;
    want.e_end = x.e_end;
    want.section = x.section;
    want.section_lat = x.section_lat;
    ExpectSegmentFields(t, want);
}
}  // namespace

// One pin built segment by segment, each line worked out by hand from the rules.
TEST(PackageGeometry, CompletionRulesPerKind) {
    PackageState& p = Package();
    LeadType pin;
    const struct {
        ConnexType typ;
        VectorType P1, P2;
        double width, thickness, diameter;  // < 0: not given
        Expected x;
        const char* what;
    } rows[] = {
        // 3-4-0 triangle: length 5, dir (0.6, 0.8, 0); 0.2 x 0.1 section.
        {LeadRect, {0, 0, 0.7}, {3, 4, 0.7}, 0.2, 0.1, -1,
         {5, 0.6, 0.8, 0, 0.2, 0.2, 0.1, 0.1, 0.02, 2 * 5 * 0.3}, "rectangular lead"},
        // Tapered after it: starts at 0.2 x 0.1, ends at 0.4 x 0.3; length 2.
        {Lead, {3, 4, 0.7}, {3, 4, 2.7}, 0.4, 0.3, -1,
         {2, 0, 0, 1, 0.2, 0.4, 0.1, 0.3, (0.02 + 0.12) / 2, 2 * 2 * (0.3 + 0.2)}, "tapered lead"},
        // Level wire of length 1 along x: dir (cos 5, 0, sin 5), unit length.
        {Bonding, {0, 0, 1}, {1, 0, 1}, 0.5, 0.5, 0.025,
         {1, kCos5, 0, kSin5, 0.025, 0, 0.025, 0, 0.025 * 0.025, 2 * 1 * 0.05}, "level bonding wire"},
        // Rising wire (3, 0, 4): length 5, horizontal part 3/5 of cos 5.
        {Bonding, {0, 0, 0}, {3, 0, 4}, -1, -1, 0.02,
         {5, 0.6 * kCos5, 0, kSin5, 0.02, 0, 0.02, 0, 0.0004, 2 * 5 * 0.04}, "rising bonding wire"},
        // Ball of 0.1 mm: length 0.1, section 0.01, lateral 0.04.
        {Ball, {1, 1, 0}, {}, 0.3, 0.3, 0.1, {0.1, 0, 0, 1, 0.1, 0, 0.1, 0, 0.01, 0.04}, "ball"},
        // Via: the x/y offset of its ends does not count.
        {Via, {0, 0, 0}, {5, 5, -0.8}, -1, -1, 0.2, {0.8, 0, 0, 1, 0.2, 0, 0.2, 0, 0.04, 2 * 0.8 * 0.4}, "via"},
    };
    int j = 0;
    // Round kinds take the diameter d as both width and thickness, with section d² and lateral
    // 4·L·d, for example 2 × 0.8 × 0.4 = 0.64 for the via. The tapered section is the mean of 0.02
    // and 0.12, and its lateral 2 × 2 × (0.3 + 0.2) uses the mean width 0.3 and the mean thickness
    // 0.2.
    for (const auto& r : rows) {
        LeadSegmentType& t = pin.tronc_tab[++j];
        pin.nb_tronc = j;
        t.typ = r.typ;
        t.P1 = r.P1;
        t.P2 = r.P2;
        SetSegmentEnds(t);
        if (r.width >= 0) SetSegmentWidth(pin, j, r.width);
        if (r.thickness >= 0) SetSegmentThickness(pin, j, r.thickness);
        // The diameter is applied last, so it overrides the 0.5 width and thickness given to the
        // level wire.
        if (r.diameter >= 0) SetSegmentDiameter(t, r.diameter, p);
        ExpectSegment(t, r.x, r.what);
    }
    // Set by the 0.1 ball.
    EXPECT_EQ(p.BallDiameter, 100);
    EXPECT_EQ(pin.tronc_tab[1].norm.z, 1);
}

TEST(PackageGeometry, TaperedLeadNeedsAPreviousSegment) {
    LeadType pin;
    pin.nb_tronc = 1;
    pin.tronc_tab[1].typ = Lead;
    EXPECT_THROW(SetSegmentWidth(pin, 1, 0.2), RangeError);
    EXPECT_THROW(SetSegmentThickness(pin, 1, 0.1), RangeError);
    // Index 11 lies past the pin's single segment.
    EXPECT_THROW(SetSegmentWidth(pin, 11, 0.2), RangeError);
}

TEST(PackageGeometry, BondingWireKeepsItsNormal) {
    LeadSegmentType t;
    t.typ = Bonding;
    t.norm = {1, 0, 0};
    t.P2 = {0, 2, 0};
    SetSegmentEnds(t);
    EXPECT_EQ(t.norm.x, 1);
    // The plan direction, along y, scaled by cos 5 degrees.
    EXPECT_NEAR(t.dir.y, kCos5, 1e-15);
}

TEST(PackageGeometry, ATanQuadrants) {
    const double pi = 3.14159265358979323846;
    const struct {
        double y, x, angle;
    } cases[] = {{0, 0, pi / 2}, {-1, 0, -pi / 2}, {0, -1, pi}, {-1, -1, -3 * pi / 4}, {1, 1, pi / 4}, {1, -1, 3 * pi / 4}};
    for (const auto& c : cases) EXPECT_NEAR(ATan(c.y, c.x), c.angle, 1e-15) << c.y << " " << c.x;
    // The exact value for (0,0) is π/2.
    EXPECT_EQ(ATan(0, 0), 1.5707963267948966);
}

TEST(PackageGeometry, ResetEmptiesTheCurrentPackage) {
    Package().PackageWidth = 1000;
    Package().Leads.resize(3);
    Package().LeadCount = 2;
    ResetAllGlobalState();
    EXPECT_EQ(Package().PackageWidth, 0);
    EXPECT_TRUE(Package().Leads.empty());
}
