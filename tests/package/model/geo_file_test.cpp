/*
 * Checks the text geometry format in both directions. Lines are joined into a file in a per-test
 * folder and read either by ReadGeoFile into a PackageState, or by ReadGeoForEditor into a
 * PackageState plus the editor's tables. Models built in memory are written with WriteGeoHeader,
 * WriteBGAGeometry and WriteGeoEnd, then read back by both readers. Coordinates are written in
 * hundredths of a millimetre and die sizes and radii in micrometres, and each LARG, EPAI or RAY
 * line sizes the segment read just before it. A bad line raises GeoFileError carrying its line
 * number, what was read before it stays in place, and the die and lead tables start at entry 1.
 */
#include "common/test_folder.h"
#include "package/model/geo_file.h"
#include "package/segment_expect.h"
#include "util/errors.h"
#include "util/file_io.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
// Lines joined with CR LF, as the format writes them.
std::string CrLf(const std::vector<std::string>& lines) {
    std::string s;
    // Every line, the last included, ends in CR LF.
    for (const auto& l : lines) s += l + "\r\n";
    return s;
}

const std::vector<std::string> kHeader = {"Package Model Description", "DATE 14/12/2026 09:00:00", ""};

// A one-die package with a leadframe pin and a bonded ball pin.
std::vector<std::string> SmallGeo() {
    // Pin 1 holds a flat lead then a tapered one, and pin A2 holds a wire, a ball and a via, each
    // followed by its size lines.
    std::vector<std::string> l = kHeader;
    for (const char* s :
         {"PCKTYPE(QFP)", "NBPIN(2)", "PCKINFO(1000,1200,140)", "DIENB(1)", "DIECENTER(0,0,0)", "DIEWIDTH(3000)",
          "DIELENGTH(2500)", "DIEHEIGHT(700)", "PIN(1)", "LEADRECT(0,0,70,100,0,70)", "NORM(0,0,-1)", "LARG(20)",
          "EPAI(10)", "LEAD(100,0,70,300,0,70)", "LARG(40)", "EPAI(30)", "PIN(A2)", "BOND(0,0,70,0,200,70)", "RAY(15)",
          "BALL(0,200,0)", "RAY(50)", "VIA(0,200,0,10,200,-80)", "RAY(100)", "END OF GEOMETRY"})
        l.push_back(s);
    return l;
}
}  // namespace

