/*
 * Builds the equation text that the Signal Generator shows for an operation, checks its parameter
 * fields, fills a PwlSignal and writes that signal as PWL text. The fields are checked in three
 * ways. VerifyGeneratorFields runs every check and keeps the last message. ReadGeneratorFields
 * reads each field by its caption through the shared FieldReader. GeneratorFieldMessage checks one
 * field's text while it is typed. Operations 0 to 8 fill the signal with SampleEquation, which
 * needs an equation already prepared; operations 9 to 14 fill it with RunGenerator. PwlFileText
 * reads Points 0..SampleCount, so one of these two must run before it.
 */
#include "spectrum/generators/pwl_signal.h"

#include "schematic/spice_names.h"
#include "spice/netlist/netlist_options.h"
#include "util/eng_number.h"
#include "util/field_reader.h"
#include "util/line_text.h"
#include "util/rounding.h"
#include "util/text_words.h"

#include <cmath>

// The position of each name is its operation number, so this order must match the case numbers of
// GeneratorEquationText, ReadGeneratorFields and RunGenerator.
const char* const GeneratorOperationNames[GeneratorOperationCount] = {
    "sinus at frequency f1",
    "white noise amplitude A",
    "gaussian noise amplitude A",
    "radar impulse frequency f1, duration T",
    "sinus at frequency f1 x sinus 10.7MHz",
    "exponent (-t/T)",
    "Ultra-wide-band pulse rise 0.15ns, fall T",
    "Electromagnetic pulse rise 1ns, fall T",
    "Positive value of sinus at frequency f1",
    "Random bit stream (PRBS)",
    "Triangle waveform at frequency f1",
    "Linear up/down chirp",
    "Hershey kiss at frequency f1",
    "Spread Spectrum Frequency Modulation",
    "Triangular pulse with random amplitude",
};

const char* const GeneratorEquationPresets[10] = {
    "0.01*(sin(2*pi*100*t)+sin(2*pi*900*t))",
    "0.01*sin(2*pi*100*t)*sin(2*pi*900*t)",
    "0.01*sin(2*pi*1000*t)*(1+sin(2*pi*100*t))",
    "0.01*sin(1000*t)/t",
    "gauss(0.1)+0.1*sin(1000*t)",
    "0.1*pos(cos(2*pi*200*t))",
    "0.01*white(1)",
    "0.1*logic(0.01)",
    "0.1*gauss(0.5)",
    "0.2*tri(440*t)",
};

namespace {

// Moves the default in front of the bounds and calls SpiceRealOr with lo, hi, def. For example,
// SpiceValue(f.T, 1, 0, 1e9) reads T between 0 and 1e9 with 1 as the fallback.
double SpiceValue(const std::string& text, double def, double lo, double hi) { return SpiceRealOr(text, lo, hi, def); }

// x with `decimals` decimals and '.', right-aligned in `width` characters, halves
// rounded away from zero (a time of 0.25 ns is written 0.3) and no "-0".
std::string Fixed(double x, int width, int decimals) {
    // The scale is 10^decimals, built by repeated multiplication in long double. With 4 decimals
    // it is 10000, so 1.23456 becomes round(12345.6) / 10000 = 1.2346.
    long double scale = 1;
    for (int i = 0; i < decimals; ++i) scale *= 10;
    const long double r = std::round(static_cast<long double>(x) * scale) / scale;
    // A non-finite x reaches FixedDot unchanged. Adding 0.0 turns a rounded -0 into +0, so
    // -0.00004 with 4 decimals is written 0.0000.
    return FixedDot(std::isfinite(x) ? static_cast<double>(r) + 0.0 : x, width, decimals);
}

// A linear search; an empty list gives false.
bool IsOneOf(int op, std::initializer_list<int> ops) {
    for (int o : ops)
        if (o == op) return true;
    return false;
}

// Numeric, and a value of 0 or more.
bool NonNegative(const std::string& text) { return AllNumeric(text) && ParseEngValue(text) >= 0; }

}  // namespace

