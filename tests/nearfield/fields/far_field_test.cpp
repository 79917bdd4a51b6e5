// Far field of the dipole model: a short dipole against the closed-form
// Hertzian dipole, the 1/r law far out, the ground plane as dipole plus image,
// the floor, and the layout of the table file.
#include "nearfield/fields/far_field.h"

#include "util/eng_number.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <cmath>
#include <complex>
#include <memory>
#include <sstream>

namespace {

// A straight dipole from b to h (metres) carrying amplitude (A) and phase, as
// wide as one drawn with the mouse (0.5 um: one filament).
ScanDipole Dipole(double xb, double yb, double zb, double xh, double yh, double zh, double amp, double phase = 0) {
    ScanDipole d;
    d.xb = xb, d.yb = yb, d.zb = zb, d.xh = xh, d.yh = yh, d.zh = zh;
    const double dx = xh - xb, dy = yh - yb, dz = zh - zb;
    d.length = std::sqrt(dx * dx + dy * dy + dz * dz);
    d.phi = std::atan2(dy, dx);
    d.theta = std::atan2(std::sqrt(dx * dx + dy * dy), dz);
    d.currentAmplitude = amp;
    d.currentPhase = phase;
    d.width = 5e-7;
    return d;
}

double Db(double v) { return 20 * std::log10(v) + 120; }

TEST(FarField, ShortDipoleAgainstHertzianAtTheZenith) {
    auto t = std::make_unique<FarFieldTables>();
    FarFieldSetup s;
    s.Frequency = 1e8;
    const double L = 0.01, I = 0.1, D = 3;
    const std::vector<ScanDipole> d = {Dipole(-L / 2, 0, 0, L / 2, 0, 0, I)};
    ComputeFarField(*t, d, s, 1, D, 0, 0, 0);
    ComputeFarField(*t, d, s, 1, D, 90, 0, 0);
    const double k = 2 * M_PI * s.Frequency / 3e8, kr = k * D;
    const double h = I * L * k * k / (4 * M_PI) * std::abs(std::complex<double>(1 / (kr * kr), 1 / kr));
    for (int plane : {1, 2}) {
        const auto& z = t->At(plane, 19, 1);  // theta = 0
        EXPECT_NEAR(z[FFHy], Db(h), 0.05);
        EXPECT_NEAR(z[FFHtot], Db(h), 0.05);
        EXPECT_NEAR(z[FFEx], Db(377 * h), 0.05);  // H along y, E along x
        EXPECT_DOUBLE_EQ(z[FFHx], -120);           // floored components as the formula gives them
        EXPECT_DOUBLE_EQ(z[FFEy], -120);
    }
    // Broadside in the YZ plane the field keeps its size; along the dipole's
    // own axis (XZ plane, theta = +-90) it vanishes.
    EXPECT_NEAR(t->At(2, 1, 1)[FFHtot], Db(h), 0.05);
    EXPECT_DOUBLE_EQ(t->At(1, 1, 1)[FFHtot], Db(std::sqrt(3) * 1e-12));
}

TEST(FarField, DoublingTheDistanceFarOutLowersEveryValueBy6dB) {
    auto near = std::make_unique<FarFieldTables>(), far = std::make_unique<FarFieldTables>();
    FarFieldSetup s;
    s.Frequency = 1e9;  // kr of 6000 and more
    const std::vector<ScanDipole> d = {Dipole(0.07, 0.075, 0.001, 0.08, 0.076, 0.003, 1, 0.3),
                                       Dipole(0.075, 0.07, 0.001, 0.075, 0.085, 0.001, 0.5, -1)};
    int compared = 0;
    for (double az : {0.0, 90.0}) {
        ComputeFarField(*near, d, s, 3, 300, az, 0.075, 0.075);
        ComputeFarField(*far, d, s, 3, 600, az, 0.075, 0.075);
    }
    double strongest = -120;
    for (int plane : {1, 2})
        for (int q = 1; q <= FarFieldAngles; ++q)
            for (double v : near->At(plane, q, 3)) strongest = std::max(strongest, v);
    // Components 40 dB under the strongest are the traces of the dipoles' offset
    // from the centre, which fall as 1/r^2; the radiated field falls as 1/r.
    for (int plane : {1, 2})
        for (int q = 1; q <= FarFieldAngles; ++q)
            for (int v = 0; v < FarFieldQuantityCount; ++v) {
                const double a = near->At(plane, q, 3)[v], b = far->At(plane, q, 3)[v];
                if (a < strongest - 40) continue;
                EXPECT_NEAR(a - b, 6.02, 0.05) << plane << " " << q << " " << v;
                ++compared;
            }
    EXPECT_GT(compared, 200);
}

TEST(FarField, GroundPlaneIsTheDipolePlusItsImage) {
    auto withPlane = std::make_unique<FarFieldTables>(), explicitImage = std::make_unique<FarFieldTables>();
    FarFieldSetup s;
    s.Frequency = 3e8;
    const ScanDipole horizontal = Dipole(0.05, 0.06, 0.002, 0.09, 0.08, 0.002, 0.01, 0.5);
    const ScanDipole vertical = Dipole(0.07, 0.07, 0.001, 0.07, 0.07, 0.004, 0.02, -0.2);
    // The image of a horizontal current runs the other way; a vertical one the same way.
    const ScanDipole horizontalImage = Dipole(0.09, 0.08, -0.002, 0.05, 0.06, -0.002, 0.01, 0.5);
    const ScanDipole verticalImage = Dipole(0.07, 0.07, -0.004, 0.07, 0.07, -0.001, 0.02, -0.2);
    s.ImageCount = 1;
    for (double az : {0.0, 90.0}) ComputeFarField(*withPlane, {horizontal, vertical}, s, 1, 2, az, 0.075, 0.075);
    s.ImageCount = 0;
    for (double az : {0.0, 90.0})
        ComputeFarField(*explicitImage, {horizontal, vertical, horizontalImage, verticalImage}, s, 1, 2, az, 0.075,
                        0.075);
    for (int plane : {1, 2})
        for (int q = 1; q <= FarFieldAngles; ++q)
            for (int v = 0; v < FarFieldQuantityCount; ++v)
                ASSERT_NEAR(withPlane->At(plane, q, 1)[v], explicitImage->At(plane, q, 1)[v], 1e-6)
                    << plane << " " << q << " " << v;
}

TEST(FarField, TableFileLayout) {
    auto t = std::make_unique<FarFieldTables>();
    FarFieldSetup s;
    const std::vector<ScanDipole> d = {Dipole(0.07, 0.075, 0.001, 0.08, 0.075, 0.001, 0.001)};
    ComputeFarField(*t, d, s, 2, 3, 0, 0.075, 0.075);
    ComputeFarField(*t, d, s, 2, 3, 90, 0.075, 0.075);
    std::istringstream in(FarFieldTableText(*t, 2, 3, 1e8));
    std::vector<std::string> l;
    for (std::string line; std::getline(in, line);) l.push_back(line);
    ASSERT_EQ(l.size(), 1u + 2 * (3 + 37));
    const std::string title =
        "Theta (\u00b0); Etot (dB\u00b5V/m); Ex (dB\u00b5V/m); Ey (dB\u00b5V/m); Ez (dB\u00b5V/m);Htot (dB\u00b5A/m); "
        "Hx (dB\u00b5A/m); Hy (dB\u00b5A/m); Hz (dB\u00b5A/m)";
    EXPECT_EQ(l[0], "Far field at 3 m and at Freq = 100 MHz.");
    EXPECT_EQ(l[1], "*");
    EXPECT_EQ(l[2], "XZ plane (Phi = 0\u00b0)");
    EXPECT_EQ(l[3], title);
    EXPECT_EQ(l[41], "*");
    EXPECT_EQ(l[42], "YZ plane (Phi = 90\u00b0)");
    EXPECT_EQ(l[43], title);
    for (int plane = 0; plane < 2; ++plane) {
        EXPECT_EQ(l[4 + 40 * plane].substr(0, 4), "-90;");
        EXPECT_EQ(l[40 + 40 * plane].substr(0, 3), "90;");
        for (int q = 0; q < 37; ++q) {
            const std::string& row = l[4 + 40 * plane + q];
            EXPECT_EQ(std::count(row.begin(), row.end(), ';'), 8);
            EXPECT_EQ(row.find(' '), std::string::npos);
            EXPECT_NE(row.back(), ';');
        }
    }
    EXPECT_EQ(l[4 + 18], "0;" + [&] {
        std::string s;
        const auto& r = t->At(1, 19, 2);
        for (int v : {FFEtot, FFEx, FFEy, FFEz, FFHtot, FFHx, FFHy, FFHz}) s += FloatToStrDot(r[v]) + ";";
        s.pop_back();
        return s;
    }());
}

}  // namespace
