/*
 * Computes the voltages that a near-field dipole induces at both ends of the line, for each
 * frequency of the plan. RI_computation_NF sets up one probe, then for each frequency prepares the
 * line and calls the low-frequency, exact or worst-case method chosen by RIModel. Each method
 * divides the line into NFSegments segments and samples the probe's E and H fields at segment
 * centres. It turns them into shunt current and series voltage sources. Results go into RIVLoad1
 * and RIVLoad2 by frequency index i and wire, both 1-based, and their magnitudes are stored at the
 * end.
 */
#include "radiated/immunity/nf_coupling.h"

#include "radiated/immunity/modal2x2.h"
#include "radiated/immunity/ri_farfield.h"
#include "util/rounding.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double Pi = 3.141592653589793;
constexpr double TwoPi = 6.283185307179586;
constexpr double Mu0 = 1.2566371e-6;
constexpr double Light = 2.999e8;

// Local operators, so that the coupling formulas read as plain complex arithmetic.
complexe operator+(complexe a, complexe b) { return ComplexAdd(a, b); }
complexe operator-(complexe a, complexe b) { return ComplexSub(a, b); }
complexe operator*(complexe a, complexe b) { return ComplexMul(a, b); }
complexe operator/(complexe a, complexe b) { return ComplexDiv(a, b); }
complexe C(double re) { return MakeComplex(re, 0); }
complexe J(double im) { return MakeComplex(0, im); }

// One evaluation of the line and the probe's geometry at one frequency.
struct Setup {
    LineName t;
    double L, H, S, diam, epsr, C11, C12, w;
    NFSegmentation seg;
};

// Reads the geometry and per-unit-length capacitances from the line already prepared for this
// frequency. The segmentation depends on the vertical distance from the probe centre to the line
// and fails when that distance is zero.
bool Prepare(const RIState& s, int i, Setup& u, std::string& error) {
    rlcgLine& l = *s.RILine;
    u.t = s.RILineType;
    u.L = l.GetParamIn("Leng");
    u.H = l.GetParamIn("H");
    u.S = l.GetParamIn("S");
    u.diam = l.GetParamIn("Diam");
    u.epsr = l.GetParamIn("epsr");
    u.C11 = l.GetParamOut("C11PUL");
    u.C12 = l.GetParamOut("C12PUL");
    u.w = TwoPi * s.RIFreq[i];
    // The free pair lies in the plane z = 0; the others have their height H.
    const double lineZ = u.t == Bifilar ? 0 : u.H;
    u.seg = NFSegments(u.L, u.epsr, s.RIFreq[i], std::fabs(s.RIProbeCentre.z - lineZ));
    error = u.seg.error;
    return error.empty();
}

// The ground and board of the line type, then the field at (x, y, z): the E
// and H components that drive the line, zero where the cancel boxes say so.
struct Sample {
    complexe E, H;
};

// Sets a ground plane for every type but Bifilar, and a dielectric board of height H and epsr only
// for Microstrip.
void PlaceProbe(NFProbe& p, const Setup& u) {
    p.SetGround(u.t != Bifilar, 0);
    if (u.t == Microstrip)
        p.SetBoardParam(true, u.H, u.epsr);
    else
        p.SetBoardParam(false, 0, 0);
}

bool Field(const RIState& s, NFProbe& p, const Setup& u, double x, double y, Sample& out, std::string& error) {
    // Bifilar is sampled in its own plane, the other types halfway between the conductor and
    // ground.
    p.SetScanPoint(x, y, u.t == Bifilar ? 0 : u.H / 2);
    bool ok;
    // Disturbance 1 or 4 uses the magnetic dipole. Otherwise the electric dipole is used, with
    // board and ground only for Microstrip.
    if (s.RIDisturbance == 1 || s.RIDisturbance == 4)
        ok = p.ComputeFieldDipoleMagElem();
    else if (u.t == Microstrip)
        ok = p.ComputeFieldDipoleElecElem_WithDielecAndGnd();
    else
        ok = p.ComputeFieldDipoleElecElem_noDielec();
    if (!ok) {
        error = p.ReadErrorMessage();
        return false;
    }
    // Bifilar takes Ey across the pair and Hz normal to its loop. The others take Ez between wire
    // and ground and Hy normal to that loop.
    if (u.t == Bifilar)
        out = {p.Efield.y, p.Hfield.z};
    else
        out = {p.Efield.z, p.Hfield.y};
    if (s.CancelE) out.E = C(0);
    if (s.CancelH) out.H = C(0);
    return true;
}

