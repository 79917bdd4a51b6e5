// Generated QFP, DIL and SOP models: the pin sections against values worked by
// hand from the integer rules (truncating division, rounding halves to even),
// the segment records, the odd pin counts, the refused layouts, and each
// generated file read back with its resistances extracted.
#include "common/test_folder.h"
#include "package/extraction/extraction.h"
#include "package/model/geo_file.h"
#include "package/model/lead_generators.h"
#include "../segment_expect.h"
#include "util/file_io.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr double kFive = 0.0872664625997165;

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = text.find("\r\n", at);
        EXPECT_NE(end, std::string::npos) << "every line ends with CR LF";
        if (end == std::string::npos) break;
        out.push_back(text.substr(at, end - at));
        at = end + 2;
    }
    return out;
}

// The 13 lines of pin i, joined by blanks.
std::string PinSection(const std::vector<std::string>& lines, int pin) {
    const std::string head = "PIN(" + std::to_string(pin) + ")";
    for (std::size_t k = 0; k < lines.size(); ++k) {
        if (lines[k] != head) continue;
        std::string s = lines[k];
        for (std::size_t j = k + 1; j < k + 13 && j < lines.size(); ++j) s += " " + lines[j];
        return s;
    }
    return "(no " + head + ")";
}

// The field of the line of a pin's section that starts with a keyword, e.g.
// the outer end of the foot from "LEADRECT(": its first two values.
std::string Field(const std::string& section, const std::string& keyword, int nth = 0) {
    std::size_t at = 0;
    for (int k = 0; k <= nth; ++k) {
        at = section.find(keyword, k == 0 ? 0 : at + 1);
        if (at == std::string::npos) return "(none)";
    }
    const std::size_t open = at + keyword.size();
    return section.substr(open, section.find(')', open) - open);
}

std::string Generate(const std::string& type, int pins, PackageState& p) {
    PackageDescription d;
    d.PackageType = type;
    d.PinCount = pins;
    return GeneratePackageModel(d, "14/12/2026 10:00:00", p);
}

LeadGenInputs DefaultInputs(int pins) {
    return {pins, 1000, 1000, 300, 300, 20, 10, 70, 100, 50, 12, 50, 50, 70};
}

TEST(QfpLeads, DefaultFileHasItsHeaderDieSectionAndHandWorkedPins) {
    PackageState p;
    const auto lines = Lines(Generate("QFP", 64, p));
    // Header 3, package 3, die 5, 13 per pin, the end line.
    ASSERT_EQ(lines.size(), 3u + 3 + 5 + 64 * 13 + 1);
    const std::vector<std::string> head = {"Package Model Description", "DATE 14/12/2026 10:00:00", "",
                                           "PCKTYPE(QFP)", "NBPIN(64)", "PCKINFO(1000,1000,140)", "DIENB(1)",
                                           "DIECENTER(0,0,0)", "DIEWIDTH(500)", "DIELENGTH(500)", "DIEHEIGHT(700)"};
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 11), head);
    EXPECT_EQ(lines.back(), "END OF GEOMETRY");
    // k = 16, mX = mY = 125, cX = cY = rnd(37.5) = 38, qX = qY = rnd(14.93) = 15,
    // wI = 6, tI = 3, dX = dY = rnd(6.33) = 6, qdX = qdY = rnd(2.53) = 3.
    EXPECT_EQ(PinSection(lines, 1),
              "PIN(1) LEADRECT(-600,375,0,-600,375,70) NORM(-1,0,0) LARG(20) EPAI(10) "
              "LEADRECT(-600,375,70,-500,375,70) LARG(20) EPAI(10) LEAD(-500,375,70,-150,112,70) LARG(6) EPAI(3) "
              "BOND(-150,112,70,-25,19,70) RAY(12)");
    EXPECT_EQ(PinSection(lines, 2),
              "PIN(2) LEADRECT(-600,325,0,-600,325,70) NORM(-1,0,0) LARG(20) EPAI(10) "
              "LEADRECT(-600,325,70,-500,325,70) LARG(20) EPAI(10) LEAD(-500,325,70,-150,97,70) LARG(6) EPAI(3) "
              "BOND(-150,97,70,-25,16,70) RAY(12)");
    // The rounded pitches accumulate from the +y end: pin 16 ends at -113 and -26.
    EXPECT_EQ(Field(PinSection(lines, 16), "LEAD("), "-500,-375,70,-150,-113,70");
    EXPECT_EQ(Field(PinSection(lines, 16), "BOND("), "-150,-113,70,-25,-26,70");
    const struct {
        int pin;
        const char *foot, *norm, *bond;
    } starts[] = {
        {17, "-375,-600,0,-375,-600,70", "0,-1,0", "-112,-150,70,-19,-25,70"},
        {33, "600,-375,0,600,-375,70", "1,0,0", "150,-112,70,25,-19,70"},
        {49, "375,600,0,375,600,70", "0,1,0", "112,150,70,19,25,70"},
        {64, "-375,600,0,-375,600,70", "0,1,0", "-113,150,70,-26,25,70"},
    };
    for (const auto& s : starts) {
        SCOPED_TRACE(s.pin);
        const std::string section = PinSection(lines, s.pin);
        EXPECT_EQ(Field(section, "LEADRECT("), s.foot);
        EXPECT_EQ(Field(section, "NORM("), s.norm);
        EXPECT_EQ(Field(section, "BOND("), s.bond);
    }
    EXPECT_EQ(p.LeadCount, 64);
    EXPECT_EQ(p.Leads.size(), 65u);
    EXPECT_EQ(p.BondRadius, 12);
    ASSERT_EQ(p.DieCount, 1);
    EXPECT_DOUBLE_EQ(p.Dies[1].die_size.x, 0.5);
    EXPECT_DOUBLE_EQ(p.Dies[1].die_center.z, 0.7);
}

