// The packages of the system-in-package scene: a package symbol file read in
// millimetres (20 units a millimetre), its pin names and family, the pin types
// matched by pin name from the IBIS [Pin] list, the refusal of an oversize
// file, and the pin table.
#include "ibis/views/sip_package.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace {

// A symbol as the package export writes it: a 4 x 2 mm outline, pin 1 with two
// lead lines, pin 2 with one.
std::vector<std::string> Symbol(const std::string& third = "DATE 01/01/2026 10:00:00") {
    return {"USER SYMBOL by Rudevi 2.9", "SYM  #p", third, "BB(0,0,80,40)", "TITLE 0 0 #p", "MODEL 3000", "VIS 2",
            "REC(0,0,0,0,g)", "LIG(0,0,80,0)", "LIG(80,0,80,40)", "LIG(80,40,0,40)", "LIG(0,40,0,0)",
            "PIN(10,10,1,10)VDD", "LIG(10,10,30,10,VDD_1)", "LIG(30,10,30,30,VDD_1)",
            "PIN(50,10,1,0)GND", "LIG(50,10,70,25,GND_A2)"};
}

TEST(SipPackage, LeadLinesInMillimetresMirroredAboutTheCentre) {
    SipPackage p;
    EXPECT_TRUE(ReadSipPackage(Symbol(), false, p).empty());
    ASSERT_TRUE(p.Loaded);
    EXPECT_EQ(p.Type, 3);
    EXPECT_EQ(p.CenterX, 2);  // 80 units = 4 mm wide
    EXPECT_EQ(p.CenterY, 1);
    ASSERT_EQ(p.Pins.size(), 3u);
    const SipPin& a = p.Pins[0];
    EXPECT_DOUBLE_EQ(a.XDep, 0.5);
    EXPECT_DOUBLE_EQ(a.YDep, 2 - 0.5);
    EXPECT_DOUBLE_EQ(a.XDest, 1.5);
    EXPECT_DOUBLE_EQ(a.YDest, 2 - 0.5);
    // Every lead line of a pin carries the pin's name.
    EXPECT_EQ(p.Pins[0].PinName, "VDD");
    EXPECT_EQ(p.Pins[1].PinName, "VDD");
    EXPECT_EQ(p.Pins[2].PinName, "GND");
    EXPECT_EQ(p.Pins[2].Lead, "GND_A2");

    // The second package takes its centre from the corners' difference.
    SipPackage q;
    ReadSipPackage(Symbol(), true, q);
    EXPECT_EQ(q.CenterX, 2);
    EXPECT_EQ(q.CenterY, 1);

    const auto table = SipPinTable(p);
    ASSERT_EQ(table.size(), 4u);
    EXPECT_EQ(table[0][4], "pin length (mm)");
    const std::array<std::string, 6> second = {"2", "VDD", "1.5", "1.5", "1", ""};
    EXPECT_EQ(table[2], second);
    EXPECT_EQ(table[3][4], "1.25");  // 20 x 15 units: 1 mm by 0.75 mm
}

TEST(SipPackage, FamilyFromThePckLine) {
    const std::pair<const char*, int> cases[] = {
        {"PCK QFP", 6}, {"PCK qfp", 3}, {"PCK BGA", 0}, {"PCK TSSOP", 5}, {"PCK xyz", 3}};
    for (const auto& [line, type] : cases) {
        SipPackage p;
        std::vector<std::string> lines = Symbol(line);
        lines.insert(lines.begin() + 3, "EXTRA");  // a PCK line is followed by six lines before the outline
        ReadSipPackage(lines, false, p);
        EXPECT_EQ(p.Type, type) << line;
        EXPECT_EQ(p.CenterX, 2) << line;
        EXPECT_EQ(p.Pins.size(), 3u) << line;
    }
}