// The loop width that turns one segment into an area: S + diam for Bifilar, H for the other types.
double Width(const Setup& u) { return u.t == Bifilar ? u.S + u.diam : u.H; }
// Centre of 1-based segment k on a line running from -L/2 to L/2. For example, L = 1 and N = 5
// give -0.4 for k = 1 and 0.4 for k = 5.
double SegmentX(const Setup& u, int k) { return -u.L / 2 + (k - 0.5) * u.seg.dx; }
bool Single(LineName t) { return t == Microstrip || t == WireAboveGnd || t == Bifilar; }

// Only wires 1 and 2 are cleared, as these are the ones that every method accumulates into or
// stores to.
void Zero(RIState& s, int i) {
    for (int w = 1; w <= 2; ++w) s.RIVLoad1[i][w] = s.RIVLoad2[i][w] = C(0);
}

// The pair over ground in modal form: the in-phase column of T travels as the
// even mode ([2][2] of the line's modal data), the antiphase one as the odd.
void PairModes(rlcgLine& l, complexe Zm[2], complexe Gm[2]) {
    Zm[0] = l.Zmodal(2, 2);
    Zm[1] = l.Zmodal(1, 1);
    Gm[0] = l.Gamma_modal(2, 2);
    Gm[1] = l.Gamma_modal(1, 1);
}

void StorePair(RIState& s, int i, const modal2::Vec& V1, const modal2::Vec& V2) {
    for (int k = 0; k < 2; ++k) {
        s.RIVLoad1[i][k + 1] = V1.v[k];
        s.RIVLoad2[i][k + 1] = V2.v[k];
    }
}

bool PairExact(RIState& s, int i, NFProbe& p, const Setup& u, std::string& error) {
    rlcgLine& l = *s.RILine;
    complexe Zm[2], Gm[2];
    PairModes(l, Zm, Gm);
    // Per wire and segment, the shunt current is jw(C11 + C12)A E and the series voltage jw Mu0 A
    // H, with A = H dx. d2 is the distance from the segment centre to end 2.
    const double A = u.H * u.seg.dx;
    modal2::Vec VF, IF;
    for (int k = 1; k <= u.seg.N; ++k) {
        const double x = SegmentX(u, k), d2 = u.L - (k - 0.5) * u.seg.dx;
        modal2::Vec Is, Vs;
        for (int w = 0; w < 2; ++w) {
            Sample f;
            // w = 0 samples the wire at y = -S/2, and w = 1 the one at y = +S/2.
            if (!Field(s, p, u, x, (2 * (w + 1) - 3) * u.S / 2, f, error)) return false;
            Is.v[w] = J(u.w * (u.C11 + u.C12) * A) * f.E;
            Vs.v[w] = J(u.w * Mu0 * A) * f.H;
        }
        modal2::AddModalForcing(Zm, Gm, d2, Vs, Is, VF, IF);
    }
    modal2::Vec V1, V2;
    // VF and IF start at zero and by now hold the superposed forcing of all N segments.
    modal2::ChainPairVoltages(LoadMatrix(l.Load1MTL), LoadMatrix(l.Load2MTL), Zm, Gm, u.L, VF, IF, V1, V2);
    StorePair(s, i, V1, V2);
    return true;
}

}  // namespace

NFSegmentation NFSegments(double L, double epsr, double f, double d) {
    NFSegmentation r;
    // The negated test also rejects a NaN distance.
    if (!(d > 0)) {
        r.error = "The dipole must not lie at the height of the line !";
        return r;
    }
    const double lambda = Light / (std::sqrt(epsr) * f);
    // Segments are kept no longer than a twentieth of the wavelength in the dielectric, then no
    // longer than d. Example: L = 0.1, epsr = 1 and f = 1e9 give lambda about 0.3 and n = 7. With
    // d = 0.01, L/n is about 0.0143 > d, so n = 10, which is made odd to 11 below, giving dx about
    // 0.0091.
    double n = std::ceil(L / (lambda / 20));
    if (L / n > d) n = std::ceil(L / d);
    // f = 0 or L = 0 gives n = 0 or NaN, which lands here.
    if (!std::isfinite(n) || !(n >= 1)) {
        r.error = "The line cannot be divided into segments at this frequency !";
        return r;
    }
    if (n > NFMaxSegments) {
        n = NFMaxSegments;
        r.capped = true;
    }
    r.N = static_cast<int>(n);
    // An odd count puts the centre of the middle segment at x = 0.
    if (r.N % 2 == 0) ++r.N;
    r.dx = L / r.N;
    return r;
}

