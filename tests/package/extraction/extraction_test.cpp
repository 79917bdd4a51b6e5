#include "common/test_folder.h"
#include "package/extraction/extraction.h"
#include "package/model/geo_file.h"
#include "util/eng_number.h"
#include "util/errors.h"
#include "util/file_io.h"

#include <gtest/gtest.h>

#include <algorithm>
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

// The resistances by hand, lengths in metres: the whole section once the skin
// depth reaches half the strip's smaller side or the wire's radius; below, the
// band of depth delta round the strip, the ring of the widened depth in the wire.
long double Strip(long double len, long double w, long double t, long double delta, long double sigma) {
    const long double a = 2 * delta >= std::min(w, t) ? w * t : 2 * delta * (w + t) - 4 * delta * delta;
    return len / (sigma * a);
}
long double Wire(long double len, long double d, long double delta, long double sigma) {
    const long double r = d / 2, s = delta / r, depth = delta * (1 + 0.8L * s * s * (1 - s) * (1 - s));
    const long double a = delta >= r ? kPi * r * r : kPi * depth * (2 * r - depth);
    return len / (sigma * a);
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

// R against frequency, 1 kHz to 100 GHz in steps of 1/50 decade: R_DC exactly
// while the skin depth reaches the radius or half the smaller side, never
// below it, rising, and without a jump.
// (The skin areas used past their range gave a 24 um wire 212 x R_DC where the
// skin depth is twice its radius, and a 0.2 x 0.1 mm lead 0.9 x R_DC.)
TEST(Extraction, SkinResistanceRisesSteadilyFromItsDcValue) {
    const long double sigma = 58e6L;
    const struct {
        const char* what;
        ConnexType typ;
        double w, e, wEnd, eEnd;  // mm
        long double area, least;  // the DC section (m^2), the side or diameter it reaches by half (m)
    } cases[] = {
        {"bonding wire 24 um", Bonding, 0.024, 0.024, 0, 0, kPi * 12e-6L * 12e-6L, 24e-6L},
        {"strip 0.2 x 0.1 mm", LeadRect, 0.2, 0.1, 0.2, 0.1, 0.2e-3L * 0.1e-3L, 0.1e-3L},
        {"square 0.1 mm", LeadRect, 0.1, 0.1, 0.1, 0.1, 0.1e-3L * 0.1e-3L, 0.1e-3L},
        {"tapered lead to 0.04 x 0.3 mm", Lead, 0.2, 0.1, 0.04, 0.3, 0.08e-3L * 0.25e-3L, 0.08e-3L},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LeadType lead;
        lead.nb_tronc = 1;
        LeadSegmentType& t = lead.tronc_tab[1];
        t.typ = c.typ;
        t.long_line = 5;
        t.w = c.w;
        t.e = c.e;
        t.w_end = c.wEnd;
        t.e_end = c.eEnd;
        const double dc = static_cast<double>(5e-3L / (sigma * c.area));
        double last = 0;
        for (int k = 0; k <= 400; ++k) {
            const double f = 1e3 * std::pow(10.0, k / 50.0), delta = SkinDepth(f, static_cast<double>(sigma));
            const double r = LeadResistance(lead, delta, static_cast<double>(sigma));
            if (2 * delta >= c.least) {
                EXPECT_NEAR(r, dc, 1e-12 * dc) << f;
            }
            EXPECT_GE(r, dc * (1 - 1e-12)) << f;
            if (k > 0) {
                EXPECT_GE(r, last) << f;
                EXPECT_LE(r, last * 1.03) << f;  // about sqrt(f) over the step: 10^(1/100)
            }
            last = r;
        }
        EXPECT_GT(last, 20 * dc);  // well into the skin at 100 GHz
    }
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
    // No dielectric has a relative permittivity below 1 (0 and -1 gave a
    // capacitance, written as magnitudes): refused naming the field.
    Extraction().capacitanceSolver = SolveCapacitance;
    for (const char* epsr : {"0", "-1", "0.99"}) {
        SCOPED_TRACE(epsr);
        TestFolder dir("ext");
        PackageState p;
        ASSERT_TRUE(ReadGeoFile(dir.Write("pkg.geo", SmallGeo()), p));
        ExtractionSettings s;
        s.computeC = true;
        s.epsr = epsr;
        try {
            ComputePackageParasitics(s, {}, p);
            ADD_FAILURE() << "not refused";
        } catch (const ExtractionRefused& e) {
            EXPECT_EQ(std::string(e.what()), std::string("The field \"epsr package\" needs a relative permittivity of 1 "
                                                         "or more: \"") + epsr + "\" is not one (no dielectric has one below 1).");
        }
        EXPECT_FALSE(std::filesystem::exists(dir.Path() + "/pkg.C"));
    }
    EXPECT_EQ(PackageEpsrProblem("1"), "");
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

// What a physical C (farads) and partial L (nH) must obey, on small matrices
// written by hand: the text names the fault, empty when there is none.
TEST(Extraction, MatrixChecks) {
    const auto matrix = [](std::vector<std::vector<double>> rows) {
        TDynamicMatrix m(rows.size() + 1, std::vector<double>(rows.size() + 1, 0.0));
        for (std::size_t i = 0; i < rows.size(); ++i)
            for (std::size_t j = 0; j < rows.size(); ++j) m[i + 1][j + 1] = rows[i][j];
        return m;
    };
    const double p = 1e-12, nan = std::nan("");
    const struct {
        const char* what;
        bool capacitance;
        TDynamicMatrix m;
        const char* problem;  // a part of the text, "" for none
    } cases[] = {
        {"C dominant, mutuals negative", true, matrix({{2 * p, -0.5 * p, 0}, {-0.5 * p, 4 * p, -p}, {0, -p, 3 * p}}), ""},
        {"C far pair a hair positive", true, matrix({{2 * p, 1e-4 * p}, {1e-4 * p, 2 * p}}), ""},
        // A lead shielded all round in a dense BGA: a mutual 0.7 % of the self
        // terms positive, the row 0.5 % above its self term, within the solver's accuracy.
        {"C shielded lead of a dense BGA", true,
         matrix({{330 * p, 2.3 * p, -150 * p}, {2.3 * p, 330 * p, -300 * p}, {-150 * p, -300 * p, 500 * p}}), ""},
        {"C row of a shielded lead above its self term", true,
         matrix({{330 * p, -333 * p, 0}, {-333 * p, 700 * p, -200 * p}, {0, -200 * p, 500 * p}}), ""},
        {"C mutual 2 % positive", true, matrix({{2 * p, 0.04 * p}, {0.04 * p, 2 * p}}), "leads 1 and 2 have a positive mutual"},
        {"C positive mutual", true, matrix({{2 * p, 0.5 * p}, {0.5 * p, 2 * p}}), "leads 1 and 2 have a positive mutual"},
        {"C all ones (a singular solve)", true, matrix({{1, 1}, {1, 1}}), "positive mutual"},
        {"C mutuals above the self term", true, matrix({{2 * p, -1.5 * p, -p}, {-1.5 * p, 4 * p, 0}, {-p, 0, 3 * p}}),
         "the mutual capacitances of lead 1 (2.500pF in all) exceed its self capacitance (2.000pF)"},
        {"C self term negative", true, matrix({{2 * p, 0}, {0, -p}}), "lead 2 has a self capacitance of -1.000pF"},
        {"C not a number", true, matrix({{2 * p, nan}, {nan, 2 * p}}), "The capacitance between leads 1 and 2 is not a number"},
        {"L mutuals below the self terms", false, matrix({{1, 0.9, -0.5}, {0.9, 1, 0.2}, {-0.5, 0.2, 2}}), ""},
        {"L mutual at the geometric mean", false, matrix({{1, 2}, {2, 4}}),
         "the mutual inductance of leads 1 and 2 (2.000 nH) is not below the geometric mean of their self inductances "
         "(2.000 nH)"},
        {"L negative mutual beyond it", false, matrix({{1, -0.5}, {-0.5, 0.2}}), "leads 1 and 2"},
        {"L self term zero", false, matrix({{1, 0}, {0, 0}}), "lead 2 has a self inductance of 0.000 nH"},
        {"L not a number", false, matrix({{nan}}), "The inductance between leads 1 and 1 is not a number"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const int n = static_cast<int>(c.m.size()) - 1;
        const std::string problem = c.capacitance ? CapacitanceMatrixProblem(c.m, n) : InductanceMatrixProblem(c.m, n);
        if (std::string(c.problem).empty()) {
            EXPECT_EQ(problem, "");
        } else {
            EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
        }
    }
}

// Through the driver: an unphysical matrix is reported and its file is not
// written; the phases before it keep theirs, those after it do not run.
TEST(Extraction, UnphysicalMatrixWritesNoFile) {
    const struct {
        const char* what;
        double c12, l12;  // the mutual terms the solvers give (pF, nH); self terms 2 pF, 1 nH
        const char* written;  // the result files there afterwards
        const char* message;
    } cases[] = {
        {"positive mutual capacitance", 0.5, 0.2, "", "The capacitance matrix is not physical: leads 1 and 2"},
        {"mutual inductance above the self terms", -0.5, 1.5, "C", "The inductance matrix is not physical"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TestFolder dir("ext");
        ASSERT_TRUE(ReadGeoFile(dir.Write("pkg.geo", SmallGeo()), Package()));
        Extraction().capacitanceSolver = [&](const CapacitanceInput&, TDynamicMatrix& m, const auto&) {
            for (int i = 1; i <= 3; ++i)
                for (int j = 1; j <= 3; ++j) m[i][j] = (i == j ? 2 : j + i == 3 ? c.c12 : 0) * 1e-12;
        };
        Extraction().inductanceSolver = [&](const PackageState&, const ExtractionSettings&, TDynamicMatrix& m,
                                            const auto&) {
            for (int i = 1; i <= 3; ++i)
                for (int j = i; j <= 3; ++j) m[i][j] = (i == j ? 10 : j + i == 3 ? 10 * c.l12 : 0);  // kernel sums: x 0.1
        };
        ExtractionSettings s;
        s.computeC = s.computeL = s.computeR = true;
        Recorder run;
        try {
            ComputePackageParasitics(s, run.Report(), Package());
            ADD_FAILURE() << "not refused";
        } catch (const ExtractionRefused& e) {
            EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u) << e.what();
            EXPECT_NE(std::string(e.what()).find(": no file written"), std::string::npos) << e.what();
        }
        std::string written;
        for (const char* ext : {"C", "L", "R"})
            if (FileExists(dir.Path() + "/pkg." + ext)) written += ext;
        EXPECT_EQ(written, c.written);
    }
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