TEST(GeoFile, ReadsTheModelFieldsOfACrLfFile) {
    TestFolder dir("geo");
    const std::string path = dir.Write("small.geo", CrLf(SmallGeo()));
    PackageState& p = Package();
    ASSERT_TRUE(ReadGeoFile(path, p));
    EXPECT_EQ(p.CurrentGeoFile, path);
    EXPECT_EQ(p.PackageType, "QFP");
    EXPECT_EQ(p.PackageWidth, 1000);
    EXPECT_EQ(p.PackageLength, 1200);
    EXPECT_EQ(p.PackageThickness, 140);
    ASSERT_EQ(p.DieCount, 1);
    // Tables are sized one above the count, with entry 0 unused.
    ASSERT_EQ(p.Dies.size(), 2u);
    // DIEHEIGHT(700) replaces the 0 z of DIECENTER with 0.7, and DIEWIDTH 3000 and DIELENGTH 2500
    // give 3.0 and 2.5.
    EXPECT_DOUBLE_EQ(p.Dies[1].die_center.z, 0.7);
    EXPECT_DOUBLE_EQ(p.Dies[1].die_size.x, 3.0);
    EXPECT_DOUBLE_EQ(p.Dies[1].die_size.y, 2.5);
    ASSERT_EQ(p.LeadCount, 2);
    ASSERT_EQ(p.Leads.size(), 3u);

    const LeadType& a = p.Leads[1];
    EXPECT_EQ(a.name, "1");
    ASSERT_EQ(a.nb_tronc, 2);
    const LeadSegmentType& r = a.tronc_tab[1];
    EXPECT_EQ(r.typ, LeadRect);
    // LEADRECT runs from (0,0) to (100,0) in hundredths, so the length is 1 along x.
    EXPECT_DOUBLE_EQ(r.long_line, 1);
    EXPECT_DOUBLE_EQ(r.dir.x, 1);
    EXPECT_DOUBLE_EQ(r.norm.z, -1);  // a signed value
    // LARG(20) and EPAI(10) give 0.2 by 0.1, with the end the same for a flat lead; the section is
    // 0.2 × 0.1 = 0.02 and the lateral is 2 × 1 × (0.2 + 0.1) = 0.6.
    EXPECT_DOUBLE_EQ(r.w, 0.2);
    EXPECT_DOUBLE_EQ(r.w_end, 0.2);
    EXPECT_DOUBLE_EQ(r.e, 0.1);
    EXPECT_NEAR(r.section, 0.02, 1e-15);
    EXPECT_NEAR(r.section_lat, 0.6, 1e-15);
    const LeadSegmentType& t = a.tronc_tab[2];
    // The tapered lead starts at the previous segment's 0.2 by 0.1, and its own LARG(40) and
    // EPAI(30) set its end to 0.4 by 0.3.
    EXPECT_EQ(t.typ, Lead);
    EXPECT_DOUBLE_EQ(t.w, 0.2);
    EXPECT_DOUBLE_EQ(t.w_end, 0.4);
    EXPECT_DOUBLE_EQ(t.e, 0.1);
    EXPECT_DOUBLE_EQ(t.e_end, 0.3);

    const LeadType& b = p.Leads[2];
    EXPECT_EQ(b.name, "A2");
    ASSERT_EQ(b.nb_tronc, 3);
    EXPECT_EQ(b.tronc_tab[1].typ, Bonding);
    // RAY is a radius in micrometres: RAY(15) gives a 0.03 wire and RAY(50) a 0.1 ball, whose 100
    // also becomes the package's ball diameter.
    EXPECT_DOUBLE_EQ(b.tronc_tab[1].w, 0.03);
    EXPECT_EQ(b.tronc_tab[2].typ, Ball);
    EXPECT_DOUBLE_EQ(b.tronc_tab[2].w, 0.1);
    EXPECT_EQ(p.BallDiameter, 100);
    EXPECT_EQ(b.tronc_tab[3].typ, Via);
    // The via length is the z drop from 0 to -80, which is 0.8; its 0.1 x offset does not count.
    EXPECT_DOUBLE_EQ(b.tronc_tab[3].long_line, 0.8);
    EXPECT_DOUBLE_EQ(b.tronc_tab[3].w, 0.2);
}

TEST(GeoFile, LfFileReadsTheSameAndAMissingFileChangesNothing) {
    TestFolder dir("geo");
    std::string lf;
    for (const auto& l : SmallGeo()) lf += l + "\n";
    PackageState p;
    // A missing file returns false with no file name recorded.
    EXPECT_FALSE(ReadGeoFile(dir.Path() + "/none.geo", p));
    EXPECT_TRUE(p.CurrentGeoFile.empty());
    // Bare LF line ends read to the same counts.
    ASSERT_TRUE(ReadGeoFile(dir.Write("lf.geo", lf), p));
    EXPECT_EQ(p.LeadCount, 2);
    EXPECT_EQ(p.Leads[2].nb_tronc, 3);
}

// Files the literal reader stops on with a range error, and what is read instead.
TEST(GeoFile, LineEndsBlankLinesAndTheEndOfTheFile) {
    const struct {
        const char* what;
        std::vector<std::string> tail;  // after "PIN(1)"
        int segments;
    } cases[] = {
        {"blank after the end line", {"LEADRECT(0,0,70,100,0,70)", "END OF GEOMETRY ", "LEADRECT(0,0,0,1,0,0)"}, 1},
        {"blank line in the pin section", {"", "LEADRECT(0,0,70,100,0,70)", "END OF GEOMETRY"}, 1},
        {"short line in the pin section", {"LA", "LEADRECT(0,0,70,100,0,70)", "END OF GEOMETRY"}, 1},
        {"no end line", {"LEADRECT(0,0,70,100,0,70)", "BOND(0,0,0,1,0,0)"}, 2},
        {"trailing blanks on values", {"LEADRECT(0,0,70,100,0,70)  ", "LARG(20)\t", "END OF GEOMETRY"}, 1},
    };
    // In turn: nothing after the end line is read, even with a trailing blank on it; blank and
    // too-short lines inside a pin are skipped; without an end line reading runs to the end of the
    // file, so the BOND counts too; trailing spaces and tabs after a value are ignored.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TestFolder dir("geo");
        std::vector<std::string> lines = kHeader;
        for (const char* s : {"PCKTYPE(BGA)", "NBPIN(1)", "PCKINFO(100,100,10)", "DIENB(0)", "PIN(1)"})
            lines.push_back(s);
        lines.insert(lines.end(), c.tail.begin(), c.tail.end());
        PackageState p;
        ASSERT_NO_THROW(ReadGeoFile(dir.Write("t.geo", CrLf(lines)), p));
        EXPECT_EQ(p.LeadCount, 1);
        EXPECT_EQ(p.Leads[1].nb_tronc, c.segments);
    }
}

