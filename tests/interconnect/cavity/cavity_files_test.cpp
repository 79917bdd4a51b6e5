#include "interconnect/cavity/cavity_files.h"

#include "common/test_folder.h"
#include "simresults/sample_checks.h"
#include "util/eng_number.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>

namespace {

using cplx = std::complex<double>;

// Results of n ports and the given points, Z cell k at point h = (k * 10 + h) ohms
// at phase k * 10 degrees, frequencies 1.5e7 h.
CavityResults Results(int n, int points) {
    CavityResults r;
    r.Ports = n;
    r.NbFreq = points;
    for (CavityTable* t : {&r.Z, &r.S, &r.Y}) t->Resize(n * n, points);
    for (int k = 1; k <= n * n; ++k)
        for (int h = 1; h <= points; ++h) r.Z.At(k, h) = {1.5e7 * h, 10.0 * k + h, 10.0 * k};
    return r;
}

const CavityPlaneTexts Plane{"100", "80.5", "1.6"};

// The layouts, exact, with ',' as the user's decimal separator: numbers keep '.',
// Z magnitudes are written normalised to 50 ohms, pairs in the order 11, 21, 12, 22.
TEST(CavityFiles, TouchstoneAndZLayouts) {
    struct SeparatorGuard {
        ~SeparatorGuard() { SetDecimalSeparator('.'); }
    } guard;
    SetDecimalSeparator(',');
    EXPECT_EQ(CavityTouchstoneText(Results(1, 2), {{0.025, 0.0305, 0.0015}}, Plane),
              "!Cavity model of a w=100 mm l=80.5 mm h=1.6 mm power plane.\n"
              "!Number of access: 1\n"
              "!Access #1: (0.025;0.0305) w=1.5 mm\n"
              "# HZ Z MA R 50\n"
              "!freq magZ11 phZ11 \n"
              "15000000 0.22 10\n"
              "30000000 0.24 10\n");
    EXPECT_EQ(CavityTouchstoneText(Results(2, 1), {{0.025, 0.03, 0.001}, {0.07, 0.06, 0.002}}, Plane),
              "!Cavity model of a w=100 mm l=80.5 mm h=1.6 mm power plane.\n"
              "!Number of access: 2\n"
              "!Access #1: (0.025;0.03) w=1 mm\n"
              "!Access #2: (0.07;0.06) w=2 mm\n"
              "# HZ Z MA R 50\n"
              "!freq magZ11 phZ11 magZ21 phZ21 magZ12 phZ12 magZ22 phZ22 \n"
              "15000000 0.22 10 0.62 30 0.42 20 0.82 40\n");
    // The .z file holds |Z11| only, whatever the port count.
    EXPECT_EQ(CavityZText(Results(2, 2), Plane),
              "Cavity model of a w=100 mm l=80.5 mm h=1.6 mm power plane.\n"
              "Number of access: 2\n"
              "freq  Z(1,1)\n"
              "15000000 11\n"
              "30000000 12\n");
}

TEST(CavityFiles, LongResultsAndFileNames) {
    // 10010 points: one option line, one line per point.
    const std::string text = CavityTouchstoneText(Results(2, CavityMaxPoints), {{0.01, 0.01, 0}, {0.02, 0.02, 0}}, Plane);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 6 + CavityMaxPoints);
    EXPECT_EQ(text.find("# HZ"), text.rfind("# HZ"));
    EXPECT_NE(text.find("\n150150000000 200.4 10 "), std::string::npos);  // point 10010
    EXPECT_EQ(CavitySaveFilter(2), "Touchstone .s2p|*.s2p|Impedance file .z|*.z");
    const struct {
        const char *chosen;
        int filter;
        const char* file;
    } names[] = {{"/d/result.txt", 1, "/d/result.s2p"}, {"/d/result", 1, "/d/result.s2p"}, {"/d/result.txt", 2, "/d/result.z"}};
    for (const auto& c : names) EXPECT_EQ(CavityResultFileName(c.chosen, 2, c.filter), c.file);
}

