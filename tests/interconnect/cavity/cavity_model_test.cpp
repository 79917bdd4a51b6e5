#include "interconnect/cavity/cavity_model.h"

#include "util/errors.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <complex>
#include <cstdlib>
#include <new>
#include <numbers>

// Every allocation of this test program is counted, so that a test can see what
// a computation takes from the heap.
namespace {
std::atomic<long> allocations{0};
// Kept out of line: where a delete is inlined, GCC would see free() given a
// pointer from operator new and call it a mismatch, though both use malloc.
[[gnu::noinline]] void Release(void* p) noexcept { std::free(p); }
}  // namespace

void* operator new(std::size_t size) {
    ++allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { Release(p); }
void operator delete(void* p, std::size_t) noexcept { Release(p); }

namespace {

using cplx = std::complex<double>;

cplx Value(const CavityPoint& p) { return std::polar(p.Mag, p.PhaseDeg * std::numbers::pi / 180); }

std::vector<CavityPort> TwoPorts() { return {{0.025, 0.03, 0.001}, {0.07, 0.06, 0.002}}; }

// Within rel times |want| (times 1 for a value below 1).
void ExpectNear(cplx got, cplx want, double rel) {
    const double tol = rel * std::max(std::abs(want), 1.0);
    EXPECT_NEAR(got.real(), want.real(), tol) << got << " vs " << want;
    EXPECT_NEAR(got.imag(), want.imag(), tol) << got << " vs " << want;
}

TEST(CavityModel, DefaultPlaneCharacteristicsAndSweep) {
    const CavityParameters p = ReadCavityParameters(CavityTexts{});
    const CavityCharacteristics c = PlaneCharacteristics(p);
    EXPECT_EQ(CharacteristicText(c.CPlane), "249.02");
    EXPECT_EQ(CharacteristicText(c.LPlane), " 2.01");
    EXPECT_EQ(CharacteristicText(c.AntiResonance), "706.62");
    const std::vector<double> f = CavityFrequencies(p);
    ASSERT_EQ(f.size(), 100u);
    EXPECT_DOUBLE_EQ(f.front(), 1e7);
    EXPECT_NEAR(f.back(), 954.99e6, 0.01e6);
}

// The default plane with two ports beside numpy's evaluation of the same sum
// (bench/cavity_model_numpy.py with its default ports).
TEST(CavityModel, TwoPortImpedanceMatchesTheNumpySum) {
    CavityResults r;
    ComputeCavity(ReadCavityParameters(CavityTexts{}), TwoPorts(), r);
    ASSERT_EQ(r.Ports, 2);
    ASSERT_EQ(r.NbFreq, 100);
    const struct {
        int point;
        double freq;
        cplx z11, z12;
    } cases[] = {
        {1, 1e7, {1.4882535884211952, -63.797248140741253}, {1.4882534017115434, -63.899225874300669}},
        {100, 954992586.02143598, {0.64998310740741116, 7.9662040775538783}, {0.21503466022704562, 3.1858489251520736}},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(r.Z.At(1, c.point).Freq, c.freq, c.freq * 1e-12);
        ExpectNear(Value(r.Z.At(1, c.point)), c.z11, 1e-9);
        ExpectNear(Value(r.Z.At(2, c.point)), c.z12, 1e-9);
        ExpectNear(Value(r.Z.At(3, c.point)), c.z12, 1e-9);
    }
}

// S and Y at every point are the 50-ohm scattering and the admittance matrices
// of that point's Z: (I - S) Z = 50 (I + S) and Y Z = I.
TEST(CavityModel, SAndYFollowFromZ) {
    CavityResults r;
    CavityTexts t;
    t.Fmax = "100";
    ComputeCavity(ReadCavityParameters(t), TwoPorts(), r);
    for (int h = 1; h <= r.NbFreq; h += 7) {
        cplx Z[2][2], S[2][2], Y[2][2];
        for (int i = 0; i < 2; ++i)
            for (int j = 0; j < 2; ++j) {
                Z[i][j] = Value(r.Z.At(i * 2 + j + 1, h));
                S[i][j] = Value(r.S.At(i * 2 + j + 1, h));
                Y[i][j] = Value(r.Y.At(i * 2 + j + 1, h));
            }
        for (int i = 0; i < 2; ++i)
            for (int j = 0; j < 2; ++j) {
                const cplx id = i == j ? 1.0 : 0.0;
                cplx isz = 0, yz = 0;  // ((I - S) Z)(i, j) and (Y Z)(i, j)
                for (int k = 0; k < 2; ++k) {
                    isz += ((i == k ? 1.0 : 0.0) - S[i][k]) * Z[k][j];
                    yz += Y[i][k] * Z[k][j];
                }
                ExpectNear(isz, 50.0 * (id + S[i][j]), 1e-9 * (1 + std::abs(Z[0][0]) / 50));
                ExpectNear(yz, id, 1e-9);
            }
    }
}

// Orders 0 keep the static mode only: Z = j w mu0 T / (W L) / (-kt^2), a
// capacitor-like impedance; a port at the centre couples to no odd mode.
TEST(CavityModel, StaticModeAndCentrePort) {
    CavityTexts t;
    t.OrderM = t.OrderN = "0";
    CavityParameters p = ReadCavityParameters(t);
    CavityResults r;
    ComputeCavity(p, {{0.03, 0.04, 0.001}}, r);
    for (int h : {1, 50, 100}) {
        const double f = r.Z.At(1, h).Freq, w = 2 * std::numbers::pi * f;
        const double skin = std::sqrt(2 / (w * 1.2566371e-6 * 5.6e7));
        const cplx kt = w * std::sqrt(4.5 * 1.11264998745377e-17) * cplx(1, -(skin / 0.0016 + 0.01) / 2);
        ExpectNear(Value(r.Z.At(1, h)), cplx(0, w * 1.2566371e-6 * 0.0016 / 0.01) / (-kt * kt), 1e-12);
    }
    // Centre port: orders (1, 1) add nothing to the static mode.
    CavityResults centre;
    p.OrderM = p.OrderN = 1;
    ComputeCavity(p, {{0.05, 0.05, 0.001}}, centre);
    for (int h : {1, 100}) ExpectNear(Value(centre.Z.At(1, h)), Value(r.Z.At(1, h)), 1e-12);
    // Exchanging the plane's sides and the port's coordinates gives the same Z.
    CavityParameters q = ReadCavityParameters(CavityTexts{});
    q.Width = 0.12;
    q.OrderM = 20;
    q.OrderN = 30;
    CavityParameters qt = q;
    std::swap(qt.Width, qt.Length);
    std::swap(qt.OrderM, qt.OrderN);
    CavityResults a, b;
    ComputeCavity(q, {{0.02, 0.07, 0.002}}, a);
    ComputeCavity(qt, {{0.07, 0.02, 0.002}}, b);
    for (int h : {1, 60, 100}) ExpectNear(Value(a.Z.At(1, h)), Value(b.Z.At(1, h)), 1e-12);
}

// Orders outside 0 .. 999 and sweeps of more than 10010 points are refused with
// a message, the results left as they were; 999 and 10010 are taken.
TEST(CavityModel, LimitsAreRefusedWithAMessage) {
    const struct {
        const char* orderM;
        const char* fnb;
        const char* message;  // nullptr: accepted
    } cases[] = {
        {"1000", "1", CavityOrderMessage},
        {"-1", "1", CavityOrderMessage},
        {"999", "1", nullptr},
        {"0", "5006", CavityPointsMessage},  // 10012 points
        {"0", "5005", nullptr},              // 10010 points
    };
    for (const auto& c : cases) {
        CavityTexts t;
        t.OrderM = c.orderM;
        t.OrderN = "0";
        t.FNb = c.fnb;
        CavityResults r;
        ComputeCavity(ReadCavityParameters(CavityTexts{.OrderM = "0", .OrderN = "0", .FNb = "1"}), TwoPorts(), r);
        if (c.message) {
            try {
                ComputeCavity(ReadCavityParameters(t), TwoPorts(), r);
                ADD_FAILURE() << c.orderM << " " << c.fnb << " was computed";
            } catch (const CavityLimitError& e) {
                EXPECT_STREQ(e.what(), c.message);
            }
            EXPECT_EQ(r.NbFreq, 2);
        } else {
            EXPECT_NO_THROW(ComputeCavity(ReadCavityParameters(t), TwoPorts(), r)) << c.orderM << " " << c.fnb;
            EXPECT_EQ(r.Ports, 2);
        }
    }
}

// The frequency loop takes nothing from the heap: ten times the points cost the
// same number of allocations.
TEST(CavityModel, FrequencyLoopAllocatesNothing) {
    const auto count = [](const char* perDecade) {
        CavityTexts t;
        t.OrderM = t.OrderN = "10";
        t.FNb = perDecade;
        const CavityParameters p = ReadCavityParameters(t);
        CavityResults r;
        const std::vector<CavityPort> ports = TwoPorts();
        const long before = allocations.load();
        ComputeCavity(p, ports, r);
        return allocations.load() - before;
    };
    EXPECT_EQ(count("50"), count("500"));
}

TEST(CavityModel, AccessPorts) {
    const struct {
        const char *x, *y, *w;
        bool added, valid;
        const char* status;
    } cases[] = {
        {"25", "30", "1", true, true, "One Access port added at(0.025;0.03)."},
        {"25", "30", "-2", true, true, "One Access port added at(0.025;0.03)."},
        {"0", "30", "1", false, false, CavityPortOutMessage},
        {"100", "30", "1", false, false, CavityPortOutMessage},
        {"25", "100.5", "1", false, false, CavityPortOutMessage},
        {"25", "", "1", false, true, ""},
    };
    for (const auto& c : cases) {
        std::vector<CavityPort> ports;
        const AccessAddResult r = CavityAddAccess(ports, c.x, c.y, c.w, 100, 100);
        EXPECT_EQ(r.Added, c.added) << c.x << " " << c.y;
        EXPECT_EQ(r.Valid, c.valid) << c.x << " " << c.y;
        EXPECT_EQ(r.Status, c.status);
        if (c.added) {
            EXPECT_DOUBLE_EQ(ports.at(0).W, 0.001 * std::fabs(std::atof(c.w)));
        }
    }
    // A third port is ignored.
    std::vector<CavityPort> ports;
    for (int i = 0; i < 3; ++i) CavityAddAccess(ports, "10", "10", "1", 100, 100);
    EXPECT_EQ(ports.size(), 2u);
}

TEST(CavityModel, PointValuesAndCurveNames) {
    const CavityPoint p{1e6, 2, 30};
    const double phi = std::numbers::pi / 6;
    const double want[] = {2, 20 * std::log10(2 + 1e-9), 2 * std::cos(phi), 2 * std::sin(phi), 30, phi};
    for (int kind = 0; kind < 6; ++kind) EXPECT_NEAR(CavityPointValue(p, kind), want[kind], 1e-12) << kind;
    EXPECT_EQ(CavityCurveName("S21", "Mag (dB)"), "Z21 Mag (dB)");
}

}  // namespace