TEST(GeoFile, BadLinesStopWithTheirLineNumber) {
    const struct {
        const char* what;
        std::string line;
        const char* cause;
        // Each bad line follows a LEADRECT, so one segment normally stands; the overlong LEADRECT
        // is itself entered before its length is refused, which gives 2.
        int segments = 1;  // of the pin, read before the error
    } cases[] = {
        {"not an integer", "LARG(2x)", "'2x'"},
        {"missing terminator", "LARG(20", "Erreur de vérification d'étendue"},
        {"second PIN beyond NBPIN", "PIN(2)", "Erreur de vérification d'étendue"},
        {"number too large", "LARG(99999999999)", "Débordement"},
        {"tapered lead first in its pin", "PIN(2)", ""},
        // Sizes over a metre (a width of 20 km overflowed the filament counts).
        {"width over 1 m", "LARG(2000000000)", "a width of 20000000.00 mm, over the 1 m"},
        {"thickness over 1 m", "EPAI(100001)", "a thickness of 1000.01 mm, over the 1 m"},
        {"diameter over 1 m", "RAY(500001)", "a diameter of 1000.00 mm, over the 1 m"},
        {"length over 1 m", "LEADRECT(0,0,70,100001,0,70)", "a length of 1000.01 mm, over the 1 m", 2},
        // Sizes not above 0 (a negative width passed the metre as its magnitude).
        {"negative width", "LARG(-100)", "a width of -1.00 mm: a width must be above 0"},
        {"zero width", "LARG(0)", "a width of 0.00 mm: a width must be above 0"},
        {"negative thickness", "EPAI(-12)", "a thickness of -0.12 mm: a thickness must be above 0"},
        {"zero diameter", "RAY(0)", "a diameter of 0.00 mm: a diameter must be above 0"},
    };
    // Worked values: LARG is in hundredths, so 2000000000 is a 20000000.00 mm width and LARG(-100)
    // is -1.00 mm; EPAI(100001) is 1000.01 mm, and RAY(500001) is a 1000.002 mm diameter shown as
    // 1000.00. An empty cause matches any message.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TestFolder dir("geo");
        std::vector<std::string> lines = kHeader;
        const bool taper = std::string(c.what).starts_with("tapered");
        for (const char* s : {"PCKTYPE(BGA)", taper ? "NBPIN(2)" : "NBPIN(1)", "PCKINFO(100,100,10)", "DIENB(0)",
                              "PIN(1)", "LEADRECT(0,0,70,100,0,70)"})
            lines.push_back(s);
        lines.push_back(c.line);  // line 10
        if (taper) {
            lines.push_back("LEAD(0,0,0,1,0,0)");
            lines.push_back("LARG(20)");  // line 12
        }
        lines.push_back("END OF GEOMETRY");
        PackageState p;
        try {
            ReadGeoFile(dir.Write("t.geo", CrLf(lines)), p);
            ADD_FAILURE() << "no error";
        } catch (const GeoFileError& e) {
            const int line = taper ? 12 : 10;
            EXPECT_EQ(e.Line(), line);
            // The message must begin with the word line, the number, a colon and a space.
            EXPECT_EQ(std::string(e.what()).rfind("line " + std::to_string(line) + ": ", 0), 0u) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.cause), std::string::npos) << e.what();
        }
        EXPECT_EQ(p.Leads[1].nb_tronc, c.segments);  // what was read before stays
    }
}

