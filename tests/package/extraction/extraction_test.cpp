#include "common/test_folder.h"
#include "package/extraction/extraction.h"
#include "package/model/geo_file.h"
#include "util/eng_number.h"
#include "util/errors.h"
#include "util/file_io.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace {
const long double kPi = 3.14159265358979323846L;

std::string CrLf(const std::vector<std::string>& lines) {
    std::string s;
    for (const auto& l : lines) s += l + "\r\n";
    return s;
}

// Three leads: a flat strip then a tapered piece; a bonding wire, a ball and a
// via; only a ball and a via.
std::string SmallGeo() {
    return CrLf({"Package Model Description", "DATE 14/12/2026 09:00:00", "", "PCKTYPE(QFP)", "NBPIN(3)",
                 "PCKINFO(1000,1000,140)", "DIENB(1)", "DIECENTER(0,0,0)", "DIEWIDTH(3000)", "DIELENGTH(3000)",
                 "DIEHEIGHT(700)", "PIN(1)", "LEADRECT(0,0,70,200,0,70)", "LARG(20)", "EPAI(10)",
                 "LEAD(200,0,70,500,0,70)", "LARG(40)", "EPAI(30)", "PIN(2)", "BOND(0,100,70,300,500,70)", "RAY(15)",
                 "BALL(300,500,0)", "RAY(150)", "VIA(300,500,0,300,500,-60)", "RAY(100)", "PIN(3)", "BALL(0,0,0)",
                 "RAY(150)", "VIA(0,0,0,0,0,-60)", "RAY(100)", "END OF GEOMETRY"});
}

// The resistances by hand, lengths in metres.
long double Strip(long double len, long double w, long double t, long double delta, long double sigma) {
    const long double a = 2 * delta * (w + t) - 4 * delta * delta;
    return a > 0 ? len / (sigma * a) : len / (sigma * w * t);
}
long double Wire(long double len, long double d, long double delta, long double sigma) {
    const long double r = d / 2, a = kPi * (r * r - (r - delta) * (r - delta));
    return a > 0 ? len / (sigma * a) : len / (kPi * sigma * r * r);
}
// Leads 1 and 2 of SmallGeo at f (Hz) and sigma (S/m).
std::vector<long double> ByHand(long double f, long double sigma) {
    const long double delta = std::sqrt(2 / (2 * kPi * f * 4e-7L * kPi * sigma));
    const long double r1 = Strip(2e-3L, 0.2e-3L, 0.1e-3L, delta, sigma) +
                           Strip(3e-3L, (3 * 0.4e-3L + 0.2e-3L) / 4, (3 * 0.3e-3L + 0.1e-3L) / 4, delta, sigma);
    const long double r2 = Wire(5e-3L, 0.03e-3L, delta, sigma);
    return {0, r1, r2, 0};
}

struct Recorder {
    std::vector<std::string> status;
    std::vector<int> progress;
    std::vector<bool> gauge;
    ExtractionReport Report() {
        return {[this](bool v) { gauge.push_back(v); }, [this](int p) { progress.push_back(p); },
                [this](const std::string& s) { status.push_back(s); }, {}};
    }
};
}  // namespace

TEST(Extraction, LeadResistancesWithSkinEffectAtTheDefaults) {
    TestFolder dir("ext");
    const std::string geo = dir.Write("pkg.geo", SmallGeo());
    ASSERT_TRUE(ReadGeoFile(geo, Package()));
    ExtractionSettings s;
    s.computeR = true;
    Recorder run;
    ComputePackageParasitics(s, run.Report(), Package());

    const auto want = ByHand(100e6L, 58e6L);
    const auto& r = Extraction().ResistanceVector;
    ASSERT_EQ(r.size(), 4u);
    for (int i = 1; i <= 3; ++i) EXPECT_NEAR(r[i], static_cast<double>(want[i]), 1e-12 * r[i] + 1e-300) << i;
    EXPECT_GT(r[2], r[1]);  // the thin wire is the largest
    EXPECT_EQ(r[3], 0);  // balls and vias add nothing

    const std::string path = dir.Path() + "/pkg.R";
    const std::string typ = FormatFixed((r[1] + r[2] + r[3]) / 3, 3);
    const std::string expected = "*This file contains the resistance of each lead of the package " + path +
                                 "\n*Units in ohms\n*\n*Min Typ Max\n0.000\t" + typ + "\t" + FormatFixed(r[2], 3) +
                                 "\n*\n" + FormatFixed(r[1], 3) + "\n" + FormatFixed(r[2], 3) + "\n0.000\n";
    EXPECT_EQ(ReadTextFile(path), expected);
    EXPECT_EQ(Extraction().MinTypMax[1], (std::array<std::string, 3>{"0.000", typ, FormatFixed(r[2], 3)}));
    EXPECT_TRUE(Extraction().ResultsAvailable);
    EXPECT_EQ(run.status, std::vector<std::string>{"Resistances computed. Results saved in " + path});
    EXPECT_EQ(run.gauge, (std::vector<bool>{true, false}));
    EXPECT_EQ(run.progress.front(), 0);
    EXPECT_EQ(run.progress.back(), 100);
    EXPECT_FALSE(FileExists(dir.Path() + "/pkg.C"));
    EXPECT_FALSE(FileExists(dir.Path() + "/pkg.L"));
}

