// Extractions too large for the machine are refused before the solvers take
// any memory, and long ones move the gauge.
#include "../bar_model.h"
#include "common/test_folder.h"
#include "package/extraction/capacitance_solver.h"
#include "package/extraction/extraction.h"
#include "package/extraction/extraction_memory.h"
#include "package/extraction/inductance_solver.h"
#include "package/model/lead_generators.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <functional>
#include <filesystem>
#include <string>
#include <vector>

namespace {
// Leads of a foot, a lead and a bonding wire, pitch mm apart along x.
void Leads(PackageState& p, int count, double pitch) {
    ResetLeads(p, count);
    for (int i = 1; i <= count; ++i) {
        const double x = i * pitch;
        AddBar(p, i, {x, 0, 0}, {x, 0, 0.7}, 0.2, 0.1);
        AddBar(p, i, {x, 0, 0.7}, {x, 3, 0.7}, 0.2, 0.1);
        AddBond(p, i, {x, 3, 0.7}, {x, 4, 0.7}, 0.025);
    }
}

// A BGA of 20 x 20 balls at 1 mm whose track lies on top of its via (its
// centre line half its thickness above the via's top, where the bonding wire
// starts): the via's top, both ends of the track and the wire's start are free
// ends, each with a cap.
void BgaTrackOnVia(PackageState& p) {
    ResetLeads(p, 400);
    for (int r = 0; r < 20; ++r)
        for (int c = 0; c < 20; ++c) {
            const int lead = r * 20 + c + 1;
            const double x = c - 9.5, y = r - 9.5, tx = x + 0.4;
            AddRound(p, lead, Ball, {x, y, -0.25}, {x, y, -0.25}, 0.5);
            AddRound(p, lead, Via, {x, y, 0}, {x, y, 0.4}, 0.2);
            AddBar(p, lead, {x, y, 0.41}, {tx, y, 0.41}, 0.1, 0.02);
            AddBond(p, lead, {tx, y, 0.4}, {tx * 0.8, y * 0.8, 0.7}, 0.026);
        }
}
// 300 leads 0.1 mm apart, each 10 bonding wire pieces 0.2 mm long with 10 um gaps:
// every piece has two free ends.
void GappedBonds(PackageState& p) {
    ResetLeads(p, 300);
    for (int i = 1; i <= 300; ++i)
        for (int k = 0; k < 10; ++k) AddBond(p, i, {k * 0.21, i * 0.1, 0.5}, {k * 0.21 + 0.2, i * 0.1, 0.5}, 0.026);
}
}  // namespace