TEST(QfpLeads, SegmentRecordsOfPinOne) {
    PackageState p;
    Generate("QFP", 64, p);
    const LeadType& pin = p.Leads[1];
    EXPECT_EQ(pin.name, "1");
    ASSERT_EQ(pin.nb_tronc, 4);
    const double w = 0.2, e = 0.1, wI = 0.06, tI = 0.03;
    const double inner = std::hypot(3.5, 2.63), bond = std::hypot(1.25, 0.93);
    LeadSegmentType foot, outer, lead, wire;
    foot.typ = outer.typ = LeadRect;
    lead.typ = Lead;
    wire.typ = Bonding;
    foot.long_line = 0.7;
    foot.dir = {0, 0, 1};
    outer.long_line = 1.0;
    outer.dir = {1, 0, 0};
    lead.long_line = inner;
    lead.dir = {3.5 / inner, -2.63 / inner, 0};
    wire.long_line = bond;
    wire.dir = {1.25 * std::cos(kFive) / bond, -0.93 * std::cos(kFive) / bond, std::sin(kFive)};
    for (LeadSegmentType* t : {&foot, &outer}) {
        t->w = w;
        t->e = e;
        t->section = w * e;
        t->section_lat = 2 * t->long_line * (w + e);
    }
    lead.w = w;
    lead.e = e;
    lead.w_end = wI;
    lead.e_end = tI;
    lead.section = (w * e + wI * tI) / 2;
    lead.section_lat = 2 * inner * ((w + wI) / 2 + (e + tI) / 2);
    wire.w = wire.e = 0.024;
    wire.section = 0.024 * 0.024;
    wire.section_lat = 2 * bond * 0.048;
    const LeadSegmentType* want[] = {nullptr, &foot, &outer, &lead, &wire};
    for (int k = 1; k <= 4; ++k) {
        SCOPED_TRACE(k);
        ExpectSegmentFields(pin.tronc_tab[k], *want[k]);
    }
    EXPECT_DOUBLE_EQ(pin.tronc_tab[1].P1.x, -6.0);
    EXPECT_DOUBLE_EQ(pin.tronc_tab[1].P1.z, 0.0);
    EXPECT_DOUBLE_EQ(pin.tronc_tab[4].P2.z, 0.7);
    EXPECT_DOUBLE_EQ(pin.tronc_tab[1].norm.x, -1.0);
    EXPECT_DOUBLE_EQ(pin.tronc_tab[3].norm.z, 1.0);
}

