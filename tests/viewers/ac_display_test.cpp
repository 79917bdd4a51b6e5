// The AC window's curve records, Y-axis title, data-grid headings and saved text.
#include "viewers/ac_display.h"

#include <gtest/gtest.h>

namespace {

// The builders differ in the fifth field, true only for a magnitude, and in which of the last two
// flags carries the caller's choice.
AcCurveRecord Magnitude(const char* name, const char* kind, bool dB) { return {name, 1, true, kind, true, dB, false}; }
AcCurveRecord Phase(const char* name, const char* kind, bool rad) { return {name, 1, true, kind, false, false, rad}; }

TEST(AcDisplay, YAxisTitles) {
    const struct {
        std::vector<AcCurveRecord> curves;
        const char* title;
    } cases[] = {
        {{}, "Ratio"},
        {{Magnitude("a", "Voltage", true)}, "Voltage (dBV)"},
        {{Magnitude("a", "voltage", false)}, "Voltage (V)"},
        {{Magnitude("a", "Current", true)}, "Current (dBA)"},
        {{Magnitude("a", "Current", false)}, "Current (A)"},
        {{Magnitude("a", "Voltage", false), Magnitude("b", "Current", true)}, "Voltage & Current (dBV & dBA)"},
        {{Magnitude("a", "Voltage", true), Magnitude("b", "current", false)}, "Voltage & Current (V & A)"},
        {{Magnitude("a/b", "Ratio", true)}, "Ratio (dB)"},
        {{Phase("a", "Voltage", false), Magnitude("b", "Voltage", true)}, "Voltage (dBV)"},
        {{Phase("a", "Voltage", true)}, "Voltage (rad)"},
        {{Phase("a", "Current", false)}, "Current (\u00B0)"},
        {{Phase("a", "Voltage", false), Phase("b", "Current", true)}, "Voltage & Current (rad & \u00B0)"},
        {{Phase("a/b", "Ratio", true), Phase("c", "device", false)}, "Ratio (rad & \u00B0)"},
    };
    // An empty list is titled Ratio and kinds are capitalised. When a phase curve is shown with a
    // magnitude curve, the title follows the magnitude.
    for (const auto& c : cases) EXPECT_EQ(AcYAxisTitle(c.curves), c.title) << c.title;
}

TEST(AcDisplay, DataGridHeadings) {
    const struct {
        AcCurveRecord curve;
        const char* heading;
    } cases[] = {
        {Magnitude("v(2)", "Voltage", true), "v(2)(dBV)"}, {Magnitude("v(2)", "Voltage", false), "v(2)(V)"},
        {Magnitude("i", "Current", true), "i (dBA)"},      {Magnitude("i", "Current", false), "i (A)"},
        {Magnitude("a/b", "Ratio", true), "a/b(dB)"},      {Magnitude("a/b", "Ratio", false), "a/b()"},
        {Phase("i", "Current", true), "i (rad)"},          {Phase("v", "Voltage", false), "v (\u00B0)"},
    };
    // Voltage and ratio headings join the unit straight onto the name, while current and phase
    // headings put a space first. A linear ratio gets empty brackets.
    for (const auto& c : cases) EXPECT_EQ(AcDataHeading(c.curve), c.heading);
}

TEST(AcDisplay, RecordsFollowTheEngineCurveNumbersAfterRemove) {
    AcCurveFamily simu;
    // The family holds five curves and refuses a sixth. Numbers are 1-based, and removing number 2
    // moves c, d and e down one, so 0 and, afterwards, 5 are both rejected.
    for (const char* name : {"a", "b", "c", "d", "e"}) EXPECT_TRUE(simu.Add(Magnitude(name, "Voltage", false)));
    EXPECT_FALSE(simu.Add(Magnitude("f", "Voltage", false)));
    EXPECT_TRUE(simu.Remove(2));
    EXPECT_FALSE(simu.Remove(0));
    EXPECT_FALSE(simu.Remove(5));
    ASSERT_EQ(simu.Count(), 4);
    EXPECT_EQ(simu[1].Name, "a");
    EXPECT_EQ(simu[2].Name, "c");
    EXPECT_EQ(simu[4].Name, "e");
}

TEST(AcDisplay, SavedText) {
    const std::vector<AcSavedCurve> curves = {{"v(out)", {100, 1e3}, {-0.5, -3.0103}},
                                              {"v(out)/2", {100, 1e3}, {0.25, 1e-7}}};
    // The timestamp and file name are written as given. Each row has the frequency, a space, then
    // the tab-separated values, with small numbers written as 1E-7.
    EXPECT_EQ(AcSaveText("13/12/2026 21:00:00", "/w/rc.txt", curves),
              "File created: 13/12/2026 21:00:00\nAC simulation results from: /w/rc.txt\n"
              "|Frequency (Hz)\tv(out)\tv(out)/2\n100 -0.5\t0.25\n1000 -3.0103\t1E-7\n");
}

}  // namespace
