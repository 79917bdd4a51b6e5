// Geometry the C and L solvers cannot compute is refused before any file, with
// a message naming the lead and what is wrong; the generated packages pass.
#include "../bar_model.h"
#include "common/test_folder.h"
#include "package/extraction/extraction.h"
#include "package/extraction/extraction_memory.h"
#include "package/extraction/geometry_check.h"
#include "package/extraction/segment_body.h"
#include "package/model/lead_generators.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace {

void GeneratedQfp(PackageState& p) {
    p = PackageState{};
    GeneratePackageModel(PackageDescription{}, "d", p);
}

TEST(SolverGeometry, RefusedBeforeAnyFileNamingTheLead) {
    const struct {
        const char* what;
        std::function<void(PackageState&)> build;
        const char* groundHeight;  // nullptr: no ground plane
        const char* message;
    } cases[] = {
        // The generated leads' feet stand on the package base: the plane at the
        // window's default height touches them (it said "two leads take the same place").
        {"feet on a plane at 0", GeneratedQfp, "0",
         "Lead 1 (1) touches the ground plane 0 mm below the package base: give a \"Ground plane height (mm)\" "
         "above 0, for example 0.1 (the depth of the plane below the package base); nothing computed"},
        {"a plane above the base", GeneratedQfp, "-0.3", "Lead 1 (1) is cut by the ground plane 0.3 mm above the package base"},
        {"a lead below the plane",
         [](PackageState& p) {
             ResetLeads(p, 2);
             AddBar(p, 1, {0, 0, 0.5}, {3, 0, 0.5}, 0.2, 0.1);
             AddBar(p, 2, {0, 1, -1}, {3, 1, -1}, 0.2, 0.1);
         },
         "0.5",
         "Lead 2 (2) lies below the ground plane 0.5 mm below the package base: give a \"Ground plane height (mm)\" "
         "above 1.05, for example 1.15"},
        {"crossing leads",
         [](PackageState& p) {
             ResetLeads(p, 2);
             AddBar(p, 1, {0, 0, 0.5}, {3, 0, 0.5}, 0.2, 0.1);
             AddBar(p, 2, {1, -1, 0.5}, {1, 1, 0.5}, 0.2, 0.1);
         },
         nullptr,
         "Lead 1 (1) and lead 2 (2) touch or overlap (segment 1 of the one, segment 1 of the other): they would be "
         "one conductor; move them apart; nothing computed"},
        {"a negative width",
         [](PackageState& p) {
             ResetLeads(p, 2);
             AddBar(p, 1, {0, 0, 0.5}, {3, 0, 0.5}, 0.2, 0.1);
             AddBar(p, 2, {0, 1, 0.5}, {3, 1, 0.5}, -0.2, 0.1);
         },
         nullptr, "Lead 2 (2), segment 1 has a negative width: nothing computed"},
        {"a bond wire into another lead's foot",
         [](PackageState& p) {
             ResetLeads(p, 2);
             AddBar(p, 1, {0, 0, 0.5}, {2, 0, 0.5}, 0.2, 0.1);
             AddBar(p, 2, {0, 1, 0.5}, {2, 1, 0.5}, 0.2, 0.1);
             AddBond(p, 2, {2, 1, 0.5}, {1.9, 0, 0.5}, 0.025);
         },
         nullptr, "Lead 1 (1) and lead 2 (2) touch or overlap (segment 1 of the one, segment 2 of the other)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TestFolder dir("geo");
        PackageState& p = Package();
        c.build(p);
        p.CurrentGeoFile = dir.Path() + "/pkg.geo";
        ExtractionSettings s;
        s.computeC = s.computeL = true;
        s.groundPlane = c.groundHeight != nullptr;
        if (c.groundHeight) s.groundHeight = c.groundHeight;
        try {
            ComputePackageParasitics(s, {}, p);
            ADD_FAILURE() << "not refused";
        } catch (const ExtractionRefused& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
        EXPECT_FALSE(std::filesystem::exists(dir.Path() + "/pkg.C"));
        EXPECT_FALSE(std::filesystem::exists(dir.Path() + "/pkg.L"));
    }
}

// The generated packages whose leads lie apart (the QFP of the window's
// defaults, a QFP 208 on a 28 mm body, small DIL and SOP packages) pass, above
// a plane just below the base; so do leads a micrometre apart.
// A package generated from the window's description with these sizes (1/100 mm;
// 0 keeps the description's own cavity and die).
PackageState Generated(const char* type, int pins, int body, int cavity = 0, int die = 0) {
    PackageState p;
    PackageDescription d;
    d.PackageType = type;
    d.PinCount = pins;
    d.PackageWidth = d.PackageLength = body;
    if (cavity) d.CavityWidth = d.CavityLength = cavity;
    if (die) d.DieWidth = d.DieLength = die;
    GeneratePackageModel(d, "d", p);
    return p;
}

TEST(SolverGeometry, GeneratedPackagesAndNearMissesPass) {
    ExtractionSettings s;
    s.computeC = true;
    s.groundPlane = true;
    s.groundHeight = "0.001";
    const struct {
        const char* type;
        int pins, body, cavity, die;  // 1/100 mm
    } cases[] = {{"QFP", 64, 1000, 300, 50}, {"QFP", 208, 2800, 1000, 500}, {"DIL", 8, 1000, 300, 50},
                 {"SOP", 8, 1000, 300, 50}};
    for (const auto& c : cases) {
        EXPECT_NO_THROW(CheckSolverGeometry(Generated(c.type, c.pins, c.body, c.cavity, c.die), s))
            << c.type << " " << c.pins;
    }
    PackageState p;
    ResetLeads(p, 2);
    AddBar(p, 1, {0, 0, 0.5}, {3, 0, 0.5}, 0.2, 0.1);
    AddBar(p, 2, {0, 0.201, 0.5}, {3, 0.201, 0.5}, 0.2, 0.1);
    EXPECT_NO_THROW(CheckSolverGeometry(p, s));
}

// A generated model whose leads touch is kept (R needs no room) with a warning
// naming the first two pins and their pieces; one whose leads stand apart gets none.
TEST(SolverGeometry, GeneratedModelsWarnWhenTheirLeadsTouch) {
    const struct {
        const char* type;
        int pins, body;  // 1/100 mm
        const char* warning;
    } cases[] = {
        {"QFP", 64, 1000, ""},
        {"DIL", 8, 1000, ""},
        {"DIL", 16, 1000, "Pins 1 and 2 touch (the inner lead of the one, the inner lead of the other)"},
        {"QFP", 100, 1000, "Pins 1 and 2 touch (the bonding wire of the one, the bonding wire of the other)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + std::to_string(c.pins));
        const PackageState p = Generated(c.type, c.pins, c.body);
        const std::string warning = TouchingLeadsWarning(p);
        EXPECT_EQ(warning.substr(0, std::string(c.warning).size()), c.warning);
        EXPECT_EQ(warning.empty(), *c.warning == 0);
        if (!warning.empty()) {
            EXPECT_NE(warning.find("C and L will refuse this model"), std::string::npos);
            EXPECT_THROW(CheckLeadsApart(p), ExtractionRefused);
        }
    }
}

// Every two leads in turn, every segment of the one against every segment of
// the other: the search the grid replaces, kept as the reference.
std::optional<LeadsMeeting> EveryPairMeeting(const PackageState& p) {
    std::vector<std::vector<SegmentBody>> bodies(static_cast<std::size_t>(p.LeadCount) + 1);
    for (int i = 1; i <= p.LeadCount; ++i)
        for (int k = 1; k <= p.Leads[i].nb_tronc; ++k) bodies[i].push_back(SegmentFrame(p.Leads[i], k));
    for (int i = 1; i <= p.LeadCount; ++i)
        for (int j = i + 1; j <= p.LeadCount; ++j)
            for (std::size_t k = 0; k < bodies[i].size(); ++k)
                for (std::size_t l = 0; l < bodies[j].size(); ++l)
                    if (SegmentBodiesMeet(bodies[i][k], bodies[j][l]))
                        return LeadsMeeting{i, static_cast<int>(k) + 1, j, static_cast<int>(l) + 1};
    return std::nullopt;
}

// Leads of one to three chained segments at random in a square of `side` mm:
// level, sloped and upright bars, bonding wires, vias and balls, one in ten
// segments as long as the square.
PackageState RandomLeads(unsigned seed, int count, double side) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> u(0, 1);
    PackageState p;
    ResetLeads(p, count);
    for (int i = 1; i <= count; ++i) {
        VectorType a{u(rng) * side, u(rng) * side, u(rng)};
        for (int k = 0, segments = 1 + static_cast<int>(rng() % 3); k < segments; ++k) {
            const double length = u(rng) < 0.1 ? side : 0.1 + 0.2 * u(rng) * side, angle = 6.3 * u(rng);
            const double rise = u(rng) < 0.7 ? 0 : u(rng) < 0.5 ? 1 : 0.3;
            const VectorType b{a.x + length * std::cos(angle) * (1 - rise), a.y + length * std::sin(angle) * (1 - rise),
                               a.z + length * rise};
            switch (rng() % 5) {
            case 0:
            case 1: AddBar(p, i, a, b, 0.05 + 0.2 * u(rng), 0.02 + 0.1 * u(rng)); break;
            case 2: AddBond(p, i, a, b, 0.025); break;
            case 3: AddRound(p, i, Via, a, {a.x, a.y, a.z + length}, 0.1); break;
            default: AddRound(p, i, Ball, a, a, 0.3); break;
            }
            a = b;
        }
    }
    return p;
}

// Arrangements that defeat a grid over the plane or over the whole extent,
// or a sweep along one axis, each with one pair of leads that touch: leads of
// ten vertical pieces stacked at one spot, a grid of BGA leads beside one lead
// 2e7 mm away, rows of leads side by side along x and along y (each a lead and
// a bonding wire), identical leads on one spot.
struct Arrangement {
    const char* what;
    std::function<void(PackageState&, int)> build;  // of so many leads
    int small, large;                               // sizes for the search over all pairs, and timed
    std::function<std::vector<int>(int)> first;     // lead, segment, other lead, other segment, of so many leads
    bool estimated;  // whether the memory estimate is asked too (leads on one spot are refused before it)
};

void Stacked(PackageState& p, int count) {
    ResetLeads(p, count);
    for (int i = 1; i <= count; ++i) {
        const double z = 1.2 * i;
        for (int k = 0; k < 10; ++k) {
            // The last but one reaches into the last.
            const double top = z + 0.1 * (k + 1) + (i == count - 1 && k == 9 ? 0.25 : 0);
            AddRound(p, i, Via, {0, 0, z + 0.1 * k}, {0, 0, top}, 0.1);
        }
    }
}

void BesideOneFarAway(PackageState& p, int count) {
    ResetLeads(p, count);
    AddBar(p, 1, {2e7, 0, 0.5}, {2e7 + 1, 0, 0.5}, 0.2, 0.1);
    double x = 0, y = 0;
    for (int i = 2; i <= count; ++i) {
        // A hundred to a row, the last right after the last but one.
        if (i < count) x = (i - 2) % 100, y = (i - 2) / 100;
        else x += 1;
        AddRound(p, i, Ball, {x, y, -0.25}, {x, y, -0.25}, 0.5);
        AddRound(p, i, Via, {x, y, 0}, {x, y, 0.4}, 0.2);
        // The track lies on its via's top; the last but one reaches the next via.
        AddBar(p, i, {x, y, 0.405}, {x + (i == count - 1 ? 0.95 : 0.4), y, 0.405}, 0.1, 0.02);
    }
}

// Leads 0.5 mm apart along x (turned: along y), the last 0.15 mm beside the last but one.
void SideBySide(PackageState& p, int count, bool alongY) {
    ResetLeads(p, count);
    const auto at = [&](double across, double along, double z) {
        return alongY ? VectorType{along, across, z} : VectorType{across, along, z};
    };
    for (int i = 1; i <= count; ++i) {
        const double a = i < count ? 0.5 * i : 0.5 * (count - 1) + 0.15;
        AddBar(p, i, at(a, 0, 0.7), at(a, 3, 0.7), 0.2, 0.1);
        AddBond(p, i, at(a, 3, 0.7), at(a, 4, 0.7), 0.024);
    }
}

void OnOneSpot(PackageState& p, int count) {
    ResetLeads(p, count);
    for (int i = 1; i <= count; ++i) {
        AddBar(p, i, {0, 0, 0.5}, {1, 0, 0.5}, 0.3, 0.1);
        AddBar(p, i, {1, 0, 0.5}, {4, 0, 0.5}, 0.2, 0.1);
        AddBond(p, i, {4, 0, 0.5}, {5, 0, 0.8}, 0.025);
    }
}

const std::vector<Arrangement>& Arrangements() {
    static const std::vector<Arrangement> all = {
        {"leads stacked at one spot", Stacked, 120, 10000, [](int n) { return std::vector<int>{n - 1, 10, n, 1}; }, true},
        {"leads beside one far away", BesideOneFarAway, 400, 20001,
         [](int n) { return std::vector<int>{n - 1, 3, n, 2}; }, true},
        {"leads side by side along x", [](PackageState& p, int n) { SideBySide(p, n, false); }, 400, 100000,
         [](int n) { return std::vector<int>{n - 1, 1, n, 1}; }, true},
        {"leads side by side along y", [](PackageState& p, int n) { SideBySide(p, n, true); }, 400, 100000,
         [](int n) { return std::vector<int>{n - 1, 1, n, 1}; }, true},
        {"leads on one spot", OnOneSpot, 400, 50000, [](int) { return std::vector<int>{1, 1, 2, 1}; }, false},
    };
    return all;
}

// The grid finds the pair that trying every two leads finds. Each model is
// checked again after each pair found without the later lead of the pair, so
// every contact comes to the front in turn: random leads sparse and dense,
// generated packages whose leads touch, leads stacked at one place, a row
// of leads along x, and the large arrangements at a smaller size.
TEST(SolverGeometry, GridFindsWhatEveryPairFinds) {
    std::vector<std::pair<std::string, PackageState>> models;
    for (unsigned seed = 1; seed <= 3; ++seed) {
        models.emplace_back("sparse " + std::to_string(seed), RandomLeads(seed, 200, 40));
        models.emplace_back("dense " + std::to_string(seed), RandomLeads(seed, 200, 8));
    }
    models.emplace_back("QFP 100", Generated("QFP", 100, 1000));
    models.emplace_back("DIL 16", Generated("DIL", 16, 1000));
    PackageState stack, row;
    ResetLeads(stack, 40);
    ResetLeads(row, 300);
    for (int i = 1; i <= 40; ++i) AddRound(stack, i, Via, {0, 0, 0.3 * i}, {0, 0, 0.3 * i + 0.2 + (i % 3) * 0.05}, 0.1);
    for (int i = 1; i <= 300; ++i) AddBar(row, i, {0.3 * i, 0, 0}, {0.3 * i + 0.25 + (i % 4) * 0.02, 0, 0}, 0.1, 0.1);
    models.emplace_back("stacked vias", stack);
    models.emplace_back("row along x", row);
    for (const Arrangement& a : Arrangements()) {
        PackageState p;
        a.build(p, a.small);
        // The pair the timed test expects at the large size is the one the
        // search over all pairs finds at the small size.
        const std::optional<LeadsMeeting> every = EveryPairMeeting(p);
        ASSERT_TRUE(every.has_value()) << a.what;
        EXPECT_EQ(std::vector<int>({every->lead, every->segment, every->otherLead, every->otherSegment}),
                  a.first(a.small))
            << a.what;
        models.emplace_back(a.what, std::move(p));
    }
    for (auto& [what, p] : models) {
        SCOPED_TRACE(what);
        int found = 0;
        for (;;) {
            const std::optional<LeadsMeeting> grid = FirstLeadsMeeting(p), every = EveryPairMeeting(p);
            ASSERT_EQ(grid.has_value(), every.has_value()) << found << " pairs found before";
            if (!grid) break;
            EXPECT_EQ(std::vector<int>({grid->lead, grid->segment, grid->otherLead, grid->otherSegment}),
                      std::vector<int>({every->lead, every->segment, every->otherLead, every->otherSegment}));
            ++found;
            p.Leads.erase(p.Leads.begin() + grid->otherLead);
            --p.LeadCount;
        }
        if (what.starts_with("dense") || what.starts_with("stacked") || what.starts_with("row")) {
            EXPECT_GE(found, 10);
        }
    }
}

// 100,000 leads of a BGA (ball, via, track) are checked within seconds (the
// search over every two leads took 66 s), and the one pair that touches, the
// last two, is found.
TEST(SolverGeometry, HundredThousandLeadsAreCheckedWithinSeconds) {
    PackageState p;
    ResetLeads(p, 100000);
    for (int i = 1; i <= p.LeadCount; ++i) {
        const double x = (i - 1) % 316, y = (i - 1) / 316;
        AddRound(p, i, Ball, {x, y, -0.25}, {x, y, -0.25}, 0.5);
        AddRound(p, i, Via, {x, y, 0}, {x, y, 0.4}, 0.2);
        // The track lies on its via's top; the last but one reaches the next via.
        AddBar(p, i, {x, y, 0.405}, {x + (i == p.LeadCount - 1 ? 0.95 : 0.4), y, 0.405}, 0.1, 0.02);
    }
    const auto start = std::chrono::steady_clock::now();
    const std::optional<LeadsMeeting> m = FirstLeadsMeeting(p);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    RecordProperty("seconds", std::to_string(seconds));
    EXPECT_LT(seconds, 20);
    ASSERT_TRUE(m.has_value());
    EXPECT_EQ(std::vector<int>({m->lead, m->segment, m->otherLead, m->otherSegment}),
              std::vector<int>({99999, 3, 100000, 2}));
}

// The large arrangements within seconds each (the grid over the plane took 54 s
// for 2,000 leads stacked at one spot and gave no answer for 10,000 within
// 300 s; the estimate's sweep along x took 39 s for 100,000 leads side by side
// along y, 61 s for 50,000 on one spot): the check finds the one pair that
// touches, the extraction refuses it naming that pair, and the memory
// estimate is made.
TEST(SolverGeometry, LargeArrangementsAreAnsweredWithinSeconds) {
    const auto secondsOf = [](const std::function<void()>& work) {
        const auto start = std::chrono::steady_clock::now();
        work();
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    for (const Arrangement& a : Arrangements()) {
        SCOPED_TRACE(a.what);
        TestFolder dir("large");
        PackageState p;
        a.build(p, a.large);
        p.CurrentGeoFile = dir.Path() + "/large.geo";
        std::optional<LeadsMeeting> m;
        const double check = secondsOf([&] { m = FirstLeadsMeeting(p); });
        RecordProperty(std::string(a.what) + " check seconds", std::to_string(check));
        EXPECT_LT(check, 20);
        ASSERT_TRUE(m.has_value());
        const std::vector<int> want = a.first(a.large);
        EXPECT_EQ(std::vector<int>({m->lead, m->segment, m->otherLead, m->otherSegment}), want);
        ExtractionSettings s;
        s.computeC = true;
        std::string refusal;
        const double extraction = secondsOf([&] {
            try {
                ComputePackageParasitics(s, {}, p);
            } catch (const ExtractionRefused& e) {
                refusal = e.what();
            }
        });
        RecordProperty(std::string(a.what) + " extraction seconds", std::to_string(extraction));
        EXPECT_LT(extraction, 30);
        EXPECT_EQ(refusal.rfind("Lead " + std::to_string(want[0]) + " (" + std::to_string(want[0]) + ") and lead " +
                                    std::to_string(want[2]) + " (" + std::to_string(want[2]) + ") touch or overlap (segment " +
                                    std::to_string(want[1]) + " of the one, segment " + std::to_string(want[3]),
                                0),
                  0u)
            << refusal;
        EXPECT_TRUE(std::filesystem::is_empty(dir.Path()));
        if (a.estimated) {
            const double estimate = secondsOf([&] { EstimateExtractionMemory(p, s, 4.5); });
            RecordProperty(std::string(a.what) + " estimate seconds", std::to_string(estimate));
            EXPECT_LT(estimate, 20);
        }
    }
}

}  // namespace
