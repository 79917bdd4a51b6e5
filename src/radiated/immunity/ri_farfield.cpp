#include "radiated/immunity/ri_farfield.h"

#include "radiated/immunity/modal2x2.h"
#include "util/rounding.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double TwoPi = 6.283185307179586;
constexpr double Mu0 = 1.2566371e-6;
constexpr double Light = 2.999e8;
constexpr double DegToRad = 0.017453292519943295;

complexe operator+(complexe a, complexe b) { return ComplexAdd(a, b); }
complexe operator-(complexe a, complexe b) { return ComplexSub(a, b); }
complexe operator*(complexe a, complexe b) { return ComplexMul(a, b); }
complexe operator/(complexe a, complexe b) { return ComplexDiv(a, b); }
complexe operator-(complexe a) { return ComplexScale(a, -1); }
complexe C(double re) { return MakeComplex(re, 0); }
complexe J(double im) { return MakeComplex(0, im); }

bool SingleCircuit(LineName t) { return t == Microstrip || t == WireAboveGnd || t == Bifilar; }
bool Supported(LineName t) { return SingleCircuit(t) || t == BifilarGnd; }

// What the models read of the line at the frequency being computed.
struct LineData {
    double L, h, S, diam, epsr, C11, C12, Zc;
    complexe gamma;
    explicit LineData(rlcgLine& l)
        : L(l.GetParamIn("Leng")), h(l.GetParamIn("H")), S(l.GetParamIn("S")), diam(l.GetParamIn("Diam")),
          epsr(l.GetParamIn("epsr")), C11(l.GetParamOut("C11PUL")), C12(l.GetParamOut("C12PUL")),
          Zc(l.GetParamOut("Zc")), gamma(l.GetParamComplexOut("Gamma")) {}
    // The loop area per metre of the single circuit.
    double Width(LineName t) const { return t == Bifilar ? S + diam : h; }
};

struct Sources {
    complexe Ie, Vh;
};

// The distributed sources of a segment of area A in the fields E and H.
Sources SegmentSources(const RIState& s, double w, double C11, double A, complexe E, complexe H) {
    Sources src{J(w * C11 * A) * E, J(w * Mu0 * A) * H};
    if (s.RILineType == Bifilar) src.Ie = -src.Ie;
    if (s.CancelE) src.Ie = C(0);
    if (s.CancelH) src.Vh = C(0);
    return src;
}

// The driving fields (E, H) of a single circuit: Ez and Hy over ground, Ey and
// Hz for the bifilar pair; the microstrip's come through its board.
struct Fields {
    complexe E, H;
};

Fields Leone(complexe Ez, complexe Hy, const RIState& s, const LineData& d, double w) {
    const Matrix3DcomplexType m =
        Penetr_FarField_Substrat_Leone(Ez, Hy, s.RIInclination * DegToRad, d.epsr, d.h, 0.5, w);
    return {m(3, 1), m(2, 2)};
}

Fields RotatedFields(const RIState& s) {
    if (s.RILineType == Bifilar) return {s.RIEinc.y, s.RIHinc.z};
    return {s.RIEinc.z, s.RIHinc.y};
}

void LumpedSolution(LineName t, complexe Z1, complexe Z2, Sources src, complexe& V1, complexe& V2) {
    LumpedEndVoltages(t, Z1, Z2, src.Ie, src.Vh, V1, V2);
}

// The fields on wires 1 and 2 of the pair: the line field with the phases
// -phi and +phi.
void PairFields(const RIState& s, double k0, double S, complexe E, complexe H, complexe Ek[2], complexe Hk[2]) {
    const double phi = PairPhase(k0, S, s.RIAzimuth, s.RIInclination);
    for (int k = 0; k < 2; ++k) {
        const complexe p = ComplexExpJ((2 * (k + 1) - 3) * phi);
        Ek[k] = E * p;
        Hk[k] = H * p;
    }
}

