/*
 * Implements the LC model: setters check each value and record a refusal in StatusLC and
 * MessageError, a sweep fill builds the frequency and angular-frequency tables, and the resonator
 * and filter fills compute one value per sweep point from those tables. The sweep must be filled
 * first, because the other two size their tables on Puls. Free functions then read the filled
 * model to give the cut-off estimates, the plotted curves, the axis ranges and the report text.
 */
#include "passives/lc/lc_resonator.h"

#include "util/eng_number.h"
#include "util/scalar_math.h"
#include "util/ui_port.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double TwoPi = 2 * std::numbers::pi;

}  // namespace

// Uses the same values as the member initializers, so a new object and a reset one agree.
LCObject::LCObject() { SetDefaultParameter(); }

// Resets only the parameters. The tables, StatusLC and MessageError keep whatever they held.
void LCObject::SetDefaultParameter() {
    NbFreq = MaxFreq;
    Fmin = 1e4;
    Fmax = 1e8;
    Flin_or_log = false;
    L1 = L2 = 1e-6;
    C1 = C2 = 1e-7;
    R1 = 0.1;
    Zload = Zsource = 50;
    StructResoLC = TypeResonateurLC::Series;
    StructFiltreLC = TypeFiltreLC::Ordre2_LC;
}

// Records the failure and message and returns false, so a setter can end with return Refuse(...).
bool LCObject::Refuse(const char* message) {
    StatusLC = false;
    MessageError = message;
    return false;
}

// Each setter first sets StatusLC to true, so only the latest call decides it. A refused count is
// still clamped: 1000 leaves NbFreq at 500 and returns false; 0 leaves 2.
bool LCObject::SetNbFreq(int NFreq) {
    StatusLC = true;
    if (NFreq <= 1) {
        NbFreq = 2;
        return Refuse("The number of frequencies must be greater than 2 !");
    }
    if (NFreq > MaxFreq) {
        NbFreq = MaxFreq;
        return Refuse("The number of frequencies must not exceed 500 !");
    }
    NbFreq = NFreq;
    return true;
}

// A reversed pair is accepted and put in order: (1e8, 1e4) stores Fmin 1e4 and Fmax 1e8. A refused
// pair leaves both bounds unchanged.
bool LCObject::SetFminFmax(double FreqMin, double FreqMax) {
    StatusLC = true;
    if (FreqMin <= 0) return Refuse("The minimum frequency must be greater than 0 !");
    if (FreqMax <= 0) return Refuse("The maximum frequency must be greater than 0 !");
    if (FreqMin == FreqMax) return Refuse("The maximum and minimum frequencies must be different !");
    Fmin = std::min(FreqMin, FreqMax);
    Fmax = std::max(FreqMin, FreqMax);
    return true;
}

void LCObject::SetLinLogScale(bool LinOrLog) { Flin_or_log = LinOrLog; }

// Unlike SetPositive, a refused inductance leaves the previous value in place.
bool LCObject::SetInducResoFiltre(double Induc, int Number) {
    StatusLC = true;
    if (Induc <= 0) return Refuse("The inductance must be greater than 0 !");
    (Number == 2 ? L2 : L1) = Induc;
    return true;
}

bool LCObject::SetCapaResoFiltre(double Capa, int Number) {
    StatusLC = true;
    if (Capa <= 0) return Refuse("The capacitance must be greater than 0 !");
    (Number == 2 ? C2 : C1) = Capa;
    return true;
}

// A refused value overwrites the field with the reset value, so the model never keeps a
// non-positive value here.
bool LCObject::SetPositive(double& field, double value, double reset, const char* message) {
    StatusLC = true;
    if (value <= 0) {
        field = reset;
        return Refuse(message);
    }
    field = value;
    return true;
}

bool LCObject::SetResReso(double Res) {
    return SetPositive(R1, Res, StructResoLC == TypeResonateurLC::Parallel ? 1000 : 0.1,
                       "The resistance must be greater than 0 !");
}

bool LCObject::SetZloadFiltre(double Zout) {
    return SetPositive(Zload, Zout, 50, "The load impedance must be greater than 0 !");
}

bool LCObject::SetZsourceFiltre(double Zin) {
    return SetPositive(Zsource, Zin, 50, "The source impedance must be greater than 0 !");
}

void LCObject::SetResoType(TypeResonateurLC ResoType) { StructResoLC = ResoType; }
void LCObject::SetFiltreType(TypeFiltreLC FiltreType) { StructFiltreLC = FiltreType; }