TEST(QfpLeads, PinCountsThatAreNotAMultipleOfFour) {
    // 66 pins: the two extra pins continue the +y side beyond its last position.
    PackageState p;
    auto lines = Lines(Generate("QFP", 66, p));
    EXPECT_EQ(Field(PinSection(lines, 64), "LEADRECT("), "-375,600,0,-375,600,70");
    EXPECT_EQ(Field(PinSection(lines, 65), "LEADRECT("), "-425,600,0,-425,600,70");
    EXPECT_EQ(Field(PinSection(lines, 66), "LEADRECT("), "-475,600,0,-475,600,70");
    EXPECT_EQ(p.LeadCount, 66);
    // Fewer than four pins: k = 0, every pin on the +y side; mX = (1000 + 50) div 2
    // = 525, cX = rnd(157.5) = 158, qX = rnd(-16 / -1) = 16.
    PackageState q;
    lines = Lines(Generate("QFP", 3, q));
    EXPECT_EQ(PinSection(lines, 1),
              "PIN(1) LEADRECT(-25,600,0,-25,600,70) NORM(0,1,0) LARG(20) EPAI(10) "
              "LEADRECT(-25,600,70,-25,500,70) LARG(20) EPAI(10) LEAD(-25,500,70,-8,150,70) LARG(6) EPAI(3) "
              "BOND(-8,150,70,-1,25,70) RAY(12)");
    EXPECT_EQ(Field(PinSection(lines, 3), "LEADRECT("), "-125,600,0,-125,600,70");
}

