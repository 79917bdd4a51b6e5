// Models of two or more coupled conductors: edge-coupled microstrips on the
// Kirschning-Jansen and on the Hammerstad-Jensen equations, a bifilar pair
// above ground, a shielded pair, and N parallel microstrips through the
// cross-section solver.
#include "interconnect/lines/cross_section_solver.h"
#include "interconnect/lines/line_constants.h"
#include "interconnect/lines/rlcg_line.h"

#include "util/rounding.h"

#include <cmath>
#include <memory>

using namespace line_constants;

namespace {
Real Sq(Real x) { return x * x; }
}  // namespace

// Fills a symmetric pair of 2×2 matrices indexed from 1: self on the diagonal, mutual off it, and
// totals equal to the per-unit-length values times Length. With Length 0.1 m and self 300 nH/m,
// the total diagonal is 30 nH.
void rlcgLine::SetPair(LineMatrixReal& pul, LineMatrixReal& tot, double self, double mutual) {
    pul(1, 1) = pul(2, 2) = self;
    pul(1, 2) = pul(2, 1) = mutual;
    tot(1, 1) = tot(2, 2) = self * Length;
    tot(1, 2) = tot(2, 1) = mutual * Length;
}

// Keeps the scalar L11/L12/C11/C12 fields and the per-unit-length and total matrices in step;
// later steps such as TimesFromInductanceCapacitance read the matrices, while the modal formulas
// read the scalars.
void rlcgLine::SetCoupledLC(double L11, double L12, double C11, double C12) {
    L11PUL = L11;
    L12PUL = L12;
    C11PUL = C11;
    C12PUL = C12;
    L11Tot = L11PUL * Length;
    L12Tot = L12PUL * Length;
    C11Tot = C11PUL * Length;
    C12tot = C12PUL * Length;
    SetPair(InducPUL, InducTot, L11PUL, L12PUL);
    SetPair(CapaPUL, CapaTot, C11PUL, C12PUL);
}

// The odd mode goes in slot 1 and the even mode in slot 2. With Zo 50 Ω and Ze 70 Ω, Zdiff is 100
// Ω and Zcommon 35 Ω.
void rlcgLine::SetModalImpedances(double Zo, double Ze) {
    Zodd = Zo;
    Zeven = Ze;
    Zmodal(1, 1) = MakeComplex(Zo, 0);
    Zmodal(2, 2) = MakeComplex(Ze, 0);
    Zdiff = 2 * Zo;
    Zcommon = Ze / 2;
}

// Each mode gets γ = √((R + jωL)(G + jωC)) from R11ACPUL and GPUL; GPUL is written by
// ConductanceFromCapa, so callers run this after it.
void rlcgLine::SetModalPropagation(double Lodd, double Codd, double Leven, double Ceven) {
    const double w = static_cast<double>(kTwoPi * Freq);
    Gamma_modal(1, 1) = ComplexSqrt(ComplexMul(MakeComplex(R11ACPUL, w * Lodd), MakeComplex(GPUL, w * Codd)));
    Gamma_modal(2, 2) = ComplexSqrt(ComplexMul(MakeComplex(R11ACPUL, w * Leven), MakeComplex(GPUL, w * Ceven)));
}

// Every strip gets the same values: the skin depth is stored, and the same DC and AC resistances
// go on the first `count` diagonals.
void rlcgLine::StripResistances(int count) {
    double Rdc, Rac;
    StripRdcRac(Rdc, Rac);
    SkinDepth = SkinDepthAtFreq();
    SetResistancesOnDiagonals(Rdc, Rac, count);
}

void rlcgLine::WireResistancesOnDiagonals(double d, int count) {
    double Rdc, Rac;
    WireResistances(d, Rdc, Rac);
    SetResistancesOnDiagonals(Rdc, Rac, count);
}

// G = C·2πf·tanδ from the first conductor's capacitance, copied onto each of the first `count`
// diagonals, so CapaPUL must already be filled. With 100 pF/m, 1 GHz and a loss tangent of 0.02,
// GPUL is about 0.0126 S/m.
void rlcgLine::ConductanceFromCapa(int count) {
    GPUL = static_cast<double>(CapaPUL(1, 1) * kTwoPi * Freq * LossTan);
    GTot = GPUL * Length;
    for (int i = 1; i <= count; ++i) {
        CondPUL(i, i) = GPUL;
        CondTot(i, i) = GTot;
    }
}