// At 1 kHz and 1 MS/m the skin depth (16 mm) exceeds every section: the strips
// use W x T and the wire its full disc.
TEST(Extraction, FullSectionWhenTheSkinDepthExceedsIt) {
    TestFolder dir("ext");
    ASSERT_TRUE(ReadGeoFile(dir.Write("deep.geo", SmallGeo()), Package()));
    ExtractionSettings s;
    s.computeR = true;
    s.freqMHz = "0.001";
    s.condMS = "1";
    ComputePackageParasitics(s, {}, Package());
    const long double sigma = 1e6L;
    const long double r1 = 2e-3L / (sigma * 0.2e-3L * 0.1e-3L) +
                           3e-3L / (sigma * ((3 * 0.4e-3L + 0.2e-3L) / 4) * ((3 * 0.3e-3L + 0.1e-3L) / 4));
    const long double r2 = 5e-3L / (kPi * sigma * 0.015e-3L * 0.015e-3L);
    const auto& r = Extraction().ResistanceVector;
    EXPECT_NEAR(r[1], static_cast<double>(r1), 1e-12 * r[1]);
    EXPECT_NEAR(r[2], static_cast<double>(r2), 1e-12 * r[2]);
    const auto hand = ByHand(1e3L, sigma);
    EXPECT_NEAR(r[1], static_cast<double>(hand[1]), 1e-12 * r[1]);
}

TEST(Extraction, RefusalsComeBeforeAnyFile) {
    const struct {
        const char* what;
        const char* geoName;
        int keepLeads;  // leads left in the model
        const char* freq;
        bool computeC;
    } cases[] = {
        {"no lead", "pkg.geo", 0, "100", false},
        {"name too short", "geo", 3, "100", false},
        {"zero frequency", "pkg.geo", 3, "0", false},
        {"capacitance solver missing", "pkg.geo", 3, "100", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TestFolder dir("ext");
        const std::string geo = dir.Write(c.geoName, SmallGeo());
        PackageState p;
        ASSERT_TRUE(ReadGeoFile(geo, p));
        p.LeadCount = c.keepLeads;
        ExtractionSettings s;
        s.computeR = true;
        s.computeC = c.computeC;
        s.freqMHz = c.freq;
        if (c.computeC) Extraction().capacitanceSolver = nullptr;
        EXPECT_THROW(ComputePackageParasitics(s, {}, p), ExtractionRefused);
        std::size_t files = 0;
        for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.Path())) ++files;
        EXPECT_EQ(files, 1u);  // the geometry file alone
    }
    // Nothing ticked says so (it did nothing, silently).
    ExtractionSettings none;
    PackageState p;
    EXPECT_THROW(ComputePackageParasitics(none, {}, p), ExtractionRefused);
    EXPECT_THROW(CheckExtractionChoice(none), ExtractionRefused);
    EXPECT_THROW(ResultFileName("/data/abc", 'R'), ExtractionRefused);
    EXPECT_EQ(ResultFileName("/data/qfp44.geo", 'C'), "/data/qfp44.C");
    EXPECT_EQ(ResultFileName("a.geo", 'L'), "a.L");
}

TEST(Extraction, UnwritableResultLeavesNoPartialFile) {
    TestFolder dir("ext");
    ASSERT_TRUE(ReadGeoFile(dir.Write("pkg.geo", SmallGeo()), Package()));
    std::filesystem::create_directory(dir.Path() + "/pkg.R");  // the result name taken by a folder
    ExtractionSettings s;
    s.computeR = true;
    EXPECT_THROW(ComputePackageParasitics(s, {}, Package()), InOutError);
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.Path())) ++files;
    EXPECT_EQ(files, 2u);
}

