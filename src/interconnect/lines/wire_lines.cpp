// Closed-form models of wires over a plane, cables and a plated via.
#include "interconnect/lines/cable_geometry.h"
#include "interconnect/lines/line_constants.h"
#include "interconnect/lines/rlcg_line.h"

#include <cmath>

using namespace line_constants;

bool rlcgLine::GeometryExists(LineName kind) {
    const std::string fault = CableGeometryFault(*this, kind);
    if (fault.empty()) return true;
    SetFailure(fault);
    return false;
}

double rlcgLine::DielectricCoating(double epsr) { return (epsr + 1) * 0.5; }

void rlcgLine::WireResistances(double d, double& Rdc, double& Rac) {
    const Real r = Real(d) / 2;
    SkinDepth = SkinDepthAtFreq();
    Rdc = static_cast<double>(1 / (Cond * kPi * r * r));
    if (d <= 2 * SkinDepth) {
        Rac = Rdc;
    } else {
        const Real inner = r - SkinDepth;
        Rac = static_cast<double>(1 / (Cond * (kPi * r * r - kPi * inner * inner)));
    }
}

void rlcgLine::WireLineAttenuation(double d, double Lg, double Gc) {
    // The conductor term is Rs / (2 Z0) in decibels, and Z0 of a wire line holds
    // the natural logarithm of its geometry: the constant 4.58e-5 belongs to ln.
    const Real conductor = kConductorLoss * std::sqrt(Real(epsrDielec) * Freq / Cond) / (d * std::log(Real(Lg))) /
                           std::sqrt(1 - Real(Gc) * Gc);
    LossdBPUL = static_cast<double>(conductor + kDielectricLoss * std::sqrt(Real(epsrDielec)) * Freq * LossTan);
    LossdBTot = LossdBPUL * Length;
}

bool rlcgLine::ComputeWireAboveGnd() {
    ReinitAllParamOut();
    if (!GeometryExists(WireAboveGnd)) return false;
    const Real d = Diameter, H = Height;
    const Real Z0 = kInvTwoPi * std::sqrt(kMu0 / (kEps0 * epsrDielec)) * std::log(4 * H / d);
    double Rdc, Rac;
    WireResistances(Diameter, Rdc, Rac);
    SingleLineCompletion(static_cast<double>(Z0), epsrDielec, epsrDielec, Rdc, Rac);
    WireLineAttenuation(Diameter, static_cast<double>(4 * H / d), static_cast<double>(d / (2 * H)));
    return true;
}

bool rlcgLine::ComputeCoaxial() {
    ReinitAllParamOut();
    if (!GeometryExists(Coaxial)) return false;
    const Real a = Real(InnerDiam) / 2, b = Real(InsulatorDiam) / 2, c = Real(OuterDiam) / 2;
    const Real er = epsrDielec, sigma = Cond;
    SetSelfInductanceCapacitance(static_cast<double>(kMu0Over2Pi * std::log(b / a)),
                                 static_cast<double>(kTwoPiEps0 * er / std::log(b / a)), true);
    SetImpedanceAndVelocity(std::sqrt(L11PUL / C11PUL), epsrDielec);
    SetSingleDelays();
    const double Rdc = static_cast<double>((1 / (kPi * a * a) + 1 / (kPi * (c * c - b * b))) / sigma);
    SkinDepth = SkinDepthAtFreq();
    const Real delta = SkinDepth;
    const Real Rin = a <= delta ? 1 / (sigma * kPi * a * a) : 1 / (sigma * (kPi * a * a - kPi * (a - delta) * (a - delta)));
    const Real Rout = delta >= c - b ? 1 / (sigma * kPi * (c * c - b * b))
                                     : 1 / (sigma * (kPi * (b + delta) * (b + delta) - kPi * b * b));
    SetResistancesOnDiagonals(Rdc, static_cast<double>(Rin + Rout), 1);
    ConductanceFromCapa(1);
    SetSinglePropagation(GPUL);
    WavelengthOutputs(epsrDielec);

    // Rs / (2 Z0) (1/a + 1/b) / ln(b/a) in decibels: the current of the shield
    // flows on its inner surface, so its diameter is the insulator's, and the
    // constant 4.58e-5 belongs to the natural logarithm, as for the wire lines.
    const Real conductor = kConductorLoss * std::sqrt(er * Freq) *
                           (1 / (std::sqrt(sigma) * InsulatorDiam) + 1 / (std::sqrt(sigma) * InnerDiam)) /
                           std::log(Real(InsulatorDiam) / InnerDiam);
    LossdBPUL = static_cast<double>(conductor + kDielectricLoss * std::sqrt(er) * Freq * LossTan);
    LossdBTot = LossdBPUL * Length;
    return true;
}

bool rlcgLine::ComputeBifilar() {
    ReinitAllParamOut();
    if (!GeometryExists(Bifilar)) return false;
    const Real d = Diameter, D = Real(Spacing) + Diameter;
    const Real w = kTwoPi * Freq;
    eps_eff = DielectricCoating(epsrDielec);
    const double C = static_cast<double>(kPiEps0 * eps_eff / std::acosh(D / d));
    SetSelfInductanceCapacitance(static_cast<double>(kMu0Eps0 * eps_eff / C), C, false);
    GPUL = static_cast<double>(C11PUL * w * LossTan);
    GTot = GPUL * Length;
    double Rdc, Rac;
    WireResistances(Diameter, Rdc, Rac);
    SetResistancesOnDiagonals(Rdc, Rac, 1);
    // The wire-pair loss holds the distance between the centres (2 D / d and
    // d / D), as the wire above ground holds its image's: with the surface
    // spacing in its place, wires closer than a diameter gave no number.
    WireLineAttenuation(Diameter, static_cast<double>(2 * D / d), static_cast<double>(d / D));
    SetImpedanceAndVelocity(std::sqrt(L11PUL / C11PUL), eps_eff);
    SetSingleDelays();
    // The propagation constant leaves the dielectric loss out; GTot keeps it.
    GPUL = 0;
    SetSinglePropagation(0);
    WavelengthOutputs(eps_eff);
    return true;
}

bool rlcgLine::ComputeVia() {
    ReinitAllParamOut();
    const Real r = ViaRadius, h = ViaHeight, t = ViaPlatingThick, sigma = Cond;
    const Real diag = std::sqrt(r * r + h * h);
    L11Tot = static_cast<double>(kMu0Over2Pi * (h * std::log((diag + h) / r) + 1.5L * (r - diag)));
    InducTot(1, 1) = L11Tot;
    R11DCTot = static_cast<double>((1 / sigma) * h / (kPi * (r * r - (r - t) * (r - t))));
    ResDCTot(1, 1) = R11DCTot;
    SkinDepth = SkinDepthAtFreq();
    const Real fp = 1 / (kPiMu0Plating * sigma * t * t);
    R11ACTot = static_cast<double>(R11DCTot * std::sqrt(1 + Freq / fp));
    ResACTot(1, 1) = R11ACTot;
    C11Tot = static_cast<double>(kTwoPiEps0 * epsrDielec * PlaneThick / std::log(Real(AntipadRad) / r));
    CapaTot(1, 1) = C11Tot;
    return true;
}
