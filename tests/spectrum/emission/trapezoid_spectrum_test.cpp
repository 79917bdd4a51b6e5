// The trapezoid's spectrum envelope: the checks, the waveform over one period,
// the two-sided coefficients against a direct Fourier sum, the spectrum range
// and its cap, the unit conversions, the report of the start values and the
// saved table.
#include "spectrum/emission/trapezoid_spectrum.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>

namespace {

// The start values as the window's edits hold them.
TrapezTexts StartTexts() {
    // The texts carry engineering suffixes such as n, M and G, which VerifyTrapezParams must
    // convert.
    TrapezTexts x;
    x.Ampl = "1";
    x.Offset = "0";
    x.Period = "100.0n";
    x.Width = "40.0n";
    x.Rise = x.Fall = "5.0n";
    x.Points = "1000";
    x.Fmin = "10.0M";
    x.Fmax = "1.0G";
    return x;
}

// Each case changes one text of the start values and expects the first message reported; an empty
// message means the texts were accepted.
TEST(TrapezoidSpectrum, Checks) {
    const struct {
        void (*change)(TrapezTexts&);
        const char* message;
    } cases[] = {
        {[](TrapezTexts&) {}, ""},
        {[](TrapezTexts& x) { x.Ampl = "a"; }, "The amplitude must be a number."},
        {[](TrapezTexts& x) { x.Ampl = "-1"; }, "The amplitude must be positive."},
        {[](TrapezTexts& x) { x.Period = "0"; }, "The period must be positive."},
        {[](TrapezTexts& x) { x.Width = "200n"; }, "The pulse width must be positive and less than the period."},
        {[](TrapezTexts& x) { x.Rise = ""; }, "The rise time must be a number."},
        {[](TrapezTexts& x) { x.Width = "5n"; }, "Wrong trapezoidal waveform definition (verify PW, Tr, Tf)."},
        {[](TrapezTexts& x) {
             // The fall time has its own check only when it is not tied to the rise time.
             x.TrEqualTf = false;
             x.Fall = "0";
         },
         "The fall time must be positive."},
        {[](TrapezTexts& x) { x.Points = "1e3"; }, "The number of points must be an integer number."},
        {[](TrapezTexts& x) { x.Points = "1"; }, "The number of points must be larger than 1."},
        {[](TrapezTexts& x) { x.Fmin = "2G"; }, "The max. freq. must be larger than the min. freq."},
    };
    for (const auto& c : cases) {
        TrapezTexts x = StartTexts();
        c.change(x);
        TrapezParams p;
        EXPECT_EQ(VerifyTrapezParams(x, p), c.message) << c.message;
    }
    // 300000 points pass the checks but are clamped to TrapezMaxPoints. The converted period and
    // maximum frequency are checked at the same time.
    TrapezTexts x = StartTexts();
    x.Points = "300000";
    TrapezParams p;
    ASSERT_EQ(VerifyTrapezParams(x, p), "");
    EXPECT_EQ(p.N, TrapezMaxPoints);
    EXPECT_DOUBLE_EQ(p.T, 1e-7);
    EXPECT_DOUBLE_EQ(p.Fmax, 1e9);
}

TEST(TrapezoidSpectrum, CoefficientsAreTheTwoSidedFourierModuli) {
    TrapezParams p;  // the start values
    for (bool equal : {true, false}) {
        p.TrEqualTf = equal;
        // Unequal edges use a 10 ns fall against the 5 ns rise.
        p.Tf = equal ? p.Tr : 10e-9;
        // A direct sum over a fine period.
        const int n = 20000;
        // Harmonic 0 is the mean of the waveform; the others are moduli of the two-sided
        // coefficients.
        for (int k : {0, 1, 2, 3, 7, 12}) {
            std::complex<double> c = 0;
            for (int i = 0; i < n; ++i) {
                // Samples taken at mid-interval. The phase term uses i/n rather than t/T, and that
                // half-sample offset only rotates the phase, so the moduli still compare.
                const double t = (i + 0.5) * p.T / n;
                c += TrapezWaveform(p, t) * std::polar(1.0, -2 * std::numbers::pi * k * i / n);
            }
            c /= n;
            // For k = 0 the real part is compared, sign included, because the DC term is a signed
            // level. 2e-4 covers the error of a 20000-sample sum.
            EXPECT_NEAR(TrapezHarmonic(p, k), k == 0 ? c.real() : std::abs(c), 2e-4) << k << " " << equal;
        }
    }
    // The waveform: the rise from O - A/2, the top, the fall, the bottom.
    p = TrapezParams{};
    // With amplitude 1 and offset 0 the waveform starts at -0.5, is halfway up at 2.5 ns, and is
    // at the top (0.5) at 20 ns.
    EXPECT_DOUBLE_EQ(TrapezWaveform(p, 0), -0.5);
    EXPECT_DOUBLE_EQ(TrapezWaveform(p, 2.5e-9), 0);
    EXPECT_DOUBLE_EQ(TrapezWaveform(p, 20e-9), 0.5);
    EXPECT_NEAR(TrapezWaveform(p, 42.5e-9), 0, 1e-12);  // the middle of the fall, PW after the rise's
    // The fall ends at 45 ns, so at 46 ns and 80 ns the waveform is at the bottom.
    EXPECT_DOUBLE_EQ(TrapezWaveform(p, 46e-9), -0.5);
    EXPECT_DOUBLE_EQ(TrapezWaveform(p, 80e-9), -0.5);
    // Two points give a period of one sample.
    p.N = 2;
    EXPECT_EQ(TrapezPeriodPoints(p).size(), 1u);
}

TEST(TrapezoidSpectrum, RangesFloorAndUnits) {
    TrapezParams p;
    // The 1e-6 argument is the level floor. Harmonics of 10 MHz from the 10 MHz minimum to the 1
    // GHz maximum give 100 points.
    TrapezSpectrum s = ComputeTrapezSpectrum(p, 1e-6, EnvelopeUnit::DBUV);
    ASSERT_EQ(s.Points.size(), 100u);  // harmonics 1 .. 100 of 10 MHz
    EXPECT_DOUBLE_EQ(s.Points[0].x, 1e7);
    // dBuV is 20·log10 of the level in uV.
    EXPECT_NEAR(s.Points[0].y, 20 * std::log10(TrapezHarmonic(p, 1) * 1e6), 1e-9);
    EXPECT_DOUBLE_EQ(s.Points[4].y, 0);  // k = 5 on a zero of the sinc: the floor, 1 uV
    const struct {
        double fmin, fmax;
        int first, last;
    } ranges[] = {{1e6, 2e6, 1, 2}, {0, 4e7, 1, 4}, {3e7, 3e7, 3, 3}};
    for (const auto& r : ranges) {
        p.Fmin = r.fmin;
        p.Fmax = r.fmax;
        s = ComputeTrapezSpectrum(p, 1e-6, EnvelopeUnit::V);
        EXPECT_EQ(s.FirstHarmonic, r.first);
        EXPECT_EQ(s.LastHarmonic, r.last);
    }
    // 0.25 V is taken into every unit and sent on a round trip through every other unit and back.
    for (EnvelopeUnit from : {EnvelopeUnit::V, EnvelopeUnit::DBV, EnvelopeUnit::DBUV})
        for (EnvelopeUnit to : {EnvelopeUnit::V, EnvelopeUnit::DBV, EnvelopeUnit::DBUV}) {
            const double y = ConvertLevel(0.25, EnvelopeUnit::V, from);
            EXPECT_NEAR(ConvertLevel(ConvertLevel(y, from, to), to, from), y, 1e-12);
        }
    // 1 uV is 0 dBuV, and -6 dBV is -6 + 120 = 114 dBuV.
    EXPECT_DOUBLE_EQ(ConvertLevel(1e-6, EnvelopeUnit::V, EnvelopeUnit::DBUV), 0);
    EXPECT_DOUBLE_EQ(ConvertLevel(-6, EnvelopeUnit::DBV, EnvelopeUnit::DBUV), 114);
}

TEST(TrapezoidSpectrum, HarmonicCountIsCapped) {
    TrapezParams p;
    p.Fmax = 1e13;  // a million harmonics of 10 MHz
    const TrapezSpectrum s = ComputeTrapezSpectrum(p, 1e-6, EnvelopeUnit::V);
    // The count stops at TrapezMaxPoints harmonics. The message gives 200000 × 10 MHz = 2 THz as
    // the last frequency.
    EXPECT_TRUE(s.Capped);
    EXPECT_EQ(s.Points.size(), static_cast<std::size_t>(TrapezMaxPoints));
    EXPECT_EQ(s.LastHarmonic, TrapezMaxPoints);
    EXPECT_EQ(CappedSpectrumMessage(s, p),
              "The frequency range holds more than 200000 harmonics: the spectrum stops at f = 2.00THz.");
    p.Fmax = 1e9;
    EXPECT_FALSE(ComputeTrapezSpectrum(p, 1e-6, EnvelopeUnit::V).Capped);
}

TEST(TrapezoidSpectrum, ReportOfTheStartValues) {
    TrapezParams p;
    std::vector<double> wave;
    // The report is built from the samples of one period at the start values.
    for (const Point2DType& pt : TrapezPeriodPoints(p)) wave.push_back(pt.y);
    // With Tr = 5 ns, 0.35/Tr gives 70 MHz and 1/Tr gives 200 MHz.
    EXPECT_EQ(TrapezReport(p, wave),
              (std::vector<std::string>{"Trapezoidal signal spectrum:", "----------------------------",
                                        "Fmax = 0.35/Tr = 70.00MHz", "Fmax = 1/Tr = 200.00MHz",
                                        "95% of avg power falls below f = 30.00MHz",
                                        "99% of avg power falls below f = 70.00MHz"}));
    p.TrEqualTf = false;
    p.Tf = 10e-9;
    // With a separate fall time, the fifth line reports 0.35/Tf = 35 MHz for the 10 ns fall.
    EXPECT_EQ(TrapezReport(p, wave)[4], "Fmax = 0.35/Tf = 35.00MHz");
}

TEST(TrapezoidSpectrum, SavedTable) {
    TrapezTexts x = StartTexts();
    // The saved text repeats the texts as typed (such as "100.0n"), writes frequencies as whole
    // Hz, and puts two blanks before each level.
    EXPECT_EQ(TrapezSpectrumFileText(x, "dBuV", {{1e7, 109.5}, {2e7, 101.25}}),
              "|Spectrum of a trapezoidal signal\n|Amplitude (V)=1 - Offset (V)=0\n"
              "|Period (s)=100.0n - Width (s)=40.0n\n|Tr (s)=5.0n - Tf (s)=5.0n\n"
              "|Freq (Hz)   Ampl (dBuV)\n10000000  109.5\n20000000  101.25\n");
}

}  // namespace
