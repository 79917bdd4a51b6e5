/*
 * Computes the far field of the dipole table at one frequency on a half-circle of radius d around
 * (x0, y0, 0). The dipoles are cut into free-space elements, H is summed at each of the 37 angles,
 * and E is formed from H and the outward unit vector. Every component is floored and converted to
 * dB. FarFieldTableText prints both planes of one frequency index, so ComputeFarField has to have
 * filled plane 1 (azimuth below 45) and plane 2 beforehand.
 */
#include "nearfield/fields/far_field.h"

#include "nearfield/fields/field_compute.h"

#include "util/eng_number.h"

#include <algorithm>
#include <cmath>
#include <complex>

namespace {

constexpr double DegToRad = 0.017453292519943295;
constexpr double Pi = 3.141592653589793;

// The floor keeps log10 away from 0. A field of exactly 0 becomes 1e-12, which Db turns into -240
// + 120 = -120 dB.
double Floored(double re, double im) { return std::max(std::sqrt(re * re + im * im), FarFieldFloor); }

// Adding 120 converts dB(A/m) to dBµA/m and dB(V/m) to dBµV/m. Example: 1e-6 A/m gives -120 + 120
// = 0 dB.
double Db(double v) { return 20 * std::log10(v) + 120; }

}  // namespace

void ComputeFarField(FarFieldTables& t, const std::vector<ScanDipole>& dipoles, const FarFieldSetup& s, int freq,
                     double d, double azimuthDeg, double x0, double y0) {
    // There are only two table planes. The azimuth picks the plane, but the points themselves are
    // placed at the exact azimuth given.
    const int plane = azimuthDeg < 45 ? 1 : 2;
    // The elements of the H map, in free space: with a relative permittivity of
    // 1 each dipole's wave number is 2 pi f / 3e8 and its sub-segments lambda / 20.
    FieldSettings fs;
    fs.ScanAltitude = s.ScanAltitude;
    fs.DipoleAltitude = s.DipoleAltitude;
    fs.DielectricEpsr = 1;
    fs.ImageCount = s.ImageCount;
    // The table is copied because BuildFieldElements writes each dipole's epsEff; the caller's
    // dipoles keep their own values.
    std::vector<ScanDipole> model = dipoles;
    std::vector<std::string> notes;
    const std::vector<FieldElement> elements = BuildFieldElements(model, s.Frequency, fs, notes);
    const double ca = std::cos(Pi * azimuthDeg / 180), sa = std::sin(Pi * azimuthDeg / 180);
    for (int q = 1; q <= FarFieldAngles; ++q) {
        // q = 1..37 gives theta = -90..90 degrees. Example: q = 19 gives 0, the point straight
        // above the centre at height d.
        const double th = (5 * (q - 1) - 90) * DegToRad;
        const double p[3] = {x0 + d * std::sin(th) * ca, y0 + d * std::sin(th) * sa, d * std::cos(th)};
        // This is the unit vector from the centre to the point; its length is 1 because sin² +
        // cos² = 1.
        const double rh[3] = {(p[0] - x0) / d, (p[1] - y0) / d, p[2] / d};
        const FieldVector hv = MagneticField(elements, p[0], p[1], p[2]);
        const std::complex<double> h[3] = {hv.x, hv.y, hv.z};
        FarFieldTables::Row& row = t.Values[plane][q][freq];
        double hm[3], em[3];
        for (int a = 0; a < 3; ++a) hm[a] = Floored(h[a].real(), h[a].imag());
        // E = 377 (H x r).
        std::complex<double> e[3];
        for (int a = 0; a < 3; ++a) {
            const int b = (a + 1) % 3, c = (a + 2) % 3;
            // The indices are cyclic: a = 0 gives b = 1 and c = 2, so e_x = 377 (h_y r_z - h_z
            // r_y).
            e[a] = 377.0 * (h[b] * rh[c] - h[c] * rh[b]);
        }
        for (int a = 0; a < 3; ++a) em[a] = Floored(e[a].real(), e[a].imag());
        row[FFHx] = Db(hm[0]);
        row[FFHy] = Db(hm[1]);
        row[FFHz] = Db(hm[2]);
        // The totals are built from the already floored components, so no total falls below the
        // per-component floor.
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
            // The angle label is recomputed from q with the same formula ComputeFarField uses, so
            // labels and rows line up.
            s += std::to_string(5 * (q - 1) - 90);
            for (FarFieldQuantity v : {FFEtot, FFEx, FFEy, FFEz, FFHtot, FFHx, FFHy, FFHz}) s += ";" + FloatToStrDot(r[v]);
            s += "\n";
        }
    }
    return s;
}