cplx Value(const CavityPoint& p) { return std::polar(p.Mag, p.PhaseDeg * std::numbers::pi / 180); }

TEST(CavityMeasurement, OptionLinesAndSeparators) {
    TestFolder folder("cavmeas");
    const struct {
        const char* name;
        const char* text;
        double freq;
        double mag1, ph1, mag4;  // cell 1 and the magnitude of the last cell of the file's kind
        char kind;
    } cases[] = {
        {"a.s2p", "! measured\n# MHz S MA R 50\n100 0.5 -30 0.1 45 0.1 45 0.4 60\n", 1e8, 0.5, -30, 0.4, 'S'},
        {"b.s1p", "2 0.5 -30\n", 2e9, 0.5, -30, 0.5, 'S'},                      // no option line: GHz
        {"c.s1p", "# kHz S RI R 50\n3 0 -0.5\n", 3e3, 0.5, -90, 0.5, 'S'},       // any case of the unit
        {"d.s1p", "# HZ S DB\n4 -20 10\n", 4, 0.1, 10, 0.1, 'S'},                // the last word counts
        {"e.s1p", "#HZ S MA R 50\n5 0.5 -30\n", 5, 0.5, -30, 0.5, 'S'},         // no blank after '#'
        {"f.s1p", "# HZ S DB R 50\n6 -20 10\n", 6, 0.1, 10, 0.1, 'S'},
        {"g.s1p", "# HZ S RI R 50\n7 0 2\n", 7, 2, 90, 2, 'S'},
        {"h.s1p", "# HZ S MA R 50\n8\t0.5  \t-30\n", 8, 0.5, -30, 0.5, 'S'},   // any run of blanks and tabs
        {"i.s1p", "# HZ S MA R 50\n 9 0.5 -30 ! a comment after a blank\n", 9, 0.5, -30, 0.5, 'S'},
        {"j.s1p", "# HZ Z MA R 50\n10 2 0\n", 10, 100, 0, 100, 'Z'},               // normalised Z
        {"k.s1p", "# HZ Y MA R 50\n11 2 10\n", 11, 0.04, 10, 0.04, 'Y'},           // normalised Y
        {"l.s1p", "# HZ Z MA R 75\n12 2 0\n", 12, 150, 0, 150, 'Z'},               // normalised to its R
        {"m.s1p", "# HZ S MA R 75\n13 0 0\n", 13, 0.2, 0, 0.2, 'S'},               // S on 75: Z 75, S 0.2 on 50
        {"n.s2p", "# HZ S MA R 50\n14 0.5 -30 0.1 45\n 0.1 45 0.4 60\n", 14, 0.5, -30, 0.4, 'S'},  // two lines
        {"o.s2p", "# HZ S MA R 50\n15 0.5 -30 0.1 45 0.1 45 0.4 60\n1 2 3 4 5\n", 15, 0.5, -30, 0.4, 'S'},  // noise
        {"p.s1p", "# HZ S MA R 50\n# MHZ\n16 0.5 -30\n", 16, 0.5, -30, 0.5, 'S'},  // later option lines ignored
        {"q.s2p", "# HZ ABCD MA R 50\n17 1 0 0.02 0 0 0 1 0\n", 17, 50, 0, 50, 'Z'},  // a shunt 50 ohms
    };
    for (const auto& c : cases) {
        CavityMeasurement m;
        ReadCavityMeasFile(folder.Write(c.name, c.text), m);
        SCOPED_TRACE(c.name);
        ASSERT_EQ(m.Points, 1);
        const CavityTable& t = CavityTableOf(m, c.kind);
        EXPECT_DOUBLE_EQ(t.At(1, 1).Freq, c.freq);
        EXPECT_DOUBLE_EQ(m.Y.At(m.Cells, 1).Freq, c.freq);
        EXPECT_NEAR(t.At(1, 1).Mag, c.mag1, 1e-12);
        EXPECT_NEAR(t.At(1, 1).PhaseDeg, c.ph1, 1e-12);
        EXPECT_NEAR(t.At(m.Cells, 1).Mag, c.mag4, 1e-12);
    }
}