TEST(GeoFile, EditorReaderFillsItsTablesAndThePadCountOnlyInAnExistingDieRow) {
    for (int dies : {1, 4}) {
        SCOPED_TRACE(dies);
        TestFolder dir("geo");
        std::vector<std::string> lines = kHeader;
        for (const char* s : {"PCKTYPE(BGA)", "NBPIN(3)", "PCKINFO(100,100,10)"}) lines.push_back(s);
        lines.push_back("DIENB(" + std::to_string(dies) + ")");
        for (int i = 1; i <= dies; ++i)
            for (const char* s : {"DIECENTER(150,-25,40)", "DIEWIDTH(2500)", "DIELENGTH(1500)", "DIEHEIGHT(700)"})
                lines.push_back(s);
        lines.push_back("END OF GEOMETRY");
        PackageState p;
        BgaEditorTables t;
        EXPECT_FALSE(ReadGeoForEditor(dir.Path() + "/none.geo", p, t));
        ASSERT_TRUE(ReadGeoForEditor(dir.Write("e.geo", CrLf(lines)), p, t));
        // The pin list names 1 to the NBPIN value, with the first one selected.
        EXPECT_EQ(t.PinList, (std::vector<std::string>{"1", "2", "3"}));
        EXPECT_EQ(t.PinListIndex, 0);
        EXPECT_EQ(t.DieNumber, dies);
        ASSERT_EQ(t.DieGrid.size(), static_cast<std::size_t>(dies) + 1);
        EXPECT_EQ(t.DieGrid[0][6], "Pad Number");
        EXPECT_EQ(t.DieGrid[1][0], "Die n°1");
        // The centre as DIECENTER gave it, not the DIEHEIGHT that replaces its z.
        EXPECT_EQ(t.DieGrid[1][1], "1.5");
        EXPECT_EQ(t.DieGrid[1][2], "-0.25");
        EXPECT_EQ(t.DieGrid[1][3], "0.4");
        EXPECT_EQ(t.DieGrid[1][4], "2500");
        EXPECT_EQ(t.DieGrid[1][5], "1500");
        EXPECT_DOUBLE_EQ(p.Dies[1].die_center.z, 0.7);
        for (std::size_t row = 1; row < t.DieGrid.size(); ++row)
            EXPECT_EQ(t.DieGrid[row][6], row == 4 ? "3" : "") << row;
        EXPECT_EQ(t.LayerGrid[1][0], "Layer 1");
        EXPECT_TRUE(t.ModelFromFile);
    }
}

