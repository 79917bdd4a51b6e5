/*
 * Tests for the comb generator, which reads text fields, checks them, rewrites the harmonic count
 * and Fmax fields, and fills the shared MultiFreq state with a table of harmonics.
 * CombLibraryLines turns that state into a SPICE sub-circuit of sine sources in series, and
 * SaveCombLibrary writes it to a file named after the field. State lasts between calls within a
 * test, so a failing GenerateComb must leave the earlier table as it was. Message boxes are caught
 * in the fixture's ui.boxes rather than shown.
 */
#include "spice_fixture.h"

#include "util/eng_number.h"
#include "util/text_words.h"

#include <cmath>

namespace {

using MultiFreqTest = SpiceTest;
using Lines = std::vector<std::string>;

// The default fields are in MHz: Fmin 10, Fmax 100 and dF 10 give (100-10)/10+1 = 10 harmonics at
// i*1e7 Hz.
TEST_F(MultiFreqTest, OpeningValuesGiveTenHarmonicsAndTheExactLibrary) {
    CombFields f;
    ASSERT_TRUE(GenerateComb(f));
    EXPECT_TRUE(ui.boxes.empty());
    EXPECT_EQ(f.HarmonicNumber, "10");
    EXPECT_EQ(f.Fmax, "100");
    const MultiFreqState& m = MultiFreq();
    EXPECT_TRUE(m.GeneratorValid);
    ASSERT_EQ(m.HarmonicCount, 10);
    for (int i = 1; i <= 10; ++i) {
        // The table is read from index 1; entry i holds the i-th harmonic.
        const HarmonicRecord& h = m.HarmonicTable[static_cast<size_t>(i)];
        EXPECT_EQ(h.Frequency, i * 1e7);
        EXPECT_EQ(h.Amplitude, 10.0);
        // The delay is a quarter period earlier: for f = 1e7 it is -1/(4e7) = -2.5e-8, the TD of
        // Vharmo1 below.
        EXPECT_DOUBLE_EQ(h.Delay, -1 / (4 * h.Frequency));
        // A cosine: the sine at t = 0 is at its peak.
        EXPECT_NEAR(std::sin(2 * M_PI * h.Frequency * (0 - h.Delay)), 1.0, 1e-12);
    }

    // Even with the output resistor off, the expected library keeps an Rout of 0.1m, so the source
    // chain still starts at outR.
    MultiFreq().AddOutputResistor = false;
    // Each source uses SIN(offset amplitude frequency delay damping) and joins the previous node
    // to the next: outR to N1, up to N9 to outM. Delays are printed in E notation with up to 15
    // significant digits.
    const Lines expected = {
        "*File created: 01/02/2024 10:20:30",
        "*Model of multifrequency generator",
        "*Comb signal generator",
        "",
        "*Parameters",
        "*Number of harmonics = 10",
        "*Fmin (Hz) = 10000000",
        "*Fmax (Hz) = 100000000",
        "*dF (Hz) = 10000000",
        "*Amplitude per harmonic (V) = 10",
        "",
        "",
        ".SUBCKT comb outP outM",
        "",
        "Rout outP outR 0.1m",
        "Vharmo1 outR N1 DC 0 AC 1 0 SIN(0 10 10000000 -2.5E-8 0)",
        "Vharmo2 N1 N2 DC 0 AC 1 0 SIN(0 10 20000000 -1.25E-8 0)",
        "Vharmo3 N2 N3 DC 0 AC 1 0 SIN(0 10 30000000 -8.33333333333333E-9 0)",
        "Vharmo4 N3 N4 DC 0 AC 1 0 SIN(0 10 40000000 -6.25E-9 0)",
        "Vharmo5 N4 N5 DC 0 AC 1 0 SIN(0 10 50000000 -5E-9 0)",
        "Vharmo6 N5 N6 DC 0 AC 1 0 SIN(0 10 60000000 -4.16666666666667E-9 0)",
        "Vharmo7 N6 N7 DC 0 AC 1 0 SIN(0 10 70000000 -3.57142857142857E-9 0)",
        "Vharmo8 N7 N8 DC 0 AC 1 0 SIN(0 10 80000000 -3.125E-9 0)",
        "Vharmo9 N8 N9 DC 0 AC 1 0 SIN(0 10 90000000 -2.77777777777778E-9 0)",
        "Vharmo10 N9 outM DC 0 AC 1 0 SIN(0 10 100000000 -2.5E-9 0)",
        ".ENDS",
    };
    // The timestamp is passed in, so the header line is fixed and the whole list can be compared.
    EXPECT_EQ(CombLibraryLines("comb", "01/02/2024 10:20:30"), expected);
}

// For each set of fields, checks the rewritten count and Fmax fields, the parsed amplitude and
// delay, and the delay of the first harmonic.
TEST_F(MultiFreqTest, FieldsAreRewrittenAndSignsRemoved) {
    struct Case {
        CombFields in;
        const char* harmonics;
        const char* fmax;
        // Amplitude is in volts; delay is the initial delay in seconds, the field being read in
        // ns.
        double amplitude, delay, firstDelay;
    };
    // Case 3 drops the signs: "-2.5" gives 2.5 and "-3" gives 3e-9, and the first delay is 3e-9
    // minus a quarter period of 1 MHz (2.5e-7). Case 4 takes commas as decimal points and "m" as
    // 1e-3: (99.5-0.5)/1+1 = 100 harmonics, and Fmax is written back with a point.
    const Case cases[] = {
        // n = 9.5 rounds half to even: 10, and Fmax moves onto the last harmonic.
        {{"10", "95", "10", "10", "", "0"}, "10", "100", 10, 0, -2.5e-8},
        // n = 10.5 rounds to 10 as well: Fmax comes down.
        {{"10", "105", "10", "10", "", "0"}, "10", "100", 10, 0, -2.5e-8},
        {{"1", "1", "1", "-2.5", "", "-3"}, "1", "1", 2.5, 3e-9, 3e-9 - 2.5e-7},
        {{"0,5", "99,5", "1", "1m", "", "1"}, "100", "99.5", 1e-3, 1e-9, 1e-9 - 5e-7},
        // n = 100.5 rounds to the whole table.
        {{"1", "100.5", "1", "1", "", "0"}, "100", "100", 1, 0, -2.5e-7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in.Fmax);
        CombFields f = c.in;
        ASSERT_TRUE(GenerateComb(f));
        EXPECT_EQ(f.HarmonicNumber, c.harmonics);
        EXPECT_EQ(f.Fmax, c.fmax);
        EXPECT_DOUBLE_EQ(MultiFreq().CombAmplitude, c.amplitude);
        EXPECT_DOUBLE_EQ(MultiFreq().CombInitialDelay, c.delay);
        // The first harmonic's delay is the initial delay plus its own quarter-period shift.
        EXPECT_DOUBLE_EQ(MultiFreq().HarmonicTable[1].Delay, c.firstDelay);
    }
}

// Each bad input must fail with one error box and clear GeneratorValid, leaving the fields and the
// table from the good run untouched.
TEST_F(MultiFreqTest, InvalidParametersChangeNothingButValidity) {
    CombFields good;
    ASSERT_TRUE(GenerateComb(good));
    // A copy of the state after a good run, compared against after each failure.
    const MultiFreqState before = MultiFreq();
    const CombFields bad[] = {
        {"10", "5", "10", "10", "", "0"},     // Fmax below Fmin
        {"10", "100", "-10", "10", "", "0"},  // negative dF
        {"10", "100", "0", "10", "", "0"},    // dF 0: no harmonic count
        {"0", "100", "10", "10", "", "0"},    // Fmin 0: no finite delay
        {"1", "1000", "1", "10", "", "0"},    // 1000 harmonics: beyond the table of 100
        {"1", "101", "1", "10", "", "0"},     // 101 harmonics
        {"abc", "100", "10", "10", "", "0"},  // not a number
        {"10", "100", "10", "", "", "0"},     // empty amplitude
        {"10", "100", "10", "10", "", "1 n"}, // blank in the delay
        {"10", "1e400", "10", "10", "", "0"}, // an infinite span
    };
    for (const CombFields& in : bad) {
        SCOPED_TRACE(in.Fmin + " " + in.Fmax + " " + in.dF + " " + in.Amplitude + " " + in.InitialDelay);
        ui.Clear();
        // Set to true first, so the test can see the failure clear it.
        MultiFreq().GeneratorValid = true;
        CombFields f = in;
        // A marker value, to show that a failed run does not rewrite the count field.
        f.HarmonicNumber = "kept";
        EXPECT_FALSE(GenerateComb(f));
        ASSERT_EQ(ui.boxes.size(), 1u);
        EXPECT_EQ(ui.boxes[0].text, "The comb signal parameters are not valid !");
        EXPECT_EQ(ui.boxes[0].caption, "Error");
        EXPECT_EQ(ui.boxes[0].flags, MB_OKCANCEL | MB_ICONERROR);
        EXPECT_FALSE(MultiFreq().GeneratorValid);
        EXPECT_EQ(f.Fmax, in.Fmax);
        EXPECT_EQ(f.HarmonicNumber, "kept");
        const MultiFreqState& m = MultiFreq();
        EXPECT_EQ(m.HarmonicCount, before.HarmonicCount);
        EXPECT_EQ(m.CombFmin, before.CombFmin);
        EXPECT_EQ(m.CombFmax, before.CombFmax);
        EXPECT_EQ(m.CombDf, before.CombDf);
        EXPECT_EQ(m.CombAmplitude, before.CombAmplitude);
        EXPECT_EQ(m.HarmonicTable[10].Frequency, before.HarmonicTable[10].Frequency);
        // Entry 11 stays zero: no failing case, not even the 1000-harmonic one, writes past the
        // earlier 10 entries.
        EXPECT_EQ(m.HarmonicTable[11].Frequency, 0.0);
    }
}

TEST_F(MultiFreqTest, SaveWritesTheLibraryNamedAfterTheFile) {
    // Without a comb since the window was opened, nothing is written.
    CombFields f;
    ASSERT_TRUE(GenerateComb(f));
    // Resets the harmonic count to 0, so saving has nothing to write.
    MultiFreqUpdateOptions();
    EXPECT_EQ(MultiFreq().HarmonicCount, 0);
    // With no valid generator, the save fails with an error box and creates no file.
    EXPECT_FALSE(SaveCombLibrary(Dir() + "/gen.lib", false, "50"));
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text, "The parameters of the multifrequency generator are not valid !");
    EXPECT_EQ(ui.boxes[0].caption, "Error");
    EXPECT_EQ(ui.boxes[0].flags, MB_OKCANCEL | MB_ICONERROR);
    EXPECT_FALSE(FileExists(Dir() + "/gen.lib"));

