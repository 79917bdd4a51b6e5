#include "interconnect/cavity/cavity_resonance.h"

#include "schematic/spice_names.h"
#include "util/eng_number.h"
#include "util/global_state.h"
#include "util/rounding.h"
#include "util/text_words.h"

#include <cmath>

namespace {

PatchValues patchValues;
const GlobalStateReset patchReset([] { patchValues = PatchValues{}; });

}  // namespace

PatchValues& Patch() { return patchValues; }

double ResonanceFactor(double epsr) { return 1 / (2 * std::sqrt(epsr * 8.854187e-12 * 1.2566370614359173e-6)); }

double ResonantFrequency(double k, double widthMm, double lengthMm, double heightMm, int n, int m, int p) {
    const double a = n / (widthMm * 0.001), b = m / (lengthMm * 0.001), c = p / (heightMm * 0.001);
    return k * std::sqrt(a * a + b * b + c * c);
}

double ReadPatchSide(const std::string& text) { return SpiceRealOr(text, 0.01, 1e6, 2.0); }
double ReadPatchEpsr(const std::string& text) { return SpiceRealOr(text, 0.01, 100, 1.0); }
int ReadPatchOrder(const std::string& text) { return RoundToInt(SpiceRealOr(text, 1, 1000, 10)); }

PatchOrderEntry PatchOrderChange(const std::string& text) {
    double v = 0;
    bool ok = false;
    ParseSpiceReal(text, v, ok, 1, 1000, 10);
    PatchOrderEntry e;
    e.Order = RoundToInt(v);
    if (ok && e.Order > 9) {
        e = {9, true, "9"};
    } else if (e.Order < 0 || !ok) {
        e = {0, true, "0"};
    }
    return e;
}

std::vector<std::vector<double>> ResonanceTable(const PatchValues& v, int p) {
    const double k = ResonanceFactor(v.Epsr);
    std::vector<std::vector<double>> t(static_cast<std::size_t>(std::max(v.Order, 0)));
    for (int m = 0; m < v.Order; ++m)
        for (int n = 0; n < v.Order; ++n)
            t[std::size_t(m)].push_back(ResonantFrequency(k, v.Width, v.Length, v.Height, n, m, p) * 1e-9);
    return t;
}

std::string ResonanceCellText(double ghz) { return FixedDot(ghz, 4, 2); }

std::string ResonanceFileText(const PatchTexts& texts, bool threeD) {
    PatchValues v;
    v.Width = ReadPatchSide(texts.Width);
    v.Length = ReadPatchSide(texts.Length);
    v.Height = ReadPatchSide(texts.Height);
    v.Epsr = ReadPatchEpsr(texts.Epsr);
    v.Order = ReadPatchOrder(texts.Order);
    std::string out = "Rudevi v2.9 - Cavity resonant frequency:\n\n";
    out += "Width (mm): " + texts.Width + "\n";
    out += "Length (mm): " + texts.Length + "\n";
    if (threeD) out += "Height (mm): " + texts.Height + "\n";
    out += "Epsr: " + texts.Epsr + "\n";
    out += "Max Order: " + texts.Order + "\n";
    out += "Frequencies are given in GHz.\n\n";
    // Three dimensions: one block per height index, as many as the order read.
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
