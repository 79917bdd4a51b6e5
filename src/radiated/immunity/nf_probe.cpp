/*
 * Computes the complex E and H vectors that an elementary electric or magnetic dipole produces at
 * the scan point PointCalcul. Each public computation runs Check, then sums terms through AddTerm
 * into zeroed accumulators: the dipole itself, its mirror image below the ground plane when ground
 * is set, and, for the board model, a truncated image series weighted by powers of G. AddTerm
 * turns the scan point into the dipole's frame, evaluates the spherical components there and turns
 * them back. Puls and bo follow the frequency only through SetFrequencyProbe.
 */
#include "radiated/immunity/nf_probe.h"

#include <cmath>
#include <complex>

namespace {

constexpr double TwoPi = 6.283185307179586477;
constexpr double FourPi = 12.566370614359172;
constexpr double Light = 2.999e8;
constexpr double Mu0 = 1.2566370614359173e-6;
constexpr double WaveZ = 377;

using cplx = std::complex<double>;

cplx Std(complexe c) { return {c.Re, c.Im}; }
void Add(complexe& a, cplx b) {
    a.Re += b.real();
    a.Im += b.imag();
}

}  // namespace

NFProbe::NFProbe(NFProbeType type) { InitNFProbe(type); }

// Defaults are a 1e-6 moment 1 mm above the origin, the axis along x, no ground or board, and 100
// MHz; the error state and the last fields are left untouched.
void NFProbe::InitNFProbe(NFProbeType type) {
    NFProbeModel = type;
    moment = {1e-6, 0};
    centre = {0, 0, 0.001};
    theta = 1.5707963267948966;
    phi = 0;
    epsr = ur = 1;
    ground = BoardDielecLayer = false;
    Zground = 0;
    BoardEpsr = 1;
    BoardThick = 0.0016;
    PointCalcul = {0, 0, 0};
    SetFrequencyProbe(1e8);
}

// Puls is the angular frequency and bo the free-space wave number: 1e8 Hz gives about 2.095 rad/m.
void NFProbe::SetFrequencyProbe(double hz) {
    FreqCalcul = hz;
    Puls = TwoPi * hz;
    bo = TwoPi * hz / Light;
}

bool NFProbe::Fail(const char* text) {
    StatusProbe = false;
    MessageError = text;
    return false;
}

// With ground set, the scan point and the dipole centre must both lie strictly above Zground.
bool NFProbe::Check(NFProbeType wanted) {
    if (NFProbeModel != wanted)
        return Fail(wanted == DipoleMagElem ? "Only the elementary magnetic dipole model is supported !"
                                            : "Only the elementary electric dipole model is supported !");
    // Written so that a NaN altitude fails too.
    if (ground && !(PointCalcul.z > Zground && centre.z > Zground))
        return Fail("The probe or the scan point must be above the ground plane !");
    return true;
}

void NFProbe::AddTerm(double zs, double th, double magFactor, double elecFactor, Point3DcomplexType& E,
                      Point3DcomplexType& H) const {
    // M = Rz(phi) Ry(th) takes the dipole's frame (axis along z') to the global one.
    const double ct = std::cos(th), st = std::sin(th), cp = std::cos(phi), sp = std::sin(phi);
    const double M[3][3] = {{cp * ct, -sp, cp * st}, {sp * ct, cp, sp * st}, {-st, 0, ct}};
    const double d[3] = {PointCalcul.x - centre.x, PointCalcul.y - centre.y, PointCalcul.z - zs};
    double l[3];
    // M is a rotation, so its transpose maps d into the dipole frame.
    for (int i = 0; i < 3; ++i) l[i] = M[0][i] * d[0] + M[1][i] * d[1] + M[2][i] * d[2];
    const double r = std::sqrt(l[0] * l[0] + l[1] * l[1] + l[2] * l[2]);
    const double vt = std::acos(l[2] / r), vp = std::atan2(l[1], l[0]);
    const double k = bo, u = k * r;
    const cplx W(std::cos(u), -std::sin(u));
    // A, B and D hold the 1/u, 1/u^2 and 1/u^3 terms; at u = 1 they are 1 + j, 1 - j and 1, and
    // for u well below 1 the 1/u^3 terms dominate.
    const cplx A(1 / (u * u), 1 / u), B(1 / (u * u), -1 / (u * u * u)), D(1 / (u * u), 1 / u - 1 / (u * u * u));
    const double s = std::sin(vt), c = std::cos(vt);
    cplx Es[3], Hs[3];  // r, theta, phi
    if (NFProbeModel == DipoleElecElem) {
        // C0 A W is the moment times (1/(4 pi r^2) + j k/(4 pi r)) e^{-jkr}, the current element's
        // H_phi factor.
        const cplx C0 = k * k / FourPi * Std(moment);
        Hs[2] = magFactor * s * (A * W * C0);
        Es[0] = elecFactor * 2 * WaveZ * c * (B * W * C0);
        Es[1] = elecFactor * WaveZ * s * (D * W * C0);
    } else {
        // The loop is the dual: the extra j omega mu0 gives E_phi directly and gives H through 1 /
        // WaveZ.
        const cplx C0 = cplx(0, Puls * Mu0 * k * k / FourPi) * Std(moment);
        Es[2] = elecFactor * -s * (A * W * C0);
        Hs[0] = magFactor * 2 * c / WaveZ * (B * W * C0);
        Hs[1] = magFactor * s / WaveZ * (D * W * C0);
    }
    const double sp2 = std::sin(vp), cp2 = std::cos(vp);
    auto toGlobal = [&](const cplx v[3], Point3DcomplexType& out) {
        const cplx loc[3] = {s * cp2 * v[0] + c * cp2 * v[1] - sp2 * v[2], s * sp2 * v[0] + c * sp2 * v[1] + cp2 * v[2],
                             c * v[0] - s * v[1]};
        complexe* o[3] = {&out.x, &out.y, &out.z};
        for (int i = 0; i < 3; ++i) Add(*o[i], M[i][0] * loc[0] + M[i][1] * loc[1] + M[i][2] * loc[2]);
    };
    toGlobal(Es, E);
    toGlobal(Hs, H);
}