// Plugged-in solvers: C, L and R run in that order; the capacitance file shows
// pF magnitudes, the inductance kernel sums are scaled to nH and mirrored.
TEST(Extraction, SolversRunInOrderAndTheirMatrixFiles) {
    TestFolder dir("ext");
    ASSERT_TRUE(ReadGeoFile(dir.Write("pkg.geo", SmallGeo()), Package()));
    std::vector<std::string> calls;
    Extraction().capacitanceSolver = [&](const CapacitanceInput& in, TDynamicMatrix& m, const auto& progress) {
        calls.push_back("C");
        EXPECT_DOUBLE_EQ(in.epsr, 4.5);
        const double c[4][4] = {{0, 0, 0, 0}, {0, 2e-12, -0.5e-12, 0}, {0, -0.5e-12, 4e-12, -1e-12}, {0, 0, -1e-12, 3e-12}};
        for (int i = 1; i <= 3; ++i)
            for (int j = 1; j <= 3; ++j) m[i][j] = c[i][j];
        progress(1, 1);
    };
    Extraction().inductanceSolver = [&](const PackageState&, const ExtractionSettings&, TDynamicMatrix& m,
                                        const auto&) {
        calls.push_back("L");
        for (int i = 1; i <= 3; ++i)
            for (int j = i; j <= 3; ++j) m[i][j] = i == j ? 10.0 * i : 2.0;
    };
    ExtractionSettings s;
    s.computeC = s.computeL = s.computeR = true;
    Recorder run;
    ComputePackageParasitics(s, run.Report(), Package());
    EXPECT_EQ(calls, (std::vector<std::string>{"C", "L"}));
    ASSERT_EQ(run.status.size(), 3u);
    EXPECT_EQ(run.status[0].rfind("Capacitances computed.", 0), 0u);
    EXPECT_EQ(run.status[1].rfind("Inductances computed.", 0), 0u);
    EXPECT_EQ(run.status[2].rfind("Resistances computed.", 0), 0u);

    const std::string c = dir.Path() + "/pkg.C", l = dir.Path() + "/pkg.L";
    EXPECT_EQ(ReadTextFile(c), "*This file contains the matrix of capacitance between each lead of the package " + c +
                                   "\n*Units in pF\n*\n*Min Typ Max\n2.000\t3.000\t4.000\n*\n"
                                   "2.000  0.500  0.000  \n0.500  4.000  1.000  \n0.000  1.000  3.000  \n");
    EXPECT_EQ(ReadTextFile(l), "*This file contains the matrix of inductance between each lead of the package " + l +
                                   "\n*Units in nH\n*\n*Min Typ Max\n1.000\t2.000\t3.000\n*\n"
                                   "1.000  0.200  0.200  \n0.200  2.000  0.200  \n0.200  0.200  3.000  \n");
    EXPECT_EQ(Extraction().MinTypMax[3], (std::array<std::string, 3>{"2.000", "3.000", "4.000"}));
    EXPECT_EQ(Extraction().MinTypMax[2], (std::array<std::string, 3>{"1.000", "2.000", "3.000"}));
    EXPECT_NEAR(Extraction().InductanceMatrix[3][1], 0.2, 1e-15);
}

TEST(Extraction, ProgressIsRateLimited) {
    std::uint64_t now = 0;
    std::vector<int> shown;
    ComputeProgress p([&](int v) { shown.push_back(v); }, [&] { return now; });
    // 1000 steps in 1 s: at most one update per 50 ms, the first and last kept.
    for (int i = 0; i <= 1000; ++i) {
        now = static_cast<std::uint64_t>(i);
        p.Set(i, 1000);
    }
    ASSERT_GE(shown.size(), 2u);
    EXPECT_LE(shown.size(), 22u);
    EXPECT_EQ(shown.front(), 0);
    EXPECT_EQ(shown.back(), 100);
    // Trunc(done * 100 / total).
    std::vector<int> once;
    ComputeProgress q([&](int v) { once.push_back(v); }, [] { return 0; });
    q.Set(2, 3);
    EXPECT_EQ(once, std::vector<int>{66});
}

// Cancel is asked between lead pairs: a cancelled inductance phase writes no
// file, while the capacitance file written before it stays whole.
TEST(Extraction, CancelStopsBetweenLeadPairs) {
    TestFolder dir("ext");
    ASSERT_TRUE(ReadGeoFile(dir.Write("pkg.geo", SmallGeo()), Package()));
    Recorder run;
    ExtractionReport report = run.Report();
    int asked = 0, askedInL = 0;
    report.cancelled = [&] {
        ++asked;
        return run.status.size() == 1 && ++askedInL == 4;  // during the inductance pairs
    };
    ExtractionSettings s;
    s.computeC = s.computeL = s.computeR = true;
    EXPECT_THROW(ComputePackageParasitics(s, report, Package()), ExtractionCancelled);
    EXPECT_GT(asked, 6);  // the three leads make 6 pairs per phase
    EXPECT_TRUE(std::filesystem::exists(dir.Path() + "/pkg.C"));
    EXPECT_FALSE(std::filesystem::exists(dir.Path() + "/pkg.L"));
    EXPECT_FALSE(std::filesystem::exists(dir.Path() + "/pkg.R"));
    ASSERT_EQ(run.status.size(), 1u);
    EXPECT_EQ(run.status[0].rfind("Capacitances computed.", 0), 0u);
}
