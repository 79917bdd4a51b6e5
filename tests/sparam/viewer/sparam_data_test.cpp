// The port description file and the simulated results it names.
#include "sparam/viewer/sparam_data.h"

#include "common/test_folder.h"
#include "util/errors.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// An ngspice print table of magnitude and phase columns, one row per (f, mag, phase).
std::string PrintTable(const std::vector<SType>& rows, bool complexFrequency = false) {
    // Two header blocks, each closed by a dashed rule, come before the rows.
    std::string t = "  * circuit\n  AC Analysis  Sun Dec 13 2026\n-----\n"
                    "Index   frequency       mag((v(1)-50*i( 180/pi*phase(1e \n-----\n";
    int i = 0;
    for (const SType& r : rows) {
        // std::to_string writes six decimals, so 1e7 becomes 10000000.000000.
        t += std::to_string(i++) + "\t" + std::to_string(r.freq);
        // The complex-frequency form adds a zero imaginary part after a comma; the reader must
        // pass it to reach the magnitude.
        if (complexFrequency) t += ",\t0.000000e+00";
        t += "\t" + std::to_string(r.mag) + "\t" + std::to_string(r.phase) + "\t\n";
    }
    return t;
}

// Ports comes from PortNumber. The reference impedance is the last Impedance line (75 after 50),
// or 50 if there is none. A missing or unknown simulator reads as WinSPICE.
TEST(SpcFile, DescriptionsAsTheWriterLeavesThem) {
    struct Case {
        const char* text;
        int ports;
        double reference;
        const char* simulator;
        std::vector<std::string> entries;  // names
    } cases[] = {
        {"PortNumber(2)\nSimulator(Ngspice)\nPortName(In)\nPortName(Out)\nImpedance(50)\nImpedance(75)\n"
         "S11(d/S11_a.txt)\nS12(d/S12_a.txt)\nS21(d/S21_a.txt)\nS22(d/S22_a.txt)\n",
         2, 75, "Ngspice", {"S11", "S12", "S21", "S22"}},
        // LTspice: the count says 2 while every port has its name and impedance line.
        {"PortNumber(2)\nSimulator(LTSPICE)\nPortName(A)\nPortName(B)\nPortName(C)\nImpedance(50)\nImpedance(50)\n"
         "Impedance(75)\nS11(d/a.raw)\nS12(d/a.raw)\nS21(d/a.raw)\nS22(d/a.raw)\n",
         2, 75, "LTSPICE", {"S11"}},
        {"PortNumber(1)\nImpedance(25)\nS11(a.txt)\n", 1, 25, "WinSPICE", {"S11"}},
        {"PortNumber(1)\nSimulator(Other)\nS11(a.txt)\n", 1, 50, "WinSPICE", {"S11"}},
    };
    TestFolder dir("spc");
    for (const Case& c : cases) {
        // The same file name is rewritten for each case, so each read sees only its own text.
        const SpcDescription d = ReadSpcDescription(dir.Write("a.spc", c.text));
        EXPECT_EQ(d.Ports, c.ports) << c.text;
        EXPECT_DOUBLE_EQ(d.ReferenceImpedance, c.reference) << c.text;
        EXPECT_EQ(d.Simulator, c.simulator) << c.text;
        std::vector<std::string> names;
        for (const auto& e : d.Entries) names.push_back(e.Name);
        EXPECT_EQ(names, c.entries) << c.text;
    }
    // Entry files keep the path exactly as written in the description.
    EXPECT_EQ(ReadSpcDescription(dir.Write("a.spc", cases[0].text)).Entries[2].File, "d/S21_a.txt");
}

TEST(SpcFile, MalformedDescriptionsRaise) {
    TestFolder dir("spc");
    // A non-numeric port count raises ConversionError. Seven ports, an entry without parentheses
    // and an unclosed parenthesis raise RangeError, and a missing file raises InOutError.
    EXPECT_THROW(ReadSpcDescription(dir.Write("a.spc", "PortNumber(x)\n")), ConversionError);
    EXPECT_THROW(ReadSpcDescription(dir.Write("a.spc", "PortNumber(7)\nImpedance(50)\n")), RangeError);
    EXPECT_THROW(ReadSpcDescription(dir.Write("a.spc", "PortNumber(1)\nImpedance(50)\nS11 a.txt\n")), RangeError);
    EXPECT_THROW(ReadSpcDescription(dir.Write("a.spc", "PortNumber(1\n")), RangeError);
    EXPECT_THROW(ReadSpcDescription(JoinPath(dir.Path(), "none.spc")), InOutError);
}