bool RI_NF_Method_LF(RIState& s, int i, NFProbe& p, std::string& error) {
    Zero(s, i);
    Setup u;
    if (!Prepare(s, i, u, error)) return false;
    PlaceProbe(p, u);
    rlcgLine& l = *s.RILine;
    if (u.t == BifilarGnd) {
        // Sampled once per wire at the middle, weighted by one segment's area.
        const double A = u.H * u.seg.dx;
        modal2::Vec Is, Vs;
        for (int w = 0; w < 2; ++w) {
            Sample f;
            if (!Field(s, p, u, 0, (2 * (w + 1) - 3) * u.S / 2, f, error)) return false;
            Is.v[w] = J(u.w * u.C11 * A) * f.E;
            Vs.v[w] = J(u.w * Mu0 * A) * f.H;
        }
        modal2::Vec V1, V2;
        modal2::LumpedPairVoltages(LoadMatrix(l.Load1MTL), LoadMatrix(l.Load2MTL), Vs, Is, V1, V2);
        StorePair(s, i, V1, V2);
        return true;
    }
    // Types other than the pair over ground and the three single-line types keep zero voltages and
    // still succeed.
    if (!Single(u.t)) return true;
    const double A = Width(u) * u.seg.dx;
    // The E-field source has its sign reversed for Bifilar.
    const double sign = u.t == Bifilar ? -1 : 1;
    // Each segment acts as one lumped source between the end loads, and the end voltages of all
    // segments are summed on wire 1.
    for (int k = 1; k <= u.seg.N; ++k) {
        Sample f;
        if (!Field(s, p, u, SegmentX(u, k), 0, f, error)) return false;
        complexe V1, V2;
        LumpedEndVoltages(u.t, l.Load1.Impedance, l.Load2.Impedance, J(sign * u.w * u.C11 * A) * f.E,
                          J(u.w * Mu0 * A) * f.H, V1, V2);
        s.RIVLoad1[i][1] = s.RIVLoad1[i][1] + V1;
        s.RIVLoad2[i][1] = s.RIVLoad2[i][1] + V2;
    }
    return true;
}

bool RI_NF_Method_Worst(RIState& s, int i, NFProbe& p, std::string& error) {
    // The pair over ground has no worst-case form here and uses the exact method instead.
    if (s.RILineType == BifilarGnd) return RI_NF_Method_HF(s, i, p, error);
    Zero(s, i);
    Setup u;
    if (!Prepare(s, i, u, error)) return false;
    if (!Single(u.t)) return true;
    PlaceProbe(p, u);
    rlcgLine& l = *s.RILine;
    // Probe x measured from end 1 and clamped to the line. For example, L = 0.2 and probe x =
    // -0.15 give -0.05, which is clamped to 0.
    const double xd = std::clamp(s.RIProbeCentre.x + u.L / 2, 0.0, u.L);
    const complexe Zc = C(l.GetParamOut("Zc")), g = l.GetParamComplexOut("Gamma");
    complexe Eavg = C(0), Havg = C(0);
    // The fields are averaged over all segments and applied as one source of area Width times L at
    // xd.
    for (int k = 1; k <= u.seg.N; ++k) {
        Sample f;
        if (!Field(s, p, u, SegmentX(u, k), 0, f, error)) return false;
        Eavg = Eavg + f.E;
        Havg = Havg + f.H;
    }
    Eavg = ComplexScale(Eavg, 1.0 / u.seg.N);
    Havg = ComplexScale(Havg, 1.0 / u.seg.N);
    const double a = Width(u) * u.L;
    const complexe AE = J(u.w * u.C11 * a), AH = J(u.w * Mu0 * a), one = C(1);
    const complexe r1 = l.Load1.Refl, r2 = l.Load2.Refl;
    auto e = [&](double len) { return ComplexExp(ComplexScale(g, -len)); };
    // Dn is the round-trip term 1 - r1 r2 exp(-2gL), doubled. K1 and K2 carry the wave from xd to
    // each end through (1 + r), while R1 and R2 carry the round trip from xd to the opposite end
    // and back.
    const complexe Dn = ComplexScale(one - r1 * r2 * e(2 * u.L), 2);
    const complexe R2 = r2 * e(2 * (u.L - xd)), K1 = (one + r1) / Dn * e(xd);
    const complexe R1 = r1 * e(2 * xd), K2 = (one + r2) / Dn * e(u.L - xd);
    // The E term enters through Zc with (1 + R), and the H term with (1 - R), with opposite signs
    // at the two ends.
    s.RIVLoad1[i][1] = AE * Zc * K1 * (one + R2) * Eavg - AH * K1 * (one - R2) * Havg;
    s.RIVLoad2[i][1] = AE * Zc * K2 * (one + R1) * Eavg + AH * K2 * (one - R1) * Havg;
    return true;
}