// Nothing is guarded here. With the defaults L1 = 1e-6 and C1 = 1e-7, sqrt(L1 C1) = 3.162e-7 and
// the result is about 503.3 kHz.
double LCObject::ComputeResonantFreqLC() const { return 1 / (TwoPi * std::sqrt(L1 * C1)); }
double LCObject::ComputeZ_Induc(double freq) const { return TwoPi * freq * L1; }
double LCObject::ComputeZ_Capa(double freq) const { return 1 / (TwoPi * freq * C1); }

// Checks the fields directly because they are public and can bypass the setters.
bool LCObject::FillFreqCalcul() {
    if (Fmin <= 0 || Fmax <= 0 || NbFreq < 2 || NbFreq > MaxFreq)
        return Refuse("Problem with frequency definition !");
    const auto n = static_cast<std::size_t>(NbFreq);
    Freq.assign(n, 0.0);
    Puls.assign(n, 0.0);
    if (Flin_or_log) {
        const double step = (Fmax - Fmin) / (NbFreq - 1);
        for (std::size_t i = 0; i < n; ++i) Freq[i] = Fmin + static_cast<double>(i) * step;
    } else {
        // Logarithmic sweep: with Fmin 1e4, Fmax 1e8 and 500 points, ratio = 10^(4/499) ≈ 1.0186,
        // and point 499 lands on 1e8 up to rounding.
        const double ratio = std::exp(std::log(Fmax / Fmin) / (NbFreq - 1));
        for (std::size_t i = 0; i < n; ++i) Freq[i] = Fmin * std::pow(ratio, static_cast<double>(i));
    }
    // The resonator and filter fills read only Puls, so they see a new sweep only after this loop.
    for (std::size_t i = 0; i < n; ++i) Puls[i] = TwoPi * Freq[i];
    StatusLC = true;
    return true;
}

// Reports missing elements only when neither L1 nor C1 is positive.
bool LCObject::ElementsMissing() {
    if (L1 > 0 || C1 > 0) return false;
    Refuse("The inductance or the capacitance of the LC resonator must be greater than 0 !");
    return true;
}

// The tables take the size of Puls, so they stay empty if no sweep has been filled.
bool LCObject::FillZf_Reso() {
    if (ElementsMissing()) return false;
    const std::size_t n = Puls.size();
    Zf.assign(n, {0, 0});
    Lf.assign(n, 0.0);
    Cf.assign(n, 0.0);
    for (std::size_t i = 0; i < n; ++i) {
        const double w = Puls[i];
        Lf[i] = w * L1;
        Cf[i] = 1 / (w * C1);
        switch (StructResoLC) {
        case TypeResonateurLC::Series:
            // Series R1-L1-C1: the reactance Lf − Cf crosses zero at resonance, leaving R1.
            Zf[i] = MakeComplex(R1, Lf[i] - Cf[i]);
            break;
        case TypeResonateurLC::Parallel:
            // R1, L1 and C1 in parallel: 1/Z = 1/R1 + 1/(jωL1) + jωC1, rearranged so that at
            // ω²L1C1 = 1 the value is R1.
            Zf[i] = ComplexDiv(MakeComplex(0, w * L1 * R1), MakeComplex((1 - w * w * L1 * C1) * R1, w * L1));
            break;
        case TypeResonateurLC::TwoParallel:
            // Two series R-L-C branches combined in parallel. Both branches use R1.
            Zf[i] = ParallelImpedance(MakeComplex(R1, w * L1 - 1 / (w * C1)), MakeComplex(R1, w * L2 - 1 / (w * C2)));
            break;
        }
    }
    StatusLC = true;
    return true;
}

