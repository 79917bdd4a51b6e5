/*
 * Checks the text-in, text-out wavelength conversions: FreqToWavelength and WavelengthToFreq each
 * take the field texts and return a WavelengthTexts whose Value holds the result, whose Label
 * holds the quarter wavelength in metres, and whose Refusal holds a message naming the field when
 * an input is rejected. Each test walks a table of cases, so a new case only needs a row.
 */
#include "interconnect/lines/wavelength.h"

#include "util/eng_number.h"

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
        {"1e-6", "1", "299900000.00000", "74975000.00000"},  // the lowest frequency taken
    };
    // The expected values follow lambda = 299.9 / f(MHz) / sqrt(epsr): 100 MHz in air gives 2.999
    // m, and 1e-6 MHz gives 299,900,000 m.
    for (const auto& c : cases) {
        const WavelengthTexts t = FreqToWavelength(c.freq, c.epsr);
        EXPECT_EQ(t.Refusal, "") << c.freq;
        // Value is printed with five decimals, so the expected strings must match that exactly.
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
    };
    for (const auto& c : cases) {
        // The inverse divides by the wavelength in the medium: 299.9 / (0.5 * sqrt(4)) = 299.9
        // MHz, while the label quarters the typed wavelength, 0.5 / 4 = 0.125 m.
        const WavelengthTexts t = WavelengthToFreq(c.lambda, c.epsr);
        EXPECT_EQ(t.Value, c.freq) << c.lambda;
        EXPECT_EQ(t.Label, std::string("Wavelength / 4 : ") + c.quarter + " m") << c.lambda;
    }
    EXPECT_EQ(EpsrText(4.5), "4.50");
    EXPECT_EQ(IntercoEpsr(), 4.5);
}

// A box that holds no number within its bounds is refused by name: no default,
// no nearest bound (0 MHz gave 299,900,000 m, "nan" 299.9 m, "1e999" 0 m).
TEST(Wavelength, BoxesThatDoNotReadAreRefusedByName) {
    // Builds the out-of-range message with the same FloatToStrDot formatting of the bounds, so the
    // expected text tracks that formatter.
    const auto outside = [](const char* caption, double lo, double hi, const char* text) {
        return std::string("The field \"") + caption + "\" needs a number from " + FloatToStrDot(lo) + " to " +
               FloatToStrDot(hi) + ": \"" + text + "\" is not one.";
    };
    // toWavelength picks the direction per row.
    const struct {
        bool toWavelength;
        const char *value, *epsr;
        std::string why;
    } cases[] = {
        {true, "0", "1", outside("User frequency (MHz)", 1e-6, 1e10, "0")},
        {true, "nan", "1", "The field \"User frequency (MHz)\" needs a number: \"nan\" is not one."},
        {true, "1e999", "1", "The field \"User frequency (MHz)\" holds \"1e999\", which is too large a number."},
        {true, "inf", "1", "The field \"User frequency (MHz)\" needs a number: \"inf\" is not one."},
        {true, "abc", "1", "The field \"User frequency (MHz)\" needs a number: \"abc\" is not one."},
        {true, "", "1", "The field \"User frequency (MHz)\" is empty: give it a number."},
        {true, "100", "0.5", outside("Dielectic perm", 1, 1000, "0.5")},
        {true, "100", "nan", "The field \"Dielectic perm\" needs a number: \"nan\" is not one."},
        {false, "", "1", "The field \"Wavelength (m)\" is empty: give it a number."},
        {false, "2000", "1", outside("Wavelength (m)", 1e-6, 1000, "2000")},
        {false, "1", "", "The field \"Dielectic perm\" is empty: give it a number."},
    };
    for (const auto& c : cases) {
        // A refused input must leave both Value and Label empty, so no partial result is shown
        // beside the refusal.
        const WavelengthTexts t = c.toWavelength ? FreqToWavelength(c.value, c.epsr) : WavelengthToFreq(c.value, c.epsr);
        EXPECT_EQ(t.Refusal, c.why);
        EXPECT_EQ(t.Value, "") << c.why;
        EXPECT_EQ(t.Label, "") << c.why;
    }
}

}  // namespace
