// The generator window's logic: the equation texts of the operations, the field
// checks, the sampling of an equation and the PWL description file.
#include "spectrum/generators/pwl_signal.h"

#include "util/random.h"

#include "spectrum/triangle_pwl.h"

#include <gtest/gtest.h>

namespace {

// Each case sets only T, Freq and FMod on otherwise default fields and compares the whole text the
// operation writes. The cases show that an empty Freq reads as 1000 MHz, and that operation 9
// ignores T and gives its bit pattern.
TEST(PwlSignal, EquationTexts) {
    const struct {
        int op;
        const char *t, *freq, *fmod, *text;
    } cases[] = {
        {0, "0", "100.0", "1", "1.0000*sin(2*pi*100.0000*1e6*t)"},
        {0, "2", "100.0", "1", "1.0000*sin(2*pi*100.0000*1e6*t)+2.0000"},
        {0, "", "100.0", "1", "1.0000*sin(2*pi*100.0000*1e6*t)+1.0000"},  // an empty T reads as 1
        {0, "0", "", "1", "1.0000*sin(2*pi*1000.0000*1e6*t)"},
        {10, "2", "100.0", "1", "1.0000*triangle(100.0000*1e6*t)+2"},        // T as typed
        {3, "100", "100.0", "1", "1.0000*exp(-sqr((t-100.0000e-9)/100.0000e-9))*sin(2*pi*100.0000e6*t)"},
        {5, "100", "100.0", "1", "1.0000*exp(-t*/100.0000e-9)"},
        {8, "0", "100.0", "1", "1.0000*pos*(sin(2*pi*100.0000*1e6*t))"},
        {9, "3", "100.0", "1", "01101010"},
        {11, "0", "100.0", "5", "1.0000*sin(2*pi*100.0000*1e6*t+pi*  5.00*sqr(1e6*t))+0"},
        {13, "0", "100.0", "1", "1.0000*SSFM(Sinus)"},
    };
    for (const auto& c : cases) {
        GeneratorFields f;
        f.T = c.t;
        f.Freq = c.freq;
        f.FMod = c.fmod;
        EXPECT_EQ(GeneratorEquationText(c.op, f), std::optional<std::string>(c.text)) << c.op << " T=" << c.t;
    }
    // Operation 15 has no equation, so the text comes back empty rather than as a string.
    EXPECT_FALSE(GeneratorEquationText(15, GeneratorFields{}).has_value());
}

// Each case puts one text in one field of default fields; an empty expected message means the
// field is accepted. "0" samples is refused while "0.0" passes.
TEST(PwlSignal, FieldChecks) {
    const struct {
        int op;
        const char *field, *text, *message;
    } cases[] = {
        {0, "Sample", "0", "The PWL signal contains no sample (number of samples = 0)."},
        {0, "Sample", "0.0", ""},
        {0, "Sample", "1k", "Erroneous number of samples."},
        {0, "Step", "0", "The step is equal to 0."},
        {0, "Freq", "-1", "Erroneous frequency value."},
        {5, "Freq", "x", ""},  // not checked for the exponentials
        {9, "Ampl", "x", "Erroneous high level value."},
        {9, "T", "x", "Erroneous low level value."},
        {3, "T", "x", "Erroneous time value."},
        {0, "T", "x", "Erroneous amplitude value."},
        {13, "FMod", "x", "Erroneous Modulating signal frequency value."},
        {13, "ModIndex", "x", "Erroneous modulation index value."},
        {0, "Freq", "", ""},  // an empty text is numeric
    };
    for (const auto& c : cases) {
        GeneratorFields f;
        const std::string field = c.field;
        // Any field name not matched above falls through to ModIndex.
        std::string* slot = field == "Sample" ? &f.Sample
                            : field == "Step" ? &f.Step
                            : field == "Freq" ? &f.Freq
                            : field == "Ampl" ? &f.Ampl
                            : field == "T"    ? &f.T
                            : field == "FMod" ? &f.FMod
                                              : &f.ModIndex;
        *slot = c.text;
        EXPECT_EQ(VerifyGeneratorFields(c.op, f), c.message) << c.op << " " << field << "=" << c.text;
    }
    // A later failure replaces an earlier one.
    GeneratorFields f;
    // Both the sample count and the amplitude fail here; only the amplitude message comes back.
    f.Sample = "0";
    f.Ampl = "x";
    EXPECT_EQ(VerifyGeneratorFields(0, f), "Erroneous amplitude value.");
    // Under operation 11 (the chirp), FMod and ModIndex get their own messages, unlike operation
    // 13.
    EXPECT_EQ(GeneratorFieldMessage(GeneratorField::FMod, 11, "x"), "Erroneous chirp rate.");
    EXPECT_EQ(GeneratorFieldMessage(GeneratorField::ModIndex, 11, "x"), "Erroneous duration");
    EXPECT_EQ(GeneratorFieldMessage(GeneratorField::Step, 0, "0"), "The step is equal to 0.");
    // A valid T gives the empty message.
    EXPECT_EQ(GeneratorFieldMessage(GeneratorField::T, 0, "1.5"), "");
}

// 16 samples give 17 points, indices 0 to 16, so the file lists 17 time-value pairs.
TEST(PwlSignal, FileOfSeventeenPoints) {
    GeneratorFields f;  // triangle of 1 V at 100 MHz, 1 ns steps
    PwlSignal s;
    s.SampleCount = 16;
    GeneratorState st;
    RunGenerator(10, f, st, s);
    EXPECT_EQ(PwlFileText(*GeneratorEquationText(10, f), s),
              TrianglePwlFile);
    // Times keep one decimal, halves rounded up.
    s.SampleCount = 3;
    // At 4e9 samples per second the step is 0.25 ns. The times 0, 0.25, 0.5 and 0.75 ns print as
    // 0.0, 0.3, 0.5 and 0.8, and each value equals t*1e9 in ns.
    s.SampleRate = 4e9;
    WaveformEquation e;
    ASSERT_TRUE(e.Prepare("t*1e9"));
    SampleEquation(e, s);
    EXPECT_EQ(PwlFileText("t*1e9", s),
              "* PWL description for t*1e9\n+(0.0NS 0.0000 0.3NS 0.2500 0.5NS 0.5000 0.8NS 0.7500 )\n");
    // An equation text with line breaks stays in its comment line.
    EXPECT_TRUE(PwlFileText("t\n.control\nshell touch pwned", s)
                    .starts_with("* PWL description for t .control shell touch pwned\n+("));
}

// Resetting the seed to the same value before each sampling makes the white-noise samples
// identical point for point.
TEST(PwlSignal, EquationSamplesRepeatWithTheSeed) {
    WaveformEquation e;
    ASSERT_TRUE(e.Prepare("0.01*white(1)"));
    PwlSignal a, b;
    a.SampleCount = b.SampleCount = 100;
    a.SampleRate = b.SampleRate = 1e9;
    SetRandomSeed(5);
    SampleEquation(e, a);
    SetRandomSeed(5);
    SampleEquation(e, b);
    for (int i = 0; i <= 100; ++i) EXPECT_EQ(a.Points[static_cast<std::size_t>(i)].y, b.Points[static_cast<std::size_t>(i)].y);
    // Point k sits at k / SampleRate, so point 100 at 1e9 per second lies at 1e-7 s.
    EXPECT_DOUBLE_EQ(a.Points[100].x, 1e-7);
}

}  // namespace