// Needs Vpmodal on the first `count` diagonals; TpmodalPUL is the delay per metre, 1/v.
void rlcgLine::ModalTimesFromVelocities(int count) {
    for (int i = 1; i <= count; ++i) {
        Tpmodal(i, i) = Length / Vpmodal(i, i);
        TpmodalPUL(i, i) = 1 / Vpmodal(i, i);
    }
}

// The delay per metre is √(LC) from the diagonal terms: 250 nH/m and 100 pF/m give 5 ns/m, and Vp
// = Length/Tp comes to 2·10^8 m/s.
void rlcgLine::TimesFromInductanceCapacitance(int count) {
    for (int i = 1; i <= count; ++i) {
        TpPUL(i, i) = std::sqrt(InducPUL(i, i) * CapaPUL(i, i));
        Tp(i, i) = TpPUL(i, i) * Length;
        Vp(i, i) = Length / Tp(i, i);
    }
}

// Completes a coupled line from its odd and even impedances and effective permittivities. Each
// mode's L and C follow from Z = √(L/C) and v = 1/√(LC), so L = Z/v and C = 1/(Z·v). The pair's
// self and mutual inductance are the mean and half-difference of the modal ones. The steps run in
// this order because the times need the L and C matrices and the conductance needs CapaPUL.
// WavelengthOutputs reads eps_eff, which the caller sets beforehand.
void rlcgLine::CoupledCompletion(double Zo, double Ze, double eo, double ee) {
    SetModalImpedances(Zo, Ze);
    Vpmodal(1, 1) = static_cast<double>(kLightModal / std::sqrt(Real(eo)));
    Vpmodal(2, 2) = static_cast<double>(kLightModal / std::sqrt(Real(ee)));
    ModalTimesFromVelocities(2);
    const double Lo = Zo / Vpmodal(1, 1), Co = 1 / (Zo * Vpmodal(1, 1));
    const double Le = Ze / Vpmodal(2, 2), Ce = 1 / (Ze * Vpmodal(2, 2));
    SetCoupledLC((Lo + Le) / 2, (Le - Lo) / 2, Ce, std::fabs(Co - Ce) / 2);
    // The coupling coefficient is capped at 1.
    Coef_K = std::min(L12PUL / L11PUL, 1.0);
    TimesFromInductanceCapacitance(2);
    StripResistances(2);
    ConductanceFromCapa(2);
    WavelengthOutputs(eps_eff);
}

