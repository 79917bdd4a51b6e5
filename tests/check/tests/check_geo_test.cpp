// Runs rudevi-check's geo r command on a small geometry file written with CR LF,
// and geo generate, whose files geo r reads back.
#include <gtest/gtest.h>

#include "run_check.h"

#include <cmath>
#include <cstdlib>
#include <map>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>
#include <cstdio>

namespace {

class CheckGeo : public check_test::FolderTest {};

// What geo r, c and l print after their first line, which gives the memory the
// run is estimated to take ("memory estimate: ... MB (...)").
std::string AfterEstimate(const std::string& out) {
    EXPECT_EQ(out.rfind("memory estimate: ", 0), 0u) << out;
    const std::size_t end = out.find('\n');
    EXPECT_NE(out.find(" MB ("), std::string::npos) << out;
    return end == std::string::npos ? std::string() : out.substr(end + 1);
}

// The significant digits of a number's text.
int Digits(const std::string& text) {
    std::string digits;
    for (char ch : text.substr(0, text.find_first_of("eE")))
        if (ch >= '0' && ch <= '9' && (ch != '0' || !digits.empty())) digits += ch;
    return static_cast<int>(digits.size());
}

// Two square strips, 1 mm and 2 mm long, 0.1 mm wide and thick: at 1 kHz and
// 1 MS/m the skin depth exceeds the section, so R = L / (sigma W T): 0.1 and 0.2 ohm.
const char* const kGeo =
    "Package Model Description\r\nDATE 14/12/2026 09:00:00\r\n\r\nPCKTYPE(SOP)\r\nNBPIN(2)\r\nPCKINFO(500,500,100)\r\n"
    "DIENB(1)\r\nDIECENTER(0,0,0)\r\nDIEWIDTH(1000)\r\nDIELENGTH(1000)\r\nDIEHEIGHT(300)\r\n"
    "PIN(1)\r\nLEADRECT(0,0,0,100,0,0)\r\nLARG(10)\r\nEPAI(10)\r\n"
    "PIN(2)\r\nLEADRECT(0,20,0,0,220,0)\r\nLARG(10)\r\nEPAI(10)\r\nEND OF GEOMETRY\r\n";

TEST_F(CheckGeo, WritesTheResistanceFileAndPrintsMinTypMax) {
    const std::string geo = Write("two.geo", kGeo);
    const auto run = check_test::RunCheck({"geo", "r", geo, "0.001", "1"});
    ASSERT_EQ(run.code, 0) << run.err;
    std::istringstream in(AfterEstimate(run.out));
    std::string tag, texts[3];
    in >> tag >> texts[0] >> texts[1] >> texts[2];
    EXPECT_EQ(tag, "R");
    const double want[3] = {0.1, 0.15, 0.2};
    for (int k = 0; k < 3; ++k) {
        const double v = std::strtod(texts[k].c_str(), nullptr);
        EXPECT_NEAR(v, want[k], 1e-12) << texts[k];
        // Shortest text that reads back as the same double.
        char shorter[64];
        std::snprintf(shorter, sizeof shorter, "%.*g", 17, v);
        EXPECT_LE(texts[k].size(), std::string(shorter).size()) << texts[k];
    }
    const std::string r = check_test::Slurp(Folder() + "/two.R");
    EXPECT_NE(r.find("*Units in ohms\n*\n*Min Typ Max\n0.100\t0.150\t0.200\n*\n0.100\n0.200\n"), std::string::npos)
        << r;
}

TEST_F(CheckGeo, DefaultsAndBadInput) {
    const std::string geo = Write("two.geo", kGeo);
    const auto run = check_test::RunCheck({"geo", "r", geo});
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(AfterEstimate(run.out).rfind("R ", 0), 0u) << run.out;
    EXPECT_NE(check_test::RunCheck({"geo", "r", Folder() + "/none.geo"}).code, 0);
    EXPECT_NE(check_test::RunCheck({"geo", "r", geo, "1e3", "58"}).code, 0);  // no exponent in the frequency
    EXPECT_NE(check_test::RunCheck({"geo", "r", geo, "100"}).code, 0);
}

// geo c and geo l: the matrix file beside the geometry and "C|L MIN TYP MAX" of
// its diagonal (pF, nH), the same three numbers as line 5 of the file.
TEST_F(CheckGeo, CapacitanceAndInductanceFiles) {
    const std::string geo = Write("two.geo", kGeo);
    // free: compared with the plane that follows (in air for C: the moulding's
    // permittivity falls as the leads lie higher over a plane).
    const struct {
        std::vector<std::string> args;
        const char *tag, *ext, *units;
        bool free;
    } cases[] = {
        {{"geo", "c", geo}, "C", "C", "pF", false},
        {{"geo", "c", geo, "1"}, "C", "C", "pF", true},
        {{"geo", "c", geo, "1", "0.5"}, "C", "C", "pF", false},
        {{"geo", "l", geo}, "L", "L", "nH", true},
        {{"geo", "l", geo, "0.2"}, "L", "L", "nH", false},
    };
    double free = 0;
    bool compare = false;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.size());
        const auto run = check_test::RunCheck(c.args);
        ASSERT_EQ(run.code, 0) << run.err;
        std::istringstream in(AfterEstimate(run.out));
        std::string tag;
        double v[3];
        in >> tag >> v[0] >> v[1] >> v[2];
        EXPECT_EQ(tag, c.tag) << run.out;
        EXPECT_GT(v[0], 0);
        EXPECT_LE(v[0], v[1]);
        EXPECT_LE(v[1], v[2]);
        const std::string file = check_test::Slurp(Folder() + "/two." + c.ext);
        EXPECT_NE(file.find(std::string("*Units in ") + c.units + "\n*\n*Min Typ Max\n"), std::string::npos);
        char line5[96];
        std::snprintf(line5, sizeof line5, "\n%.3f\t%.3f\t%.3f\n", v[0], v[1], v[2]);
        EXPECT_NE(file.find(line5), std::string::npos) << file;
        // Then every element at full precision, "matrix C|L I J VALUE" (a
        // computed value takes at least 6 digits): the diagonal's the
        // summary's, each the file's to its rounding.
        std::map<std::pair<int, int>, double> m;
        for (std::string line; std::getline(in, line);) {
            if (line.empty()) continue;
            std::istringstream words(line);
            std::string word, letter, value;
            int i = 0, j = 0;
            ASSERT_TRUE(words >> word >> letter >> i >> j >> value) << line;
            EXPECT_EQ(word + " " + letter, std::string("matrix ") + c.tag) << line;
            m[{i, j}] = std::strtod(value.c_str(), nullptr);
            if (m[{i, j}] != 0) {  // (the strips' L12 is 0: they are square)
                EXPECT_GE(Digits(value), 6) << line;
            }
        }
        ASSERT_EQ(m.size(), 4u) << run.out;
        const auto at = [&](int i, int j) { return m[std::make_pair(i, j)]; };
        EXPECT_DOUBLE_EQ(std::min(std::fabs(at(1, 1)), std::fabs(at(2, 2))), v[0]);
        EXPECT_DOUBLE_EQ(std::max(std::fabs(at(1, 1)), std::fabs(at(2, 2))), v[2]);
        // Symmetric to the round-off of the two sums (the compilers order them apart).
        EXPECT_NEAR(at(1, 2), at(2, 1), 1e-12 * std::fabs(at(1, 2)));
        for (int i = 1; i <= 2; ++i) {
            char row[96];
            std::snprintf(row, sizeof row, "\n%.3f  %.3f  \n", std::fabs(at(i, 1)), std::fabs(at(i, 2)));
            EXPECT_NE(file.find(row), std::string::npos) << row << file;
        }
        // A ground plane raises the capacitance and lowers the inductance.
        if (compare) {
            if (c.tag[0] == 'C') {
                EXPECT_GT(v[2], free);
            } else {
                EXPECT_LT(v[2], free);
            }
        }
        compare = c.free;
        free = v[2];
    }
    EXPECT_NE(check_test::RunCheck({"geo", "l", geo, "0.2", "1"}).code, 0);
    EXPECT_NE(check_test::RunCheck({"geo", "c", Folder() + "/none.geo"}).code, 0);
}