TEST(GeoFile, BgaGeometryWrittenIsReadBackByBothReaders) {
    PackageState m;
    m.PackageType = "BGA";
    m.PinCount = 2;
    m.PackageWidth = 1500;
    m.PackageLength = 1700;
    m.PackageThickness = 120;
    m.DieCount = 1;
    m.Dies.resize(2);
    m.Dies[1].die_center = {0.5, -0.25, 0};
    m.Dies[1].die_size = {3, 2.5, 0.35};
    m.Leads.resize(3);
    // Appends a segment after the pin's last one, sets its ends and derived fields, and returns it
    // for sizing.
    auto seg = [](LeadType& pin, ConnexType typ, VectorType a, VectorType b) -> LeadSegmentType& {
        LeadSegmentType& t = pin.tronc_tab[++pin.nb_tronc];
        t.typ = typ;
        t.P1 = a;
        t.P2 = b;
        SetSegmentEnds(t);
        return t;
    };
    LeadType& p1 = m.Leads[1];
    p1.name = "A1";
    seg(p1, LeadRect, {0, 0, 0.35}, {1, 0, 0.35});
    SetSegmentWidth(p1, 1, 0.1);
    SetSegmentThickness(p1, 1, 0.02);
    seg(p1, Lead, {1, 0, 0.35}, {1.5, 0.5, 0.35});
    SetSegmentWidth(p1, 2, 0.2);
    SetSegmentThickness(p1, 2, 0.03);
    LeadType& p2 = m.Leads[2];
    p2.name = "B7";
    // Passing the model lets a ball's diameter reach the package's ball-diameter field.
    SetSegmentDiameter(seg(p2, Bonding, {0.5, 0, 0.35}, {1.2, 0.4, 0.3}), 0.026, m);
    SetSegmentDiameter(seg(p2, Ball, {1.2, 0.4, -0.2}, {1.2, 0.4, -0.2}), 0.3, m);
    SetSegmentDiameter(seg(p2, Via, {1.2, 0.4, 0}, {1.2, 0.4, -0.2}), 0.15, m);

    std::string text;
    WriteGeoHeader(m, "14/12/2026 09:00:00", text);
    WriteBGAGeometry(m, text);
    WriteGeoEnd(text);
    // Written out: the die size z of 0.35 becomes DIEHEIGHT(350) in micrometres, the z of 0.35
    // becomes 35 in hundredths, a width of 0.1 becomes LARG(10) and a thickness of 0.02 becomes
    // EPAI(2). No NORM line is written.
    EXPECT_NE(text.find("DIEHEIGHT(350)\r\nPIN(A1)\r\nLEADRECT(0,0,35,100,0,35)\r\nLARG(10)\r\nEPAI(2)\r\n"),
              std::string::npos);
    // Diameters go out as radii in micrometres: 0.026 as RAY(13) and 0.3 as RAY(150).
    EXPECT_NE(text.find("BOND(50,0,35,120,40,30)\r\nRAY(13)\r\nBALL(120,40,-20)\r\nRAY(150)\r\n"), std::string::npos);
    EXPECT_EQ(text.find("NORM("), std::string::npos);
    EXPECT_TRUE(text.ends_with("END OF GEOMETRY\r\n"));

    TestFolder dir("geo");
    const std::string path = JoinPath(dir.Path(), "bga.geo");
    WriteTextFileAtomic(path, text);
    PackageState a, b;
    BgaEditorTables tables;
    ASSERT_TRUE(ReadGeoFile(path, a));
    ASSERT_TRUE(ReadGeoForEditor(path, b, tables));
    for (const PackageState* r : {&a, &b}) {
        EXPECT_EQ(r->PackageType, "BGA");
        EXPECT_EQ(r->PackageWidth, 1500);
        EXPECT_EQ(r->PackageLength, 1700);
        EXPECT_EQ(r->PackageThickness, 120);
        ASSERT_EQ(r->DieCount, 1);
        EXPECT_DOUBLE_EQ(r->Dies[1].die_center.x, 0.5);
        EXPECT_DOUBLE_EQ(r->Dies[1].die_center.z, 0.35);  // the die's z comes back as its height
        EXPECT_DOUBLE_EQ(r->Dies[1].die_size.y, 2.5);
        ASSERT_EQ(r->LeadCount, 2);
        for (int i = 1; i <= 2; ++i) {
            ASSERT_EQ(r->Leads[i].name, m.Leads[i].name);
            ASSERT_EQ(r->Leads[i].nb_tronc, m.Leads[i].nb_tronc);
            for (int k = 1; k <= m.Leads[i].nb_tronc; ++k) {
                SCOPED_TRACE(std::to_string(i) + "/" + std::to_string(k));
                const LeadSegmentType &x = m.Leads[i].tronc_tab[k], &y = r->Leads[i].tronc_tab[k];
                ExpectSegmentFields(y, x);
                EXPECT_NEAR(y.P1.x, x.P1.x, 1e-12);
                EXPECT_NEAR(y.P1.z, x.P1.z, 1e-12);
                // A BALL line carries one point, so its P2 is not compared.
                if (x.typ != Ball) {
                    EXPECT_NEAR(y.P2.y, x.P2.y, 1e-12);
                }
            }
        }
    }
}

TEST(GeoFile, RadiiRoundHalfToEvenMicrometres) {
    PackageState m;
    m.PinCount = 1;
    m.Leads.resize(2);
    LeadType& pin = m.Leads[1];
    pin.name = "1";
    // A diameter of 0.025 gives a 12.5 radius, rounded to 12; 0.027 gives 13.5, rounded to 14;
    // 0.0031 gives 1.55, which rounds to 2.
    for (double d : {0.025, 0.027, 0.0031}) {
        LeadSegmentType& t = pin.tronc_tab[++pin.nb_tronc];
        t.typ = Bonding;
        SetSegmentDiameter(t, d, m);
    }
    std::string text;
    WriteBGAGeometry(m, text);
    // Each RAY follows its BOND line, and the ends were never set, so every BOND line reads all
    // zeros.
    EXPECT_NE(text.find("RAY(12)\r\nBOND(0,0,0,0,0,0)\r\nRAY(14)\r\nBOND(0,0,0,0,0,0)\r\nRAY(2)\r\n"), std::string::npos)
        << text;
}