bool NFProbe::ComputeFieldDipoleMagElem() {
    if (!Check(DipoleMagElem)) return false;
    Point3DcomplexType E{}, H{};
    AddTerm(centre.z, theta, 1, 1, E, H);
    // The image axis pi - theta keeps the horizontal part of the magnetic dipole and reverses its
    // vertical part.
    if (ground) AddTerm(2 * Zground - centre.z, M_PI - theta, 1, 1, E, H);
    Efield = E;
    Hfield = H;
    return true;
}

bool NFProbe::ComputeFieldDipoleElecElem_noDielec() {
    if (!Check(DipoleElecElem)) return false;
    Point3DcomplexType E{}, H{};
    AddTerm(centre.z, theta, 1, 1, E, H);
    // The image axis -theta reverses the electric dipole's horizontal part and keeps its vertical
    // part.
    if (ground) AddTerm(2 * Zground - centre.z, -theta, 1, 1, E, H);
    Efield = E;
    Hfield = H;
    return true;
}

bool NFProbe::ComputeFieldDipoleElecElem_WithDielecAndGnd() {
    if (!Check(DipoleElecElem)) return false;
    const double T = BoardThick, top = Zground + T;
    // This is the surface reflection factor: epsr 4.4 gives -3.4 / 5.4, about -0.63.
    const double G = (1 - BoardEpsr) / (1 + BoardEpsr);
    const double Pz = PointCalcul.z, a = Pz - top, b = centre.z - top;
    Point3DcomplexType E{}, H{};
    if (Pz >= top) {
        AddTerm(centre.z, theta, 1, 1, E, H);
        AddTerm(2 * Zground - centre.z, -theta, 1 - G * G, 1 - G * G, E, H);
        AddTerm(2 * top - centre.z, theta, 1, -G, E, H);
        double g = G;  // G^(2n-1)
        // Twenty image pairs truncate the series; at G = -0.63 the last weights are near 1e-8.
        for (int n = 1; n <= 20; ++n, g *= G * G) {
            AddTerm(Pz - (a + b + 4 * n * T), -theta, 1, (1 - G * G) * g, E, H);
            AddTerm(Pz - (a + b + (4 * n + 2) * T), -theta, 1, (1 - G * G) * g * G, E, H);
        }
    } else {
        const double f = 1 + G;
        AddTerm(centre.z, theta, f, f, E, H);
        AddTerm(2 * Zground - centre.z, -theta, f, f, E, H);
        double g = G;
        for (int n = 1; n <= 20; ++n, g *= G * G) {
            const double odd = g * f, even = g * G * f;
            AddTerm(Pz - (a + b + 4 * n * T), -theta, -odd, -odd, E, H);
            AddTerm(Pz - (a - b - 4 * n * T), -theta, even, -even, E, H);
            AddTerm(Pz - (a + b + (4 * n + 2) * T), -theta, even, -even, E, H);
            AddTerm(Pz - (a - b - (4 * n - 2) * T), -theta, -odd, odd, E, H);
        }
    }
    Efield = E;
    Hfield = H;
    return true;
}
