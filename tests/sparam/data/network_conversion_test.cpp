// The one conversion library: S, Z, Y and ABCD of a point with a reference
// impedance per port, and the change to mixed mode.
#include "sparam/data/network_conversion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

complexe C(double re, double im = 0) { return {re, im}; }

// A passive-looking matrix of n ports whose values depend on `seed`.
PortMatrix Sample(int n, int seed) {
    PortMatrix m(n);
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j) {
            const double a = 0.1 + 0.05 * ((i * 7 + j * 3 + seed) % 5);
            const double p = 0.3 * (i * 5 + j * 11 + seed * 13);
            m(i, j) = i == j ? C(0.2 * std::cos(p), 0.15 * std::sin(p)) : C(a * std::cos(p), a * std::sin(p));
        }
    return m;
}

PortMatrix FromRows(int n, const std::vector<complexe>& rows) {
    PortMatrix m(n);
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j) m(i, j) = rows[static_cast<std::size_t>((i - 1) * n + j - 1)];
    return m;
}

void ExpectNear(const PortMatrix& got, const PortMatrix& want, double tol, const std::string& what) {
    ASSERT_EQ(got.n, want.n) << what;
    for (int i = 1; i <= got.n; ++i)
        for (int j = 1; j <= got.n; ++j) {
            const double scale = std::max(1.0, std::hypot(want(i, j).Re, want(i, j).Im));
            EXPECT_NEAR(got(i, j).Re, want(i, j).Re, tol * scale) << what << " (" << i << "," << j << ")";
            EXPECT_NEAR(got(i, j).Im, want(i, j).Im, tol * scale) << what << " (" << i << "," << j << ")";
        }
}

PortMatrix Convert(NetworkKind from, NetworkKind to, const PortMatrix& x, const PortReferences& r) {
    PortMatrix out;
    EXPECT_TRUE(ConvertNetwork(from, to, x, r, out));
    return out;
}

PortMatrix Product(const PortMatrix& a, const PortMatrix& b) {
    PortMatrix c(a.n);
    for (int i = 1; i <= a.n; ++i)
        for (int j = 1; j <= a.n; ++j) {
            complexe s{0, 0};
            for (int k = 1; k <= a.n; ++k) s = ComplexAdd(s, ComplexMul(a(i, k), b(k, j)));
            c(i, j) = s;
        }
    return c;
}

PortMatrix Identity(int n) {
    PortMatrix m(n);
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j) m(i, j) = C(i == j ? 1 : 0);
    return m;
}

TEST(NetworkConversion, OnePortWorkedValues) {
    const PortReferences r50(1, C(50));
    struct Case {
        NetworkKind from, to;
        complexe in, out;
    } cases[] = {{NetworkKind::Z, NetworkKind::S, C(50), C(0)},   {NetworkKind::Z, NetworkKind::S, C(0), C(-1)},
                 {NetworkKind::S, NetworkKind::Z, C(0.5), C(150)}, {NetworkKind::S, NetworkKind::Y, C(0), C(0.02)},
                 {NetworkKind::Y, NetworkKind::S, C(0.02), C(0)},  {NetworkKind::S, NetworkKind::Z, C(0, 1), C(0, 50)}};
    for (const Case& c : cases) {
        const PortMatrix out = Convert(c.from, c.to, FromRows(1, {c.in}), r50);
        EXPECT_NEAR(out(1, 1).Re, c.out.Re, 1e-12) << int(c.from) << "->" << int(c.to);
        EXPECT_NEAR(out(1, 1).Im, c.out.Im, 1e-12) << int(c.from) << "->" << int(c.to);
    }
}