// The estimate counts every panel, charge unknown (a cap at each free end of a
// segment) and filament the solvers make, on generated packages and on leads
// with many free ends; what it needs, against a limit, is refused with the need
// and the limit named.
TEST(LargeExtraction, EstimateCountsWhatTheSolversMake) {
    struct Case {
        const char* what;
        bool ground;
        std::function<void(PackageState&)> build;
        int unknowns;  // 0: not checked
    };
    const auto qfp = [](PackageState& p) { GeneratePackageModel(PackageDescription{}, "d", p); };
    const Case cases[] = {{"generated QFP 64", false, qfp, 0},
                          {"generated QFP 64, ground plane", true, qfp, 0},
                          // ball, via, bond 1 each, the track 4, and caps at six free ends
                          // (the ball's foot, the via's top, the track's two, the wire's
                          // two): 13 a lead, where two caps a lead were counted
                          {"BGA, track on top of its via", false, BgaTrackOnVia, 400 * 13},
                          {"300 leads of 10 bond pieces", false, GappedBonds, 300 * 30}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PackageState p;
        c.build(p);
        ExtractionSettings s;
        s.computeC = s.computeL = true;
        s.groundPlane = c.ground;
        const ExtractionMemoryNeed need = EstimateExtractionMemory(p, s, 4.5);
        const CapacitanceMesh cm = MeshCapacitancePanels(p, 4.5);
        const InductanceMesh lm = MeshInductanceCells(p, c.ground);
        EXPECT_EQ(need.Panels, static_cast<std::int64_t>(cm.x.size()));
        EXPECT_EQ(need.CapacitanceUnknowns, static_cast<std::int64_t>(cm.GroupFirst.size() - 1));
        EXPECT_EQ(need.Filaments, static_cast<std::int64_t>(lm.x.size()));
        if (c.unknowns > 0) {
            // (Besides the unknowns that cut segments add where wires pass
            // over other leads.)
            std::int64_t cut = 0;
            const std::vector<LeadPieces> pieces = CapacitancePieces(p, 4.5);
            for (int i = 1; i <= p.LeadCount; ++i)
                for (int k = 1; k <= p.Leads[i].nb_tronc; ++k) {
                    const ConnexType typ = p.Leads[i].tronc_tab[k].typ;
                    for (const ChargePiece& piece : pieces[i][k]) cut += piece.Unknowns(typ);
                    cut -= CapacitanceUnknownsOfSegment(typ);
                }
            EXPECT_EQ(need.CapacitanceUnknowns - cut, c.unknowns);
        }
        // On a finer mesh too.
        EXPECT_EQ(CapacitanceMeshCount(p, 4.5, 2).Unknowns,
                  static_cast<std::int64_t>(MeshCapacitancePanels(p, 4.5, 2).GroupFirst.size() - 1));
        EXPECT_EQ(InductanceFilamentCount(p, c.ground, 2),
                  static_cast<std::int64_t>(MeshInductanceCells(p, c.ground, {}, 2).x.size()));
        // The matrix and the panels, with the margin.
        const double unknowns = static_cast<double>(need.CapacitanceUnknowns);
        EXPECT_GE(static_cast<double>(need.Bytes), 8 * 1.69 * unknowns * unknowns);

        CheckExtractionMemory(need, need.Bytes);  // just within
        try {
            CheckExtractionMemory(need, need.Bytes - 1);
            ADD_FAILURE() << "not refused";
        } catch (const ExtractionRefused& e) {
            const std::string text = e.what();
            EXPECT_EQ(text.rfind("The extraction needs about ", 0), 0u) << text;
            EXPECT_NE(text.find("a capacitance matrix of " + std::to_string(need.CapacitanceUnknowns) + " unknowns"),
                      std::string::npos)
                << text;
            EXPECT_NE(text.find("half of this machine's memory): nothing computed"), std::string::npos) << text;
        }
    }
    // Only what is ticked counts.
    PackageState p;
    Leads(p, 3, 1);
    ExtractionSettings r;
    r.computeR = true;
    EXPECT_EQ(EstimateExtractionMemory(p, r, 4.5).Bytes, 0u);
}

// The estimate's loops end whatever the sizes it is given, though the input
// check refuses such a lead before it (a negative width sent the filament
// count's search counting one by one towards 2^40): bars and bonding wires
// of negative, zero, tiny, huge and not-a-number sizes.
TEST(LargeExtraction, EstimateEndsWhateverTheSizes) {
    const double sizes[] = {-1, -0.12, 0, 1e-300, 1e-9, 1e6, 1e300, NAN, INFINITY, -INFINITY};
    const auto start = std::chrono::steady_clock::now();
    for (double size : sizes) {
        SCOPED_TRACE(size);
        for (bool ground : {false, true}) {
            PackageState p;
            Leads(p, 2, 1);
            AddBar(p, 1, {5, 0, 0.7}, {5, 3, 0.7}, size, 0.1);
            AddBar(p, 2, {6, 0, 0.7}, {6, 3, 0.7}, 0.2, size);
            AddBond(p, 2, {6, 3, 0.7}, {6, 4, 0.7}, size);
            ExtractionSettings s;
            s.computeC = s.computeL = true;
            s.groundPlane = ground;
            if (!(size > 0 && std::isfinite(size))) {
                EXPECT_THROW(CheckExtractionInput(s, p), ExtractionRefused);
            }
            EstimateExtractionMemory(p, s, 4.5);
        }
    }
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 20);
}