TEST_F(CheckGeo, GenerateWritesTheFileAndPrintsTheStatusLine) {
    const struct {
        const char *family, *pins, *type;
        std::size_t lines;  // header and die 11, 13 per pin, the end line
    } cases[] = {{"qfp", "64", "QFP", 11 + 64 * 13 + 1}, {"dil", "16", "DIL", 11 + 16 * 13 + 1},
                 {"sop", "15", "SOP", 11 + 14 * 13 + 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.family);
        const std::string out = Folder() + "/" + c.family + ".geo";
        const auto run = check_test::RunCheck({"geo", "generate", c.family, c.pins, out});
        ASSERT_EQ(run.code, 0) << run.err;
        EXPECT_EQ(run.out, std::string(c.type) + " package model generated and saved in " + out + "\n");
        const std::string text = check_test::Slurp(out);
        std::size_t lines = 0;
        for (std::size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at + 2)) ++lines;
        EXPECT_EQ(lines, c.lines);
        EXPECT_NE(text.find("PCKTYPE(" + std::string(c.type) + ")\r\nNBPIN(" + c.pins + ")\r\nPCKINFO(1000,1000,140)"),
                  std::string::npos);
        const auto r = check_test::RunCheck({"geo", "r", out});
        EXPECT_EQ(r.code, 0) << r.err;
        EXPECT_EQ(AfterEstimate(r.out).rfind("R ", 0), 0u) << r.out;
    }
    for (const std::vector<std::string>& bad : {std::vector<std::string>{"geo", "generate", "bga", "64", "x.geo"},
                                 std::vector<std::string>{"geo", "generate", "qfp", "6x", "x.geo"},
                                 std::vector<std::string>{"geo", "generate", "qfp", "64"}})
        EXPECT_EQ(check_test::RunCheck(bad).code, 2);
    // A side of one pin cannot be laid out: refused, no file.
    EXPECT_NE(check_test::RunCheck({"geo", "generate", "qfp", "5", Folder() + "/five.geo"}).code, 0);
    EXPECT_FALSE(std::filesystem::exists(Folder() + "/five.geo"));
}