// S to each kind and back, Z and Y inverses of each other, for 1 to 6 ports on
// equal, unequal real and complex references.
TEST(NetworkConversion, RoundTripsOnEveryReferenceKind) {
    const complexe refs[][6] = {{C(50), C(50), C(50), C(50), C(50), C(50)},
                                {C(50), C(75), C(50), C(75), C(100), C(25)},
                                {C(50, 10), C(30, -5), C(75, 3), C(60), C(45, -20), C(50, 1)}};
    for (int n : {1, 2, 3, 4, 6})
        for (const auto& zc : refs) {
            const PortReferences r(n, zc);
            const PortMatrix s = Sample(n, n);
            const std::string what = std::to_string(n) + " ports, Zc1 " + std::to_string(zc[0].Im);
            const PortMatrix z = Convert(NetworkKind::S, NetworkKind::Z, s, r);
            const PortMatrix y = Convert(NetworkKind::S, NetworkKind::Y, s, r);
            ExpectNear(Convert(NetworkKind::Z, NetworkKind::S, z, r), s, 1e-12, what + " S-Z-S");
            ExpectNear(Convert(NetworkKind::Y, NetworkKind::S, y, r), s, 1e-12, what + " S-Y-S");
            ExpectNear(Product(z, y), Identity(n), 1e-12, what + " Z Y");
            if (n == 2) {
                const PortMatrix abcd = Convert(NetworkKind::S, NetworkKind::ABCD, s, r);
                ExpectNear(Convert(NetworkKind::ABCD, NetworkKind::S, abcd, r), s, 1e-12, what + " S-ABCD-S");
                const complexe z21 = z(2, 1);
                const complexe det = ComplexSub(ComplexMul(z(1, 1), z(2, 2)), ComplexMul(z(1, 2), z(2, 1)));
                ExpectNear(abcd,
                           FromRows(2, {ComplexDiv(z(1, 1), z21), ComplexDiv(det, z21), ComplexInv(z21),
                                        ComplexDiv(z(2, 2), z21)}),
                           1e-12, what + " ABCD of Z");
            }
        }
}

// The two-port power-wave form, written out: the n-port forms must agree with
// it on a network of which only ports 1 and 2 are coupled, here with port
// references 50 and 75 (and 50 on the third, decoupled port).
TEST(NetworkConversion, GeneralFormsUsePowerWavesOnUnequalReferences) {
    const complexe zc[] = {C(50), C(75), C(50)};
    const PortReferences r(3, zc);
    const complexe z11 = C(80, 20), z12 = C(30, -10), z21 = C(30, -10), z22 = C(120, -40);
    const PortMatrix z = FromRows(3, {z11, z12, C(0), z21, z22, C(0), C(0), C(0), C(40, 5)});
    const PortMatrix s = Convert(NetworkKind::Z, NetworkKind::S, z, r);
    const complexe zc1 = zc[0], zc2 = zc[1];
    const double k = 2 * std::sqrt(50.0 * 75.0);
    const complexe d = ComplexSub(ComplexMul(ComplexAdd(z11, zc1), ComplexAdd(z22, zc2)), ComplexMul(z12, z21));
    const PortMatrix want = FromRows(
        2, {ComplexDiv(ComplexSub(ComplexMul(ComplexSub(z11, ComplexConj(zc1)), ComplexAdd(z22, zc2)),
                                  ComplexMul(z12, z21)),
                       d),
            ComplexDiv(ComplexScale(z12, k), d), ComplexDiv(ComplexScale(z21, k), d),
            ComplexDiv(ComplexSub(ComplexMul(ComplexAdd(z11, zc1), ComplexSub(z22, ComplexConj(zc2))),
                                  ComplexMul(z12, z21)),
                       d)});
    PortMatrix block(2);
    for (int i = 1; i <= 2; ++i)
        for (int j = 1; j <= 2; ++j) block(i, j) = s(i, j);
    ExpectNear(block, want, 1e-12, "S of ports 1 and 2");
    // And S to Z undoes it on the same references.
    ExpectNear(Convert(NetworkKind::S, NetworkKind::Z, s, r), z, 1e-10, "Z again");
}

TEST(NetworkConversion, MatchedThroughLineHasUnitChainMatrix) {
    const PortReferences r(2, C(50));
    const PortMatrix through = FromRows(2, {C(0), C(1), C(1), C(0)});
    ExpectNear(Convert(NetworkKind::S, NetworkKind::ABCD, through, r), Identity(2), 1e-15, "ABCD");
    ExpectNear(Convert(NetworkKind::ABCD, NetworkKind::S, Identity(2), r), through, 1e-15, "S");
}

TEST(NetworkConversion, SingularPointsAreReported) {
    const PortReferences r(2, C(50));
    PortMatrix out;
    // An open circuit has no Y; a through line no Z.
    EXPECT_FALSE(ConvertNetwork(NetworkKind::Z, NetworkKind::Y, FromRows(2, {C(0), C(0), C(0), C(0)}), r, out));
    EXPECT_EQ(out(1, 1).Re, 1);
    EXPECT_FALSE(ConvertNetwork(NetworkKind::S, NetworkKind::Z, FromRows(2, {C(0), C(1), C(1), C(0)}), r, out));
    // A zero leading element pivots instead.
    PortMatrix m = FromRows(2, {C(0), C(2), C(4), C(0)});
    ASSERT_TRUE(InvertPortMatrix(m));
    ExpectNear(m, FromRows(2, {C(0), C(0.25), C(0.5), C(0)}), 1e-15, "inverse");
}