bool rlcgLine::ComputeEdgeCoupledMicrostrip_KirschingJansen() {
    // u and g are the width and spacing relative to the substrate height. e0 and Z0 describe a
    // single strip, ee and eo are the even- and odd-mode effective permittivities, and Ze and Zo
    // are the mode impedances.
    ReinitAllParamOut();
    const Real er = epsrDielec, W = Width, H = Height;
    const Real u = W / H, g = Spacing / H;
    const Real half = (er + 1) / 2, halfM = (er - 1) / 2;
    // e0 takes one of two branches on u: with W = H and εr 4.4, u is 1, so e0 = 2.7 + 1.7/√13 ≈
    // 3.17.
    const Real e0 = u >= 1 ? half + halfM / std::sqrt(1 + 12 * H / W)
                           : half + halfM * (1 / std::sqrt(1 + 12 * H / W) + 0.04L * Sq(1 - u));
    const Real F = 6 + 0.28318530717958645L * std::exp(-std::pow(30.666L / u, 0.7528L));
    const Real Z0 = kEta0 / (2 * kPi * std::sqrt(e0)) * std::log(F / u + std::sqrt(1 + Sq(2 / u)));
    const Real v = u * (20 + g * g) / (10 + g * g) + g * std::exp(-g);
    const Real v4 = std::pow(v, 4);
    const Real ae = 1 + std::log((v4 + Sq(v / 52)) / (v4 + 0.432L)) / 49 + std::log(1 + std::pow(v / 18.1L, 3)) / 18.7L;
    const Real be = 0.564L * std::pow((er - 0.9L) / (er + 3), 0.053L);
    const Real ee = half + halfM * std::pow(1 + 10 / v, -ae * be);
    const Real ao = 0.7287L * (e0 - half) * (1 - std::exp(-0.179L * u));
    const Real bo = 0.747L * er / (0.15L + er);
    const Real co = bo - (bo - 0.207L) * std::exp(-0.414L * u);
    const Real dO = 0.593L + 0.694L * std::exp(-0.562L * u);
    const Real eo = (half + ao - e0) * std::exp(-co * std::pow(g, dO)) + e0;
    const Real Q1 = 0.8695L * std::pow(u, 0.194L);
    const Real Q2 = 1 + 0.7519L * g + 0.189L * std::pow(g, 2.31L);
    const Real Q3 = 0.1975L + std::pow(16.6L + std::pow(8.4L / g, 6), -0.387L) +
                    std::log(std::pow(g, 10) / (1 + std::pow(g / 3.4L, 10))) / 241;
    const Real Q4 = (2 * Q1 / Q2) / (std::exp(-g) * std::pow(u, Q3) + (2 - std::exp(-g)) * std::pow(u, -Q3));
    const Real Q5 = 1.794L + 1.14L * std::log(1 + 0.638L / (g + 0.517L * std::pow(g, 2.43L)));
    const Real Q6 = 0.2305L + std::log(std::pow(g, 10) / (1 + std::pow(g / 5.8L, 10))) / 281.3L +
                    std::log(1 + 0.598L * std::pow(g, 1.154L)) / 5.1L;
    const Real Q7 = (10 + 190 * g * g) / (1 + 82.3L * g * g * g);
    const Real Q8 = std::exp(-6.5L - 0.95L * std::log(g) - std::pow(g / 0.15L, 5));
    const Real Q9 = std::log(Q7) * (Q8 + 1 / 16.5L);
    const Real Q10 = Q4 - (Q5 / Q2) * std::exp(Q6 * std::log(u) * std::pow(u, -Q9));
    // Each mode impedance scales Z0 by its permittivity ratio and a Q correction: the odd mode
    // uses Q10 and the even mode Q4.
    const Real Zo = Z0 * std::sqrt(e0 / eo) / (1 - std::sqrt(e0) * Z0 / kEta0 * Q10);
    const Real Ze = Z0 * std::sqrt(e0 / ee) / (1 - std::sqrt(e0) * Z0 / kEta0 * Q4);
    // The single-ended impedance is the geometric mean of the two modes. eps_eff takes the
    // odd-mode value before CoupledCompletion, whose wavelength outputs read it.
    Zc_se = static_cast<double>(std::sqrt(Zo * Ze));
    eps_eff = static_cast<double>(eo);
    CoupledCompletion(static_cast<double>(Zo), static_cast<double>(Ze), static_cast<double>(eo),
                      static_cast<double>(ee));
    return true;
}