// Geometry the solvers cannot compute: exit 1, a message naming the lead, no
// result file (a zero-length segment gave "nan" in the .C and .L files).
TEST_F(CheckGeo, ImpossibleGeometryIsRefusedAndWritesNothing) {
    const std::string head =
        "Package Model Description\r\nDATE 14/12/2026 09:00:00\r\n\r\nPCKTYPE(SOP)\r\nNBPIN(2)\r\n"
        "PCKINFO(500,500,100)\r\nDIENB(1)\r\nDIECENTER(0,0,0)\r\nDIEWIDTH(1000)\r\nDIELENGTH(1000)\r\n"
        "DIEHEIGHT(300)\r\nPIN(1)\r\nLEADRECT(0,0,0,100,0,0)\r\nLARG(10)\r\nEPAI(10)\r\nPIN(2)\r\n";
    const struct {
        const char* pin2;  // the second pin's lines
        const char* command;
        const char* problem;
    } cases[] = {
        {"LEADRECT(50,50,0,50,50,0)\r\nLARG(10)\r\nEPAI(10)\r\n", "c", "segment 1 has zero length"},
        {"LEADRECT(50,50,0,50,50,0)\r\nLARG(10)\r\nEPAI(10)\r\n", "l", "segment 1 has zero length"},
        {"LEADRECT(50,50,0,50,50,0)\r\nLARG(10)\r\nEPAI(10)\r\n", "r", "segment 1 has zero length"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.command) + " " + c.problem);
        std::filesystem::remove_all(Folder());
        std::filesystem::create_directories(Folder());
        const std::string geo = Write("bad.geo", head + c.pin2 + "END OF GEOMETRY\r\n");
        const auto run = check_test::RunCheck({"geo", c.command, geo});
        EXPECT_EQ(run.code, 1);
        EXPECT_NE(run.err.find(std::string("Lead 2 (")), std::string::npos) << run.err;
        EXPECT_NE(run.err.find(c.problem), std::string::npos) << run.err;
        for (const char* ext : {"C", "L", "R"}) EXPECT_FALSE(std::filesystem::exists(Folder() + "/bad." + ext)) << ext;
    }
    // The generated leads' feet stand on the package base: a ground plane at
    // height 0 touches them (it said "two leads take the same place").
    ASSERT_EQ(check_test::RunCheck({"geo", "generate", "qfp", "64", Folder() + "/q.geo"}).code, 0);
    const auto touching = check_test::RunCheck({"geo", "c", Folder() + "/q.geo", "4.5", "0"});
    EXPECT_EQ(touching.code, 1);
    EXPECT_NE(touching.err.find("Lead 1 (1) touches the ground plane 0 mm below the package base: give a "
                                "\"Ground plane height (mm)\" above 0, for example 0.1"),
              std::string::npos)
        << touching.err;
    EXPECT_FALSE(std::filesystem::exists(Folder() + "/q.C"));
    // More pins than the package tables hold: refused before any file.
    const auto run = check_test::RunCheck({"geo", "generate", "sop", "100000", Folder() + "/big.geo"});
    EXPECT_EQ(run.code, 1);
    EXPECT_NE(run.err.find("at most 1000 pins"), std::string::npos) << run.err;
    EXPECT_FALSE(std::filesystem::exists(Folder() + "/big.geo"));
}

