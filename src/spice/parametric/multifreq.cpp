/*
 * Keeps one process-wide comb generator state and turns the window's text fields into it.
 * GenerateComb checks every field through ReadComb before it changes the state. It then fills the
 * harmonic table through FillTabParamMultiFreq. SaveCombLibrary refuses unless the last generation
 * succeeded; otherwise it renders the table as library lines through CombLibraryLines and writes
 * them. MultiFreqUpdateOptions clears the count and the validity, so a newly opened window must
 * generate again before it can save.
 */
#include "spice/parametric/multifreq.h"

#include "util/clock.h"

#include "util/eng_number.h"
#include "util/file_io.h"
#include "util/global_state.h"
#include "util/rounding.h"
#include "util/line_text.h"
#include "util/text_words.h"
#include "util/ui_port.h"

#include <cmath>
#include <cstdint>
#include <ctime>
#include <numbers>
#include <optional>

MultiFreqState& MultiFreq() {
    static MultiFreqState state;
    return state;
}

void ResetMultiFreq() { MultiFreq() = MultiFreqState{}; }

namespace {
// Registers ResetMultiFreq with a GlobalStateReset object during static initialisation.
const GlobalStateReset multiFreqReset([] { ResetMultiFreq(); });
}  // namespace

void MultiFreqUpdateOptions() {
    // Only the count and the validity are cleared. The old table and comb values stay, but the
    // table loops stop at a count of 0 and SaveCombLibrary refuses.
    MultiFreq().HarmonicCount = 0;
    MultiFreq().GeneratorValid = false;
}

namespace {

constexpr unsigned ErrorFlags = MB_OKCANCEL | MB_ICONERROR;

// Text rejected by IsNumberText gives nothing, so ParseEngValue only ever sees text that passed
// the check.
std::optional<double> FieldValue(const std::string& text) {
    if (!IsNumberText(text)) return std::nullopt;
    return ParseEngValue(text);
}

struct CombValues {
    double Fmin = 0, Fmax = 0, Df = 0, Amplitude = 0, InitialDelay = 0;
    int Count = 0;
};

// The comb of the fields, or nothing when a value is not acceptable.
std::optional<CombValues> ReadComb(const CombFields& f) {
    CombValues c;
    const auto fmin = FieldValue(f.Fmin);
    // The fields are in MHz and are scaled to Hz. The negated comparison also rejects NaN, because
    // any comparison with NaN is false.
    if (!fmin || !(*fmin * 1e6 > 0)) return std::nullopt;
    c.Fmin = *fmin * 1e6;
    const auto fmax = FieldValue(f.Fmax);
    if (!fmax || !(*fmax * 1e6 >= c.Fmin)) return std::nullopt;
    c.Fmax = *fmax * 1e6;
    const auto df = FieldValue(f.dF);
    if (!df || !(*df * 1e6 > 0)) return std::nullopt;
    c.Df = *df * 1e6;
    // For example, Fmin 10 MHz, Fmax 100 MHz and dF 10 MHz give (100 - 10) / 10 + 1 = 10
    // harmonics. The bound is checked before rounding, so that Round never sees a huge value.
    const long double n = (static_cast<long double>(c.Fmax) - c.Fmin) / c.Df + 1;
    if (!(n >= 1) || !(n <= MaxHarmonics + 0.5L)) return std::nullopt;
    const std::int64_t count = Round(n);
    // A value of n near 100.5 may still round up to 101, so the rounded count is checked again.
    if (count > MaxHarmonics) return std::nullopt;
    c.Count = static_cast<int>(count);
    const auto amplitude = FieldValue(f.Amplitude);
    if (!amplitude) return std::nullopt;
    c.Amplitude = std::fabs(*amplitude);
    const auto delay = FieldValue(f.InitialDelay);
    if (!delay) return std::nullopt;
    // The delay field is in ns and is stored in seconds.
    c.InitialDelay = std::fabs(*delay) * 1e-9;
    return c;
}

std::string NumberedName(const char* prefix, int k) {
    std::string name = prefix;
    name += std::to_string(k);
    return name;
}


}  // namespace

bool GenerateComb(CombFields& fields) {
    MultiFreqState& m = MultiFreq();
    const std::optional<CombValues> c = ReadComb(fields);
    if (!c) {
        m.GeneratorValid = false;
        Ui().MessageBox("The comb signal parameters are not valid !", "Error", ErrorFlags);
        return false;
    }
    m.CombFmin = c->Fmin;
    m.CombDf = c->Df;
    m.HarmonicCount = c->Count;
    // Fmax is moved onto the last harmonic. For example, Fmin 10, dF 30 and Fmax 105 MHz give n =
    // 95 / 30 + 1 ≈ 4.17, which rounds to 4. Fmax then becomes 3 * 30 + 10 = 100 MHz.
    m.CombFmax = (m.HarmonicCount - 1) * m.CombDf + m.CombFmin;
    m.CombAmplitude = c->Amplitude;
    m.CombInitialDelay = c->InitialDelay;
    m.GeneratorValid = true;
    // The fields are rewritten so that the window shows the adjusted count and the adjusted Fmax
    // in MHz.
    fields.HarmonicNumber = std::to_string(m.HarmonicCount);
    fields.Fmax = FloatToStrDot(m.CombFmax / 1e6);
    FillTabParamMultiFreq("Comb");
    return true;
}

