/*
 * Computes the far-field E and H of the scan dipoles over an arc of observation points in one
 * vertical plane, and formats the tables as text. ComputeFarField steps theta by 5° at distance d.
 * At each point it sums each dipole's magnetic field with AddDipoleH, derives E from H and the
 * radial direction, and stores dB values of each component and total in one row chosen by plane,
 * angle and frequency index. FarFieldTableText reads those rows back for both planes and one
 * frequency index, so it shows what ComputeFarField last stored there.
 */
#include "nearfield/far_field.h"

#include "util/eng_number.h"
#include "util/scalar_math.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double DegToRad = 0.017453292519943295;
constexpr double Pi = 3.141592653589793;
constexpr double TwoPi = 6.283185307179586;
constexpr double FourPi = 12.566370614359172;

struct Complex3 {
    double re[3] = {0, 0, 0}, im[3] = {0, 0, 0};
};

// Adds the H field at p of every element of one dipole (and of its image in
// the ground plane) in free space: the dipole cut into sub-segments along its
// length and filaments across its width, each a Hertzian element.
void AddDipoleH(Complex3& h, const ScanDipole& dp, const FarFieldSetup& s, double k, const double p[3]) {
    const double L = dp.length;
    // A twentieth of the wavelength 3e8 / Frequency, or a fixed 2 mm when that is over half the
    // dipole. For 100 MHz and L = 0.1 m, seg = 0.15 > 0.05, so seg = 0.002, n = 51 and delta = 0.1
    // / 51.
    double seg = 1.5e7 / s.Frequency;
    if (seg > L / 2) seg = 0.002;
    const int n = static_cast<int>(std::lround(L / seg)) + 1;
    const double delta = L / n;
    // One filament per width equal to the height between dipole and scan plane, with at least one.
    // A negative count, from a negative width or a scan below the dipoles, adds nothing.
    int m = static_cast<int>(std::lround(dp.width / (s.ScanAltitude - s.DipoleAltitude)));
    if (m == 0) m = 1;
    if (m < 0) return;
    const double fw = dp.width / m;
    const double st = std::sin(dp.theta), ct = std::cos(dp.theta);
    const double u[3] = {st * std::cos(dp.phi), st * std::sin(dp.phi), ct};
    const double across[3] = {std::sin(dp.phi), -std::cos(dp.phi), 0};
    // Each filament carries its share of the current, I delta / w = I / M (also
    // for a dipole without width).
    const double c = (dp.currentAmplitude / m) * delta * k * k / FourPi;
    const double cpsi = std::cos(dp.currentPhase), spsi = std::sin(dp.currentPhase);
    for (int ni = 1; ni <= n; ++ni) {
        // Centre of sub-segment ni among n equal pieces, measured from the base point (xb, yb, zb)
        // along the axis u.
        const double along = (2 * ni - 1) * (L / (2 * n));
        for (int mi = 0; mi < m; ++mi) {
            // Filament centres lie symmetrically across the width: with w = 0.01 and m = 2, off is
            // -0.0025 and 0.0025.
            const double off = ((2 * mi + 1) * fw - dp.width) / 2;
            double e[3];
            for (int a = 0; a < 3; ++a) e[a] = (a == 0 ? dp.xb : a == 1 ? dp.yb : dp.zb) + along * u[a] + off * across[a];
            // l = 0 is the element itself; each later l is its ground-plane mirror, with z negated
            // and the azimuth turned by pi.
            for (int l = 0; l <= s.ImageCount; ++l) {
                const double phil = l == 0 ? dp.phi : dp.phi - Pi;
                const double cp = std::cos(phil), sp = std::sin(phil);
                const double dx = p[0] - e[0], dy = p[1] - e[1], dz = p[2] - (l == 0 ? e[2] : -e[2]);
                // The offset turned into the element's frame, where lz is its component along the
                // dipole's axis.
                const double lx = ct * cp * dx + ct * sp * dy - st * dz;
                const double ly = -sp * dx + cp * dy;
                const double lz = st * cp * dx + st * sp * dy + ct * dz;
                const double r = std::sqrt(lx * lx + ly * ly + lz * lz);
                // A point on an element would make r zero and divide by it below, so that element
                // is skipped.
                if (r == 0) continue;
                const double alpha = PhaseAngle(ly, lx);
                const double beta = PhaseAngle(std::sqrt(lx * lx + ly * ly), lz);
                const double x = k * r;
                // p1 + j q1 is (j/x + 1/x²) e^(-jx), the radiating and near terms; re and im
                // multiply it by the current's phasor cos psi + j sin psi.
                const double p1 = std::sin(x) / x + std::cos(x) / (x * x);
                const double q1 = std::cos(x) / x - std::sin(x) / (x * x);
                const double sb = std::sin(beta);
                const double re = c * sb * (p1 * cpsi - q1 * spsi);
                const double im = c * sb * (q1 * cpsi + p1 * spsi);
                // Local (-sin a, cos a, 0) back to the global frame.
                const double vx = -std::sin(alpha), vy = std::cos(alpha);
                const double g[3] = {ct * cp * vx - sp * vy, ct * sp * vx + cp * vy, -st * vx};
                for (int a = 0; a < 3; ++a) {
                    h.re[a] += re * g[a];
                    h.im[a] += im * g[a];
                }
            }
        }
    }
}

