// Closed-form models of one strip over or between reference planes, the steps
// every single-line model shares, and the AC resistance of a rectangular strip.
// Arithmetic in extended precision, results stored as doubles.
#include "interconnect/lines/line_constants.h"
#include "interconnect/lines/rlcg_line.h"

#include "util/scalar_math.h"

#include <cmath>

using namespace line_constants;

// Returns Re((k + jk)·coth(a + ja)), where a = T/(2√2)·√(ωμ0σ) and k = √(μ0ω)/(√(2σ)·2W). a and k
// are computed in Real, but the complex helpers take doubles, so the final product is done in
// double.
double rlcgLine::ComputeRACRect(double W, double T, double Puls, double Conduc) {
    const Real a = T / (2 * std::sqrt(2.0L)) * std::sqrt(Puls * kMu0 * Conduc);
    const Real k = std::sqrt(kMu0 * Puls) / (std::sqrt(2 * static_cast<Real>(Conduc)) * 2 * W);
    const complexe coth = ComplexCoth(MakeComplex(static_cast<double>(a), static_cast<double>(a)));
    return static_cast<double>(ComplexRe(ComplexMul(MakeComplex(static_cast<double>(k), static_cast<double>(k)), coth)));
}

// Both are computed from kLightWavelength and √el. The first divides further by 10·Freq; the
// second by 4·Length.
void rlcgLine::WavelengthOutputs(double el) {
    LongLambdaSur10 = static_cast<double>(kLightWavelength / (std::sqrt(static_cast<Real>(el)) * 10 * Freq));
    FreqLambdaSur4 = static_cast<double>(kLightWavelength / (std::sqrt(static_cast<Real>(el)) * 4 * Length));
}

// A zero Freq or Cond gives infinity here, which GetParamOut reports as 1e18.
double rlcgLine::SkinDepthAtFreq() const { return static_cast<double>(1 / std::sqrt(kPiMu0 * Freq * Cond)); }

// Only entry (1, 1) of the matrices is set. Vp = 1/√(kMu0Eps0·ev), and the modal copies equal the
// plain ones.
void rlcgLine::SetImpedanceAndVelocity(double Z0, double ev) {
    Zc_se = Z0;
    Zcarac(1, 1) = MakeComplex(Z0, 0);
    Zmodal(1, 1) = MakeComplex(Z0, 0);
    Vp(1, 1) = static_cast<double>(1 / std::sqrt(kMu0Eps0 * ev));
    Vpmodal(1, 1) = Vp(1, 1);
}

// With arrays false, only the four scalars change and the matrices keep their values.
void rlcgLine::SetSelfInductanceCapacitance(double L, double C, bool arrays) {
    L11PUL = L;
    C11PUL = C;
    L11Tot = L11PUL * Length;
    C11Tot = C11PUL * Length;
    if (!arrays) return;
    InducPUL(1, 1) = L11PUL;
    InducTot(1, 1) = L11Tot;
    CapaPUL(1, 1) = C11PUL;
    CapaTot(1, 1) = C11Tot;
}

// This reads L11PUL and C11PUL, so SetSelfInductanceCapacitance must run first.
void rlcgLine::SetSingleDelays() {
    TpPUL(1, 1) = std::sqrt(L11PUL * C11PUL);
    TpmodalPUL(1, 1) = TpPUL(1, 1);
    Tp(1, 1) = TpPUL(1, 1) * Length;
    Tpmodal(1, 1) = Tp(1, 1);
}

// Diagonal entries 1 to count all get the same per-metre and total values.
void rlcgLine::SetResistancesOnDiagonals(double Rdc, double Rac, int count) {
    R11DCPUL = Rdc;
    R11DCTot = Rdc * Length;
    R11ACPUL = Rac;
    R11ACTot = Rac * Length;
    for (int i = 1; i <= count; ++i) {
        ResDCPUL(i, i) = R11DCPUL;
        ResDCTot(i, i) = R11DCTot;
        ResACPUL(i, i) = R11ACPUL;
        ResACTot(i, i) = R11ACTot;
    }
}

// This computes γ = √((R + jωL)(G + jωC)) with the AC resistance, so it must follow
// SetResistancesOnDiagonals.
void rlcgLine::SetSinglePropagation(double G) {
    const Real w = kTwoPi * Freq;
    Gamma_se = ComplexSqrt(ComplexMul(MakeComplex(R11ACPUL, static_cast<double>(w * L11PUL)),
                                      MakeComplex(G, static_cast<double>(w * C11PUL))));
    Gamma_modal(1, 1) = Gamma_se;
}