bool RI_NF_Method_HF(RIState& s, int i, NFProbe& p, std::string& error) {
    Zero(s, i);
    Setup u;
    if (!Prepare(s, i, u, error)) return false;
    PlaceProbe(p, u);
    // The pair over ground takes the modal chain solution. Single lines sum each segment's exact
    // contribution, using its distances d1 and L - d1 to the two ends.
    if (u.t == BifilarGnd) return PairExact(s, i, p, u, error);
    if (!Single(u.t)) return true;
    rlcgLine& l = *s.RILine;
    const complexe Zc = C(l.GetParamOut("Zc")), g = l.GetParamComplexOut("Gamma");
    const double A = Width(u) * u.seg.dx;
    const double sign = u.t == Bifilar ? -1 : 1;
    for (int k = 1; k <= u.seg.N; ++k) {
        Sample f;
        if (!Field(s, p, u, SegmentX(u, k), 0, f, error)) return false;
        // d1 is the distance from end 1 to the centre of the segment.
        const double d1 = (k - 0.5) * u.seg.dx;
        AddExactSegment(l, Zc, g, d1, u.L - d1, J(sign * u.w * u.C11 * A) * f.E, J(u.w * Mu0 * A) * f.H,
                        s.RIVLoad1[i][1], s.RIVLoad2[i][1]);
    }
    return true;
}

bool RI_computation_NF(RIState& s, const RIOutput& out) {
    // Only disturbances 1 and 2 run. Any other value skips the loop and returns false with zeroed
    // magnitudes.
    bool ok = s.RIDisturbance == 1 || s.RIDisturbance == 2;
    NFProbe probe(s.RIDisturbance == 1 ? DipoleMagElem : DipoleElecElem);
    probe.centre = s.RIProbeCentre;
    // The probe angles are held in degrees and converted to radians here.
    probe.SetProbeOrientation(Pi * s.RIProbeTheta / 180, Pi * s.RIProbePhi / 180);
    probe.Zground = 0;
    std::string error;
    bool warned = false;
    if (ok) out.Show("Start simulation: " + std::to_string(s.RINbFreq) + " frequencies.");
    for (int i = 1; i <= s.RINbFreq && ok; ++i) {
        PrepareLineAt(s, i);
        probe.SetProbeMoment(C(s.RIMoment[i]));
        probe.SetFrequencyProbe(s.RIFreq[i]);
        // RIModel 0, 1 and 2 select the low-frequency, exact and worst-case methods. Any other
        // value stops the run.
        switch (s.RIModel) {
            case 0: ok = RI_NF_Method_LF(s, i, probe, error); break;
            case 1: ok = RI_NF_Method_HF(s, i, probe, error); break;
            case 2: ok = RI_NF_Method_Worst(s, i, probe, error); break;
            default: ok = false;
        }
        // The segment count is recomputed from Prepare's inputs, so that a capped segmentation is
        // warned about only once per run.
        if (!warned && ok) {
            rlcgLine& l = *s.RILine;
            const double lineZ = s.RILineType == Bifilar ? 0 : l.GetParamIn("H");
            if (NFSegments(l.GetParamIn("Leng"), l.GetParamIn("epsr"), s.RIFreq[i],
                           std::fabs(s.RIProbeCentre.z - lineZ)).capped) {
                warned = true;
                RIMessage("The line is divided into at most " + std::to_string(NFMaxSegments) +
                              " segments: the dipole is too close to the line for the frequency.",
                          "Warning");
            }
        }
        // Progress is shown as a rounded percentage; for example, frequency 1 of 4 gives 25.
        out.Show("Simulation: " + std::to_string(RoundToInt(100.0L * i / s.RINbFreq)) + " % done.");
        // Stop is polled only after a successful frequency, and asking to stop ends the loop as a
        // failure.
        if (ok && out.Stop()) ok = false;
    }
    // A method's error is reported once, after the loop.
    if (!error.empty()) RIMessage(error, "Error");
    // On failure every magnitude is zero, even for frequencies computed before the failure.
    for (int i = 1; i <= s.RINbFreq; ++i)
        for (int w = 1; w <= s.RINbWire; ++w) {
            s.RIVLoad1Mag[i][w] = ok ? ComplexAbs(s.RIVLoad1[i][w]) : 0;
            s.RIVLoad2Mag[i][w] = ok ? ComplexAbs(s.RIVLoad2[i][w]) : 0;
        }
    return ok;
}