// The tables are found by their file name in the description's folder; a missing
// one is passed over and the others keep their order.
TEST(SpcFile, PrintTablesOfATwoPort) {
    TestFolder dir("spc");
    // Each table has two rows, at 10 and 20 MHz, and S12 has no file. The description places the
    // tables under a folder that does not exist, once written with a backslash.
    dir.Write("S11_a.txt", PrintTable({{1e7, 0.1448, 180}, {2e7, 0.1448, 180}}));
    dir.Write("S21_a.txt", PrintTable({{1e7, 0.2759, 0}, {2e7, 0.2759, 0}}, true));
    dir.Write("S22_a.txt", PrintTable({{1e7, 0.5, -45}, {2e7, 0.25, -90}}));
    const SimulatedSParams sim = ReadSpcFile(dir.Write(
        "a.spc", "PortNumber(2)\nSimulator(Ngspice)\nPortName(In)\nPortName(Out)\nImpedance(50)\nImpedance(50)\n"
                 "S11(elsewhere/S11_a.txt)\nS12(elsewhere/S12_a.txt)\nS21(elsewhere\\S21_a.txt)\nS22(S22_a.txt)\n"));
    // The missing S12 is left out, so S21 becomes parameter 2 and S22 parameter 3.
    EXPECT_EQ(sim.Names, (std::vector<std::string>{"S11", "S21", "S22"}));
    ASSERT_EQ(sim.S.PointCount(), 2);
    EXPECT_DOUBLE_EQ(sim.S.At(1, 1).mag, 0.1448);
    EXPECT_DOUBLE_EQ(sim.S.At(1, 2).phase, 180);
    EXPECT_DOUBLE_EQ(sim.S.At(2, 1).freq, 1e7);  // WinSPICE's complex frequency
    EXPECT_DOUBLE_EQ(sim.S.At(2, 1).mag, 0.2759);
    EXPECT_DOUBLE_EQ(sim.S.At(3, 2).phase, -90);
}

TEST(SpcFile, PrintTablesStopAtTheirCapacity) {
    TestFolder dir("spc");
    std::vector<SType> rows;
    // Two rows more than the capacity, at distinct frequencies, still give exactly
    // MaxSParamPoints.
    for (int i = 0; i < MaxSParamPoints + 2; ++i) rows.push_back({1e6 + i, 0.5, 0});
    EXPECT_EQ(ReadSimuFileTxt(dir.Write("S11.txt", PrintTable(rows))).size(), std::size_t(MaxSParamPoints));
    // A file that does not exist gives an empty result rather than an exception.
    EXPECT_TRUE(ReadSimuFileTxt(JoinPath(dir.Path(), "none.txt")).empty());
}

std::string RawFile(int variables, int points) {
    // The count adds one for the frequency variable. Each point is its index and its frequency as
    // real,0.0, followed by one re,im line per variable.
    std::string t = "Title: * a.cir\nDate: Sun Dec 13 2026\nPlotname: AC Analysis\nFlags: complex forward log\n"
                    "No. Variables: " + std::to_string(variables + 1) + "\nNo. Points: " + std::to_string(points) +
                    "\nOffset: 0\nCommand: Linear Technology Corporation LTspice\nVariables:\n"
                    "\t0\tfrequency\tfrequency\n";
    const char* names[] = {"S11(v1)", "S21(v1)", "S12(v1)", "S22(v1)"};
    for (int v = 0; v < variables; ++v) t += "\t" + std::to_string(v + 1) + "\t" + names[v % 4] + "\tvoltage\n";
    t += "Values:\n";
    for (int p = 0; p < points; ++p) {
        t += std::to_string(p) + "\t" + std::to_string(1e6 * (p + 1)) + ",0.0\n";
        // Variable v gets re = im = 0.1·(v + 1), so its magnitude is 0.1·(v + 1)·√2 and its phase
        // 45 degrees.
        for (int v = 0; v < variables; ++v) t += "\t" + std::to_string(0.1 * (v + 1)) + "," + std::to_string(0.1 * (v + 1)) + "\n";
    }
    return t;
}

TEST(SpcFile, LtspiceRawTwoPortSwapsTheMiddleVariables) {
    TestFolder dir("spc");
    dir.Write("a.raw", RawFile(4, 3));
    const SimulatedSParams sim = ReadSpcFile(dir.Write(
        "a.spc", "PortNumber(2)\nSimulator(LTSPICE)\nPortName(A)\nPortName(B)\nImpedance(50)\nImpedance(50)\n"
                 "S11(x/a.raw)\nS12(x/a.raw)\nS21(x/a.raw)\nS22(x/a.raw)\n"));
    EXPECT_EQ(sim.Names, (std::vector<std::string>{"S11", "S12", "S21", "S22"}));
    ASSERT_EQ(sim.S.PointCount(), 3);
    // S12 is the second entry but the third variable, so it reads 0.3·√2, and S21 reads 0.2·√2.
    const double want[] = {0.1, 0.3, 0.2, 0.4};  // variable order S11, S21, S12, S22
    for (int k = 1; k <= 4; ++k) {
        EXPECT_NEAR(sim.S.At(k, 2).mag, want[k - 1] * std::sqrt(2.0), 1e-9) << k;
        EXPECT_NEAR(sim.S.At(k, 2).phase, 45, 1e-9) << k;
    }
    // Point 3 is at 1e6·(2 + 1) = 3 MHz.
    EXPECT_DOUBLE_EQ(sim.S.At(4, 3).freq, 3e6);

    SParamSet s;
    // Three variables where four are asked for fails. One point past capacity still succeeds and
    // keeps MaxSParamPoints points.
    EXPECT_FALSE(ReadSimuFileRaw(dir.Write("b.raw", RawFile(3, 2)), 4, s));
    EXPECT_TRUE(ReadSimuFileRaw(dir.Write("c.raw", RawFile(4, MaxSParamPoints + 1)), 4, s));
    EXPECT_EQ(s.PointCount(), MaxSParamPoints);
}

}  // namespace
