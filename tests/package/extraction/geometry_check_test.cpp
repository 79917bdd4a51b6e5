// Geometry the C and L solvers cannot compute is refused before any file, with
// a message naming the lead and what is wrong; the generated packages pass.
#include "../bar_model.h"
#include "common/test_folder.h"
#include "package/extraction/extraction.h"
#include "package/extraction/geometry_check.h"
#include "package/model/lead_generators.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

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

}  // namespace