// The estimate comes before the run, in MB, with the unknowns it counts; a
// permittivity below 1 is refused by the field's name, and a width of 20 km by
// its line, before anything is meshed (its filament count overflowed).
TEST_F(CheckGeo, MemoryEstimateAndRefusedInputs) {
    const std::string geo = Write("two.geo", kGeo);
    for (const char* epsr : {"0", "-1"}) {
        const auto refused = check_test::RunCheck({"geo", "c", geo, epsr});
        EXPECT_EQ(refused.code, 1);
        EXPECT_NE(refused.err.find("\"epsr package\" needs a relative permittivity of 1 or more"), std::string::npos)
            << refused.err;
        EXPECT_FALSE(std::filesystem::exists(Folder() + "/two.C"));
    }
    const auto run = check_test::RunCheck({"geo", "c", geo, "1"});
    ASSERT_EQ(run.code, 0) << run.err;
    // Two bars of 4 faces and 2 caps each; the second starts 0.1 mm beside the
    // first's end and runs away from it, so the first is cut in three pieces of
    // 2 faces and 2 x 2 parts of its broad faces each.
    EXPECT_NE(run.out.find(" MB (26 charge unknowns over "), std::string::npos) << run.out;
    EXPECT_EQ(AfterEstimate(run.out).rfind("C ", 0), 0u) << run.out;
    std::string huge = kGeo;
    huge.replace(huge.find("LARG(10)"), 8, "LARG(2000000000)");
    const auto wide = check_test::RunCheck({"geo", "l", Write("huge.geo", huge)});
    EXPECT_EQ(wide.code, 1);
    EXPECT_NE(wide.err.find("line 14: a width of 20000000.00 mm, over the 1 m"), std::string::npos) << wide.err;
    EXPECT_LT(wide.peakKb, 300 * 1024);
}

// A size not above 0 is refused by its line before anything is estimated (no
// estimate printed), by every command and within seconds: a negative width
// passed the metre's bound as its magnitude and geo l's estimate then counted
// filaments one by one towards 2^40; a negative thickness printed "-12 filaments".
TEST_F(CheckGeo, SizesNotAboveZeroAreRefusedByTheirLineAtOnce) {
    const std::string head =
        "Package Model Description\r\nDATE 14/12/2026 09:00:00\r\n\r\nPCKTYPE(SOP)\r\nNBPIN(2)\r\n"
        "PCKINFO(500,500,100)\r\nDIENB(1)\r\nDIECENTER(0,0,0)\r\nDIEWIDTH(1000)\r\nDIELENGTH(1000)\r\n"
        "DIEHEIGHT(300)\r\nPIN(1)\r\nLEADRECT(0,0,0,100,0,0)\r\nLARG(10)\r\nEPAI(10)\r\nPIN(2)\r\n"
        "LEADRECT(0,50,0,100,50,0)\r\n";  // lines 18 and 19 follow
    const struct {
        const char* sizes;  // lines 18 and 19
        const char* message;
    } cases[] = {
        {"LARG(-100)\r\nEPAI(10)", "line 18: a width of -1.00 mm: a width must be above 0"},
        {"LARG(0)\r\nEPAI(10)", "line 18: a width of 0.00 mm: a width must be above 0"},
        {"LARG(10)\r\nEPAI(-12)", "line 19: a thickness of -0.12 mm: a thickness must be above 0"},
        {"LARG(10)\r\nEPAI(0)", "line 19: a thickness of 0.00 mm: a thickness must be above 0"},
    };
    for (const auto& c : cases) {
        const std::string geo = Write("bad.geo", head + c.sizes + "\r\nEND OF GEOMETRY\r\n");
        for (const char* command : {"r", "c", "l"}) {
            SCOPED_TRACE(std::string(command) + " " + c.message);
            const auto run = check_test::RunCheck({"geo", command, geo}, 20);
            ASSERT_FALSE(run.timedOut) << "no answer within 20 s";
            EXPECT_EQ(run.code, 1);
            EXPECT_EQ(run.out, "");
            EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
            for (const char* ext : {"C", "L", "R"}) EXPECT_FALSE(std::filesystem::exists(Folder() + "/bad." + ext));
        }
    }
}

