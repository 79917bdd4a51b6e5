#include "interconnect/lines/wavelength.h"

#include <gtest/gtest.h>

namespace {

TEST(Wavelength, FrequencyToWavelengthInDielectrics) {
    const struct {
        const char *freq, *epsr, *lambda, *quarter;
    } cases[] = {
        {"100.0", " 1.00", "2.99900", "0.74975"},  // air
        {"100", "4.50", "1.41374", "0.35344"},     // FR4: 2.999 / sqrt(4.5)
        {"100", "2.20", "2.02193", "0.50548"},     // PTFE
        {"100", "7.00", "1.13352", "0.28338"},     // Si3N4
        {"abc", "1", "299.90000", "74.97500"},     // unreadable: 1 MHz
        {"0", "1", "299900000.00000", "74975000.00000"},  // below the bound: 1e-6 MHz
        {"100", "0.5", "2.99900", "0.74975"},      // permittivity below 1 taken as 1
    };
    for (const auto& c : cases) {
        const WavelengthTexts t = FreqToWavelength(c.freq, c.epsr);
        EXPECT_EQ(t.Value, c.lambda) << c.freq << " " << c.epsr;
        EXPECT_EQ(t.Label, std::string("Wavelength / 4 : ") + c.quarter + " m") << c.freq;
    }
}

TEST(Wavelength, WavelengthToFrequency) {
    const struct {
        const char *lambda, *epsr, *freq, *quarter;
    } cases[] = {
        {"1", "1", "299.90000", "0.25000"},
        {"0.5", "4.00", "299.90000", "0.12500"},  // SiO2
        {"", "1", "2999.00000", "0.02500"},       // empty: 0.1 m
    };
    for (const auto& c : cases) {
        const WavelengthTexts t = WavelengthToFreq(c.lambda, c.epsr);
        EXPECT_EQ(t.Value, c.freq) << c.lambda;
        EXPECT_EQ(t.Label, std::string("Wavelength / 4 : ") + c.quarter + " m") << c.lambda;
    }
    EXPECT_EQ(EpsrText(4.5), "4.50");
    EXPECT_EQ(IntercoEpsr(), 4.5);
}

}  // namespace