// The low-frequency solution of the pair over ground for a coupling length len.
void PairLumped(RIState& s, int i, const LineData& d, double w, double len) {
    const double k0 = TwoPi * s.RIFreq[i] / Light;
    complexe Ek[2], Hk[2];
    PairFields(s, k0, d.S, s.RIEinc.z, s.RIHinc.y, Ek, Hk);
    const double A = d.h * len;
    modal2::Vec Ie, Vh;
    for (int k = 0; k < 2; ++k) {
        Ie.v[k] = s.CancelE ? C(0) : J(w * d.C11 * A) * Ek[k];
        Vh.v[k] = s.CancelH ? C(0) : J(w * Mu0 * A) * Hk[k];
    }
    modal2::Vec V1, V2;
    modal2::LumpedPairVoltages(LoadMatrix(s.RILine->Load1MTL), LoadMatrix(s.RILine->Load2MTL), Vh, Ie, V1, V2);
    for (int k = 0; k < 2; ++k) {
        s.RIVLoad1[i][k + 1] = V1.v[k];
        s.RIVLoad2[i][k + 1] = V2.v[k];
    }
}

// The lumped models: the whole line as one segment. The low-frequency model
// drives every single circuit with the incident field turned by the wave's
// angles (the microstrip's through its board, as the exact model does). The
// worst case couples at most lambda / 2 pi of it and drives the single circuits
// with the full amplitudes, whatever the angles, with the sign the unturned
// (end-fire) wave has: at end-fire both models then agree.
bool LumpedModel(RIState& s, int i, bool worst) {
    const LineName t = s.RILineType;
    if (!Supported(t)) return false;
    rlcgLine& line = *s.RILine;
    const LineData d(line);
    const double f = s.RIFreq[i], w = TwoPi * f;
    double len = d.L;
    if (worst) len = std::min(d.L, Light / (TwoPi * std::sqrt(d.epsr) * f));
    if (t == BifilarGnd) {
        PairLumped(s, i, d, w, len);
        return true;
    }
    Fields fld;
    if (!worst)
        fld = RotatedFields(s);
    else if (t == Bifilar)
        fld = {C(s.RIEAmpl[i]), C(s.RIHAmpl[i])};
    else
        fld = {C(s.RIEAmpl[i]), C(-s.RIHAmpl[i])};
    if (t == Microstrip) fld = Leone(fld.E, fld.H, s, d, w);
    const Sources src = SegmentSources(s, w, d.C11, d.Width(t) * len, fld.E, fld.H);
    LumpedSolution(t, line.Load1.Impedance, line.Load2.Impedance, src, s.RIVLoad1[i][1], s.RIVLoad2[i][1]);
    return true;
}

void PairExact(RIState& s, int i, const LineData& d, double w, double k0, int N, double dx, double cosPhase) {
    rlcgLine& line = *s.RILine;
    const modal2::Mat ZL1 = LoadMatrix(line.Load1MTL), ZL2 = LoadMatrix(line.Load2MTL);
    // Column 1 of T is the in-phase mode: it travels as the even mode ([2][2]);
    // column 2, the antiphase mode, as the odd mode ([1][1]).
    const complexe Zm[2] = {line.Zmodal(2, 2), line.Zmodal(1, 1)};
    const complexe Gm[2] = {line.Gamma_modal(2, 2), line.Gamma_modal(1, 1)};
    complexe Ek[2], Hk[2];
    PairFields(s, k0, d.S, s.RIEinc.z, s.RIHinc.y, Ek, Hk);
    const double dA = d.h * dx;
    modal2::Vec VF, IF;
    for (int j = 1; j <= N; ++j) {
        const double x = -d.L / 2 + (j - 0.5) * dx;
        const double d2 = d.L - (j - 0.5) * dx;
        const complexe ph = ComplexExpJ(-k0 * x * cosPhase);
        modal2::Vec Ie, Vh;
        for (int k = 0; k < 2; ++k) {
            Ie.v[k] = s.CancelE ? C(0) : J(w * (d.C11 + d.C12) * dA) * Ek[k] * ph;
            Vh.v[k] = s.CancelH ? C(0) : J(w * Mu0 * dA) * Hk[k] * ph;
        }
        modal2::AddModalForcing(Zm, Gm, d2, Vh, Ie, VF, IF);
    }
    modal2::Vec V1, V2;
    modal2::ChainPairVoltages(ZL1, ZL2, Zm, Gm, d.L, VF, IF, V1, V2);
    for (int k = 0; k < 2; ++k) {
        s.RIVLoad1[i][k + 1] = V1.v[k];
        s.RIVLoad2[i][k + 1] = V2.v[k];
    }
}

}  // namespace

