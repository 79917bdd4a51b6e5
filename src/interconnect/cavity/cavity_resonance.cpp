/*
 * Keeps the calculator's values in one file-scope PatchValues and computes cavity resonances from
 * them. ReadPatchEntries starts from those stored values and overwrites them from the edit texts.
 * ResonanceTable turns values into a GHz grid for one height index. ResonanceFileText writes the
 * texts as typed, followed by grids computed from the read values.
 */
#include "interconnect/cavity/cavity_resonance.h"

#include "schematic/spice_names.h"
#include "util/eng_number.h"
#include "util/field_reader.h"
#include "util/global_state.h"
#include "util/rounding.h"
#include "util/text_words.h"

#include <cmath>

namespace {

PatchValues patchValues;
// GlobalStateReset is handed a lambda that puts the defaults back.
const GlobalStateReset patchReset([] { patchValues = PatchValues{}; });

}  // namespace

PatchValues& Patch() { return patchValues; }

// Here c / (2 sqrt(epsr)) is computed from eps0 and mu0. For epsr 3.9 it is about 7.59e7 m/s.
double ResonanceFactor(double epsr) { return 1 / (2 * std::sqrt(epsr * 8.854187e-12 * 1.2566370614359173e-6)); }

double ResonantFrequency(double k, double widthMm, double lengthMm, double heightMm, int n, int m, int p) {
    // Millimetres become metres. With the default 20 mm width and n = 1, m = p = 0, a = 50, which
    // gives about 3.80e9 Hz.
    const double a = n / (widthMm * 0.001), b = m / (lengthMm * 0.001), c = p / (heightMm * 0.001);
    return k * std::sqrt(a * a + b * b + c * c);
}

// An entry that does not read is refused by name rather than taken as its
// default or its nearest bound, so the table never shows a cavity not typed.
PatchReading ReadPatchEntries(const PatchTexts& texts, bool withHeight) {
    FieldReader read;
    PatchReading r;
    PatchValues& v = r.Values;
    // Starting from the stored values keeps the old height when withHeight is false.
    v = Patch();
    v.Width = read.Within(texts.Width, PatchWidthCaption, 0.01, 1e6);
    v.Length = read.Within(texts.Length, PatchLengthCaption, 0.01, 1e6);
    if (withHeight) v.Height = read.Within(texts.Height, PatchHeightCaption, 0.01, 1e6);
    v.Epsr = read.Within(texts.Epsr, PatchEpsrCaption, 0.01, 100);
    v.Order = read.Count(texts.Order, PatchOrderCaption, 9);
    r.Refusal = read.Error();
    return r;
}

PatchOrderEntry PatchOrderChange(const std::string& text) {
    double v = 0;
    bool ok = false;
    ParseSpiceReal(text, v, ok, 1, 1000, 10);
    PatchOrderEntry e;
    // The value is rounded before ok is checked; it is only kept when it lies within 0 .. 9 and
    // read.
    e.Order = RoundToInt(v);
    if (ok && e.Order > 9) {
        // "12" becomes {9, true, "9"}.
        e = {9, true, "9"};
    } else if (e.Order < 0 || !ok) {
        e = {0, true, "0"};
    }
    return e;
}

std::vector<std::vector<double>> ResonanceTable(const PatchValues& v, int p) {
    const double k = ResonanceFactor(v.Epsr);
    // A negative order gives an empty table rather than a wrapped size.
    std::vector<std::vector<double>> t(static_cast<std::size_t>(std::max(v.Order, 0)));
    for (int m = 0; m < v.Order; ++m)
        for (int n = 0; n < v.Order; ++n)
            t[std::size_t(m)].push_back(ResonantFrequency(k, v.Width, v.Length, v.Height, n, m, p) * 1e-9);
    return t;
}

std::string ResonanceCellText(double ghz) { return FixedDot(ghz, 4, 2); }

std::string ResonanceFileText(const PatchTexts& texts, const PatchValues& v, bool threeD) {
    std::string out = "Rudevi v2.9 - Cavity resonant frequency:\n\n";
    out += "Width (mm): " + texts.Width + "\n";
    out += "Length (mm): " + texts.Length + "\n";
    if (threeD) out += "Height (mm): " + texts.Height + "\n";
    out += "Epsr: " + texts.Epsr + "\n";
    out += "Max Order: " + texts.Order + "\n";
    out += "Frequencies are given in GHz.\n\n";
    // Three dimensions: one block per height index, as many as the order.
    const int blocks = threeD ? v.Order : 1;
    for (int p = 0; p < blocks; ++p) {
        if (threeD) out += "\nIndex p = " + Str(p) + "\n";
        // The header names the rows m, then lists the width indices n.
        out += "m\n ";
        for (int n = 0; n < v.Order; ++n) out += Str(n) + " ";
        out += "\n";
        const std::vector<std::vector<double>> t = ResonanceTable(v, p);
        for (int m = 0; m < v.Order; ++m) {
            out += Str(m) + " ";
            for (double f : t[std::size_t(m)]) out += ResonanceCellText(f) + " ";
            out += "\n";
        }
    }
    return out;
}

std::string ResonanceFileName(const std::string& chosen) { return StripExtension(chosen) + ".txt"; }