bool rlcgLine::ComputeEdgeCoupledMicrostrip_Hammerstad() {
    // The same normalized u and g are used here. X is the exponent shared by the effective
    // permittivities, fo scales the odd mode, and Qe and Qo correct Z0 into the mode impedances.
    ReinitAllParamOut();
    const Real er = epsrDielec, W = Width, H = Height;
    const Real u = W / H, g = Spacing / H;
    const Real half = (er + 1) / 2, halfM = (er - 1) / 2;
    const Real F = 6 + 0.28318530717958645L * std::exp(-std::pow(30.666L / u, 0.7528L));
    const Real Z0 = kEta0 / (2 * kPi * std::sqrt(er)) * std::log(F / u + std::sqrt(1 + Sq(2 / u)));
    const Real u4 = std::pow(u, 4);
    const Real a = 1 + std::log((u4 + Sq(u / 52)) / (u4 + 0.432L)) / 49 + std::log(1 + std::pow(u / 18.1L, 3)) / 18.7L;
    const Real b = 0.564L * std::pow((er - 0.9L) / (er + 3), 0.053L);
    const Real X = -a * b;
    const Real v = u * (20 + g * g) / (10 + g * g) + g * std::exp(-g);
    const Real p = std::exp(-0.745L * std::pow(g, 0.295L)) / std::cosh(std::pow(g, 0.68L));
    const Real q = std::exp(-1.366L - g);
    const Real r = 1 + 0.15L * (1 - std::exp(1 - Sq(er - 1) / 8.2L) / (1 + std::pow(g, -6)));
    const Real fo1 = 1 - std::exp(-0.179L * std::pow(g, 0.15L) - 0.328L * std::pow(g, r) / std::log(kE + std::pow(g / 7, 2.8L)));
    const Real fo = fo1 * std::exp(p * std::log(u) + q * std::sin(kPi * std::log10(u)));
    const Real eo = half + halfM * std::pow(1 + 10 / u, X) * fo;
    const Real ee = half + halfM * std::pow(1 + 10 / v, X);
    const Real t = 0.2175L + std::pow(4.113L + std::pow(20.36L / g, 6), -0.251L) +
                   std::log(std::pow(g, 10) / (1 + std::pow(g / 13.8L, 10))) / 323;
    const Real m = 0.5L * std::exp(-g);
    const Real n = 1 + g / 1.45L + std::pow(g, 2.09L) / 3.95L;
    const Real Qe = 0.8645L * std::pow(u, 0.172L) / (n * ((1 - m) * std::pow(u, -t) + m * std::pow(u, t)));
    const Real s = std::exp(-6.424L - 0.76L * std::log(g) - std::pow(g / 0.23L, 5)) + 1 / 17.7L;
    const Real y = s * std::log((10 + 68.3L * g * g) / (1 + 32.5L * std::pow(g, 3.093L)));
    const Real z = 0.2306L + std::log(std::pow(g, 10) / (1 + std::pow(g / 3.73L, 10))) / 301.8L +
                   std::log(1 + 0.646L * std::pow(g, 1.175L)) / 5.3L;
    const Real h = 1.729L + 1.175L * std::log(1 + 0.627L / (g + 0.327L * std::pow(g, 2.17L)));
    const Real Qo = Qe - (h / n) * std::exp(z * std::log(u) * std::pow(u, -y));
    const Real Zo = Z0 / (1 - Z0 * Qo / kEta0);
    const Real Ze = Z0 / (1 - Z0 * Qe / kEta0);
    // ef is the effective permittivity of a single strip of width W; here ef, not the odd mode,
    // sets eps_eff and Zc_se.
    const Real ef = half + halfM * std::pow(1 + 10 * H / W, X);
    eps_eff = static_cast<double>(ef);
    Zc_se = static_cast<double>(kEta0 / std::sqrt(ef) / (u + 1.98L * std::pow(u, 0.172L)));
    CoupledCompletion(static_cast<double>(Zo), static_cast<double>(Ze), static_cast<double>(eo),
                      static_cast<double>(ee));
    return true;
}

bool rlcgLine::ComputeBifilarGnd() {
    ReinitAllParamOut();
    // An impossible cross-section stops here with false, after the outputs were reset.
    if (!GeometryExists(BifilarGnd)) return false;
    // D is the distance between centres, the diameter plus the gap S between surfaces, and H + r
    // is the height of each centre. With d 1 mm and S 1 mm, D is 2 mm.
    const Real d = Diameter, r = d / 2, H = Height, D = d + Spacing;
    eps_eff = DielectricCoating(epsrDielec);
    const double L11 = static_cast<double>(kMu0Over2Pi * std::log(2 * (H + r) / r));
    const double L12 = static_cast<double>(1e-7L * std::log(1 + 4 * Sq(H + r) / (D * D)));
    const Real Q = Sq(L11) - Sq(L12);
    // C comes from inverting the symmetric L matrix: the inverse of [[L11, L12], [L12, L11]] is
    // [[L11, −L12], [−L12, L11]]/Q with Q = L11² − L12², scaled by μ0ε0εeff. The mutual term is
    // stored by its magnitude.
    SetCoupledLC(L11, L12, static_cast<double>(kMu0Eps0 * eps_eff * L11 / Q),
                 static_cast<double>(kMu0Eps0 * eps_eff * L12 / Q));
    Coef_K = std::min(L12PUL / L11PUL, 1.0);
    // The odd mode sees L11 − L12 over C11 + C12, and the even mode sees L11 + L12 over C11 − C12.
    SetModalImpedances(std::sqrt((L11PUL - L12PUL) / (C11PUL + C12PUL)),
                       std::sqrt((L11PUL + L12PUL) / (C11PUL - C12PUL)));
    Zc_se = std::sqrt(Zodd * Zeven);
    Vpmodal(1, 1) = Vpmodal(2, 2) = static_cast<double>(kLightModal / std::sqrt(Real(eps_eff)));
    ModalTimesFromVelocities(2);
    TimesFromInductanceCapacitance(2);
    WireResistancesOnDiagonals(Diameter, 2);
    ConductanceFromCapa(2);
    // Runs after ConductanceFromCapa because the propagation constants read GPUL.
    SetModalPropagation(L11PUL - L12PUL, C11PUL + C12PUL, L11PUL + L12PUL, C11PUL - C12PUL);
    WavelengthOutputs(eps_eff);
    // The pair's loss holds the distance between the centres, as the bifilar's.
    WireLineAttenuation(Diameter, static_cast<double>(2 * D / d), static_cast<double>(d / D));
    return true;
}

