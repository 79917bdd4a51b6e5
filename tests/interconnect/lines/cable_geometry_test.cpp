#include "interconnect/lines/cable_geometry.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

using Sizes = std::vector<std::pair<const char*, double>>;

rlcgLine LineWith(const Sizes& sizes) {
    rlcgLine line;
    for (const auto& [key, value] : sizes) EXPECT_TRUE(line.SetParamIn(key, value)) << key;
    return line;
}

// A wire or cable cross-section that cannot exist is refused by the geometry
// check and by its model, naming the sizes involved; the model leaves every
// output at 0 instead of negative capacitances, inductances and losses (the
// coax of inner diameter 3 mm in an insulator of 1.8 mm gave C -239.6 fF/mm,
// L -0.102 nH/mm and Z0 20.6 ohm).
TEST(CableGeometry, CrossSectionsThatCannotExistAreRefusedNamingTheirSizes) {
    const struct {
        LineName kind;
        Sizes sizes;
        std::vector<const char*> named;
    } cases[] = {
        {Coaxial, {{"InDiam", 3e-3}, {"InsuDiam", 1.8e-3}, {"OutDiam", 2e-3}}, {"InDiam", "InsuDiam"}},
        {Coaxial, {{"InDiam", 1.8e-3}, {"InsuDiam", 1.8e-3}, {"OutDiam", 2e-3}}, {"InDiam", "InsuDiam"}},
        {Coaxial, {{"InDiam", 0.5e-3}, {"InsuDiam", 2.2e-3}, {"OutDiam", 2e-3}}, {"OutDiam", "InsuDiam"}},
        {Coaxial, {{"InDiam", 0}}, {"InDiam"}},
        {WireAboveGnd, {{"Diam", 1e-3}, {"H", 0.4e-3}}, {"H", "Diam"}},  // the plane cuts the wire
        {WireAboveGnd, {{"Diam", 0}, {"H", 2e-3}}, {"Diam"}},
        {Bifilar, {{"Diam", 5e-4}, {"S", 0}}, {"S"}},
        {Bifilar, {{"Diam", 0}, {"S", 1e-3}}, {"Diam"}},
        {BifilarGnd, {{"Diam", 5e-4}, {"S", 1e-3}, {"H", 0}}, {"H"}},
        {BifilarGnd, {{"Diam", 5e-4}, {"S", 0}, {"H", 2e-3}}, {"S"}},
        // The shielded pair's S runs between the wires' centres.
        {ShieldedPair, {{"Diam", 5e-4}, {"S", 4e-4}, {"InsuDiam", 4e-3}, {"OutDiam", 5e-3}}, {"S", "Diam"}},
        {ShieldedPair,
         {{"Diam", 5e-4}, {"S", 1.5e-3}, {"InsuDiam", 1.9e-3}, {"OutDiam", 5e-3}},
         {"InsuDiam", "S", "Diam"}},
        {ShieldedPair, {{"Diam", 5e-4}, {"S", 1.5e-3}, {"InsuDiam", 4e-3}, {"OutDiam", 3e-3}}, {"OutDiam", "InsuDiam"}},
    };
    for (const auto& c : cases) {
        rlcgLine line = LineWith(c.sizes);
        const std::string fault = CableGeometryFault(line, c.kind);
        SCOPED_TRACE(fault);
        ASSERT_NE(fault, "") << int(c.kind);
        for (const char* key : c.named) EXPECT_NE(fault.find(std::string("\"") + key + "\""), std::string::npos) << key;
        // Named as the window's fields are.
        const std::string named = CableGeometryFault(line, c.kind, [](const std::string& key) { return key + " field"; });
        EXPECT_NE(named.find(std::string("\"") + c.named[0] + " field\""), std::string::npos);
        EXPECT_FALSE(line.ExtractRLCGParam(c.kind));
        EXPECT_EQ(line.ReadErrorMessage(), fault);
        for (const char* out : {"C11PUL", "L11PUL", "Zc", "GPUL", "Loss_PUL", "R11ACPUL"})
            EXPECT_EQ(line.GetParamOut(out), 0) << out;
    }
}

// The neighbours that can exist compute as before: a thin insulator, a wire just
// clear of the plane, a shielded pair just inside its insulator.
TEST(CableGeometry, CrossSectionsThatCanExistCompute) {
    const struct {
        LineName kind;
        Sizes sizes;
    } cases[] = {
        {Coaxial, {{"InDiam", 0.5e-3}, {"InsuDiam", 1.8e-3}, {"OutDiam", 2e-3}}},
        {Coaxial, {{"InDiam", 1.7e-3}, {"InsuDiam", 1.8e-3}, {"OutDiam", 1.81e-3}}},
        {WireAboveGnd, {{"Diam", 1e-3}, {"H", 0.51e-3}}},
        {Bifilar, {{"Diam", 5e-4}, {"S", 1e-3}}},
        {BifilarGnd, {{"Diam", 5e-4}, {"S", 1e-3}, {"H", 2e-3}}},
        {ShieldedPair, {{"Diam", 5e-4}, {"S", 1.5e-3}, {"InsuDiam", 2.1e-3}, {"OutDiam", 2.5e-3}}},
    };
    for (const auto& c : cases) {
        rlcgLine line = LineWith(c.sizes);
        EXPECT_EQ(CableGeometryFault(line, c.kind), "") << int(c.kind);
        ASSERT_TRUE(line.ExtractRLCGParam(c.kind)) << line.ReadErrorMessage();
        EXPECT_GT(line.C11PUL, 0) << int(c.kind);
        EXPECT_GT(line.L11PUL, 0) << int(c.kind);
        EXPECT_GT(line.Zc_se, 0) << int(c.kind);
    }
    // Kinds that are no wire or cable are not the check's concern.
    EXPECT_EQ(CableGeometryFault(LineWith({{"InDiam", 3e-3}}), Microstrip), "");
}

}  // namespace
