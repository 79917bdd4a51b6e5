// The elementary dipole probe: quasi-static limits, images over ground, the
// dielectric board's image series and the refusals.
#include "radiated/immunity/nf_probe.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr double Pi = 3.141592653589793;

double Abs(Point3DcomplexType v) {
    return std::sqrt(v.x.Re * v.x.Re + v.x.Im * v.x.Im + v.y.Re * v.y.Re + v.y.Im * v.y.Im + v.z.Re * v.z.Re +
                     v.z.Im * v.z.Im);
}

void ExpectNear(complexe a, complexe b, double tol) {
    EXPECT_NEAR(a.Re, b.Re, tol);
    EXPECT_NEAR(a.Im, b.Im, tol);
}

void ExpectSame(Point3DcomplexType a, Point3DcomplexType b) {
    const double tol = 1e-9 * Abs(b) + 1e-300;
    ExpectNear(a.x, b.x, tol);
    ExpectNear(a.y, b.y, tol);
    ExpectNear(a.z, b.z, tol);
}

Point3DcomplexType Sum(Point3DcomplexType a, Point3DcomplexType b) {
    return {ComplexAdd(a.x, b.x), ComplexAdd(a.y, b.y), ComplexAdd(a.z, b.z)};
}

TEST(NFProbe, NewProbeHoldsItsDefaults) {
    const NFProbe p(DipoleMagElem);
    EXPECT_EQ(p.NFProbeModel, DipoleMagElem);
    EXPECT_EQ(p.moment.Re, 1e-6);
    EXPECT_EQ(p.centre.z, 0.001);
    EXPECT_EQ(p.theta, Pi / 2);
    EXPECT_EQ(p.BoardThick, 0.0016);
    EXPECT_DOUBLE_EQ(p.bo, 2.0950934668821560);
    EXPECT_FALSE(p.ground);
}

// At kr << 1 the fields tend to the static ones: p / (4 pi eps0 r^3) with
// p = I.dl / (j w) across the axis (twice that along it), I.dl / (4 pi r^2),
// and m / (4 pi r^3) across the loop's axis (2 m / (4 pi r^3) along it).
TEST(NFProbe, QuasiStaticLimits) {
    const double f = 1e5, w = 2 * Pi * f, eps0 = 1 / (377 * 2.999e8), r = 0.01, m = 1e-3;
    struct Case {
        NFProbeType type;
        double theta, phi;
        Point3DType point;  // relative to the centre
        double E, H;        // expected moduli
    };
    const double pAcross = m / w / (4 * Pi * eps0 * r * r * r);
    const double mAcross = m / (4 * Pi * r * r * r);
    const Case cases[] = {
        {DipoleElecElem, Pi / 2, 0, {0, r, 0}, pAcross, m / (4 * Pi * r * r)},
        {DipoleElecElem, 0, 0, {r, 0, 0}, pAcross, m / (4 * Pi * r * r)},
        {DipoleElecElem, Pi / 2, Pi / 2, {0, 0, r}, pAcross, m / (4 * Pi * r * r)},
        {DipoleElecElem, Pi / 2, Pi / 2, {0, r, 0}, 2 * pAcross, 0},
        {DipoleMagElem, Pi / 2, 0, {0, r, 0}, 0, mAcross},
        {DipoleMagElem, 0, 0, {0, 0, r}, 0, 2 * mAcross},
        {DipoleMagElem, Pi / 4, Pi / 3, {0, 0, -r}, 0, mAcross * std::sqrt(3 * 0.5 + 1)},
    };
    for (const Case& c : cases) {
        NFProbe p(c.type);
        p.SetProbeMoment({m, 0});
        p.SetProbeOrientation(c.theta, c.phi);
        p.SetFrequencyProbe(f);
        p.centre = {0.002, -0.001, 0.05};
        p.SetScanPoint(p.centre.x + c.point.x, p.centre.y + c.point.y, p.centre.z + c.point.z);
        ASSERT_TRUE(c.type == DipoleMagElem ? p.ComputeFieldDipoleMagElem() : p.ComputeFieldDipoleElecElem_noDielec());
        if (c.type == DipoleElecElem) {
            EXPECT_NEAR(Abs(p.Efield), c.E, 0.005 * c.E) << c.theta << " " << c.phi;
        }
        EXPECT_NEAR(Abs(p.Hfield), c.H, 0.005 * c.H + 1e-12 * mAcross) << c.theta << " " << c.phi;
    }
}