void PrepareLineAt(RIState& s, int i) {
    rlcgLine& line = *s.RILine;
    line.SetParamIn("F", s.RIFreq[i]);
    line.ExtractRLCGParam(s.RILineType);
    for (int end = 1; end <= 2; ++end) {
        if (s.RINbWire == 1)
            line.ComputeLoadOneWireImpedance(end, s.RIFreq[i], 0, 0);
        else
            line.ComputeLoadMTLImpedance(end, s.RIFreq[i], 0, 0);
    }
}

modal2::Mat LoadMatrix(const LineLoadMatrix& m) {
    modal2::Mat z;
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 2; ++c) z.m[r][c] = m(r + 1, c + 1).Impedance;
    return z;
}

void LumpedEndVoltages(LineName t, complexe Z1, complexe Z2, complexe Is, complexe Vs, complexe& V1, complexe& V2) {
    const complexe Zs = Z1 + Z2, a1 = Z1 / Zs, a2 = Z2 / Zs, Zp = Z1 * Z2 / Zs;
    if (t == Bifilar) {
        V1 = Zp * Is - a1 * Vs;
        V2 = Zp * Is + a2 * Vs;
    } else {
        V1 = a1 * Vs - Zp * Is;
        V2 = -(Zp * Is + a2 * Vs);
    }
}

static complexe InputImpedance(complexe Zc, complexe Z, complexe gamma, double d) {
    const complexe th = ComplexTanh(ComplexScale(gamma, d));
    return Zc * (Z + Zc * th) / (Zc + Z * th);
}

// The voltage that a source Vc at distance d from an end of reflection Gm
// leaves on that end.
static complexe CarryToEnd(complexe Vc, complexe Gm, complexe gamma, double d) {
    const complexe one = C(1);
    const complexe e1 = ComplexExp(ComplexScale(gamma, -d)), e2 = ComplexExp(ComplexScale(gamma, -2 * d));
    return (one + Gm) / (one + Gm * e2) * e1 * Vc;
}

void AddExactSegment(const rlcgLine& line, complexe Zc, complexe gamma, double d1, double d2, complexe Is, complexe Vs,
                     complexe& V1, complexe& V2) {
    const complexe Zin1 = InputImpedance(Zc, line.Load1.Impedance, gamma, d1);
    const complexe Zin2 = InputImpedance(Zc, line.Load2.Impedance, gamma, d2);
    const complexe Zs = Zin1 + Zin2, a1 = Zin1 / Zs, a2 = Zin2 / Zs, Zp = Zin1 * Zin2 / Zs;
    V1 = V1 + CarryToEnd(Zp * Is - a1 * Vs, line.Load1.Refl, gamma, d1);
    V2 = V2 + CarryToEnd(Zp * Is + a2 * Vs, line.Load2.Refl, gamma, d2);
}

Matrix3DcomplexType Penetr_FarField_Substrat_Leone(complexe Ezinc, complexe Hyinc, double Theta, double epsr_sub,
                                                   double Hsub, double /*norm_height*/, double Puls) {
    const double k0 = Puls / Light;
    // epsr - sin^2 written as (epsr - 1) + cos^2: the same number, but an air
    // board at grazing incidence keeps the tiny vertical wave number instead
    // of 0, and the average tends to its limit 2 instead of 0 / 0.
    const double c = std::cos(Theta);
    const double q = std::sqrt((epsr_sub - 1) + c * c);
    const complexe kz = J(k0 * q);
    const complexe R = C((epsr_sub * c - q) / (epsr_sub * c + q));
    const complexe e = ComplexExp(ComplexScale(kz, -2 * Hsub));
    const complexe one = C(1);
    const complexe F = ComplexScale((one - e) * (one + R) / (kz * (one + R * e)), 1 / Hsub);
    Matrix3DcomplexType m;
    m(3, 1) = ComplexScale(F * Ezinc, 1 / epsr_sub);
    m(2, 2) = F * Hyinc;
    return m;
}

