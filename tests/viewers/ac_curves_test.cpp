// Curves of the AC window: magnitudes, phases and transfer functions.
#include "viewers/ac_curves.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

AcResult TwoSignals() {
    AcResult r;
    r.Ok = true;
    r.Freq = {1e3, 1e4};
    r.Signals = {{"v(in)", "Voltage", {{2, 0}, {-1, 0}}}, {"v(out)", "Voltage", {{1, 0}, {0, 0.2}}}};
    return r;
}

TEST(AcCurves, ValuesOfEachRepresentationAndFormat) {
    const struct {
        complexe z;
        AcCurveFormat format;
        double y;
    } cases[] = {
        {{3, 4}, {AcRepresentation::Magnitude, 0}, 5.0},
        {{0.1, 0}, {AcRepresentation::Magnitude, 1}, -20.0},
        {{0, 0}, {AcRepresentation::Magnitude, 1}, -200.0},
        {{-1, 0}, {AcRepresentation::Phase, 0}, 180.0},
        {{0, -1}, {AcRepresentation::Phase, 0}, -90.0},
        {{-1, 0}, {AcRepresentation::Phase, 1}, M_PI},
    };
    // Magnitude format 1 is 20·log10 with the -200 floor: 0.1 gives -20 and zero gives -200. Phase
    // format 0 is degrees and format 1 radians.
    for (const auto& c : cases) EXPECT_NEAR(AcCurveValue(c.z, c.format), c.y, 1e-9) << c.z.Re << "," << c.z.Im;
    EXPECT_EQ(AcFormatItems(AcRepresentation::Phase), (std::vector<std::string>{"Degree", "Radian"}));
    EXPECT_EQ(AcFormatItems(AcRepresentation::Magnitude), (std::vector<std::string>{"Linear", "dB"}));
}

TEST(AcCurves, TransferFunctionsAndTheirNames) {
    const AcResult data = TwoSignals();
    const struct {
        AcTransferChoice choice;
        const char* name;
        complexe ratio[2];
        const char* text;  // the edit's text afterwards
    } cases[] = {
        {{0, 1, false, "1", true}, "v(out)/v(in)", {{0.5, 0}, {0, -0.2}}, "1"},
        {{0, 1, false, "1", false}, "v(in)/v(out)", {{2, 0}, {0, 5}}, "1"},
        {{0, 1, true, "2", true}, "v(out)/2", {{0.5, 0}, {0, 0.1}}, "2"},
        {{0, 1, true, "abc", true}, "v(out)/1", {{1, 0}, {0, 0.2}}, "1"},
        {{0, 1, true, "1k", false}, "1k/v(out)", {{1000, 0}, {0, -5000}}, "1k"},
    };
    // The first flag replaces a signal with the edit's constant; with the last flag true, the
    // second signal is divided by the first or by the constant, otherwise the division is
    // inverted. Text that does not parse is rewritten to "1", and "1k" reads as 1000, so
    // 1000/(0.2j) gives -5000j.
    for (const auto& c : cases) {
        // The choice is copied because AcTransferFunction can rewrite its ConstantText.
        AcTransferChoice choice = c.choice;
        const std::vector<complexe> ratio = AcTransferFunction(data, choice);
        EXPECT_EQ(choice.ConstantText, c.text);
        EXPECT_EQ(AcTransferName(data, choice), c.name);
        ASSERT_EQ(ratio.size(), 2u);
        for (int i = 0; i < 2; ++i) {
            EXPECT_NEAR(ratio[i].Re, c.ratio[i].Re, 1e-12) << c.name << " " << i;
            EXPECT_NEAR(ratio[i].Im, c.ratio[i].Im, 1e-12) << c.name << " " << i;
        }
    }
    // out/in in dB: half the input is -6.02 dB.
    AcTransferChoice choice{0, 1, false, "1", true};
    EXPECT_NEAR(AcCurveValues(AcTransferFunction(data, choice), {AcRepresentation::Magnitude, 1})[0], -6.0206, 1e-4);
}

}  // namespace