// Vp comes first because L = Z0/Vp and C = 1/(Z0·Vp); Z0 50 with Vp 1.5e8 gives about 3.33e-7 H/m
// and 1.33e-10 F/m. The conductance is set before propagation, which reads GPUL. ev sets the
// velocity and el the wavelength outputs.
void rlcgLine::SingleLineCompletion(double Z0, double ev, double el, double Rdc, double Rac) {
    SetImpedanceAndVelocity(Z0, ev);
    SetSelfInductanceCapacitance(Z0 / Vp(1, 1), 1 / (Z0 * Vp(1, 1)), true);
    SetSingleDelays();
    SkinDepth = SkinDepthAtFreq();
    SetResistancesOnDiagonals(Rdc, Rac, 1);
    ConductanceFromCapa(1);
    SetSinglePropagation(GPUL);
    WavelengthOutputs(el);
}

// Rdc = 1/(σ·W·T) per metre. W 1e-3, T 35e-6 and σ 5.8e7 give about 0.49 Ω/m.
void rlcgLine::StripRdcRac(double& Rdc, double& Rac) const {
    Rdc = 1 / (Cond * Width * Thick);
    Rac = ComputeRACRect(Width, Thick, static_cast<double>(kTwoPi * Freq), Cond);
}

namespace {

// Wheeler's effective permittivity of a strip u = W / H wide: the narrow-strip
// form below u = 1 (or at u = 1 when `narrowAtOne`), the wide one above.
Real StripPermittivity(Real er, Real W, Real H, bool narrow) {
    // The narrow form adds 0.04·(1-u)²; u = 0.5 adds 0.01 inside the bracket. At u = 1 that term
    // is 0, so either form gives the same value there.
    const Real u = W / H;
    const Real base = 1 / std::sqrt(1 + 12 * H / W);
    return (er + 1) / 2 + (er - 1) / 2 * (narrow ? base + 0.04L * (1 - u) * (1 - u) : base);
}

}  // namespace

bool rlcgLine::ComputeMicrostrip() {
    ReinitAllParamOut();
    const Real W = Width, T = Thick, H = Height, er = epsrDielec;
    eps_eff = static_cast<double>(StripPermittivity(er, W, H, W / H < 1));
    // The thickness correction widens W into We before the impedance is computed.
    const Real logTerm = std::log(4 * kE / std::sqrt((T / H) * (T / H) + std::pow(kInvPi / (W / T + 1.1L), 2)));
    const Real We = W + (1 + 1 / er) / 2 * (T / kPi) * logTerm;
    const Real p = (14 + 8 / er) / 11 * 4 * H / We;
    const Real Z0 = kEta0 / (2 * kPi * std::sqrt(2.0L) * std::sqrt(er + 1)) *
                    std::log(1 + 4 * H / We * (p + std::sqrt(p * p + (1 + 1 / er) / 2 * kPi * kPi)));
    double Rdc, Rac;
    StripRdcRac(Rdc, Rac);
    // eps_eff serves as both the velocity and the wavelength permittivity.
    SingleLineCompletion(static_cast<double>(Z0), eps_eff, eps_eff, Rdc, Rac);
    return true;
}

bool rlcgLine::ComputeBurriedMicrostrip() {
    ReinitAllParamOut();
    const Real W = Width, T = Thick, h = BurriedHeight, B = Burried, er = epsrDielec;
    // em is the strip's permittivity at height h, with u = 1 falling in the narrow form; the
    // result is the same either way.
    const Real em = StripPermittivity(er, W, h, !(W / h > 1));
    const Real logTerm = std::log(4 * kE / std::sqrt((T / h) * (T / h) + std::pow(kInvPi / (W / T + 1.1L), 2)));
    const Real We = W + (1 / em + 1) * T / (2 * kPi) * logTerm;
    const Real p = (14 + 8 / em) / 11 * 4 * h / We;
    const Real Zm = kEta0 / (std::sqrt(2 * (1 + er)) * 2 * kPi) *
                    std::log(1 + 4 * h / We * (p + std::sqrt(p * p + (1 / em + 1) * 0.5L * kPi * kPi)));
    // The blend goes from em when B is 0 toward er as B grows. B = h gives a decay of about 0.135.
    const Real decay = std::exp(-2 * B / h);
    eps_eff = static_cast<double>(er * (1 - decay) + em * decay);
    // Zm is rescaled by √(em / eps_eff) for the blended permittivity.
    const Real Z0 = Zm * std::sqrt(em) / std::sqrt(static_cast<Real>(eps_eff));
    double Rdc, Rac;
    StripRdcRac(Rdc, Rac);
    SingleLineCompletion(static_cast<double>(Z0), eps_eff, eps_eff, Rdc, Rac);
    return true;
}