// An editor closed without saving leaves only the header, the package lines and
// the end line: the model keeps its package lines and gets no pins.
TEST(GeoFile, FileWithoutDieOrPinLinesReadsItsPackageLines) {
    TestFolder dir("geo");
    std::vector<std::string> lines = kHeader;
    for (const char* s : {"PCKTYPE(BGA)", "NBPIN(4)", "PCKINFO(900,800,70)", "END OF GEOMETRY"}) lines.push_back(s);
    PackageState p;
    ASSERT_NO_THROW(ReadGeoFile(dir.Write("empty.geo", CrLf(lines)), p));
    EXPECT_EQ(p.PackageType, "BGA");
    EXPECT_EQ(p.PackageWidth, 900);
    // With no DIENB line the die count stays 0.
    EXPECT_EQ(p.DieCount, 0);
    EXPECT_EQ(p.LeadCount, 0);
}

// NBPIN and DIENB far larger than the file could describe are refused before
// the tables are sized by them.
TEST(GeoFile, CountsBeyondTheFileAreRefused) {
    // The bar separates the NBPIN and DIENB lines, which are put in that order.
    for (const char* counts : {"NBPIN(2000000000)|DIENB(0)", "NBPIN(1)|DIENB(2000000000)"}) {
        SCOPED_TRACE(counts);
        const std::string c = counts;
        TestFolder dir("geo");
        std::vector<std::string> lines = kHeader;
        for (const std::string& s : {std::string("PCKTYPE(BGA)"), c.substr(0, c.find('|')),
                                     std::string("PCKINFO(1,1,1)"), c.substr(c.find('|') + 1), std::string("PIN(1)"),
                                     std::string("END OF GEOMETRY")})
            lines.push_back(s);
        PackageState p;
        EXPECT_THROW(ReadGeoFile(dir.Write("big.geo", CrLf(lines)), p), GeoFileError);
        // Both tables stay below three entries, so neither count sized them.
        EXPECT_LT(p.Leads.size(), 3u);
        EXPECT_LT(p.Dies.size(), 3u);
    }
}

// Only PIN lines vouch for a pin count: a large NBPIN followed by as many blank
// lines is refused, and an accepted count sizes the lead table by the PIN lines
// the file holds.
TEST(GeoFile, PinCountIsTrustedOnlyAsFarAsThePinLinesGo) {
    const struct {
        int count, blankLines, pinLines;
        bool refused;
        std::size_t leadTable;  // entries after the read (entry 0 unused)
    } cases[] = {{1100000, 1100000, 2, true, 0}, {20000, 30000, 3, true, 0}, {5000, 0, 2, false, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        TestFolder dir("geo");
        std::string text = CrLf(kHeader) + CrLf({"PCKTYPE(BGA)", "NBPIN(" + std::to_string(c.count) + ")",
                                                 "PCKINFO(1,1,1)", "DIENB(0)"});
        // Bare LF blank lines go between DIENB and the first PIN.
        text.append(static_cast<std::size_t>(c.blankLines), '\n');
        for (int k = 1; k <= c.pinLines; ++k) text += CrLf({"PIN(" + std::to_string(k) + ")", "BALL(0,0,0)"});
        text += CrLf({"END OF GEOMETRY"});
        PackageState p;
        const std::string path = dir.Write("pins.geo", text);
        if (c.refused) {
            EXPECT_THROW(ReadGeoFile(path, p), GeoFileError);
            EXPECT_LT(p.Leads.size(), 10u);
        } else {
            ASSERT_NO_THROW(ReadGeoFile(path, p));
            EXPECT_EQ(p.LeadCount, c.pinLines);
            EXPECT_EQ(p.Leads.size(), c.leadTable);
        }
    }
}