TEST(LeadGenerators, LayoutsThatCannotBeDividedAreRefusedBeforeAnyPin) {
    const struct {
        const char* what;
        bool qfp;
        LeadGenInputs in;
    } cases[] = {
        {"qfp side of one pin", true, DefaultInputs(5)},
        {"qfp zero width", true, [] { auto i = DefaultInputs(64); i.PackageWidth = 0; return i; }()},
        {"qfp zero pitch", true, [] { auto i = DefaultInputs(64); i.Pitch = 0; return i; }()},
        {"dil three pins", false, DefaultInputs(3)},
        {"dil zero pitch", false, [] { auto i = DefaultInputs(16); i.Pitch = 0; return i; }()},
        {"dil zero cavity", false, [] { auto i = DefaultInputs(16); i.CavityWidth = 0; return i; }()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PackageState p;
        std::string out;
        if (c.qfp) {
            EXPECT_THROW(GenerateQfpLeads(c.in, p, out), RangeError);
        } else {
            EXPECT_THROW(GenerateDilSopLeads(c.in, p, out), RangeError);
        }
        EXPECT_EQ(out, "");
        EXPECT_EQ(p.LeadCount, 0);
    }
    // A product beyond 32 bits is an overflow, not a wrapped coordinate.
    PackageState p;
    std::string out;
    auto big = DefaultInputs(64);
    big.CavityWidth = 2000000000;
    EXPECT_THROW(GenerateQfpLeads(big, p, out), OverflowError);
}

TEST(LeadGenerators, AZeroPinExtLengthLeavesNoUndefinedDirection) {
    for (bool qfp : {true, false}) {
        SCOPED_TRACE(qfp ? "QFP" : "DIL");
        auto in = DefaultInputs(16);
        in.PinExtLength = 0;
        PackageState p;
        std::string out;
        qfp ? GenerateQfpLeads(in, p, out) : GenerateDilSopLeads(in, p, out);
        const LeadSegmentType& outer = p.Leads[1].tronc_tab[2];
        EXPECT_DOUBLE_EQ(outer.long_line, qfp ? 0.0 : 1.75);
        for (double v : {outer.dir.x, outer.dir.y, outer.dir.z}) EXPECT_TRUE(std::isfinite(v));
    }
}

TEST(DilSopLeads, SixteenPinsByHand) {
    // n = 8, nS = nE = 4, mY = 325, X10 = 100, t = 2, s = 1, qL = qW = 75, wI = 30, tI = 15.
    PackageState p;
    const auto lines = Lines(Generate("DIL", 16, p));
    ASSERT_EQ(lines.size(), 11u + 16 * 13 + 1);
    EXPECT_EQ(PinSection(lines, 1),
              "PIN(1) LEADRECT(-600,-175,0,-600,-175,70) NORM(-1,0,0) LARG(20) EPAI(10) "
              "LEADRECT(-600,-175,70,-325,-175,70) LARG(20) EPAI(10) LEAD(-325,-175,70,-38,-150,70) LARG(30) "
              "EPAI(15) BOND(-38,-150,70,-6,-25,70) RAY(12)");
    EXPECT_EQ(PinSection(lines, 9),
              "PIN(9) LEADRECT(600,175,0,600,175,70) NORM(1,0,0) LARG(20) EPAI(10) "
              "LEADRECT(600,175,70,325,175,70) LARG(20) EPAI(10) LEAD(325,175,70,38,150,70) LARG(30) "
              "EPAI(15) BOND(38,150,70,6,25,70) RAY(12)");
    // Bend points and cavity ends of the row at -X/2: the end pins on the cavity
    // edges facing the row ends, the middle pins on the row's own edge.
    const char* leads[] = {"-325,-175,70,-38,-150,70", "-375,-125,70,-112,-150,70", "-400,-75,70,-150,-112,70",
                           "-400,-25,70,-150,-38,70",  "-400,25,70,-150,38,70",      "-400,75,70,-150,112,70",
                           "-375,125,70,-112,150,70",  "-325,175,70,-38,150,70"};
    for (int m = 1; m <= 8; ++m) EXPECT_EQ(Field(PinSection(lines, m), "LEAD("), leads[m - 1]) << "pin " << m;
    EXPECT_EQ(Field(PinSection(lines, 16), "LEAD("), "325,-175,70,38,-150,70");
    // Foot and outer lead take the row's normal and lie flat; the leads light from above.
    EXPECT_DOUBLE_EQ(p.Leads[9].tronc_tab[1].norm.x, 1.0);
    EXPECT_DOUBLE_EQ(p.Leads[9].tronc_tab[2].norm.z, 1.0);
    EXPECT_DOUBLE_EQ(p.Leads[9].tronc_tab[3].norm.z, 1.0);
}

TEST(DilSopLeads, CavityEdgeCases) {
    // The cavity end (xc, yc) of the row at -X/2 for each pin.
    const struct {
        int pins;
        std::vector<std::string> ends;
    } cases[] = {
        // n = 7, nS = 3, nE = 4, qL = 100, qW = 75: two pins to each end edge, three to the side.
        {14, {"-38,-150", "-112,-150", "-150,-100", "-150,0", "-150,100", "-112,150", "-38,150"}},
        // n = 5, nS = 2, nE = 3, qL = 150, qW = 100: the odd nE starts the side at a corner.
        {10, {"-50,-150", "-150,-150", "-150,0", "-150,150", "-50,150"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pins);
        PackageState p;
        const auto lines = Lines(Generate("DIL", c.pins, p));
        for (std::size_t m = 1; m <= c.ends.size(); ++m) {
            const std::string lead = Field(PinSection(lines, static_cast<int>(m)), "LEAD(");
            EXPECT_EQ(lead.substr(lead.find(',', lead.find(',', lead.find(',') + 1) + 1) + 1, std::string::npos),
                      c.ends[m - 1] + ",70")
                << "pin " << m;
        }
    }
}

TEST(DilSopLeads, OddCountsAndTheTwoFamilies) {
    PackageState dil, sop;
    const auto d = Lines(Generate("DIL", 15, dil));
    const auto s = Lines(Generate("SOP", 15, sop));
    EXPECT_EQ(dil.LeadCount, 14);
    EXPECT_EQ(dil.Leads.size(), 15u);
    EXPECT_EQ(PinSection(d, 15), "(no PIN(15))");
    EXPECT_EQ(d[4], "NBPIN(15)");
    EXPECT_EQ(s[3], "PCKTYPE(SOP)");
    EXPECT_EQ(std::vector<std::string>(d.begin() + 4, d.end()), std::vector<std::string>(s.begin() + 4, s.end()));
}

TEST(LeadGenerators, TheDieHeightThicknessAndCavityPitchLeaveThePinsAlone) {
    for (const char* type : {"QFP", "DIL"}) {
        SCOPED_TRACE(type);
        PackageDescription a, b;
        a.PackageType = b.PackageType = type;
        b.DieHeight = 33;
        b.PackageThickness = 500;
        b.CavityPitch = 99;
        PackageState pa, pb;
        const auto la = Lines(GeneratePackageModel(a, "d", pa)), lb = Lines(GeneratePackageModel(b, "d", pb));
        ASSERT_EQ(la.size(), lb.size());
        EXPECT_EQ(std::vector<std::string>(la.begin() + 11, la.end()),
                  std::vector<std::string>(lb.begin() + 11, lb.end()));
    }
}

TEST(LeadGenerators, GeneratedFilesReadBackWithTheSameResistances) {
    TestFolder dir("leadgen");
    const struct {
        const char* type;
        int pins;
    } cases[] = {{"QFP", 64}, {"QFP", 208}, {"DIL", 16}, {"SOP", 14}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + std::to_string(c.pins));
        PackageDescription d;
        d.PackageType = c.type;
        d.PinCount = c.pins;
        if (c.pins == 208) {  // 28 mm body, 0.5 mm pitch, 10 mm cavity
            d.PackageWidth = d.PackageLength = 2800;
            d.CavityWidth = d.CavityLength = 1000;
        }
        PackageState generated;
        const std::string path = JoinPath(dir.Path(), std::string(c.type) + std::to_string(c.pins) + ".geo");
        EXPECT_EQ(GeneratePackageFile(d, path, generated),
                  std::string(c.type) + " package model generated and saved in " + path);
        EXPECT_EQ(generated.CurrentGeoFile, path);

        PackageState read;
        ASSERT_TRUE(ReadGeoFile(path, read));
        ASSERT_EQ(read.LeadCount, generated.LeadCount);
        const double delta = 1 / std::sqrt(M_PI * 100e6 * 4e-7 * M_PI * 58e6);
        for (int i = 1; i <= read.LeadCount; ++i) {
            ASSERT_EQ(read.Leads[i].nb_tronc, 4);
            for (int k = 1; k <= 4; ++k) {
                const LeadSegmentType &r = read.Leads[i].tronc_tab[k], &g = generated.Leads[i].tronc_tab[k];
                EXPECT_NEAR(r.P1.x, g.P1.x, 1e-12);
                EXPECT_NEAR(r.P2.y, g.P2.y, 1e-12);
                EXPECT_NEAR(r.long_line, g.long_line, 1e-12);
            }
            EXPECT_NEAR(LeadResistance(read.Leads[i], delta, 58e6), LeadResistance(generated.Leads[i], delta, 58e6),
                        1e-12);
        }
        ExtractionSettings s;
        s.computeR = true;
        ComputePackageParasitics(s, {}, read);
        const auto& r = Extraction().ResistanceVector;
        ASSERT_EQ(r.size(), static_cast<std::size_t>(read.LeadCount) + 1);
        for (int i = 1; i <= read.LeadCount; ++i) {
            EXPECT_GT(r[i], 0.0);
            EXPECT_LT(r[i], 1.0);
        }
        EXPECT_TRUE(FileExists(ResultFileName(path, 'R')));
    }
}

}  // namespace

