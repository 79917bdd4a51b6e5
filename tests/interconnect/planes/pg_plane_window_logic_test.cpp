// What the power-ground plane window shows and writes, in plain C++: the board
// geometry, the picked positions, the port and load tables with the load
// details, the target template, the L/C extraction, the Touchstone set of an
// export and the curve table.
#include "interconnect/planes/pg_plane_board_view.h"
#include "interconnect/planes/pg_plane_export.h"
#include "interconnect/planes/pg_plane_result_plot.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>

namespace {

TEST(PGPlaneBoardView, ScaleFillsEightyPercentOfTheLimitingSide) {
    struct Case {
        int w, h;
        double W, L, scale;
    } cases[] = {
        {400, 400, 0.1, 0.05, 3200},  // the width limits: 320 x 160 pixels
        {400, 400, 0.05, 0.1, 3200},  // the length limits
        {600, 300, 0.1, 0.1, 2400},
        {400, 400, 0.1, 0.1, 3200},   // equal ratios
    };
    for (const Case& c : cases) {
        // scale = 0.8 × min(w/W, h/L). For the first case, min(4000, 8000) × 0.8 = 3200. For the
        // third, min(6000, 3000) × 0.8 = 2400.
        EXPECT_DOUBLE_EQ(PGBoardScale(c.w, c.h, c.W, c.L), c.scale);
    }
    // The board centre is the box centre, y upwards.
    const Point2DType p = BoardPointToScreen({0.01, 0.02}, 3200, 400, 400);
    // x = 200 + 0.01 × 3200 = 232 and y = 200 − 0.02 × 3200 = 136, with screen y growing downward.
    EXPECT_DOUBLE_EQ(p.x, 232);
    EXPECT_DOUBLE_EQ(p.y, 136);
    EXPECT_EQ(PGBoardCursorText(200, 400, 3200, false), "0.000");
    // The cursor text inverts the mapping: (232 − 200) / 3200 = 0.01 m, shown as 10.000 mm. The
    // true flag reads the y axis, so 136 gives 20.000.
    EXPECT_EQ(PGBoardCursorText(232, 400, 3200, false), "10.000");
    EXPECT_EQ(PGBoardCursorText(136, 400, 3200, true), "20.000");
}

TEST(PGPlaneBoardView, PickedPositionIsReadAsTypedWithOrWithoutItsUnit) {
    const std::pair<const char*, double> cases[] = {
        {"12.5", 12.5}, {"-3", -3}, {"0.000mm", 0}, {"-12.345mm", -12.345}, {"5mm", 5}, {"", 0},
    };
    // A trailing "mm" is stripped before parsing, and empty text reads as 0.
    for (const auto& [text, mm] : cases) EXPECT_DOUBLE_EQ(PGPickedMillimetres(text), mm) << text;
}

TEST(PGPlaneBoardView, TablesAndDetailsFollowTheModel) {
    PGPlane m(1);
    ASSERT_EQ(m.AddPort("P2", 12.5, -3, false), "");
    m.AddLoad(2, true);
    m.SetRLCLoad(2, 1, 0.01, 5e-10, 1e-7);
    m.AddLoad(2, true);
    m.SetLoadToNone(2, 2);
    const PGGridRows ports = PGPortTableRows(m);
    // The table has one header row, then one row per port.
    ASSERT_EQ(ports.size(), 3u);
    EXPECT_EQ(ports[0], (std::vector<std::string>{"Port nb", "Port name", "X (mm)", "Y (mm)", "Observ?"}));
    // Millimetre positions print with four decimals. Port 1 is observed by default, while P2 was
    // added unobserved.
    EXPECT_EQ(ports[1], (std::vector<std::string>{"1", "P1", "0.0000", "0.0000", "yes"}));
    EXPECT_EQ(ports[2], (std::vector<std::string>{"2", "P2", "12.5000", "-3.0000", "no"}));
    const PGGridRows loads = PGLoadTableRows(m);
    EXPECT_EQ(loads[1], (std::vector<std::string>{"1", "P1", "no", "0", "none", "none", "none"}));
    // After the load count come the three load slots: RLC, the load set to None, and an unused
    // slot shown as none.
    EXPECT_EQ(loads[2], (std::vector<std::string>{"2", "P2", "yes", "2", "RLC", "None", "none"}));
    // R is printed as given, L = 5e-10 H is shown as 0.5nH, and C = 1e-7 F is shown as 100nF.
    EXPECT_EQ(PGLoadDetailsLines(m), (std::vector<std::string>{"Port #1: P1", "  No load.", "Port #2: P2",
                                                               "  2 load(s)", "    Load1: R=0.01, L=0.5nH, C=100nF ",
                                                               "    Load2: none"}));
    // Loads that are not enabled read as none.
    m.SetPortLoad(2, false);
    // Index 3 is the line after "Port #2: P2". With the port's load mark cleared, its two loads
    // are not listed.
    EXPECT_EQ(PGLoadDetailsLines(m)[3], "  No load.");
}

TEST(PGPlaneResultPlot, TargetTemplateAndExtraction) {
    // Without the cut, the template is a flat line at the target impedance between the start and
    // stop frequencies.
    const PGTargetProfile flat = PGComputeTargetProfile(false, 1e7, 1e9, 0.05, 1e8);
    EXPECT_EQ(flat.count, 2);
    EXPECT_EQ(flat.F[0], 1e7);
    EXPECT_EQ(flat.F[1], 1e9);
    EXPECT_EQ(flat.Z[1], 0.05);
    // With the cut, a middle point sits at ft0 = 1e8 Hz, and the impedance then rises tenfold per
    // decade: 0.1 Ω at 1e8 Hz becomes 1.0 Ω at 1e9 Hz.
    const PGTargetProfile cut = PGComputeTargetProfile(true, 1e7, 1e9, 0.1, 1e8);
    EXPECT_EQ(cut.count, 3);
    EXPECT_EQ(cut.F[1], 1e8);
    EXPECT_DOUBLE_EQ(cut.Z[2], 1.0);  // 20 dB per decade beyond ft0

    // At 1 Ω and 1e8 Hz, C = 1/(2π·1e8·1) and L = 1/(2π·1e8) both equal about 1.5915e-9.
    const PGExtraction c = PGExtractLC(true, 1e8, 1, 1e7, 1e9);
    const PGExtraction l = PGExtractLC(false, 1e8, 1, 1e7, 1e9);
    EXPECT_NEAR(c.Value, 1.5915e-9, 1e-13);
    EXPECT_NEAR(l.Value, 1.5915e-9, 1e-13);
    // Both trend lines pass through the clicked point and span the plot.
    EXPECT_NEAR(c.Trend[1].y, 1, 1e-12);
    // The capacitive line falls as 1/f, so a decade below the click, at 1e7 Hz, it reads 10. The
    // inductive line rises to 10 a decade above, at 1e9 Hz.
    EXPECT_NEAR(c.Trend[0].y, 10, 1e-9);
    EXPECT_NEAR(l.Trend[2].y, 10, 1e-9);
    EXPECT_EQ(c.Trend[2].x, 1e9);
    // Blue reads with four hex digits, while a colour with a nonzero top byte reads with six.
    EXPECT_EQ(PGCurveColorText(0x0000FF), "0x00FF");
    EXPECT_EQ(PGCurveColorText(0xFF8000), "0xFF8000");
}

// Four ports of which 2 and 4 are observed, nothing loaded, computed.
PGPlane ComputedFourPorts() {
    // Starts from one port at the centre, adds three in millimetres, then unmarks port 1, leaving
    // ports 2 and 4 observed.
    PGPlane m(1);
    m.SetModelOrderOnBothAxis(10, 10);
    EXPECT_EQ(m.AddPort("P2", -20, 10, true), "");
    EXPECT_EQ(m.AddPort("P3", 30, 0, false), "");
    EXPECT_EQ(m.AddPort("P4", 25, -35, true), "");
    m.SetPortObserv(1, false);
    EXPECT_TRUE(m.InitPGResponseComputation());
    EXPECT_TRUE(m.ComputePGPlaneResponse_DoubleSum());
    EXPECT_TRUE(m.ComputePGPlaneLoadResponse());
    return m;
}

TEST(PGPlaneExport, TouchstoneSetHoldsTheExportedPortsAndDescribesThePlane) {
    const PGPlane m = ComputedFourPorts();
    Sparam z(2), s(2);
    // The second flag chooses S rather than Z parameters. The date text is copied into the header
    // unchanged.
    PGFillTouchstoneSet(m, true, false, "01/02/2026 10:00:00", z);
    PGFillTouchstoneSet(m, true, true, "01/02/2026 10:00:01", s);
    // Only observed ports are exported, so the set has 2 ports named P2 and P4.
    ASSERT_EQ(z.NbPort, 2);
    EXPECT_EQ(z.NamePort[0], "P2");
    EXPECT_EQ(z.NamePort[1], "P4");
    EXPECT_EQ(z.NbFreq, 41);
    EXPECT_EQ(z.Freq[40], m.GetFreq(41));
    EXPECT_EQ(z.FormatParam, TypeSParam::Z);
    EXPECT_EQ(s.FormatParam, TypeSParam::S);
    // Element (1, 2) is the impedance between ports 2 and 4.
    for (int k : {1, 20, 41}) {
        // Both the frequency index k and the matrix indices count from 1.
        const complexe a = z.GetMatrixDataComplex(k, 1, 2), b = m.GetZPG_Obs_Complexe(1, 2, k, true);
        EXPECT_EQ(a.Re, b.Re);
        EXPECT_EQ(a.Im, b.Im);
        // The S set is the Z set on 50 ohms: S = (Z - 50) (Z + 50)^-1.
        using C = std::complex<double>;
        const auto at = [&](const Sparam& p, int i, int j) {
            const complexe v = p.GetMatrixDataComplex(k, i, j);
            return C(v.Re, v.Im);
        };
        const C a11 = at(z, 1, 1) - 50.0, a12 = at(z, 1, 2), a21 = at(z, 2, 1);
        // Computes S = (Z − 50I)(Z + 50I)⁻¹ for a 2×2 matrix: A = Z − 50I, B = Z + 50I, and the
        // first row of A times the inverse of B.
        const C b11 = at(z, 1, 1) + 50.0, b12 = a12, b21 = a21, b22 = at(z, 2, 2) + 50.0;
        const C det = b11 * b22 - b12 * b21;
        const C s11 = (a11 * b22 - a12 * b21) / det, s12 = (-a11 * b12 + a12 * b11) / det;
        EXPECT_NEAR(std::abs(at(s, 1, 1) - s11), 0, 1e-9);
        EXPECT_NEAR(std::abs(at(s, 1, 2) - s12), 0, 1e-9);
    }
    // The header gives the geometry in metres and lists only the exported ports, with positions
    // converted from millimetres.
    std::vector<std::string> expected = {"!",
                                         "!Rectangulare Power-Ground Plane Pair Response Computation",
                                         "!File created: 01/02/2026 10:00:00",
                                         "!Geometry:",
                                         "!w = 0.1m, l = 0.1m, t = 0.0004m, epsr = 4.5",
                                         "!Frequency: 41 points",
                                         "!Number of ports: 2",
                                         "!P2: x(m) = -0.02 ; y(m) = 0.01",
                                         "!P4: x(m) = 0.025 ; y(m) = -0.035",
                                         "! Port 1 : P2",
                                         "! Port 2 : P4",
                                         "!"};
    EXPECT_EQ(z.Touchstone.CommentLines, expected);
    // The S header differs from the Z header only in its date line.
    expected[2] = "!File created: 01/02/2026 10:00:01";
    EXPECT_EQ(s.Touchstone.CommentLines, expected);
}

TEST(PGPlaneExport, CurveTableHasOneColumnPerCurve) {
    const PGPlane m = ComputedFourPorts();
    std::vector<double> a, b;
    // One value per frequency, counted from 1 up to GetFreqNb.
    for (int k = 1; k <= m.GetFreqNb(); ++k) {
        a.push_back(k);
        b.push_back(0.5 * k);
    }
    const std::string text = PGCurveFileText(m, {{"ZP1-P1", a}, {"ZP1-P2", b}});
    const std::string head = "Simulation of Power-Ground Plane Pair:\nGeometry:\n w = 0.1m, l = 0.1m, t = 0.0004m, "
                             "epsr = 4.5\nPort Position:\n Port #1 =  P1: x(m) = 0 ; y(m) = 0\n Port #2 =  P2: x(m) = "
                             "-0.02 ; y(m) = 0.01\n";
    EXPECT_EQ(text.substr(0, head.size()), head);
    // After the geometry and port lines, a " " line precedes the column header. Each following row
    // is the frequency, then one value per curve, separated by " ; ".
    EXPECT_NE(text.find("\n \nFreq (Hz) ; ZP1-P1 ; ZP1-P2\n10000000 ; 1 ; 0.5\n"), std::string::npos);
    // The last row is at 1e9 Hz, where k = 41 gives 41 and 20.5.
    EXPECT_NE(text.find("\n1000000000 ; 41 ; 20.5\n"), std::string::npos);
}

}  // namespace