// T is read once as a number. That number is formatted into the text and also decides whether the
// suffix is kept. Operations 10 to 14 append the raw field text Traw instead of the formatted T.
std::optional<std::string> GeneratorEquationText(int op, const GeneratorFields& f) {
    if (op < 0 || op >= GeneratorOperationCount) return std::nullopt;
    const double tValue = SpiceValue(f.T, 1, 0, 1e9);
    // The frequency is written in MHz and scaled by 1e6 inside the equation. With Freq "2", F is
    // "2.0000" and the term reads 2.0000*1e6*t.
    const std::string F = Fixed(SpiceValue(f.Freq, 1000, 0, 1e12), 6, 4);
    const std::string A = Fixed(SpiceValue(f.Ampl, 1, 0, 1e6), 6, 4);
    const std::string T = Fixed(tValue, 6, 4);
    const std::string& Traw = f.T;
    std::string text, suffix;
    switch (op) {
    // The suffix is the "+T" offset. It is added only at the end, and only when T is non-zero.
    // Cases 3, 5, 6, 7 and 9 set none.
    case 0: text = A + "*sin(2*pi*" + F + "*1e6*t)"; suffix = "+" + T; break;
    case 1: text = "white(" + A + ")"; suffix = "+" + T; break;
    case 2: text = "gauss(" + A + ")"; suffix = "+" + T; break;
    case 3: text = A + "*exp(-sqr((t-" + T + "e-9)/" + T + "e-9))*sin(2*pi*" + F + "e6*t)"; break;
    case 4: text = A + "*sin(2*pi*" + F + "*1e6*t)*sin(2*pi*10.7e6*t)"; suffix = "+" + T; break;
    case 5: text = A + "*exp(-t*/" + T + "e-9)"; break;
    case 6: text = A + "*(exp(-t*/" + T + "e-9)-exp(-t*/0.15e-9))"; break;
    case 7: text = A + "*(exp(-t*/" + T + "e-9)-exp(-t*/1.0e-9))"; break;
    case 8: text = A + "*pos*(sin(2*pi*" + F + "*1e6*t))"; suffix = "+" + T; break;
    case 9: text = "01101010"; break;
    case 10: text = A + "*triangle(" + F + "*1e6*t)"; suffix = "+" + Traw; break;
    case 11: {
        // R is the chirp rate, with 100 as its default and negative values allowed, written with 2
        // decimals. The "+Traw" of this case is part of text, so T = 0 does not remove it.
        const std::string R = Fixed(SpiceValue(f.FMod, 100, -1e12, 1e12), 6, 2);
        text = A + "*sin(2*pi*" + F + "*1e6*t+pi*" + R + "*sqr(1e6*t))+" + Traw;
        break;
    }
    case 12: text = A + "*hershey(" + F + "*1e6*t)"; suffix = "+" + Traw; break;
    // A Porteuse value of 1 selects the square carrier; any other value selects the sinus.
    case 13: text = A + "*SSFM(" + std::string(f.Porteuse == 1 ? "Square" : "Sinus") + ")"; suffix = "+" + Traw; break;
    // The range test at the top leaves operation 14 as the only one that reaches this default.
    default: text = A + "*triangle(" + F + "*1e6*t)"; suffix = "+" + Traw; break;
    }
    // With T = 0, operation 0 gives only the sine term, without "+0.0000".
    if (tValue != 0) text += suffix;
    return text;
}

// No check stops the others. Each failure overwrites message, in the order samples, step,
// frequency, amplitude, T, then FMod and ModIndex for operation 13.
std::string VerifyGeneratorFields(int op, const GeneratorFields& f) {
    std::string message;
    const auto fail = [&](const char* m) { message = m; };
    // Only the exact text "0" counts as zero samples; "0.0" is numeric and passes here.
    if (f.Sample == "0")
        fail("The PWL signal contains no sample (number of samples = 0).");
    else if (!AllNumeric(f.Sample))
        fail("Erroneous number of samples.");
    if (f.Step == "0")
        fail("The step is equal to 0.");
    else if (!AllNumeric(f.Step))
        fail("Erroneous step value.");
    // The exponent operations 5, 6 and 7 do not use the frequency, so it is not checked for them.
    if (!IsOneOf(op, {5, 6, 7}) && !NonNegative(f.Freq)) fail("Erroneous frequency value.");
    // For operation 9 the amplitude field holds the high level and the T field the low level.
    if (!NonNegative(f.Ampl)) fail(op == 9 ? "Erroneous high level value." : "Erroneous amplitude value.");
    if (!AllNumeric(f.T))
        fail(op == 9                       ? "Erroneous low level value."
             : IsOneOf(op, {3, 5, 6, 7}) ? "Erroneous time value."
                                         : "Erroneous amplitude value.");
    if (op == 13) {
        if (!NonNegative(f.FMod)) fail("Erroneous Modulating signal frequency value.");
        if (!NonNegative(f.ModIndex)) fail("Erroneous modulation index value.");
    }
    return message;
}