// Ten thousand leads (a capacitance matrix of about 200 GB) are refused before
// either solver runs and before the result matrices grow: nothing is computed
// or written. (They ran the machine out of memory.)
TEST(LargeExtraction, TenThousandLeadsAreRefusedBeforeAnySolver) {
    TestFolder dir("large");
    PackageState p;
    Leads(p, 10000, 0.5);
    p.CurrentGeoFile = dir.Path() + "/large.geo";
    bool solved = false;
    Extraction().capacitanceSolver = [&](const CapacitanceInput&, TDynamicMatrix&, const auto&) { solved = true; };
    Extraction().inductanceSolver = [&](PackageState&, const ExtractionSettings&, TDynamicMatrix&, const auto&) {
        solved = true;
    };
    ExtractionSettings s;
    s.computeC = s.computeL = s.computeR = true;
    ASSERT_GT(EstimateExtractionMemory(p, s, 4.5).Bytes, ExtractionMemoryLimit()) << "a machine this large takes it";
    try {
        ComputePackageParasitics(s, {}, p);
        ADD_FAILURE() << "not refused";
    } catch (const ExtractionRefused& e) {
        const std::string text = e.what();
        EXPECT_EQ(text.rfind("The extraction needs about ", 0), 0u) << text;
        EXPECT_NE(text.find(" GB of memory (a capacitance matrix of "), std::string::npos) << text;
    }
    EXPECT_FALSE(solved);
    EXPECT_TRUE(Extraction().CapacitanceMatrix.empty());
    EXPECT_TRUE(Extraction().ResistanceVector.empty());
    EXPECT_TRUE(std::filesystem::is_empty(dir.Path()));
}

// After the lead pairs the factorisation and the solutions run the gauge anew
// by their work (counted in rows of the n leads' share, the factorisation of a
// 1000-lead package sat four minutes at the last percent).
TEST(LargeExtraction, FactorisationMovesTheGaugeByItsWork) {
    PackageState p;
    // 30 leads of 5 + 4 + 2 unknowns (a face of a bar each, the foot's and the
    // wire's free ends, the wire's surface): 330, factorised in blocks of 64 rows.
    Leads(p, 30, 1);
    std::vector<std::pair<int, int>> calls;
    TDynamicMatrix c(31, std::vector<double>(31, 0.0));
    SolveCapacitance(CapacitanceInput{p, 4.5, ExtractionSettings{}}, c,
                     [&](int done, int total) { calls.push_back({done, total}); });
    std::size_t first = calls.size();
    while (first > 0 && calls[first - 1].second == 1000) --first;
    ASSERT_LT(first, calls.size());
    EXPECT_EQ(calls[first - 1], (std::pair<int, int>{465, 465}));  // the lead pairs done
    std::vector<int> factor;
    for (std::size_t k = first; k < calls.size(); ++k) {
        if (k > first) {
            EXPECT_GE(calls[k].first, calls[k - 1].first);
        }
        if (k < first + 5) factor.push_back(calls[k].first);  // the rows 0, 64, 128, 192, 256
    }
    const double all = 330.0 * 330 * 330 / 3 + 30 * 2.0 * 330 * 330;
    const std::vector<int> expected{0, static_cast<int>(1000 * 64.0 * 64 * 64 / 3 / all),
                                    static_cast<int>(1000 * 128.0 * 128 * 128 / 3 / all),
                                    static_cast<int>(1000 * 192.0 * 192 * 192 / 3 / all),
                                    static_cast<int>(1000 * 256.0 * 256 * 256 / 3 / all)};
    EXPECT_EQ(factor, expected);
    EXPECT_EQ(calls.back().first, 1000);
}