bool rlcgLine::ComputeCenteredStripline() {
    ReinitAllParamOut();
    const Real W = Width, T = Thick, er = epsrDielec;
    // b is the spacing of the two planes: twice Height plus the thickness.
    const Real b = 2 * Height + T;
    const Real m = 6 / (3 + 2 * T / (b - T));
    const Real x = T / (2 * (b - T) + T);
    const Real We = W + (T / kPi) * std::log(kE / std::sqrt(x * x + std::pow(kInvFourPi / (W / T + 1.1L), m)));
    const Real q = 8 * (b - T) / (kPi * We);
    const Real Z0 = kEta0 / (2 * kPi * std::sqrt(er)) *
                    std::log(1 + 4 * (b - T) / (kPi * We) * (q + std::sqrt(q * q + 6.27L)));
    // eps_eff is the dielectric's own permittivity, with no fill factor.
    eps_eff = epsrDielec;
    double Rdc, Rac;
    StripRdcRac(Rdc, Rac);
    SingleLineCompletion(static_cast<double>(Z0), epsrDielec, epsrDielec, Rdc, Rac);
    return true;
}

bool rlcgLine::ComputeCoplanarStrip() {
    ReinitAllParamOut();
    const Real W = Width, S = Spacing, H = Height, er = epsrDielec;
    // k = S/(S + 2W). S = W gives 1/3, which takes the first branch below, under 1/√2.
    const Real k = S / (S + 2 * W);
    const Real kp = std::sqrt(1 - k * k);
    const Real ee = (er + 1) / 2 *
                    (std::tanh(0.775L * std::log(H / W) + 1.75L) +
                     k * W / H * (0.04L - 0.7L * k + 0.01L * (1 - 0.1L * er) * (0.25L + k)));
    eps_eff = static_cast<double>(ee);
    Real Z0;
    if (k < 1 / std::sqrt(2.0L))
        Z0 = kEta0Pi / (std::sqrt(ee) * std::log(2 * (1 + std::sqrt(kp)) / (1 - std::sqrt(kp))));
    else
        Z0 = 120 / std::sqrt(ee) * std::log(2 * (1 + std::sqrt(k)) / (1 - std::sqrt(k)));
    double Rdc, Rac;
    StripRdcRac(Rdc, Rac);
    SingleLineCompletion(static_cast<double>(Z0), eps_eff, eps_eff, Rdc, Rac);
    return true;
}

bool rlcgLine::ComputeCoplanarWaveguide() {
    ReinitAllParamOut();
    const Real W = Width, G = Gap, H = Height, T = Thick, er = epsrDielec;
    const auto ER = [](Real p, Real q) { return static_cast<Real>(EllipticRatio(double(p), double(q))); };
    const Real b = W + 2 * G;
    // D widens the strip to We and narrows the slot width to be.
    const Real D = 1.25L * T / kPi * (1 + std::log(4 * kPi * W / T));
    const Real We = W + D, be = b - D;
    const Real ke = We / be, k = W / b;
    const Real kep = std::sqrt(1 - ke * ke), kp = std::sqrt(1 - k * k);
    const Real k1 = std::sinh(kPi * We / (4 * H)) / std::sinh(kPi * be / (4 * H));
    const Real k1p = std::sqrt(1 - k1 * k1);
    const Real ee = 1 + (er - 1) / 2 * ER(k1, k1p) / ER(k, kp);
    eps_eff = static_cast<double>(ee);
    // et, with the thickness correction, gives the velocity and Z0. The wavelength outputs use
    // eps_eff, computed without it.
    const Real et = ee - (ee - 1) / (1 + ER(k, kp) * (b - W) / (1.4L * T));
    const Real Z0 = kThirtyPi / (std::sqrt(et) * ER(ke, kep));
    double Rdc, Rac;
    StripRdcRac(Rdc, Rac);
    SingleLineCompletion(static_cast<double>(Z0), static_cast<double>(et), eps_eff, Rdc, Rac);
    return true;
}

bool rlcgLine::ComputeCoplanarWaveguideGnd() {
    ReinitAllParamOut();
    const Real W = Width, G = Gap, H = Height, er = epsrDielec;
    const auto ER = [](Real p, Real q) { return static_cast<Real>(EllipticRatio(double(p), double(q))); };
    const Real b = W + 2 * G;
    const Real k = W / b, kp = std::sqrt(1 - k * k);
    // k3 uses tanh ratios of W and b over 4H. Its ratio weights er against 1 in ee, and it is
    // added to the top ratio in Z0.
    const Real k3 = std::tanh(kPi * W / (4 * H)) / std::tanh(kPi * b / (4 * H));
    const Real k3p = std::sqrt(1 - k3 * k3);
    const Real q = ER(k3, k3p) / ER(k, kp);
    const Real ee = (1 + er * q) / (1 + q);
    eps_eff = static_cast<double>(ee);
    const Real Z0 = kSixtyPi / (std::sqrt(ee) * (ER(k, kp) + ER(k3, k3p)));
    double Rdc, Rac;
    StripRdcRac(Rdc, Rac);
    SingleLineCompletion(static_cast<double>(Z0), eps_eff, eps_eff, Rdc, Rac);
    return true;
}