// Every filter uses L1 and C1 for all its elements, including both inductors of Ordre3_LCL. At ω =
// 0 each ratio is 1, which is 0 dB.
bool LCObject::FillILf_Filter() {
    if (ElementsMissing()) return false;
    const double Zs = Zsource, Zl = Zload, L = L1, C = C1, S = Zs + Zl;
    ILf.assign(Puls.size(), {0, 0});
    for (std::size_t i = 0; i < Puls.size(); ++i) {
        const double w = Puls[i], w2 = w * w, w3 = w2 * w;
        complexe r{};
        switch (StructFiltreLC) {
        // Example: Zs = Zl = 50 and L = 1e-6. The imaginary part reaches 1 at f = 100/(2π·1e-6) ≈
        // 15.9 MHz, where |r| = √2.
        case TypeFiltreLC::Ordre1_L: r = MakeComplex(1, w * L / S); break;
        case TypeFiltreLC::Ordre1_C: r = MakeComplex(1, w * Zs * Zl * C / S); break;
        case TypeFiltreLC::Ordre2_LC: r = MakeComplex(1 - w2 * Zl * L * C / S, w * (Zs * Zl * C + L) / S); break;
        case TypeFiltreLC::Ordre2_CL: r = MakeComplex(1 - w2 * Zs * L * C / S, w * (Zs * Zl * C + L) / S); break;
        case TypeFiltreLC::Ordre3_LCL:
            r = MakeComplex(1 - w2 * L * C, (w * (2 * L + Zs * Zl * C) - w3 * L * L * C) / S);
            break;
        case TypeFiltreLC::Ordre3_CLC:
            r = MakeComplex(1 - w2 * L * C, (w * (2 * Zs * Zl * C + L) - w3 * Zs * Zl * L * C * C) / S);
            break;
        }
        ILf[i] = r;
    }
    StatusLC = true;
    return true;
}

// A sweep failure stops before the other fills, so their tables keep the previous values. The two
// later fills run whatever happens and are reported separately. The button pressed in the box is
// not read.
bool LCObject::FillAllTable() {
    const auto report = [this] { Ui().MessageBox(MessageError, "Error", MB_OKCANCEL | MB_ICONERROR); };
    if (!FillFreqCalcul()) {
        report();
        return false;
    }
    if (!FillZf_Reso()) report();
    if (!FillILf_Filter()) report();
    return StatusLC;
}

LCCutOff ComputeLCCutOff(const LCObject& lc) {
    const double Zs = lc.Zsource, Zl = lc.Zload, L = lc.L1, C = lc.C1, S = Zs + Zl;
    switch (lc.StructFiltreLC) {
    // First order: both estimates are the frequency where the ω term reaches 1, e.g. about 15.9
    // MHz for 1 µH between two 50 Ω resistances.
    case TypeFiltreLC::Ordre1_L: return {S / (TwoPi * L), S / (TwoPi * L)};
    case TypeFiltreLC::Ordre1_C: return {S / (TwoPi * Zs * Zl * C), S / (TwoPi * Zs * Zl * C)};
    // With the defaults: S/(2π(50·50·1e-7 + 1e-6)) ≈ 63.4 kHz for F3dB, and
    // sqrt(100/(50·1e-13))/2π ≈ 712 kHz for Fasym.
    case TypeFiltreLC::Ordre2_LC: return {S / (TwoPi * (Zs * Zl * C + L)), std::sqrt(S / (Zl * L * C)) / TwoPi};
    case TypeFiltreLC::Ordre2_CL: return {S / (TwoPi * (Zs * Zl * C + L)), std::sqrt(S / (Zs * L * C)) / TwoPi};
    case TypeFiltreLC::Ordre3_LCL: {
        const double f = std::cbrt(S / (L * L * C)) / TwoPi;
        return {f, f};
    }
    case TypeFiltreLC::Ordre3_CLC: {
        const double f = std::cbrt(S / (Zs * Zl * C * C * L)) / TwoPi;
        return {f, f};
    }
    }
    // Reached only for a value outside the enumerators; both estimates are then 0.
    return {};
}

double LCCharacteristicImpedance(const LCObject& lc) {
    // The defaults also give sqrt(1e-6/1e-7) = sqrt(10) ≈ 3.16 Ω, so the fallback looks like the
    // default value.
    return lc.StatusLC ? std::sqrt(lc.L1 / lc.C1) : std::sqrt(10.0);
}

std::vector<LCCurve> LCPlotCurves(const LCObject& lc, bool filter, bool dB) {
    // Works on both complex and real tables: the magnitude function picks modulus or identity per
    // table.
    const auto values = [dB](const auto& table, auto magnitude) {
        std::vector<double> v;
        v.reserve(table.size());
        for (const auto& x : table) v.push_back(dB ? TwentyLog10(magnitude(x)) : magnitude(x));
        return v;
    };
    const auto modulus = [](complexe z) { return ComplexAbs(z); };
    const auto same = [](double x) { return x; };
    // The first curve is the one the report prints, so Z_LC(f) or IL(f) must stay first.
    if (filter) return {{"IL(f)", "Insertion Loss", values(lc.ILf, modulus)}};
    return {{"Z_LC(f)", "Impedance", values(lc.Zf, modulus)},
            {"Z_L(f)", "Impedance", values(lc.Lf, same)},
            {"Z_C(f)", "Impedance", values(lc.Cf, same)}};
}

