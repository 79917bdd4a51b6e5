/*
 * ForEachElement cuts each dipole into N segments along its length and M filaments across its
 * width, adds z-mirrored copies for image indices above zero, and hands every element to a
 * visitor. H and A sum local fields through SumLocal, which turns the point into the element's
 * frame with ToLocal and the result back with ToGlobal. V sums the potential directly, and E
 * combines a central-difference gradient of V with A. Nothing is cached, so one E call walks all
 * elements six times for V and once for A.
 */
#pragma once
// The near field of the dipole model written as plainly as the formulas read:
// every dipole cut again at every point, each element's local coordinates,
// its angles alpha and beta, and the field turned back to the global frame.
// The tests and the benchmark compare the program's computation with it.
#include "nearfield/fields/field_compute.h"
#include "util/scalar_math.h"

#include <cmath>
#include <complex>
#include <functional>
#include <vector>

namespace oracle {

using cplx = std::complex<double>;

// The offset from an element to the field point in the element's frame, its length r, and the two
// angles the local field formulas use.
struct Local {
    double lx, ly, lz, r, alpha, beta;
};

// Rotates by theta and phi. ToGlobal applies the transposed matrix, so a vector turned to local
// and back comes out unchanged.
inline Local ToLocal(double dx, double dy, double dz, double theta, double phi) {
    const double ct = std::cos(theta), st = std::sin(theta), cp = std::cos(phi), sp = std::sin(phi);
    Local l;
    l.lx = ct * cp * dx + ct * sp * dy - st * dz;
    l.ly = -sp * dx + cp * dy;
    l.lz = st * cp * dx + st * sp * dy + ct * dz;
    l.r = std::sqrt(l.lx * l.lx + l.ly * l.ly + l.lz * l.lz);
    l.alpha = PhaseAngle(l.ly, l.lx);
    l.beta = PhaseAngle(std::sqrt(l.lx * l.lx + l.ly * l.ly), l.lz);
    return l;
}

inline void ToGlobal(const cplx v[3], double theta, double phi, cplx out[3]) {
    const double ct = std::cos(theta), st = std::sin(theta), cp = std::cos(phi), sp = std::sin(phi);
    out[0] = ct * cp * v[0] - sp * v[1] + st * cp * v[2];
    out[1] = ct * sp * v[0] + cp * v[1] + st * sp * v[2];
    out[2] = -st * v[0] + ct * v[2];
}

// Visits every element (position, image index, the dipole, Delta, delta, M, k).
inline void ForEachElement(const std::vector<ScanDipole>& dipoles, double f, const FieldSettings& s,
                           const std::function<void(double, double, double, int, const ScanDipole&, double, double,
                                                    int, double)>& visit) {
    for (const ScanDipole& d : dipoles) {
        // Widths that are zero, negative or NaN skip the dipole, which also keeps the divisions by
        // width below finite.
        if (!(d.width > 0)) continue;
        // The effective permittivity depends on the dielectric and on the dipole's altitude over
        // its width. It sets the wavelength and k.
        const double eps = (s.DielectricEpsr - 1) / 2 / std::sqrt(1 + 12 * s.DipoleAltitude / d.width) +
                           (s.DielectricEpsr + 1) / 2;
        const double lambda = 3e8 / (std::sqrt(eps) * f);
        const double k = 6.283185307179586 / lambda;
        // A segment is a twentieth of the wavelength, or 0.002 if that is more than half the
        // dipole. For example, length 0.01 with sub 0.002 gives N = 6.
        double sub = lambda / 20;
        if (sub > d.length / 2) sub = 0.002;
        const int N = static_cast<int>(std::nearbyint(d.length / sub)) + 1;
        // M is the width over the gap from the dipole to the scan altitude, rounded. A 0 becomes 1
        // and M is capped at MaxFilaments. A negative M, with the scan below the dipole, drops the
        // dipole.
        int M = static_cast<int>(std::nearbyint(d.width / (s.ScanAltitude - s.DipoleAltitude)));
        if (M == 0) M = 1;
        if (M > MaxFilaments) M = MaxFilaments;
        if (M < 0) continue;
        const double delta = d.width / M, Delta = d.length / N;
        const double ux = std::sin(d.theta) * std::cos(d.phi), uy = std::sin(d.theta) * std::sin(d.phi),
                     uz = std::cos(d.theta);
        for (int n = 1; n <= N; ++n) {
            // Segment centres sit at odd multiples of length/(2N), one per segment of length
            // Delta.
            const double a = (2 * n - 1) * (d.length / (2.0 * N));
            for (int m = 0; m < M; ++m) {
                // Filament offsets are symmetric across the width. For example, width 1 with M 2
                // gives -0.25 and 0.25.
                const double sm = ((2 * m + 1) * delta - d.width) / 2;
                const double x = d.xb + a * ux + sm * std::sin(d.phi);
                const double y = d.yb + a * uy - sm * std::cos(d.phi);
                const double z = d.zb + a * uz;
                // Image index 0 keeps z and every later image takes -z.
                for (int l = 0; l <= s.ImageCount; ++l) visit(x, y, l == 0 ? z : -z, l, d, Delta, delta, M, k);
            }
        }
    }
}

// Sums the local vectors `field` gives for each element, turned to the global frame.
inline void SumLocal(const std::vector<ScanDipole>& dipoles, double f, const FieldSettings& s, double X, double Y,
                     double Z, cplx out[3],
                     const std::function<void(const Local&, const ScanDipole&, double, double, double, cplx[3])>& field) {
    out[0] = out[1] = out[2] = 0;
    ForEachElement(dipoles, f, s, [&](double x, double y, double z, int l, const ScanDipole& d, double Delta,
                                      double delta, int, double k) {
        // Image elements use a shifted phi in both rotations, so their local frame differs from
        // the original's.
        const double phi = l == 0 ? d.phi : d.phi - 3.141592653589793;
        const Local p = ToLocal(X - x, Y - y, Z - z, d.theta, phi);
        // A point exactly on an element adds nothing instead of dividing by r = 0.
        if (p.r == 0) return;
        cplx loc[3], g[3];
        field(p, d, Delta, delta, k, loc);
        ToGlobal(loc, d.theta, phi, g);
        for (int c = 0; c < 3; ++c) out[c] += g[c];
    });
}

inline void H(const std::vector<ScanDipole>& dipoles, double f, const FieldSettings& s, double X, double Y, double Z,
              cplx out[3]) {
    SumLocal(dipoles, f, s, X, Y, Z, out, [](const Local& p, const ScanDipole& d, double Delta, double delta, double k,
                                             cplx loc[3]) {
        // C scales the dipole's current per width by the filament width and segment length. P1 and
        // Q1 are the two radial parts, rotated by the current phase into one complex amplitude
        // along the local direction (-sin alpha, cos alpha).
        const double C = (d.currentAmplitude / d.width) * delta * Delta * k * k / 12.566370614359172;
        const double xr = k * p.r;
        const double P1 = std::sin(xr) / xr + std::cos(xr) / (xr * xr);
        const double Q1 = std::cos(xr) / xr - std::sin(xr) / (xr * xr);
        const double psi = d.currentPhase;
        const cplx Ha(C * std::sin(p.beta) * (P1 * std::cos(psi) - Q1 * std::sin(psi)),
                      C * std::sin(p.beta) * (Q1 * std::cos(psi) + P1 * std::sin(psi)));
        loc[0] = -std::sin(p.alpha) * Ha;
        loc[1] = std::cos(p.alpha) * Ha;
        loc[2] = 0.0;
    });
}

inline void A(const std::vector<ScanDipole>& dipoles, double f, const FieldSettings& s, double X, double Y, double Z,
              cplx out[3]) {
    SumLocal(dipoles, f, s, X, Y, Z, out, [](const Local& p, const ScanDipole& d, double Delta, double delta, double k,
                                             cplx loc[3]) {
        // A has only a local z part, whose phase is the current phase minus k r.
        const double CA = 1.2566e-6 * (d.currentAmplitude / d.width) * delta * Delta / 12.566370614359172;
        loc[0] = loc[1] = 0.0;
        loc[2] = CA * std::exp(cplx(0, d.currentPhase - k * p.r)) / p.r;
    });
}

inline cplx V(const std::vector<ScanDipole>& dipoles, double f, const FieldSettings& s, double X, double Y, double Z) {
    cplx sum = 0;
    const double w = 6.283185307179586 * f;
    ForEachElement(dipoles, f, s, [&](double x, double y, double z, int l, const ScanDipole& d, double Delta, double,
                                      int M, double k) {
        const double eps = (s.DielectricEpsr - 1) / 2 / std::sqrt(1 + 12 * s.DipoleAltitude / d.width) +
                           (s.DielectricEpsr + 1) / 2;
        const double r = std::sqrt((X - x) * (X - x) + (Y - y) * (Y - y) + (Z - z) * (Z - z));
        if (r == 0) return;
        // The dipole's charge is shared over segments and M filaments and scaled by w and eps.
        // Image elements add with the opposite sign.
        const cplx q = (d.chargeAmplitude * Delta / d.length) / (w * Delta * M * eps) *
                       cplx(-std::sin(d.chargePhase), std::cos(d.chargePhase));
        sum += (l == 0 ? 1.0 : -1.0) * Delta * q * std::exp(cplx(0, -k * r)) / r;
    });
    return 8991804694.457363 * sum;
}

inline void E(const std::vector<ScanDipole>& dipoles, double f, const FieldSettings& s, double X, double Y, double Z,
              cplx out[3]) {
    // The gradient comes from central differences of V with step d on each axis. E is minus that
    // gradient minus j w A, written out as real and imaginary parts.
    const double d = 2.5e-5;
    const cplx g[3] = {(V(dipoles, f, s, X + d, Y, Z) - V(dipoles, f, s, X - d, Y, Z)) / (2 * d),
                       (V(dipoles, f, s, X, Y + d, Z) - V(dipoles, f, s, X, Y - d, Z)) / (2 * d),
                       (V(dipoles, f, s, X, Y, Z + d) - V(dipoles, f, s, X, Y, Z - d)) / (2 * d)};
    cplx a[3];
    A(dipoles, f, s, X, Y, Z, a);
    const double w = 6.283185307179586 * f;
    for (int c = 0; c < 3; ++c)
        out[c] = cplx(-g[c].real() + w * a[c].imag(), -g[c].imag() - w * a[c].real());
}

}  // namespace oracle