// A QFP generated with an outer pin length of 0 and read back has leads with a
// segment of no length: C, L and R are refused naming the lead, and no result
// file is written (they held "nan" before).
TEST(LeadGenerators, ZeroOuterLengthRoundTripIsRefusedByTheExtraction) {
    TestFolder dir("leadgen");
    PackageDescription d;
    d.PinExtLength = 0;
    PackageState generated;
    const std::string path = JoinPath(dir.Path(), "flat.geo");
    GeneratePackageFile(d, path, generated);
    PackageState read;
    ASSERT_TRUE(ReadGeoFile(path, read));
    for (char letter : {'C', 'L', 'R'}) {
        SCOPED_TRACE(letter);
        ExtractionSettings s;
        s.computeC = letter == 'C';
        s.computeL = letter == 'L';
        s.computeR = letter == 'R';
        try {
            ComputePackageParasitics(s, {}, read);
            ADD_FAILURE() << "computed";
        } catch (const ExtractionRefused& e) {
            EXPECT_NE(std::string(e.what()).find("Lead 1 (" + read.Leads[1].name + "), segment "), std::string::npos)
                << e.what();
            EXPECT_NE(std::string(e.what()).find("has zero length"), std::string::npos) << e.what();
        }
        for (char ext : {'C', 'L', 'R'})
            EXPECT_FALSE(std::filesystem::exists(JoinPath(dir.Path(), std::string("flat.") + ext))) << ext;
    }
}

// The package tables hold 1000 pins: a larger model is refused before anything
// is changed (an SOP of 100000 pins was saved as a 23 MB file).
TEST(LeadGenerators, MorePinsThanTheTablesHoldAreRefused) {
    for (const char* type : {"QFP", "DIL", "SOP"}) {
        SCOPED_TRACE(type);
        PackageDescription d;
        d.PackageType = type;
        PackageState p;
        p.LeadCount = 7;
        d.PinCount = MaxPackagePins + 1;
        EXPECT_THROW(GeneratePackageModel(d, "d", p), GeometryRefused);
        EXPECT_EQ(p.LeadCount, 7);
        EXPECT_TRUE(p.Leads.empty());
    }
    PackageDescription d;
    d.PinCount = MaxPackagePins;
    d.PackageWidth = d.PackageLength = 13000;  // 250 pins a side at 0.5 mm
    d.CavityWidth = d.CavityLength = 3000;
    PackageState p;
    GeneratePackageModel(d, "d", p);
    EXPECT_EQ(p.LeadCount, MaxPackagePins);
}