// Where ManyLeads puts its leads.
enum class Row { AlongX, AlongY, OnOneSpot };

// A package file of `count` leads 0.5 mm apart along x (or along y, or all on
// one spot), each a lead piece and a bonding wire.
std::string ManyLeads(int count, Row row = Row::AlongX) {
    std::string text = "Package Model Description\r\nDATE 14/12/2026 09:00:00\r\n\r\nPCKTYPE(QFP)\r\nNBPIN(" +
                       std::to_string(count) +
                       ")\r\nPCKINFO(500000,500,140)\r\nDIENB(1)\r\nDIECENTER(0,0,0)\r\nDIEWIDTH(1000)\r\n"
                       "DIELENGTH(1000)\r\nDIEHEIGHT(700)\r\n";
    for (int i = 1; i <= count; ++i) {
        const std::string a = std::to_string(row == Row::OnOneSpot ? 50 : 50 * i);
        // x,y of a point `along` (1/100 mm) along the lead.
        const auto at = [&](const char* along) {
            return row == Row::AlongY ? std::string(along) + "," + a : a + "," + along;
        };
        text += "PIN(" + std::to_string(i) + ")\r\nLEADRECT(" + at("0") + ",70," + at("300") +
                ",70)\r\nLARG(20)\r\nEPAI(10)\r\nBOND(" + at("300") + ",70," + at("400") + ",70)\r\nRAY(12)\r\n";
    }
    return text + "END OF GEOMETRY\r\n";
}

// A file of 10,000 leads would need a capacitance matrix of some 50 GB: its
// estimate refuses it (exit 1, the need named, no result file) before the
// driver takes more than the model itself. (It ran the machine out of memory.)
TEST_F(CheckGeo, TenThousandLeadsAreRefusedWithoutTheirMemory) {
    const std::string geo = Write("large.geo", ManyLeads(10000));
    const auto run = check_test::RunCheck({"geo", "c", geo});
    EXPECT_EQ(run.code, 1);
    EXPECT_EQ(run.err.rfind("rudevi-check: The extraction needs about ", 0), 0u) << run.err;
    EXPECT_NE(run.err.find("GB of memory (a capacitance matrix of "), std::string::npos) << run.err;
    EXPECT_LT(run.peakKb, 300 * 1024);
    EXPECT_FALSE(std::filesystem::exists(Folder() + "/large.C"));
}

// 100,000 leads side by side along x or along y (about 4,900 GB for the
// capacitance matrix) are refused by the estimate, 50,000 leads on one spot
// by the geometry check before it: within seconds each (the estimate took 39 s
// for the row along y and 61 s on one spot, the check over the plane 66 s for
// the row; the limit leaves room for a loaded machine and checked builds).
TEST_F(CheckGeo, HundredThousandLeadsAreRefusedWithinSeconds) {
    const struct {
        const char* what;
        int count;
        Row row;
        const char* refusal;
    } cases[] = {
        {"along x", 100000, Row::AlongX, "rudevi-check: The extraction needs about "},
        {"along y", 100000, Row::AlongY, "rudevi-check: The extraction needs about "},
        {"on one spot", 50000, Row::OnOneSpot,
         "rudevi-check: Lead 1 (1) and lead 2 (2) touch or overlap (segment 1 of the one, segment 1 of the other)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string geo = Write("huge.geo", ManyLeads(c.count, c.row));
        const auto run = check_test::RunCheck({"geo", "c", geo}, 30);
        ASSERT_FALSE(run.timedOut) << "no answer within 30 s";
        EXPECT_EQ(run.code, 1);
        EXPECT_EQ(run.err.rfind(c.refusal, 0), 0u) << run.err;
        if (c.row != Row::OnOneSpot) {
            EXPECT_NE(run.err.find("GB of memory (a capacitance matrix of "), std::string::npos) << run.err;
        }
        EXPECT_FALSE(std::filesystem::exists(Folder() + "/huge.C"));
    }
}

}  // namespace