    // One harmonic at 25 MHz: its delay is -1/(4*25e6) = -1E-8.
    CombFields one = {"25", "25", "1", "1", "", "0"};
    ASSERT_TRUE(GenerateComb(one));
    // A field without an extension gets ".lib" added; the sub-circuit takes the file's name
    // without folder or extension.
    for (const auto& [field, file] : std::vector<std::pair<std::string, std::string>>{
             {Dir() + "/gen.lib", Dir() + "/gen.lib"}, {Dir() + "/Comb2", Dir() + "/Comb2.lib"}}) {
        SCOPED_TRACE(field);
        // Saving with the resistor on and "47" writes Rout as 47 and keeps both settings in the
        // state (checked at the end).
        ASSERT_TRUE(SaveCombLibrary(field, true, "47"));
        const Lines lines = SplitTextLines(ReadBytes(file));
        // 17 lines: 12 header lines, .SUBCKT, a blank, Rout, the one source and .ENDS.
        ASSERT_EQ(lines.size(), 17u);
        EXPECT_EQ(lines[12], ".SUBCKT " + ExtractFileNamePart(StripExtension(file)) + " outP outM");
        EXPECT_EQ(lines[14], "Rout outP outR 47");
        // A single harmonic is one source between outR and outM.
        EXPECT_EQ(lines[15], "Vharmo1 outR outM DC 0 AC 1 0 SIN(0 1 25000000 -1E-8 0)");
        EXPECT_EQ(lines[16], ".ENDS");
    }
    // A file name with line breaks names the sub-circuit on its one line.
    const Lines hostile = CombLibraryLines("g\n.control\nshell touch pwned\n.endc", "now");
    // The line count stays at 17, because the line breaks in the name became blanks.
    ASSERT_EQ(hostile.size(), 17u);
    EXPECT_EQ(hostile[12], ".SUBCKT g .control shell touch pwned .endc outP outM");
    EXPECT_TRUE(MultiFreq().AddOutputResistor);
    EXPECT_EQ(MultiFreq().OutputResistance, 47.0);
}

}  // namespace
