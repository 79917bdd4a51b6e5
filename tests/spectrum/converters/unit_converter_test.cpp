// The dB/linear converter: every unit pair both ways, the floor for non-positive
// values, the ladder's texts and the power on an impedance.
#include "spectrum/converters/unit_converter.h"

#include "util/recording_canvas.h"

#include <gtest/gtest.h>

namespace {

// One row per unit pair: its unit texts, its formula text and the dB value of one linear unit.
struct UnitCase {
    ConverterUnits units;
    const char* linearText;
    const char* dbText;
    const char* formula;
    double dbOfOne;  // the decibels of 1 unit
};

TEST(UnitConverter, EveryUnitPairConvertsBothWays) {
    using L = LinearUnit;
    using D = DbReference;
    const UnitCase cases[] = {
        {{L::Volt, D::Unit}, "V", "dBV", "Y=20.log(X)", 0},
        {{L::Volt, D::Milli}, "V", "dBmV", "Y=20.log(X.1e3)", 60},
        {{L::Volt, D::Micro}, "V", "dBuV", "Y=20.log(X.1e6)", 120},
        {{L::Ampere, D::Unit}, "A", "dBA", "Y=20.log(X)", 0},
        {{L::Ampere, D::Milli}, "A", "dBmA", "Y=20.log(X.1e3)", 60},
        {{L::Ampere, D::Micro}, "A", "dBuA", "Y=20.log(X.1e6)", 120},
        {{L::Watt, D::Unit}, "W", "dBW", "Y=10.log(X)", 0},
        {{L::Watt, D::Milli}, "W", "dBmW", "Y=10.log(X.1e3)", 30},
        {{L::Watt, D::Micro}, "W", "dBuW", "Y=10.log(X.1e6)", 60},
    };
    for (const UnitCase& c : cases) {
        SCOPED_TRACE(c.dbText);
        EXPECT_EQ(LinearUnitText(c.units), c.linearText);
        EXPECT_EQ(DbUnitText(c.units), c.dbText);
        EXPECT_EQ(FormulaText(c.units), c.formula);
        // The dB value of 1 unit is 20 or 10 times log10 of the reference scale. For example mV
        // gives 20 x 3 = 60, and mW gives 10 x 3 = 30.
        EXPECT_NEAR(LinearToDb(c.units, 1.0), c.dbOfOne, 1e-9);
        EXPECT_NEAR(DbToLinear(c.units, c.dbOfOne), 1.0, 1e-12);
        // Power takes 10 dB per decade, voltage and current 20. So 100 V, two decades up, reads 60
        // + 40 = 100 dBmV.
        const double perDecade = c.units.linear == L::Watt ? 10 : 20;
        EXPECT_NEAR(LinearToDb(c.units, 100.0), c.dbOfOne + 2 * perDecade, 1e-9);
        // Zero and negative inputs take a fixed floor of -200 instead of a logarithm.
        EXPECT_EQ(LinearToDb(c.units, 0.0), -200.0);
        EXPECT_EQ(LinearToDb(c.units, -1.0), -200.0);
    }
}

TEST(UnitConverter, LadderTexts) {
    // The layout is a sign or a space, one mantissa digit with one decimal, then E and a signed
    // four-digit exponent.
    EXPECT_EQ(LadderValueText(1e-6), " 1.0E-0006");
    EXPECT_EQ(LadderValueText(1e5), " 1.0E+0005");
    EXPECT_EQ(LadderValueText(1), " 1.0E+0000");
    EXPECT_EQ(LadderValueText(-0.25), "-2.5E-0001");

    RecordingCanvas c;
    DrawDecadeLadder(c, 176, 402, {LinearUnit::Volt, DbReference::Unit});
    const std::vector<CanvasCall> texts = c.Only("TextOut");
    // Twelve decades, 1e-6 to 1e5, each give a value text and a dB text (24), plus the two unit
    // labels.
    ASSERT_EQ(texts.size(), 26u);
    // The dB texts sit 30 pixels right of this column and the dB unit label 40.
    const int xc = 176 / 2 + 20;
    // Bottom row on the box's bottom edge, 30 pixels per decade upwards.
    EXPECT_EQ(texts[0].Text, " 1.0E-0006");
    EXPECT_EQ(texts[0].X1, 5);
    EXPECT_EQ(texts[0].Y1, 402);
    // 1e-6 V is -120 dBV.
    EXPECT_EQ(texts[1].Text, "-120.0");
    EXPECT_EQ(texts[1].X1, xc + 30);
    EXPECT_EQ(texts[3].Text, "-100.0");
    // The next decade up sits 30 pixels higher: 402 - 30 = 372.
    EXPECT_EQ(texts[3].Y1, 372);
    // Entry 13 is the dB text of the seventh decade, 1 V, which is 0 dBV.
    EXPECT_EQ(texts[13].Text, "  0.0");
    EXPECT_EQ(texts[22].Text, " 1.0E+0005");
    EXPECT_EQ(texts[23].Text, "100.0");
    // The twelfth decade sits 11 x 30 = 330 pixels above the bottom.
    EXPECT_EQ(texts[23].Y1, 402 - 330);
    EXPECT_EQ(texts[24].Text, "V");
    EXPECT_EQ(texts[25].Text, "dBV");
    EXPECT_EQ(texts[25].X1, xc + 40);
    EXPECT_EQ(texts[0].FontColor, plat::clBlue);

    RecordingCanvas w;
    DrawDecadeLadder(w, 176, 402, {LinearUnit::Watt, DbReference::Milli});
    // In dBmW, 1e-6 W gives 10 x log10(1e-6 x 1e3) = -30.
    EXPECT_EQ(w.Only("TextOut")[1].Text, "-30.0");
    EXPECT_EQ(w.Only("TextOut")[25].Text, "dBmW");
}

TEST(UnitConverter, PowerOnImpedance) {
    struct Case {
        LinearUnit unit;
        double x, z0;
        const char *first, *second;
    };
    // From X on Z0: a volt gives I = X/Z0 = 20 mA and P = X^2/Z0 = 20 mW. An ampere of 0.1 gives U
    // = 5 V and P = I^2 Z0 = 0.5 W. A watt gives U = sqrt(P Z0) = 7.071 and I = sqrt(P/Z0) =
    // 0.141. A negative power reads like its magnitude.
    const Case cases[] = {
        {LinearUnit::Volt, 1, 50, "I=20.000m A", "P=20.000m W"},
        {LinearUnit::Ampere, 0.1, 50, "U=5.000 V", "P=0.500 W"},
        {LinearUnit::Watt, 1, 50, "U=7.071 V", "I=0.141 A"},
        {LinearUnit::Watt, -1, 50, "U=7.071 V", "I=0.141 A"},
    };
    for (const Case& c : cases) {
        const PowerTexts t = PowerOnImpedance(c.unit, c.x, c.z0);
        EXPECT_EQ(t.first, c.first);
        EXPECT_EQ(t.second, c.second);
    }
    // The impedance is held within 1e-6..1e6 ohm.
    EXPECT_EQ(HoldConverterImpedance(75), 75);
    EXPECT_EQ(HoldConverterImpedance(1e9), 1e6);
    EXPECT_EQ(HoldConverterImpedance(1e-9), 1e-6);
}

}  // namespace