double PairPhase(double k0, double S, double azimuthDeg, double inclinationDeg) {
    return k0 * S / 2 * std::sin(azimuthDeg * DegToRad) * std::sin(inclinationDeg * DegToRad);
}

bool RI_FF_Method_LF(RIState& s, int indFreq) { return LumpedModel(s, indFreq, false); }
bool RI_FF_Method_Worst(RIState& s, int indFreq) { return LumpedModel(s, indFreq, true); }

bool RI_FF_Method_HF(RIState& s, int i) {
    for (int k = 1; k <= 2; ++k) s.RIVLoad1[i][k] = s.RIVLoad2[i][k] = C(0);
    const LineName t = s.RILineType;
    if (!Supported(t)) return false;
    rlcgLine& line = *s.RILine;
    const LineData d(line);
    const double f = s.RIFreq[i], w = TwoPi * f;
    const double lambda = Light / (std::sqrt(d.epsr) * f);
    const double k0 = TwoPi * f / Light;
    const int N = std::max(10, static_cast<int>(std::ceil(d.L / (lambda / 10))));
    const double dx = d.L / N;
    const double cosPhase = std::cos(s.RIAzimuth * DegToRad) * std::cos(s.RIElevation * DegToRad);
    if (t == BifilarGnd) {
        PairExact(s, i, d, w, k0, N, dx, cosPhase);
        return true;
    }
    const complexe Zc = C(d.Zc);
    const Fields base = t == Microstrip ? Leone(s.RIEinc.z, s.RIHinc.y, s, d, w) : RotatedFields(s);
    const double dA = d.Width(t) * dx;
    for (int j = 1; j <= N; ++j) {
        const double x = -d.L / 2 + (j - 0.5) * dx;
        const double d1 = (j - 0.5) * dx, d2 = d.L - d1;
        const complexe ph = ComplexExpJ(-k0 * x * cosPhase);
        const Sources src = SegmentSources(s, w, d.C11, dA, base.E * ph, base.H * ph);
        AddExactSegment(line, Zc, d.gamma, d1, d2, src.Ie, src.Vh, s.RIVLoad1[i][1], s.RIVLoad2[i][1]);
    }
    return true;
}

bool RI_computation_FF(RIState& s, const RIOutput& out) {
    bool ok = true;
    out.Show("Start simulation: " + std::to_string(s.RINbFreq) + " frequencies.");
    for (int i = 1; i <= s.RINbFreq && ok; ++i) {
        Point3DcomplexType e{C(0), C(0), C(s.RIEAmpl[i])}, h{C(0), C(-s.RIHAmpl[i]), C(0)};
        s.RIEinc = Matrix3DcomplexMulPoint3Dcomplex(s.RIRotWave, e);
        s.RIHinc = Matrix3DcomplexMulPoint3Dcomplex(s.RIRotWave, h);
        PrepareLineAt(s, i);
        switch (s.RIModel) {
            case 0: ok = RI_FF_Method_LF(s, i); break;
            case 1: ok = RI_FF_Method_HF(s, i); break;
            case 2: ok = RI_FF_Method_Worst(s, i); break;
            default: ok = false;
        }
        out.Show("Simulation: " + std::to_string(RoundToInt(100.0L * i / s.RINbFreq)) +
                 " % done.");
        if (ok && out.Stop()) ok = false;
    }
    for (int i = 1; i <= s.RINbFreq; ++i)
        for (int w = 1; w <= s.RINbWire; ++w) {
            s.RIVLoad1Mag[i][w] = ok ? ComplexAbs(s.RIVLoad1[i][w]) : 0;
            s.RIVLoad2Mag[i][w] = ok ? ComplexAbs(s.RIVLoad2[i][w]) : 0;
        }
    return ok;
}