GeneratorRead ReadGeneratorFields(int op, const GeneratorFields& f, const GeneratorCaptions& c) {
    FieldReader read;
    GeneratorRead out;
    out.SampleCount = read.Count(f.Sample, c.Sample);
    const double step = read.Positive(f.Step, c.Step);
    // Operations 0 to 8 read only the samples and the step.
    if (op >= 9 && op < GeneratorOperationCount) {
        // The bit stream, the triangles and the pulses take their period from the
        // frequency, so it must be above 0; the chirp and the modulation start from it.
        const double freq = IsOneOf(op, {9, 10, 12, 14}) ? read.Positive(f.Freq, c.Freq) : read.NotNegative(f.Freq, c.Freq);
        read.NotNegative(f.Ampl, c.Ampl);
        read.Number(f.T, c.T);
        if (op == 11) {
            read.Number(f.FMod, c.FMod);
            read.Positive(f.ModIndex, c.ModIndex);
        } else if (op == 13) {
            read.NotNegative(f.FMod, c.FMod);
            read.NotNegative(f.ModIndex, c.ModIndex);
        }
        if (op == 9 && read.Ok()) {
            // The step is scaled by 1e-9 and the frequency by 1e6. For example, 1000 samples × 1 ×
            // 1e-9 × 10 × 1e6 gives 10 bits.
            const double bits = static_cast<double>(Round(out.SampleCount * step * 1e-9 * freq * 1e6));
            // This test runs only after every earlier read has passed, so the message quotes
            // usable numbers.
            if (bits < 1 || bits > GeneratorState::MaxBits)
                read.Refuse(Quoted(FieldReader::Name(c.Sample)) + " x " + Quoted(FieldReader::Name(c.Step)) + " x " +
                            Quoted(FieldReader::Name(c.Freq)) + " gives " + FloatToStrDot(bits) + " bits, not 1 to " +
                            Str(GeneratorState::MaxBits) + ".");
        }
    }
    out.Refusal = read.Error();
    return out;
}

// Ampl and Freq get only AllNumeric here, while VerifyGeneratorFields also requires them to be
// non-negative.
std::string GeneratorFieldMessage(GeneratorField field, int op, const std::string& text) {
    switch (field) {
    case GeneratorField::Ampl: return AllNumeric(text) ? "" : "Erroneous amplitude value.";
    case GeneratorField::Freq: return AllNumeric(text) ? "" : "Erroneous frequency value.";
    case GeneratorField::Sample:
        if (text == "0") return "The PWL signal contains no sample (number of samples = 0).";
        return AllNumeric(text) ? "" : "Erroneous number of samples.";
    case GeneratorField::Step:
        if (text == "0") return "The step is equal to 0.";
        return AllNumeric(text) ? "" : "Erroneous step value.";
    case GeneratorField::T:
        if (AllNumeric(text)) return "";
        return op == 9 ? "Erroneous low level value."
               : IsOneOf(op, {3, 5, 6, 7}) ? "Erroneous time value."
                                           : "Erroneous amplitude value.";
    case GeneratorField::FMod:
        if (AllNumeric(text)) return "";
        // For operation 11, FMod is the chirp rate and ModIndex the duration.
        return op == 11 ? "Erroneous chirp rate." : "Erroneous Modulating signal frequency.";
    case GeneratorField::ModIndex:
        if (NonNegative(text)) return "";
        return op == 11 ? "Erroneous duration" : "Erroneous modulation index value.";
    }
    // Reached only for a value outside the seven listed enumerators.
    return "";
}

// i runs from 0 to SampleCount, so SampleCount + 1 points are written. With SampleRate 1e9 the
// points are 1 ns apart. EvaluateEquation throws RangeError when the text holds more token marks
// than the table.
void SampleEquation(WaveformEquation& e, PwlSignal& s) {
    s.Reserve();
    for (int i = 0; i <= s.SampleCount; ++i) {
        const double t = i / s.SampleRate;
        s.Points[static_cast<std::size_t>(i)] = {t, e.EvaluateEquation(t)};
    }
}

// Operations 0 to 8 fall through to the default and leave s untouched.
void RunGenerator(int op, const GeneratorFields& f, GeneratorState& st, PwlSignal& s) {
    switch (op) {
    case 9:
        // Only the bit stream has a preparation step, which writes st before the points are made
        // from it.
        PrepareBitStream(f, st);
        BitStreamPoints(f, st, s);
        break;
    case 10: TrianglePoints(f, s); break;
    case 11: LinearChirpPoints(f, s); break;
    case 12: HersheyKissPoints(f, s); break;
    case 13: SSFMPoints(f, st, s); break;
    case 14: RandomImpulsePoints(f, s); break;
    default: break;
    }
}

std::string PwlFileText(const std::string& equation, const PwlSignal& s) {
    // The first line starts with "*" and the second with "+(".
    std::string text = "* PWL description for " + NetlistLineText(equation) + "\n+(";
    for (int i = 0; i <= s.SampleCount; ++i) {
        const Point2DType& p = s.Points[static_cast<std::size_t>(i)];
        // For t = 2.5e-9 and y = 0.01 this writes "2.5NS 0.0100 ".
        text += Fixed(p.x * 1e9, 3, 1) + "NS " + Fixed(p.y, 6, 4) + " ";
        // The i > 0 test keeps a line break from following point 0.
        if (i > 0 && i % 8 == 0) text += "\n+";
    }
    text += ")\n";
    return text;
}