bool rlcgLine::ComputeShieldedPair() {
    ReinitAllParamOut();
    if (!GeometryExists(ShieldedPair)) return false;
    // a is the wire radius, h half the centre distance and R the insulator radius; Co and Ce below
    // are the odd- and even-mode capacitances.
    const Real a = Real(Diameter) / 2, h = Real(Spacing) / 2, R = Real(InsulatorDiam) / 2, er = epsrDielec;
    const Real h2 = h * h, h4 = h2 * h2, R2 = R * R, R4 = R2 * R2, ah2 = Sq(a / h);
    const Real Xo = ah2 / 4 * Sq(1 - 4 * h2 * R2 / (R4 - h4));
    const Real Yo = 1 - ah2 * ((h4 + R4) * 2 * h2 * R2 + 0.25L) / Sq(R4 - h4);
    const Real Co = kPi * er * kEps0 / (std::log(2 * h / a * (R2 - h2) / (R2 + h2)) - Xo / Yo);
    const Real Xe = ah2 / 4 * Sq(1 + 4 * h4 / (R4 - h4));
    const Real Ye = 1 + ah2 * (0.25L - 4 * h4 * h2 * R2) / Sq(R4 - h4);
    const Real Ce = 2 * kPi * er * kEps0 / (std::log((R4 - h4) / (2 * h * a * R2)) - Xe / Ye);
    // C11 and C12 rebuild the per-conductor matrix from the mode capacitances. L then follows by
    // inverting C with the same Q form as the bifilar pair, scaled by μ0ε0εr.
    const double C11 = static_cast<double>(Co / 2 + Ce), C12 = static_cast<double>(Ce - Co / 2);
    const Real Q = Sq(C11) - Sq(C12);
    SetCoupledLC(static_cast<double>(kMu0Eps0 * er * C11 / Q), static_cast<double>(kMu0Eps0 * er * C12 / Q), C11,
                 C12);
    Coef_K = std::min(L12PUL / L11PUL, 1.0);
    Zc_se = std::sqrt(L11PUL / (C11PUL + C12PUL));
    SetModalImpedances(std::sqrt((L11PUL - L12PUL) / (C11PUL + 2 * C12PUL)), std::sqrt((L11PUL + L12PUL) / C11PUL));
    // The dielectric fills the shield, so both modes travel at the speed set by εr, and eps_eff is
    // εr itself.
    Vpmodal(1, 1) = Vpmodal(2, 2) = static_cast<double>(kLightModal / std::sqrt(er));
    ModalTimesFromVelocities(2);
    TimesFromInductanceCapacitance(2);
    WireResistancesOnDiagonals(Diameter, 2);
    ConductanceFromCapa(2);
    eps_eff = epsrDielec;
    WavelengthOutputs(eps_eff);
    // Here Spacing is already the centre distance: Diameter 1 mm and Spacing 2 mm pass 4 and 0.5.
    WireLineAttenuation(Diameter, 2 * Spacing / Diameter, Diameter / Spacing);
    // The modal propagation takes Co and Ce straight from the closed-form capacitances.
    SetModalPropagation(L11PUL - L12PUL, static_cast<double>(Co), L11PUL + L12PUL, static_cast<double>(Ce));
    return true;
}