// Z11 = Z22 = 60, Z12 = Z21 = 10: Zdd 100, Zcc 35, and the mixed-mode Y is
// the inverse of the mixed-mode Z (Ydd 0.01 S, not 0.04).
TEST(NetworkConversion, MixedModeYIsTheInverseOfMixedModeZ) {
    const MixedModeBasis two(2);
    ASSERT_TRUE(two.Valid());
    const PortMatrix z = FromRows(2, {C(60), C(10), C(10), C(60)});
    PortMatrix y = z, zmm, ymm;
    ASSERT_TRUE(InvertPortMatrix(y));
    two.ToMixed(NetworkKind::Z, z, zmm);
    two.ToMixed(NetworkKind::Y, y, ymm);
    ExpectNear(zmm, FromRows(2, {C(100), C(0), C(0), C(35)}), 1e-12, "Zmm");
    ExpectNear(ymm, FromRows(2, {C(0.01), C(0), C(0), C(1 / 35.0)}), 1e-15, "Ymm");

    const MixedModeBasis four(4);
    const PortReferences r(4, C(50));
    const PortMatrix s = Sample(4, 3);
    const PortMatrix z4 = Convert(NetworkKind::S, NetworkKind::Z, s, r);
    const PortMatrix y4 = Convert(NetworkKind::S, NetworkKind::Y, s, r);
    PortMatrix z4mm, y4mm, back;
    four.ToMixed(NetworkKind::Z, z4, z4mm);
    four.ToMixed(NetworkKind::Y, y4, y4mm);
    ExpectNear(Product(z4mm, y4mm), Identity(4), 1e-12, "Zmm Ymm");
    for (NetworkKind kind : {NetworkKind::S, NetworkKind::Z, NetworkKind::Y}) {
        const PortMatrix& x = kind == NetworkKind::S ? s : kind == NetworkKind::Z ? z4 : y4;
        PortMatrix mm;
        four.ToMixed(kind, x, mm);
        four.ToSingleEnded(kind, mm, back);
        ExpectNear(back, x, 1e-12, "round trip " + std::to_string(int(kind)));
    }
}

// Two matched lines 1-2 and 3-4 with near-end coupling c and far-end coupling
// d. With the pairs taken the other way round, (+3, -1) and (+4, -2), the
// differential waves change sign only: the differential rows still hold the
// differential mode (Sdd11 = -c, Scc11 = c), the mode conversion changes sign.
TEST(NetworkConversion, SwappedTerminalsKeepTheDifferentialModeInItsRows) {
    const complexe t{0, -0.9}, c{0.1, 0.05}, d{0.02, -0.03}, o{0, 0};
    const PortMatrix s = FromRows(4, {o, t, c, d, t, o, d, c, c, d, o, t, d, c, t, o});
    const int plus[] = {3, 4}, minus[] = {1, 2};
    const MixedModeBasis swapped(4, plus, minus), normal(4);
    ASSERT_TRUE(swapped.Valid());
    PortMatrix a, b;
    swapped.ToMixed(NetworkKind::S, s, a);
    normal.ToMixed(NetworkKind::S, s, b);
    for (int i = 1; i <= 4; ++i)
        for (int j = 1; j <= 4; ++j) {
            const double sign = (i <= 2) == (j <= 2) ? 1 : -1;
            EXPECT_NEAR(a(i, j).Re, sign * b(i, j).Re, 1e-15) << i << j;
            EXPECT_NEAR(a(i, j).Im, sign * b(i, j).Im, 1e-15) << i << j;
        }
    EXPECT_NEAR(a(1, 1).Re, -c.Re, 1e-15);
    EXPECT_NEAR(a(3, 3).Re, c.Re, 1e-15);

    // Two ports, terminals (+2, -1): row 1 is the differential wave (a2 - a1) / sqrt 2.
    const int p2[] = {2}, m2[] = {1};
    const MixedModeBasis two(2, p2, m2);
    EXPECT_LT(two.M()(1, 1).Re, 0);
    EXPECT_GT(two.M()(1, 2).Re, 0);
    EXPECT_GT(two.M()(2, 1).Re, 0);
    EXPECT_GT(two.M()(2, 2).Re, 0);
}

TEST(NetworkConversion, MixedModeRefusesWhatIsNoArrangementOfThePorts) {
    const int plus[] = {1, 1}, minus[] = {3, 4};
    EXPECT_FALSE(MixedModeBasis(4, plus, minus).Valid());
    EXPECT_FALSE(MixedModeBasis(3).Valid());
    const int p[] = {1}, m[] = {3};
    EXPECT_FALSE(MixedModeBasis(2, p, m).Valid());
}

}  // namespace