void FillTabParamMultiFreq(const std::string& signalType) {
    if (signalType != "Comb") return;
    MultiFreqState& m = MultiFreq();
    // Index 0 of the table is unused. The MaxHarmonics bound keeps the index inside the array even
    // if the count were larger.
    for (int i = 1; i <= m.HarmonicCount && i <= MaxHarmonics; ++i) {
        HarmonicRecord& h = m.HarmonicTable[static_cast<size_t>(i)];
        h.Amplitude = m.CombAmplitude;
        h.Phase = -std::numbers::pi / 2;
        h.Frequency = m.CombFmin + (i - 1) * m.CombDf;
        // With a phase of -pi/2 the sine acts as a cosine. At 10 MHz with no initial delay, the
        // delay is -pi/2 / (2 pi * 1e7) = -25 ns, a quarter period.
        h.Delay = static_cast<double>(static_cast<long double>(h.Phase) /
                                          (2 * std::numbers::pi_v<long double> * h.Frequency) +
                                      m.CombInitialDelay);
    }
}

std::vector<std::string> CombLibraryLines(const std::string& subcircuitName, const std::string& created) {
    const MultiFreqState& m = MultiFreq();
    // The header lines are SPICE comments. When no resistance was asked for, the output resistor
    // defaults to 0.1 milliohm.
    std::vector<std::string> lines{"*File created: " + created,
                                   "*Model of multifrequency generator",
                                   "*Comb signal generator",
                                   "",
                                   "*Parameters",
                                   "*Number of harmonics = " + std::to_string(m.HarmonicCount),
                                   "*Fmin (Hz) = " + FloatToStrDot(m.CombFmin),
                                   "*Fmax (Hz) = " + FloatToStrDot(m.CombFmax),
                                   "*dF (Hz) = " + FloatToStrDot(m.CombDf),
                                   "*Amplitude per harmonic (V) = " + FloatToStrDot(m.CombAmplitude),
                                   "",
                                   "",
                                   ".SUBCKT " + subcircuitName + " outP outM",
                                   "",
                                   m.AddOutputResistor ? "Rout outP outR " + FloatToStrDot(m.OutputResistance)
                                                       : "Rout outP outR 0.1m"};
    const int n = m.HarmonicCount;
    for (int i = 1; i <= n && i <= MaxHarmonics; ++i) {
        const HarmonicRecord& h = m.HarmonicTable[static_cast<size_t>(i)];
        // The sources form a series chain from outR to outM. With n = 3 the chain is outR-N1,
        // N1-N2, N2-outM, and with n = 1 the single source spans outR to outM.
        const std::string from = i == 1 ? "outR" : NumberedName("N", i - 1);
        const std::string to = i == n ? "outM" : NumberedName("N", i);
        // Each source has DC 0 and AC magnitude 1. Its SIN has offset 0, the harmonic's amplitude,
        // frequency and delay, and damping 0.
        lines.push_back(NumberedName("Vharmo", i) + " " + from + " " + to + " DC 0 AC 1 0 SIN(0 " +
                        FloatToStrDot(h.Amplitude) + " " + FloatToStrDot(h.Frequency) + " " + FloatToStrDot(h.Delay) +
                        " 0)");
    }
    lines.push_back(".ENDS");
    // The sub-circuit is named after the library file: one line whatever it holds.
    for (std::string& l : lines) l = NetlistLineText(std::move(l));
    return lines;
}

bool SaveCombLibrary(const std::string& libFileField, bool addOutputResistor, const std::string& resistanceField) {
    MultiFreqState& m = MultiFreq();
    if (!m.GeneratorValid) {
        Ui().MessageBox("The parameters of the multifrequency generator are not valid !", "Error", ErrorFlags);
        return false;
    }
    // The resistor settings are stored in the state before writing, so CombLibraryLines reads them
    // from there.
    m.AddOutputResistor = addOutputResistor;
    m.OutputResistance = ParseEngValue(resistanceField);
    // For example, a field of out/comb.txt writes out/comb.lib, and the sub-circuit inside it is
    // named comb.
    const std::string base = StripExtension(libFileField);
    WriteTextLinesAtomic(base + ".lib", CombLibraryLines(ExtractFileNamePart(base), NowDateTimeText()));
    return true;
}