bool rlcgLine::ComputeNparallelMicrostrip() {
    ReinitAllParamOut();
    const int N = NbCond;
    // Zero conductors or more than eight fail with a message and leave the outputs reset.
    if (N < 1 || N > 8) {
        SetFailure("The number (N) of conductors must be defined between 1 and 8.");
        return false;
    }
    // The cross-section in millimetres: N strips ten widths long.
    auto lines = std::make_unique<LineRecord>();
    // Sizes go to millimetres: with Width 0.2 mm the strips are 0.2 mm wide and 2 mm long.
    const double wmm = 1000 * Width, emm = 1000 * Thick, len = 10 * Width * 1000;
    for (int i = 1; i <= N; ++i) {
        ::LineType& line = (*lines)(i);
        line.name = "Line" + std::to_string(i);
        line.nb_tronc = 1;
        LineSegmentType& t = line.tronc_tab;
        // The strips sit side by side at a pitch of S + W, starting at y = 10 mm; with W 0.2 mm
        // and S 0.1 mm the second strip lies at 10.3 mm. z is the strip's mid-thickness above the
        // ground.
        const double y = 1000 * (i - 1) * (Spacing + Width) + 10;
        const double z = 1000 * (Thick / 2 + Height);
        t.P1 = {0, y, z};
        t.P2 = {len, y, z};
        t.w = t.w_end = wmm;
        t.e = t.e_end = emm;
        t.long_line = len;
        t.section = wmm * emm;
        t.section_lat = len * 2 * (wmm + emm);
        t.dir = {1, 0, 0};
    }
    MatrixRealRecord L, C;
    ComputeLineInductances(*lines, N, GndPlane, L);
    ComputeLineCapacitances(*lines, N, GndPlane, C, Freq, epsrDielec);
    // The solver's values are divided by the strip length in metres, 10·Width, and scaled by 1e-9
    // and 1e-15 into the per-metre matrices.
    const double section = 10 * Width;
    for (int i = 1; i <= N; ++i)
        for (int j = 1; j <= N; ++j) {
            InducPUL(i, j) = L(i, j) / section * 1e-9;
            InducTot(i, j) = InducPUL(i, j) * Length;
            CapaPUL(i, j) = C(i, j) / section * 1e-15;
            CapaTot(i, j) = CapaPUL(i, j) * Length;
        }
    // r picks a middle conductor for the scalar outputs: N 4 gives 2 and N 8 gives 4, so r + 1
    // stays within N whenever N > 1.
    const int r = N == 1 ? 1 : RoundToInt(N / 2.0L);
    L11PUL = InducPUL(r, r);
    L11Tot = InducTot(r, r);
    C11PUL = CapaPUL(r, r);
    C11Tot = CapaTot(r, r);
    // With one conductor, the mutual terms and Coef_K are not written here.
    if (N > 1) {
        L12PUL = InducPUL(r, r + 1);
        L12Tot = InducTot(r, r + 1);
        C12PUL = CapaPUL(r, r + 1);
        C12tot = CapaTot(r, r + 1);
        Coef_K = L12PUL / L11PUL;
    }
    Zc_se = std::sqrt(L11PUL / (C11PUL + C12PUL));
    Zodd = std::sqrt((L11PUL - L12PUL) / (C11PUL + 2 * C12PUL));
    Zeven = std::sqrt((L11PUL + L12PUL) / C11PUL);
    // The delay and velocity come from conductor 1 alone, and eps_eff = 1/(v²μ0ε0), so a velocity
    // of 1.5·10^8 m/s gives 4.
    TpPUL(1, 1) = std::sqrt(InducPUL(1, 1) * CapaPUL(1, 1));
    TpmodalPUL(1, 1) = TpPUL(1, 1);
    Tp(1, 1) = Tpmodal(1, 1) = TpPUL(1, 1) * Length;
    Vp(1, 1) = Vpmodal(1, 1) = Length / Tp(1, 1);
    eps_eff = static_cast<double>(1 / (Sq(Vp(1, 1)) * kMu0 * kEps0));
    // Only the first diagonal gets resistance and conductance.
    StripResistances(1);
    ConductanceFromCapa(1);
    WavelengthOutputs(eps_eff);
    return true;
}

bool rlcgLine::ComputeEdgeCoupledStrip() {
    // This kind has no model: the outputs are reset and the failure message set, so every call
    // returns false.
    ReinitAllParamOut();
    SetFailure(ModelNotAvailableMessage);
    return false;
}