std::string LCYAxisTitle(bool filter, bool dB) {
    if (filter) return dB ? "Insertion loss (dB)" : "Insertion loss";
    return dB ? "Impedance (dBohms)" : "Impedance (Ohms)";
}

LCRange LCRangeWithResonances(const LCObject& lc, LCRange range) {
    // A zero product L·C gives an infinite frequency, which the loop skips.
    std::vector<double> resonances{1 / (TwoPi * std::sqrt(lc.L1 * lc.C1))};
    if (lc.StructResoLC == TypeResonateurLC::TwoParallel) resonances.push_back(1 / (TwoPi * std::sqrt(lc.L2 * lc.C2)));
    constexpr double halfDecade = 3.1622776601683795;  // sqrt(10)
    for (const double f : resonances) {
        if (!std::isfinite(f) || f <= 0) continue;
        // Example: range [1e6, 1e8] and a resonance at 503 kHz. Since log10 is 5.70, lo becomes
        // 10^floor(5.20) = 1e5, while hi stays 1e8.
        if (f < range.lo * halfDecade) range.lo = std::pow(10.0, std::floor(std::log10(f) - 0.5));
        if (f > range.hi / halfDecade) range.hi = std::pow(10.0, std::ceil(std::log10(f) + 0.5));
    }
    return range;
}

LCRange LCValueRange(const std::vector<double>& values, bool logAxis) {
    // Starting at +∞ and −∞ makes lo > hi afterwards exactly when no value qualified.
    double lo = HUGE_VAL, hi = -HUGE_VAL;
    for (const double v : values) {
        if (!std::isfinite(v) || (logAxis && v <= 0)) continue;
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    if (lo > hi) return {};
    // Example: values from 0.5 to 2000 give 10^floor(log10 0.25) = 0.1 and 10^ceil(log10 4000) =
    // 1e4. Linear values from 3.2 to 87 give 0 and 90.
    if (logAxis) return {std::pow(10.0, std::floor(std::log10(lo / 2))), std::pow(10.0, std::ceil(std::log10(hi * 2)))};
    return {10 * std::floor((lo - 1) / 10), 10 * std::ceil((hi + 1) / 10)};
}

std::string LCReportText(const LCObject& lc, const LCReportFields& f) {
    std::string t = "File created: " + f.Created + "\n";
    if (f.Filter) {
        t += "|Insertion loss of LC filter: " + f.FilterItem + "\n";
        t += "|L1 = " + f.L1 + "H, C1= " + f.C1 + "F\n";
        t += "|Zsource = " + f.Zsource + "ohms, Zload= " + f.Zload + "ohms\n";
        t += std::string("|Frequency(Hz)  IL(") + (f.dB ? "dB)  Phase(degree)  " : ")  Phase(degree)  ") + "\n";
    } else {
        static const char* const kinds[] = {"Series", "Parallel", "Two Parallel"};
        // Indexed by the enumerator's position, so this array must follow the order of
        // TypeResonateurLC.
        t += std::string("|Impedance of ") + kinds[static_cast<int>(lc.StructResoLC)] + " LC resonator: \n";
        t += "|L1 = " + f.L1 + "H, C1= " + f.C1 + "F, R1 = " + f.R1 + "ohms\n";
        if (lc.StructResoLC == TypeResonateurLC::TwoParallel)
            t += "|L2 = " + f.L2 + "H, C2= " + f.C2 + "F, R2 = " + f.R1 + "ohms\n";
        t += std::string("|Frequency(Hz)  MagZ(") + (f.dB ? "dBOhms)  Phase(degree)  " : "Ohms)  Phase(degree)  ") +
             "\n";
    }
    const std::vector<double> curve = LCPlotCurves(lc, f.Filter, f.dB).front().Values;
    const std::vector<complexe>& phase = f.Filter ? lc.ILf : lc.Zf;
    // Taking the smallest size keeps the loop inside every table when NbFreq changed after the
    // last fill.
    const std::size_t n = std::min({static_cast<std::size_t>(lc.NbFreq), lc.Freq.size(), curve.size()});
    for (std::size_t i = 0; i < n; ++i)
        t += FloatToStrDot(lc.Freq[i]) + "\t" + FloatToStrDot(curve[i]) + "\t" +
             FloatToStrDot(ComplexArg(phase[i]) * 180 / std::numbers::pi) + "\n";
    return t;
}