TEST(SipPackage, BadLinesAreReportedAndPassedOver) {
    std::vector<std::string> lines = Symbol();
    lines.push_back("LIG(1,x,3,4,A_1)");
    lines.push_back("LIG(1,2,3)");
    lines.push_back("PIN(1,1,0,0)NC");
    lines.push_back("LIG(0,0,20,0,NC_3)");
    SipPackage p;
    const std::vector<std::string> messages = ReadSipPackage(lines, false, p);
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0], "Line 18 cannot be read: LIG(1,x,3,4,A_1)");
    EXPECT_EQ(messages[1], "Line 19 cannot be read: LIG(1,2,3)");
    ASSERT_EQ(p.Pins.size(), 4u);
    EXPECT_EQ(p.Pins[3].PinName, "NC");
}

TEST(SipPackage, MoreThanAThousandLeadLinesAreRefused) {
    const auto withLeads = [](int n) {
        std::vector<std::string> lines = Symbol();
        lines.resize(12);
        for (int i = 0; i < n; ++i) lines.push_back("LIG(0,0,20,0,S_" + std::to_string(i) + ")");
        return lines;
    };
    SipPackage p;
    EXPECT_TRUE(ReadSipPackage(withLeads(kSipMaxPins), false, p).empty());
    EXPECT_EQ(p.Pins.size(), static_cast<size_t>(kSipMaxPins));
    const std::vector<std::string> refused = ReadSipPackage(withLeads(kSipMaxPins + 1), false, p);
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_EQ(refused[0], "Too many lead lines in the package: 1001 (at most 1000)");
    EXPECT_EQ(p.Pins.size(), static_cast<size_t>(kSipMaxPins));  // the package read before stays
}

TEST(SipPackage, PinTypesFollowThePinNamesWhateverTheLeadCount) {
    SipPackage p;
    ReadSipPackage(Symbol(), false, p);
    // The list in another order, with a comment line, a blank line and a longer pin name.
    ApplySipPinTypes({"[Component] x", "[Pin] signal_name model_name R_pin", "| comment", "A2 GND GND",
                      "", "1 VDD POWER 0.1", "[Model] GND"},
                     p);
    EXPECT_EQ(p.Pins[0].PinType, "POWER");
    EXPECT_EQ(p.Pins[1].PinType, "POWER");
    EXPECT_EQ(p.Pins[2].PinType, "GND");
    // A pin the list does not name has no type.
    ApplySipPinTypes({"[Pin] signal_name model_name", "1 VDD POWER"}, p);
    EXPECT_EQ(p.Pins[2].PinType, "");
    EXPECT_EQ(SipIbisFileName("d/pkg.sym"), "d/pkg.ibs");
}

TEST(SipPackage, PinClassesAnglesAndColours) {
    const std::pair<const char*, int> classes[] = {{"vdd_core", 1}, {"N", -1}, {"", -1}, {"NC1", 2},
                                                   {"GNDA", 0},     {"vss", 0}, {"POWER", 1}, {"io", 3}};
    for (const auto& [type, c] : classes) EXPECT_EQ(PinClassFromType(type), c) << type;
    constexpr double pi = std::numbers::pi;
    const struct {
        double dx, dy, angle;
    } angles[] = {{0, 0, pi / 2}, {0, -1, -pi / 2}, {1, 1, pi / 4}, {-1, 1, 3 * pi / 4}, {-1, -1, -3 * pi / 4}};
    for (const auto& a : angles) EXPECT_NEAR(SipAngleOf(a.dx, a.dy), a.angle, 1e-12) << a.dx << "," << a.dy;
    const std::array<float, 4> m = ColorToMaterial(0x800040, 0.5);
    EXPECT_FLOAT_EQ(m[0], 64 / 256.0f * 0.5f);
    EXPECT_FLOAT_EQ(m[1], 0);
    EXPECT_FLOAT_EQ(m[2], 128 / 256.0f * 0.5f);
    EXPECT_FLOAT_EQ(m[3], 0);
}

}  // namespace