// Magnitude of one complex component, held at least at FarFieldFloor so Db never takes the log of
// zero.
double Floored(double re, double im) { return std::max(std::sqrt(re * re + im * im), FarFieldFloor); }

// A/m or V/m to dBµA/m or dBµV/m: 1e-6 gives 0 dB and 1 gives 120 dB.
double Db(double v) { return 20 * std::log10(v) + 120; }

}  // namespace

void ComputeFarField(FarFieldTables& t, const std::vector<ScanDipole>& dipoles, const FarFieldSetup& s, int freq,
                     double d, double azimuthDeg, double x0, double y0) {
    // Azimuths under 45° fill plane 1, which the text labels the XZ plane; the rest fill plane 2,
    // the YZ plane.
    const int plane = azimuthDeg < 45 ? 1 : 2;
    const double k = TwoPi * s.Frequency / 3e8;
    const double ca = std::cos(Pi * azimuthDeg / 180), sa = std::sin(Pi * azimuthDeg / 180);
    for (int q = 1; q <= FarFieldAngles; ++q) {
        // Theta runs from -90° in 5° steps from the vertical, and the point lies at distance d
        // from (x0, y0, 0) in the plane turned by the azimuth.
        const double th = (5 * (q - 1) - 90) * DegToRad;
        const double p[3] = {x0 + d * std::sin(th) * ca, y0 + d * std::sin(th) * sa, d * std::cos(th)};
        // Unit vector from the arc's centre to the point, used in the cross product below.
        const double rh[3] = {(p[0] - x0) / d, (p[1] - y0) / d, p[2] / d};
        Complex3 h;
        for (const ScanDipole& dp : dipoles) AddDipoleH(h, dp, s, k, p);
        FarFieldTables::Row& row = t.Values[plane][q][freq];
        double hm[3], em[3];
        for (int a = 0; a < 3; ++a) hm[a] = Floored(h.re[a], h.im[a]);
        // E = 377 (H x r), real and imaginary parts apart.
        Complex3 e;
        for (int a = 0; a < 3; ++a) {
            // b and c are the next two axes in cyclic order, so a = 0 gives Hy rz - Hz ry.
            const int b = (a + 1) % 3, c = (a + 2) % 3;
            e.re[a] = 377 * (h.re[b] * rh[c] - h.re[c] * rh[b]);
            e.im[a] = 377 * (h.im[b] * rh[c] - h.im[c] * rh[b]);
        }
        for (int a = 0; a < 3; ++a) em[a] = Floored(e.re[a], e.im[a]);
        row[FFHx] = Db(hm[0]);
        row[FFHy] = Db(hm[1]);
        row[FFHz] = Db(hm[2]);
        // Totals combine the floored component magnitudes, not the raw complex vector.
        row[FFHtot] = Db(std::sqrt(hm[0] * hm[0] + hm[1] * hm[1] + hm[2] * hm[2]));
        row[FFEx] = Db(em[0]);
        row[FFEy] = Db(em[1]);
        row[FFEz] = Db(em[2]);
        row[FFEtot] = Db(std::sqrt(em[0] * em[0] + em[1] * em[1] + em[2] * em[2]));
    }
}

std::string FarFieldTableText(const FarFieldTables& t, int freq, double d, double frequency) {
    static const char* title =
        "Theta (\u00b0); Etot (dB\u00b5V/m); Ex (dB\u00b5V/m); Ey (dB\u00b5V/m); Ez (dB\u00b5V/m);Htot (dB\u00b5A/m); "
        "Hx (dB\u00b5A/m); Hy (dB\u00b5A/m); Hz (dB\u00b5A/m)";
    std::string s = "Far field at " + FloatToStrDot(d) + " m and at Freq = " + FloatToStrDot(frequency / 1e6) +
                    " MHz.\n";
    for (int plane = 1; plane <= FarFieldPlanes; ++plane) {
        s += "*\n";
        s += plane == 1 ? "XZ plane (Phi = 0\u00b0)\n" : "YZ plane (Phi = 90\u00b0)\n";
        s += std::string(title) + "\n";
        for (int q = 1; q <= FarFieldAngles; ++q) {
            const FarFieldTables::Row& r = t.At(plane, q, freq);
            // Each row gives the angle in degrees, then E total and components, then H total and
            // components, separated by ';' in the title's order.
            s += std::to_string(5 * (q - 1) - 90);
            for (FarFieldQuantity v : {FFEtot, FFEx, FFEy, FFEz, FFHtot, FFHx, FFHy, FFHz}) s += ";" + FloatToStrDot(r[v]);
            s += "\n";
        }
    }
    return s;
}