// Over ground the field is the dipole's plus that of its mirror image, which
// for a current element keeps the vertical part of the axis and for a loop the
// horizontal one.
TEST(NFProbe, GroundAddsTheMirroredImage) {
    for (NFProbeType type : {DipoleElecElem, DipoleMagElem}) {
        const double theta = 0.7, phi = 0.3;
        auto field = [&](bool ground, double zc, double th) {
            NFProbe p(type);
            p.SetProbeMoment({2e-4, 1e-4});
            p.SetFrequencyProbe(3e8);
            p.SetProbeOrientation(th, phi);
            p.centre = {0.001, 0.0005, zc};
            p.SetGround(ground, 0.0002);
            p.SetScanPoint(0.003, -0.002, 0.004);
            EXPECT_TRUE(type == DipoleMagElem ? p.ComputeFieldDipoleMagElem() : p.ComputeFieldDipoleElecElem_noDielec());
            return std::make_pair(p.Efield, p.Hfield);
        };
        const double imageTheta = type == DipoleElecElem ? -theta : Pi - theta;
        const auto withGround = field(true, 0.002, theta);
        const auto alone = field(false, 0.002, theta);
        const auto image = field(false, 2 * 0.0002 - 0.002, imageTheta);
        ExpectSame(withGround.first, Sum(alone.first, image.first));
        ExpectSame(withGround.second, Sum(alone.second, image.second));
    }
}

// An air board (eps_r = 1) leaves only the ground image in the electric field;
// inside the board every series term vanishes from both fields.
TEST(NFProbe, AirBoardGivesTheGroundOnlyField) {
    for (double z : {0.003, 0.0016, 0.001}) {
        NFProbe a(DipoleElecElem), b(DipoleElecElem);
        for (NFProbe* p : {&a, &b}) {
            p->SetProbeOrientation(0.4, 1.1);
            p->SetFrequencyProbe(5e8);
            p->centre = {0, 0, 0.0025};
            p->SetGround(true, 0);
            p->SetBoardParam(true, 0.0016, 1);
            p->SetScanPoint(0.002, 0.001, z);
        }
        ASSERT_TRUE(a.ComputeFieldDipoleElecElem_WithDielecAndGnd());
        ASSERT_TRUE(b.ComputeFieldDipoleElecElem_noDielec());
        ExpectSame(a.Efield, b.Efield);
        if (z < 0.0016) ExpectSame(a.Hfield, b.Hfield);
    }
}

TEST(NFProbe, RefusalsKeepThePreviousField) {
    NFProbe p(DipoleMagElem);
    p.SetScanPoint(0.002, 0, 0.002);
    ASSERT_TRUE(p.ComputeFieldDipoleMagElem());
    const Point3DcomplexType before = p.Hfield;
    EXPECT_FALSE(p.ComputeFieldDipoleElecElem_noDielec());
    EXPECT_EQ(p.ReadErrorMessage(), "Only the elementary electric dipole model is supported !");
    ExpectSame(p.Hfield, before);
    p.SetGround(true, 0);
    for (double z : {0.0, std::nan("")}) {
        p.SetScanPoint(0.002, 0, z);
        p.EraseErrorMessage();
        EXPECT_FALSE(p.ComputeFieldDipoleMagElem());
        EXPECT_FALSE(p.StatusProbe);
        EXPECT_EQ(p.ReadErrorMessage(), "The probe or the scan point must be above the ground plane !");
    }
    p.SetGround(false, 0);
    EXPECT_TRUE(p.ComputeFieldDipoleMagElem());
    NFProbe e(DipoleElecElem);
    EXPECT_FALSE(e.ComputeFieldDipoleMagElem());
    EXPECT_EQ(e.ReadErrorMessage(), "Only the elementary magnetic dipole model is supported !");
}

}  // namespace
