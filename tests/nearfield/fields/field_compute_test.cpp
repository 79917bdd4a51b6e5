/*
 * Checks the field computation of the dipole model against closed forms: the effective
 * permittivity, the cutting of a dipole into sub-segments and filaments, the H field of one
 * element and of a slow segment, the ground plane as a mirrored dipole, and a lone charge. The
 * `Dipole` and `Settings` helpers build inputs in millimetres with one thread. The full maps are
 * then compared with the formulas of `field_oracle.h`, checked to be the same at one and at four
 * threads, and checked for refusals, caps, skips and cancellation. Both map tests write into one
 * shared `ScanMaps` store, in slots 2 and 3, so neither reads what the other left.
 */
#include "nearfield/fields/field_compute.h"

#include "../field_oracle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <limits>
#include <memory>

namespace {

using cplx = std::complex<double>;
constexpr double kPi = 3.14159265358979323846;

// A dipole from (xb, yb, zb) to (xh, yh, zh) in millimetres.
ScanDipole Dipole(double xb, double yb, double zb, double xh, double yh, double zh, double width_mm,
                  double amps = 1e-3, double phase = 0) {
    // Geometry is derived the same way the model would, so expected values only depend on the end
    // points given here.
    ScanDipole d;
    d.xb = xb * 1e-3;
    d.yb = yb * 1e-3;
    d.zb = zb * 1e-3;
    d.xh = xh * 1e-3;
    d.yh = yh * 1e-3;
    d.zh = zh * 1e-3;
    const double dx = d.xh - d.xb, dy = d.yh - d.yb, dz = d.zh - d.zb;
    // Floors the length at 1e-6 m, so a dipole whose ends coincide still has a nonzero length.
    d.length = std::max(1e-6, std::sqrt(dx * dx + dy * dy + dz * dz));
    d.phi = std::atan2(dy, dx);
    // atan2(0, 0) gives 0, so a vertical dipole gets phi = pi/2 instead.
    if (dx == 0 && dy == 0) d.phi = kPi / 2;
    d.theta = std::atan2(std::sqrt(dx * dx + dy * dy), dz);
    d.width = width_mm * 1e-3;
    d.currentAmplitude = amps;
    d.currentPhase = phase;
    // The name comes from the integer part of xb, e.g. a dipole starting at x = 60 mm is "L60",
    // which the notes tested below quote.
    d.name = "L" + std::to_string(static_cast<int>(xb));
    return d;
}

FieldSettings Settings(double f, int images = 0) {
    FieldSettings s;
    s.FreqMin = f;
    s.ImageCount = images;
    // One thread, so a test sees one fixed order of summation unless it raises Threads itself.
    s.Threads = 1;
    return s;
}

// Relative error: the norm of the complex difference over the norm of the expected vector.
double RelDiff(const FieldVector& a, const cplx b[3]) {
    const double n = std::sqrt(std::norm(b[0]) + std::norm(b[1]) + std::norm(b[2]));
    return std::sqrt(std::norm(a.x - b[0]) + std::norm(a.y - b[1]) + std::norm(a.z - b[2])) / n;
}

// The maps are large: one store shared by the tests of this file.
ScanMaps& Store() {
    // Allocated once on the heap and kept to the end of the run; every caller gets the same
    // object.
    static auto maps = std::make_unique<ScanMaps>();
    return *maps;
}

TEST(FieldModel, EffectivePermittivityAndCutting) {
    // Traced: (4.3 + 1) / 2 + (4.3 - 1) / 2 / sqrt(1 + 12 * 1.6 / 3) = 2.65 + 1.65 / sqrt(7.4),
    // about 3.25655.
    EXPECT_NEAR(EffectivePermittivity(4.3, 1.6e-3, 3e-3), 3.3 / 2 / std::sqrt(7.4) + 5.3 / 2, 1e-15);
    EXPECT_NEAR(EffectivePermittivity(4.3, 1.6e-3, 3e-3), 3.25655, 1e-5);
    // With a relative permittivity of 1 both terms give 1 whatever the height and width.
    EXPECT_DOUBLE_EQ(EffectivePermittivity(1, 1e-3, 1e-3), 1);

    // 10 mm along x, 1 mm wide, scan at 2 mm over conductors at 1 mm, 100 MHz.
    std::vector<ScanDipole> one{Dipole(0, 0, 1, 10, 0, 1, 1)};
    DipoleCut cut;
    std::string why;
    ASSERT_TRUE(CutDipole(one[0], 1e8, Settings(1e8), cut, why));
    EXPECT_EQ(cut.N, 6);
    EXPECT_EQ(cut.M, 1);
    EXPECT_DOUBLE_EQ(cut.SubSegmentLength, 0.002);
    EXPECT_DOUBLE_EQ(cut.Delta, 0.01 / 6);

    // 10 mm wide with the scan at 3 mm: five filaments 2 mm wide, centred at
    // -4 .. 4 mm across the axis (the offset runs along (sin phi, -cos phi)).
    FieldSettings s = Settings(1e8);
    s.ScanAltitude = 3e-3;
    std::vector<ScanDipole> wide{Dipole(0, 50, 1, 10, 50, 1, 10)};
    std::vector<std::string> notes;
    const std::vector<FieldElement> e = BuildFieldElements(wide, 1e8, s, notes);
    // Six sub-segments times five filaments. The first five elements are the filaments of the
    // first sub-segment.
    ASSERT_EQ(e.size(), 6u * 5u);
    // With phi = 0 the offset direction is (0, -1), so offsets of -4 .. 4 mm put the filaments at
    // y = 54 .. 46 mm.
    const double expectY[5] = {54e-3, 52e-3, 50e-3, 48e-3, 46e-3};
    for (int m = 0; m < 5; ++m) EXPECT_NEAR(e[static_cast<std::size_t>(m)].py, expectY[m], 1e-15);
    EXPECT_TRUE(notes.empty());

    // A long dipole at a high frequency: lambda/20 sub-segments.
    std::vector<ScanDipole> longOne{Dipole(0, 0, 1, 100, 0, 1, 1)};
    ASSERT_TRUE(CutDipole(longOne[0], 3e9, Settings(3e9), cut, why));
    // At 3 GHz the wavelength is 0.1 m, and a twentieth of it is 5 mm.
    EXPECT_DOUBLE_EQ(cut.SubSegmentLength, 0.005);
    EXPECT_EQ(cut.N, 21);
}

TEST(FieldModel, CountsThatAreNotNumbersNeverBecomeIntegers) {
    struct Case {
        double v;
        bool ok;
        int out;
    } cases[] = {{2.5, true, 2}, {3.5, true, 4}, {-0.5, true, 0}, {std::numeric_limits<double>::quiet_NaN(), false, 0},
                 {std::numeric_limits<double>::infinity(), false, 0}, {-1e300, false, 0}};
    for (const Case& c : cases) {
        int out = -7;
        EXPECT_EQ(RoundToIntChecked(c.v, out), c.ok) << c.v;
        if (c.ok) {
            EXPECT_EQ(out, c.out) << c.v;
        }
    }
    EXPECT_EQ(FieldProgressText("Compute H field", 1), "Compute H field (1%)");
    // A percentage above 100 is shown as 100.
    EXPECT_EQ(FieldProgressText("Compute H field", 150), "Compute H field (100%)");
}

TEST(FieldModel, OneSubSegmentIsTheHertzianDipole) {
    // 0.5 mm long: one sub-segment of the whole length, one filament.
    std::vector<ScanDipole> d{Dipole(20, 20, 1, 20.5, 20, 1, 1, 2e-3, 0.7)};
    const double f = 3e9;
    std::vector<std::string> notes;
    const auto el = BuildFieldElements(d, f, Settings(f), notes);
    ASSERT_EQ(el.size(), 1u);
    // Il is the current moment, 2 mA times 0.5 mm.
    const double k = 2 * kPi * f / 3e8, Il = 2e-3 * 0.5e-3;
    // The dipole's centre, halfway along its 0.5 mm in x.
    const double c[3] = {20.25e-3, 20e-3, 1e-3};
    for (const auto& p : {std::array<double, 3>{0.03, 0.025, 0.002}, std::array<double, 3>{0.01, 0.0, 0.02},
                          std::array<double, 3>{0.0203, 0.0202, 0.0011}}) {
        const double rx = p[0] - c[0], ry = p[1] - c[1], rz = p[2] - c[2];
        const double r = std::sqrt(rx * rx + ry * ry + rz * rz);
        // Balanis: H_phi = j k I l sin(theta) / (4 pi r) (1 + 1/(j k r)) e^(-jkr), along x^ x r^.
        const double rho = std::sqrt(ry * ry + rz * rz);
        const cplx Hphi = cplx(0, k) * Il * std::polar(1.0, 0.7) * (rho / r) / (4 * kPi * r) *
                          (1.0 + 1.0 / cplx(0, k * r)) * std::exp(cplx(0, -k * r));
        // For a current along x, phi-hat is x-hat cross r-hat over sin(theta), giving (0, -rz, ry)
        // / rho.
        const cplx expect[3] = {0, Hphi * (-rz / rho), Hphi * (ry / rho)};
        // A single element must reproduce the closed form to round-off, not just approximately.
        EXPECT_LT(RelDiff(MagneticField(el, p[0], p[1], p[2]), expect), 1e-12);
    }
}

TEST(FieldModel, SegmentAtLowFrequencyFollowsBiotSavart) {
    // 10 mm along x at 1 mm, 1 MHz: kr is about 2e-4.
    std::vector<ScanDipole> d{Dipole(40, 50, 1, 50, 50, 1, 1)};
    std::vector<std::string> notes;
    const auto el = BuildFieldElements(d, 1e6, Settings(1e6), notes);
    for (const auto& p : {std::array<double, 3>{0.045, 0.060, 0.002}, std::array<double, 3>{0.030, 0.058, 0.005},
                          std::array<double, 3>{0.060, 0.040, 0.002}}) {
        // Finite straight segment from x1 to x2 on the line y = 50 mm, z = 1 mm.
        const double ry = p[1] - 0.05, rz = p[2] - 0.001, rho = std::sqrt(ry * ry + rz * rz);
        // a1 and a2 are the x offsets of the segment's ends, 40 mm and 50 mm, from the field
        // point.
        const double a1 = 0.04 - p[0], a2 = 0.05 - p[0];
        const double mag = 1e-3 / (4 * kPi * rho) * (a2 / std::hypot(a2, rho) - a1 / std::hypot(a1, rho));
        const cplx expect[3] = {0, mag * (-rz / rho), mag * (ry / rho)};
        const FieldVector h = MagneticField(el, p[0], p[1], p[2]);
        // Only the real parts are compared: at kr near 2e-4 the retardation is far below the 1%
        // tolerance.
        EXPECT_LT(RelDiff({h.x.real(), h.y.real(), h.z.real()}, expect), 0.01);
    }
}

TEST(FieldModel, GroundPlaneIsTheMirroredDipole) {
    const double f = 5e8;
    FieldSettings grounded = Settings(f, 1);
    std::vector<ScanDipole> one{Dipole(30, 40, 1, 42, 47, 1, 2, 1e-3, 0.3)};
    one[0].chargeAmplitude = 2e-3;
    one[0].chargePhase = 0.4;
    // The image: same path taken from the other end, below the plane, with the
    // opposite horizontal current and the opposite charge.
    std::vector<ScanDipole> pair = one;
    // Taken from the other end at z = -1 mm: the horizontal current runs backward and the vertical
    // offset is mirrored.
    ScanDipole image = Dipole(42, 47, -1, 30, 40, -1, 2, 1e-3, 0.3);
    image.chargeAmplitude = 2e-3;
    // The added pi reverses the image's charge.
    image.chargePhase = 0.4 + kPi;
    pair.push_back(image);
    std::vector<std::string> notes;
    const auto withGround = BuildFieldElements(one, f, grounded, notes);
    const auto twoDipoles = BuildFieldElements(pair, f, Settings(f), notes);
    // The grounded build must produce exactly one element per element of the explicit pair.
    ASSERT_EQ(withGround.size(), twoDipoles.size());
    // Differences against the largest magnitude of each field over the points.
    double diff[2] = {0, 0}, largest[2] = {0, 0};
    // Every 10 mm over the grid, in both x and y, at a 2 mm height.
    for (int i = 0; i <= ScanGridLast; i += 10)
        for (int j = 0; j <= ScanGridLast; j += 10) {
            const double x = i * 1e-3, y = j * 1e-3;
            for (int which = 0; which < 2; ++which) {
                const FieldVector a = which ? ElectricField(withGround, 2 * kPi * f, x, y, 0.002)
                                            : MagneticField(withGround, x, y, 0.002);
                const FieldVector b = which ? ElectricField(twoDipoles, 2 * kPi * f, x, y, 0.002)
                                            : MagneticField(twoDipoles, x, y, 0.002);
                diff[which] = std::max(diff[which], std::sqrt(std::norm(a.x - b.x) + std::norm(a.y - b.y) +
                                                              std::norm(a.z - b.z)));
                largest[which] =
                    std::max(largest[which], std::sqrt(std::norm(b.x) + std::norm(b.y) + std::norm(b.z)));
            }
        }
    // Tolerances are relative to the largest field found, so points near a null do not inflate the
    // error.
    EXPECT_LT(diff[0], 1e-12 * largest[0]);
    EXPECT_LT(diff[1], 1e-12 * largest[1]);
}

TEST(FieldModel, ChargesAloneFollowCoulomb) {
    const double f = 1e6, w = 2 * kPi * f;
    FieldSettings s = Settings(f);
    s.DielectricEpsr = 4;
    // A current amplitude of 0 leaves only the charge term in the E field.
    std::vector<ScanDipole> d{Dipole(75, 75, 1, 77, 75, 1, 1, 0)};
    d[0].chargeAmplitude = 1e-3;
    d[0].chargePhase = 0.2;
    std::vector<std::string> notes;
    const auto el = BuildFieldElements(d, f, s, notes);
    // The dipole's whole charge j e^(j chi) Qc / (omega epsEff) at its centre.
    const cplx Q = cplx(0, 1) * std::polar(1e-3, 0.2) / (w * d[0].epsEff);
    const double c[3] = {0.076, 0.075, 0.001};
    // The point is offset (30, 40, 20) mm from the centre, about 54 mm away. Spreading the charge
    // over 2 mm shifts the field by much less than the 1% tolerance at that range.
    const double p[3] = {0.076 + 0.03, 0.075 + 0.04, 0.001 + 0.02};
    const double R[3] = {p[0] - c[0], p[1] - c[1], p[2] - c[2]};
    const double r = std::sqrt(R[0] * R[0] + R[1] * R[1] + R[2] * R[2]);
    const cplx expect[3] = {8991804694.457363 * Q * R[0] / (r * r * r), 8991804694.457363 * Q * R[1] / (r * r * r),
                            8991804694.457363 * Q * R[2] / (r * r * r)};
    EXPECT_LT(RelDiff(ElectricField(el, w, p[0], p[1], p[2]), expect), 0.01);
}

std::vector<ScanDipole> MixedModel(int count) {
    std::vector<ScanDipole> out;
    for (int n = 0; n < count; ++n) {
        // Positions cycle through 10 .. 139 mm, so every dipole lies on the scan grid with a
        // varied spread.
        const double x = 10 + (n * 37) % 130, y = 10 + (n * 53) % 130;
        // n % 7 == 3 is tested first, giving vertical dipoles from 0.2 mm to 1.4 mm. Next, n % 5
        // == 1 gives slanted ones rising to 1.5 mm. All others are horizontal, and their x extent
        // 12 - 8 * (n % 4) is negative for n % 4 of 2 or 3, so those run backward.
        ScanDipole d = n % 7 == 3   ? Dipole(x, y, 0.2, x, y, 1.4, 0.5, 1e-3 * (1 + n % 3), 0.1 * n)
                       : n % 5 == 1 ? Dipole(x, y, 1, x + 6, y + 8, 1.5, 1.5, 2e-3, -0.2 * n)
                                    : Dipole(x, y, 1, x + 12 - n % 4 * 8, y + (n % 3) * 5, 1, 3, 1e-3, 0.3 * n);
        d.chargeAmplitude = 1e-4 * (1 + n % 4);
        d.chargePhase = 0.5 * n;
        out.push_back(d);
    }
    return out;
}

TEST(FieldModel, MapsEqualThePlainFormulasAndDoNotDependOnThreads) {
    const double f = 8e8;
    FieldSettings s = Settings(f, 1);
    s.SimulateE = s.ChargesLoaded = true;
    s.DielectricEpsr = 4.3;
    s.ScanAltitude = 0.0025;
    s.Threads = 4;
    std::vector<ScanDipole> dipoles = MixedModel(12);
    ScanMaps& maps = Store();
    // Computed into slot 2 of the shared store, with images, E and charges all on.
    const FieldRun run = ComputeFieldMaps(maps, dipoles, s, 2);
    ASSERT_TRUE(run.Ok) << run.Message;
    EXPECT_TRUE(maps.Computed[2]);

    double hMax = 0, eMax = 0;
    for (int i = 0; i <= ScanGridLast; ++i)
        for (int j = 0; j <= ScanGridLast; ++j) {
            hMax = std::max(hMax, maps[HtotMap].At(i, j, 2));
            eMax = std::max(eMax, maps[EtotMap].At(i, j, 2));
        }
    double hWorst = 0, eWorst = 0;
    // The oracle is sampled every 15 mm, with rows starting at j = 3.
    for (int i = 0; i <= ScanGridLast; i += 15)
        for (int j = 3; j <= ScanGridLast; j += 15) {
            cplx h[3], e[3];
            oracle::H(dipoles, f, s, i * 1e-3, j * 1e-3, s.ScanAltitude, h);
            oracle::E(dipoles, f, s, i * 1e-3, j * 1e-3, s.ScanAltitude, e);
            const ScanMapId hr[3] = {HxReMap, HyReMap, HzReMap}, hi[3] = {HxImMap, HyImMap, HzImMap};
            const ScanMapId er[3] = {ExReMap, EyReMap, EzReMap}, ei[3] = {ExImMap, EyImMap, EzImMap};
            for (int c = 0; c < 3; ++c) {
                hWorst = std::max(hWorst, std::abs(cplx(maps[hr[c]].At(i, j, 2), maps[hi[c]].At(i, j, 2)) - h[c]));
                eWorst = std::max(eWorst, std::abs(cplx(maps[er[c]].At(i, j, 2), maps[ei[c]].At(i, j, 2)) - e[c]));
            }
        }
    // Each complex component must match the oracle within 1e-12 of the largest Htot or Etot on the
    // grid.
    EXPECT_LT(hWorst, 1e-12 * hMax);
    EXPECT_LT(eWorst, 1e-12 * eMax);

    // One thread gives the very same numbers.
    s.Threads = 1;
    std::vector<double> before;
    for (ScanMapId id : {HxReMap, HyImMap, EzReMap, ExImMap, SMagMap})
        for (int i = 0; i <= ScanGridLast; i += 7)
            for (int j = 0; j <= ScanGridLast; ++j) before.push_back(maps[id].At(i, j, 2));
    // Recomputed into the same slot with one thread. Exact equality means the values must not
    // depend on how the rows are split between threads.
    ASSERT_TRUE(ComputeFieldMaps(maps, dipoles, s, 2).Ok);
    std::size_t n = 0;
    for (ScanMapId id : {HxReMap, HyImMap, EzReMap, ExImMap, SMagMap})
        for (int i = 0; i <= ScanGridLast; i += 7)
            for (int j = 0; j <= ScanGridLast; ++j) ASSERT_EQ(before[n++], maps[id].At(i, j, 2));

    // The derived maps of the whole frequency from their components.
    const double omega = 2 * kPi * f;
    for (int i = 0; i <= ScanGridLast; i += 5)
        for (int j = 0; j <= ScanGridLast; j += 5) {
            auto at = [&](ScanMapId id) { return maps[id].At(i, j, 2); };
            const cplx H[3] = {{at(HxReMap), at(HxImMap)}, {at(HyReMap), at(HyImMap)}, {at(HzReMap), at(HzImMap)}};
            const cplx E[3] = {{at(ExReMap), at(ExImMap)}, {at(EyReMap), at(EyImMap)}, {at(EzReMap), at(EzImMap)}};
            const double tol = 1e-12;
            EXPECT_NEAR(at(HtotMap), std::sqrt(std::norm(H[0]) + std::norm(H[1]) + std::norm(H[2])), tol * hMax);
            EXPECT_NEAR(at(HtangMap), std::hypot(at(HxMap), at(HyMap)), tol * hMax);
            EXPECT_NEAR(at(HyMap), std::abs(H[1]), tol * hMax);
            // The phase maps are in degrees: arg times 180/pi.
            EXPECT_NEAR(at(EzPhaseMap), std::arg(E[2]) * 57.29577951308232, 1e-9);
            EXPECT_NEAR(at(EtangMap), std::hypot(at(ExMap), at(EyMap)), tol * eMax);
            // The complex Poynting vector, one half of E cross the conjugate of H.
            const cplx S[3] = {0.5 * (E[1] * std::conj(H[2]) - E[2] * std::conj(H[1])),
                               0.5 * (E[2] * std::conj(H[0]) - E[0] * std::conj(H[2])),
                               0.5 * (E[0] * std::conj(H[1]) - E[1] * std::conj(H[0]))};
            const double sTol = 1e-12 * eMax * hMax;
            EXPECT_NEAR(at(SxReMap), S[0].real(), sTol);
            EXPECT_NEAR(at(SzImMap), S[2].imag(), sTol);
            EXPECT_NEAR(at(SMagMap), std::sqrt(std::norm(S[0]) + std::norm(S[1]) + std::norm(S[2])), sTol);
            const double e = at(EtotMap), h = at(HtotMap);
            EXPECT_DOUBLE_EQ(at(EnergyDensityMap), 4.4271e-12 * e * e + 6.283e-7 * h * h);
            EXPECT_DOUBLE_EQ(at(ReactiveEnergyMap), (2.21355e-12 * e * e - 3.1415e-7 * h * h) * 2 * omega);
        }
}

TEST(FieldModel, RefusalsSkipsCapsAndCancel) {
    ScanMaps& maps = Store();
    const double f = 1e8;
    std::vector<ScanDipole> good{Dipole(60, 70, 1, 70, 70, 1, 1)};
    FieldSettings s = Settings(f);
    // Slot 3 of the shared store: a first good run whose value at (65, 70) the later cases compare
    // with.
    ASSERT_TRUE(ComputeFieldMaps(maps, good, s, 3).Ok);
    const double kept = maps[HyMap].At(65, 70, 3);
    ASSERT_GT(kept, 0);

    // Scan plane on the conductors: refused, the maps and their flag as they were.
    s.ScanAltitude = s.DipoleAltitude;
    // The refusal must leave both the map values and the Computed flag of slot 3 untouched.
    FieldRun run = ComputeFieldMaps(maps, good, s, 3);
    EXPECT_FALSE(run.Ok);
    EXPECT_NE(run.Message.find("scan altitude equals the dipole altitude"), std::string::npos);
    EXPECT_EQ(maps[HyMap].At(65, 70, 3), kept);
    EXPECT_TRUE(maps.Computed[3]);

    // Just above the conductors: 1000 filaments asked, 100 used, and said.
    s.ScanAltitude = s.DipoleAltitude + 1e-6;
    std::vector<std::string> notes;
    EXPECT_EQ(BuildFieldElements(good, f, s, notes).size(), 6u * MaxFilaments);
    ASSERT_EQ(notes.size(), 1u);
    // "L60" comes from the helper's naming by xb.
    EXPECT_EQ(notes[0], "Dipole L60: filaments capped to 100");

    // A dipole without width is skipped with a note; the others still count.
    s = Settings(f);
    // The zero-width dipole on the row y = 10 mm is dropped. The good one's field at (65, 70)
    // comes out exactly as before.
    std::vector<ScanDipole> mixed{Dipole(10, 10, 1, 20, 10, 1, 0), good[0]};
    run = ComputeFieldMaps(maps, mixed, s, 3);
    ASSERT_TRUE(run.Ok);
    ASSERT_EQ(run.Notes.size(), 1u);
    EXPECT_EQ(run.Notes[0], "Dipole L10 has no width: skipped");
    EXPECT_DOUBLE_EQ(maps[HyMap].At(65, 70, 3), kept);
    // Points along the skipped dipole's own row must still be finite.
    for (int i = 0; i <= ScanGridLast; i += 3) EXPECT_TRUE(std::isfinite(maps[HtotMap].At(i, 10, 3))) << i;

    // Scan below the conductors: no element, zero fields, phases of the origin.
    s.ScanAltitude = 0.0005;
    ASSERT_TRUE(ComputeFieldMaps(maps, good, s, 3).Ok);
    EXPECT_EQ(maps[HyMap].At(65, 70, 3), 0);
    EXPECT_DOUBLE_EQ(maps[HyPhaseMap].At(65, 70, 3), 90);

    // Cancelled on row 10: the flag stays clear.
    s = Settings(f);
    int rows = 0;
    // The progress callback returns false on its eleventh call, which cancels the run. A cancelled
    // run is not Ok and clears the Computed flag of slot 3.
    run = ComputeFieldMaps(maps, good, s, 3, [&](const std::string& text) {
        EXPECT_EQ(text.rfind("Compute H field (", 0), 0u);
        return ++rows <= 10;
    });
    EXPECT_TRUE(run.Cancelled);
    EXPECT_FALSE(run.Ok);
    EXPECT_EQ(rows, 11);
    EXPECT_FALSE(maps.Computed[3]);
}

}  // namespace