// The kinds not in the file follow from it: a one-port Z (normalised to 50
// ohms in the file) gives S = (Z - 50) / (Z + 50) and Y = 1 / Z; a two-port S
// keeps each cell's meaning in all three.
TEST(CavityMeasurement, KindConversions) {
    TestFolder folder("cavmeas");
    CavityMeasurement m;
    ReadCavityMeasFile(folder.Write("z.s1p", "# HZ Z RI R 50\n1e6 0.6 0.8\n"), m);
    const cplx z(30, 40);
    EXPECT_NEAR(std::abs(Value(m.Z.At(1, 1)) - z), 0, 1e-12);
    EXPECT_NEAR(std::abs(Value(m.S.At(1, 1)) - (z - 50.0) / (z + 50.0)), 0, 1e-12);
    EXPECT_NEAR(std::abs(Value(m.Y.At(1, 1)) - 1.0 / z), 0, 1e-15);

    ReadCavityMeasFile(folder.Write("s.s2p", "# MHz S MA R 50\n100 0.5 -30 0.1 45 0.2 45 0.4 60\n"), m);
    ASSERT_EQ(m.Cells, 4);
    cplx S[2][2], Z[2][2], Y[2][2];
    // Cell (j - 1) 2 + i holds (i, j): cells 1..4 are S11, S21, S12, S22.
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j) {
            S[i][j] = Value(m.S.At(j * 2 + i + 1, 1));
            Z[i][j] = Value(m.Z.At(j * 2 + i + 1, 1));
            Y[i][j] = Value(m.Y.At(j * 2 + i + 1, 1));
        }
    EXPECT_NEAR(std::abs(S[1][0] - std::polar(0.1, std::numbers::pi / 4)), 0, 1e-15);
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j) {
            cplx isz = 0, yz = 0;
            for (int k = 0; k < 2; ++k) {
                isz += ((i == k ? 1.0 : 0.0) - S[i][k]) * Z[k][j];
                yz += Y[i][k] * Z[k][j];
            }
            EXPECT_NEAR(std::abs(isz - 50.0 * ((i == j ? 1.0 : 0.0) + S[i][j])), 0, 1e-9);
            EXPECT_NEAR(std::abs(yz - (i == j ? 1.0 : 0.0)), 0, 1e-12);
        }
    EXPECT_EQ(CavityMeasStatus("s.s2p", m), "s.s2p read: 4 S parameters, 1 frequency points loaded.");
}

TEST(CavityMeasurement, RefusedFiles) {
    TestFolder folder("cavmeas");
    std::string many;
    for (int i = 1; i <= CavityMaxPoints + 1; ++i) many += Str(i) + " 1 0\n";
    const struct {
        const char *name, *text;
    } cases[] = {
        {"a.snp", "1 1 0\n"},
        {"b.s5p", "1 1 0\n"},
        {"c.s2p", "1 1 0 1 0\n"},  // two pairs of four
        {"f.s1p", "[Version] 2.0\n# HZ S MA R 50\n1 1 0\n"},
        {"g.s2p", "# HZ H MA R 50\n1 1 0 1 0 1 0 1 0\n"},
    };
    for (const auto& c : cases) {
        CavityMeasurement m;
        EXPECT_THROW(ReadCavityMeasFile(folder.Write(c.name, c.text), m), CavityMeasurementError) << c.name;
    }
    CavityMeasurement m;
    EXPECT_THROW(ReadCavityMeasFile(folder.Write("d.s1p", many), m), CavityMeasurementError);
    EXPECT_EQ(m.Points, CavityMaxPoints);
    // A word that is no number is named with its file and line.
    EXPECT_THROW(ReadCavityMeasFile(folder.Write("e.s1p", "1 1 x\n"), m), SampleValueError);
}

}  // namespace
