// The emission of a microstrip line against Paul's estimates, the unit
// switches, the sweep's points and its table file.
#include "radiated/emission/re_emission.h"
#include "../ri_fixture.h"
#include "util/field_reader.h"
#include "common/test_folder.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>

namespace {

class REEmission : public RIFixture {
protected:
    // A 1 mm wide, 100 mm long line 1.5 mm over ground in air, extracted at f.
    rlcgLine& Line(double f) {
        S().RILineType = Microstrip;
        EXPECT_TRUE(GenerateGeometry(S(), f_, out_));
        rlcgLine& l = *S().RILine;
        l.SetParamIn("F", f);
        EXPECT_TRUE(l.ExtractRLCGParam(Microstrip));
        return l;
    }
};

TEST_F(REEmission, SimpleModelFollowsTheDifferentialModeEstimateBelowAQuarterWave) {
    const double f = 100e6, r = 3, I = 1e-3;
    rlcgLine& l = Line(f);
    // The simple model is compared with the f² estimate, which only holds below the line's
    // quarter-wave frequency.
    ASSERT_GT(l.FreqLambdaSur4, f);
    const double paul = 2.632e-14 * f * f * (l.Height * l.Length) * I / r;
    EXPECT_NEAR(ComputeMicrostripEmission_Simple(l, f, r, I) / paul, 1, 1e-3);
    // Across the quarter-wave frequency the f^2 law gives way to the f law.
    const double q = l.FreqLambdaSur4;
    const double below = ComputeMicrostripEmission_Simple(l, q * 0.999, r, I);
    const double above = ComputeMicrostripEmission_Simple(l, q * 1.001, r, I);
    // Just below the quarter-wave frequency, 0.999² = 0.998001 enters the f² form. Just above it,
    // the f form takes the factor 1.001. Both are held to 1e-9.
    EXPECT_NEAR(below / (7.895683520871488e-6 / (2.999e8 * r) * l.Height * l.Length * q * q * 0.998001 * I), 1, 1e-9);
    EXPECT_NEAR(above / (2.5132741228718346e-6 / r * l.Height * q * 1.001 * I), 1, 1e-9);
}

// Both ends are loaded with Zc and zero reflection, so a source of V sees 2·Re(Zc). The current is
// V/(2·Re Zc): with Zc = 50 Ω and V = 1 V that is 10 mA. The Leone result must agree with the
// small-loop estimate to within 0.5%.
TEST_F(REEmission, LeoneModelAboveAShortMatchedLineIsTheSmallLoop) {
    const double f = 10e6, r = 10, V = 1;
    rlcgLine& l = Line(f);
    const complexe zc = l.Zcarac(1, 1);
    for (LineLoadType* end : {&l.Load1, &l.Load2}) end->Impedance = zc, end->Refl = MakeComplex(0, 0);
    const double I = V / (2 * zc.Re);
    const double paul = 2.632e-14 * f * f * (l.Height * l.Length) * I / r;
    EXPECT_NEAR(ComputeMicrostripEmission_Leone(l, f, r, 0, 0, V) / paul, 1, 5e-3);
    // Broadside the field does not depend on phi.
    EXPECT_NEAR(ComputeMicrostripEmission_Leone(l, f, r, 0, 1.0, V) / paul, 1, 5e-3);
}

TEST(REUnits, CurrentSwitchesBetweenAmpereAndDbuA) {
    // 0 dBµA is 1 µA. Converting that text back gives "0.00".
    EXPECT_EQ(CurrentToAmpText("0"), FormatEngValue(1e-6, 3));
    EXPECT_EQ(CurrentToDbText(CurrentToAmpText("0")), "0.00");
    // 1 mA is 20·log10(1e-3/1e-6) = 60 dBµA.
    EXPECT_EQ(CurrentToDbText("1m"), "60.00");
    // 1 V/m is 120 dBµV/m.
    EXPECT_NEAR(EmissionToDb(1), 120, 1e-12);
}

TEST(RESweepPoints, CountsAreKeptBetweenOneAndAHundred) {
    // 0, negative and unreadable counts are refused (0 below); above 100, 100 are swept.
    const std::pair<const char*, int> counts[] = {{"0", 0},    {"-4", 0},    {"31", 31}, {"250", 100},
                                                  {"100", 100}, {"nan", 0}, {"", 0}};
    // For a refused count only the reader's state is checked; the returned value is not.
    for (const auto& [text, n] : counts) {
        FieldReader fields;
        const int got = REPointCount(text, fields);
        EXPECT_EQ(fields.Ok(), n != 0) << text;
        if (n != 0) {
            EXPECT_EQ(got, n) << text;
        }
    }
    RESweep sw;
    // 31 points from 100 MHz to 1 GHz give a step of (1e9 − 1e8)/30 = 30 MHz. Points are 1-based,
    // and for a frequency sweep the internal value is the displayed frequency.
    REFillPoints(sw, 0, 100e6, 1e9, 31);
    EXPECT_EQ(sw.N, 31);
    EXPECT_DOUBLE_EQ(sw.Display[2] - sw.Display[1], 30e6);
    EXPECT_DOUBLE_EQ(sw.Internal[31], 1e9);
    // A Theta sweep of 10 points over 0 to 90 degrees steps by 10. Internal values are in radians,
    // so 90° becomes π/2.
    REFillPoints(sw, 1, 0, 90, 10);
    EXPECT_DOUBLE_EQ(sw.Display[10], 90);
    EXPECT_NEAR(sw.Display[2], 10, 1e-12);
    EXPECT_NEAR(sw.Internal[10], 3.141592653589793 / 2, 1e-12);
    // With a single point only the minimum, 5, is used.
    REFillPoints(sw, 0, 5, 9, 1);
    EXPECT_EQ(sw.N, 1);
    EXPECT_DOUBLE_EQ(sw.Display[1], 5);
}

TEST_F(REEmission, TableFileTakesTxtForANewNameAndAsksOverAnOldOne) {
    const TestFolder folder("re_emission", false);
    const std::filesystem::path dir = folder.Path();
    const std::string dat = (dir / "re_emission_test.dat").string(), txt = (dir / "re_emission_test.txt").string();
    // Both names are removed first, so the check that a ".dat" name turns into ".txt" starts with
    // neither file present.
    std::remove(dat.c_str()), std::remove(txt.c_str());
    RESweep sw;
    // Three Theta points fall at 0, 45 and 90 degrees, with results 41, 42 and 43.
    REFillPoints(sw, 1, 0, 90, 3);
    for (int i = 1; i <= 3; ++i) sw.Result[i] = 40 + i;
    std::string error;
    // The function returns the path it actually wrote. The fourth argument chooses the unit in the
    // header: true gives dBµV/m, and false (below) gives V/m.
    EXPECT_EQ(SaveParamAnalysisResult(sw, "Theta (°)", true, dat, error), txt);
    EXPECT_FALSE(std::filesystem::exists(dat));
    std::ifstream in(txt);
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, "|Theta (°) | Efield (dBµV/m)");
    for (int i = 1; i <= 3; ++i) {
        double x = 0, e = 0;
        ASSERT_TRUE(in >> x >> e);
        EXPECT_DOUBLE_EQ(x, 45.0 * (i - 1));
        EXPECT_DOUBLE_EQ(e, 40 + i);
    }
    in.close();
    // An existing file keeps its name once the user agrees to overwrite it.
    port_.Answer(IDOK);
    EXPECT_EQ(SaveParamAnalysisResult(sw, "Theta (°)", false, txt, error), txt);
    ASSERT_EQ(Boxes().size(), 1u);
    std::ifstream again(txt);
    std::getline(again, line);
    EXPECT_EQ(line, "|Theta (°) | Efield (V/m)");
    std::remove(txt.c_str());
}

}  // namespace
