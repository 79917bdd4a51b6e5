// SParamMatrix: ports, frequencies, core and buffer, the buffer conversions,
// the extracted quantities and the mixed mode; and the older Sparam, which
// converts through the same library.
#include "sparam/data/sparam_matrix.h"
#include "sparam/data/sparam_object.h"

#include "common/test_folder.h"
#include "sparam/touchstone/touchstone.h"
#include "util/errors.h"
#include "util/random.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

complexe C(double re, double im = 0) { return {re, im}; }

// Absolute tolerance up to magnitude 1, relative above; a tolerance of 0 asks for equality.
void ExpectC(complexe got, complexe want, double tol, const std::string& what) {
    const double scale = std::max(1.0, std::hypot(want.Re, want.Im));
    EXPECT_NEAR(got.Re, want.Re, tol * scale) << what;
    EXPECT_NEAR(got.Im, want.Im, tol * scale) << what;
}

// A set of n ports and `points` points at 1, 2, 3 .. MHz whose core holds
// `rows` (row by row) at every point, scaled a little per point, the buffer a
// copy of it, as a reader leaves a set.
SParamMatrix Set(int n, const std::vector<complexe>& rows, int points = 3, int format = 0) {
    // The format is given to the constructor; it fixes the port capacity, 6 for format 0, 4 for 1
    // and 2 for 2, as the first test shows.
    SParamMatrix m(format);
    m.SetPortNumber(n);
    m.SetFreqNb(points);
    for (int f = 1; f <= points; ++f) {
        m.SetFreqPt(f, 1e6 * f);
        for (int i = 1; i <= n; ++i)
            for (int j = 1; j <= n; ++j)
                m.FillMatrixCoreComplex(f, i, j, ComplexScale(rows[static_cast<std::size_t>((i - 1) * n + j - 1)],
                                                              1 - 0.01 * (f - 1)));
    }
    // The sweep type and the reference matrix are derived only here; the reference matrix is not
    // rebuilt when a port reference changes later.
    m.UpdateLinOrLogFreq();
    m.Generate_ZcMatrix();
    // The buffer starts as a copy of the core, which the conversions below work from.
    m.TransferCoreToBufferMatrix();
    return m;
}

// The older object holding the core of a four-port.
Sparam OlderCopy(const SParamMatrix& m) {
    // Format 1 holds four ports. Only the port and point counts and the data are copied, not the
    // frequencies or the references.
    Sparam old(1);
    old.NbPort = m.NbPort;
    old.NbFreq = m.NbFreq;
    for (int f = 1; f <= m.NbFreq; ++f)
        for (int i = 1; i <= m.NbPort; ++i)
            for (int j = 1; j <= m.NbPort; ++j) old.FillMatrixDataComplex(f, i, j, m.GetMatrixCoreComplex(f, i, j));
    return old;
}

TEST(SParamMatrix, PortsFrequenciesAndNames) {
    SParamMatrix m(0);
    // The set count is returned: 8 asked on format 0 gives 6, on format 1 gives 4.
    EXPECT_EQ(m.SetPortNumber(8), 6);
    EXPECT_EQ(m.GetPortNumber(), 6);
    EXPECT_EQ(SParamMatrix(1).SetPortNumber(8), 4);
    EXPECT_EQ(SParamMatrix(2).MaxNbPort, 2);
    // Points are capped the same way, at 4001.
    EXPECT_EQ(m.SetFreqNb(5000), 4001);
    // Port 0 and port 7 lie outside the six ports; both are expected to report 50.
    ExpectC(m.GetPortImpedanceCarac(0), C(50), 0, "Zc 0");
    ExpectC(m.GetPortImpedanceCarac(7), C(50), 0, "Zc 7");
    EXPECT_EQ(m.GetPortName(7), "");
    // Before the default names are set, a port inside the range reads as its number, one outside
    // it as empty.
    EXPECT_EQ(m.GetPortName(3), "3");
    m.SetAllPortDefaultName();
    EXPECT_EQ(m.GetPortName(6), "Port6");
    m.SetPortNumber(3);
    // On three ports, element 5 is row (5 - 1) / 3 + 1 = 2 and column (5 - 1) % 3 + 1 = 2.
    EXPECT_EQ(m.ReturnRowColNumPort(5).x, 2);
    EXPECT_EQ(m.ReturnRowColNumPort(5).y, 2);
    EXPECT_EQ(SParamMatrix::ConvertStringToTypeSParam("ABCD"), TypeSParam::ABCD);
    m.SetFormatData(TypeSParam::L);
    // L has no format string.
    EXPECT_EQ(m.GetFormatDataString(), "");
    m.SetFormatData(TypeSParam::Y);
    EXPECT_EQ(m.GetFormatDataString(), "Y");
    // Setting point 4002 changes nothing and reading it gives 0, while reading point 0 throws.
    m.SetFreqPt(4002, 1);
    EXPECT_EQ(m.GetFreqPt(4002), 0);
    EXPECT_THROW(m.GetFreqPt(0), RangeError);
    EXPECT_THROW(m.FillMatrixCoreComplex(4002, 1, 1, C(1)), RangeError);
    EXPECT_THROW(m.GetMatrixBufferComplex(1, 7, 1), RangeError);
    // The reference matrix follows the ports only when rebuilt.
    m.Generate_ZcMatrix();
    m.SetPortImpedanceCarac(2, C(75));
    // ZcMatrix counts from 0, so index 1 is port 2; it still holds 50 until the next rebuild.
    ExpectC(m.ZcMatrix[1], C(50), 0, "before");
    m.Generate_ZcMatrix();
    ExpectC(m.ZcMatrix[1], C(75), 0, "after");
}

TEST(SParamMatrix, LinearSweepIsSeenOnTheFirstThreePoints) {
    struct Case {
        std::vector<double> f;
        bool before, after;
    } cases[] = {{{1e6, 2e6, 3e6}, false, true}, {{1e6, 2e6, 4e6}, true, false}, {{1e6, 2e6}, true, true}};
    for (const Case& c : cases) {
        SParamMatrix m;
        m.FreqLinOrLog = c.before;
        m.SetFreqNb(static_cast<int>(c.f.size()));
        for (std::size_t k = 0; k < c.f.size(); ++k) m.SetFreqPt(static_cast<int>(k + 1), c.f[k]);
        m.UpdateLinOrLogFreq();
        EXPECT_EQ(m.FreqLinOrLog, c.after) << c.f.size() << " " << c.f.back();
    }
}

TEST(SParamMatrix, BufferRefillAndNoiseFromTheSeededGenerator) {
    const std::vector<complexe> s = {C(0.1, 0.2), C(0.5), C(0.5), C(-0.3, 0.1)};
    for (int format : {0, 1, 2}) {
        SParamMatrix m = Set(2, s, 3, format);
        // The buffer is turned into Z, and the transfer below must restore S, single-ended, as an
        // exact copy of the core.
        m.ConvertBufferMatrix(TypeSParam::Z);
        m.TransferCoreToBufferMatrix();
        EXPECT_EQ(m.GetFormatData(), TypeSParam::S);
        EXPECT_EQ(m.ModeParam, TypeMode::SingleEnded);
        for (int f = 1; f <= 3; ++f) ExpectC(m.GetMatrixBufferComplex(f, 2, 1), m.GetMatrixCoreComplex(f, 2, 1), 0, "copy");

        m.AddNoise = true;
        // Noise switched on with a deviation of 0 still gives an exact copy.
        m.StdDevNoise = 0;
        m.TransferCoreToBufferMatrix();
        ExpectC(m.GetMatrixBufferComplex(2, 1, 1), m.GetMatrixCoreComplex(2, 1, 1), 0, "no deviation");

        m.StdDevNoise = 0.01;
        // With deviation 0.01 the buffer moves away from the core, and the same seed gives the
        // same noise on the next transfer.
        SetRandomSeed(7);
        m.TransferCoreToBufferMatrix();
        const complexe first = m.GetMatrixBufferComplex(3, 2, 2);
        EXPECT_GT(std::hypot(first.Re - m.GetMatrixCoreComplex(3, 2, 2).Re, first.Im - m.GetMatrixCoreComplex(3, 2, 2).Im),
                  0);
        SetRandomSeed(7);
        m.TransferCoreToBufferMatrix();
        ExpectC(m.GetMatrixBufferComplex(3, 2, 2), first, 0, "same seed, same noise");
    }
}

TEST(SParamMatrix, OnePortWorkedValues) {
    // Core from Z: 50 gives 0, 0 gives -1.
    SParamMatrix z = Set(1, {C(50)}, 1);
    // The core is read as Z and turned into S in place: 50 on 50 ohms gives 0, and 0 gives (0 -
    // 50) / (0 + 50) = -1.
    z.FillMatrixCoreComplex(1, 1, 1, C(50));
    z.ConvertCoreMatrixParamsToS(TypeSParam::Z);
    ExpectC(z.GetMatrixCoreComplex(1, 1, 1), C(0), 1e-15, "S of 50");
    z.FillMatrixCoreComplex(1, 1, 1, C(0));
    z.ConvertCoreMatrixParamsToS(TypeSParam::Z);
    ExpectC(z.GetMatrixCoreComplex(1, 1, 1), C(-1), 1e-15, "S of 0");
    // Buffer: S 0.5 gives Z 150, S 0 gives Y 0.02.
    SParamMatrix s = Set(1, {C(0.5)}, 1);
    // S 0.5 gives 50 * 1.5 / 0.5 = 150.
    s.ConvertBufferMatrix(TypeSParam::Z);
    EXPECT_EQ(s.GetFormatData(), TypeSParam::Z);
    ExpectC(s.GetMatrixBufferComplex(1, 1, 1), C(150), 1e-15, "Z");
    s.FillMatrixCoreComplex(1, 1, 1, C(0));
    // The buffer conversion starts from the core, not the buffer: after the core is set to 0, Y is
    // 1 / 50 = 0.02 though the buffer held Z.
    s.ConvertBufferMatrix(TypeSParam::Y);
    ExpectC(s.GetMatrixBufferComplex(1, 1, 1), C(0.02), 1e-15, "Y");
}

TEST(SParamMatrix, TwoPortsOnComplexReferences) {
    // Z12 and Z21 differ, so the network is not reciprocal; the references are complex and
    // unequal.
    const std::vector<complexe> z = {C(80, 20), C(30, -10), C(25, -5), C(120, -40)};
    SParamMatrix m = Set(2, z, 3);
    m.SetPortImpedanceCarac(1, C(50, 10));
    m.SetPortImpedanceCarac(2, C(30, -5));
    // The core becomes S on those references, and Z and Y are then derived from it in two copies.
    m.ConvertCoreMatrixParamsToS(TypeSParam::Z);
    SParamMatrix y = m;
    m.ConvertBufferMatrix(TypeSParam::Z);
    y.ConvertBufferMatrix(TypeSParam::Y);
    for (int f = 1; f <= 3; ++f)
        for (int i = 1; i <= 2; ++i)
            for (int j = 1; j <= 2; ++j) ExpectC(m.GetMatrixBufferComplex(f, i, j), ComplexScale(z[std::size_t((i - 1) * 2 + j - 1)], 1 - 0.01 * (f - 1)), 1e-12, "Z again");
    // Y is the inverse of Z.
    const auto Z = [&](int i, int j) { return m.GetMatrixBufferComplex(2, i, j); };
    const complexe det = ComplexSub(ComplexMul(Z(1, 1), Z(2, 2)), ComplexMul(Z(1, 2), Z(2, 1)));
    // For a two-port, Y11 = Z22 / det Z and Y21 = -Z21 / det Z.
    ExpectC(y.GetMatrixBufferComplex(2, 1, 1), ComplexDiv(Z(2, 2), det), 1e-12, "Y11");
    ExpectC(y.GetMatrixBufferComplex(2, 2, 1), ComplexDiv(ComplexScale(Z(2, 1), -1), det), 1e-12, "Y21");
    // Y back to S reproduces S, S22 included.
    SParamMatrix back = y;
    for (int f = 1; f <= 3; ++f)
        for (int i = 1; i <= 2; ++i)
            for (int j = 1; j <= 2; ++j) back.FillMatrixCoreComplex(f, i, j, y.GetMatrixBufferComplex(f, i, j));
    back.ConvertCoreMatrixParamsToS(TypeSParam::Y);
    for (int f = 1; f <= 3; ++f) ExpectC(back.GetMatrixCoreComplex(f, 2, 2), y.GetMatrixCoreComplex(f, 2, 2), 1e-12, "S22");
    // ABCD = (Z11 / Z21, det Z / Z21, 1 / Z21, Z22 / Z21).
    m.ConvertBufferMatrix(TypeSParam::ABCD);
    // At point 1 the scale is 1, so z holds the Z entries as they are; z[2] is Z21.
    ExpectC(m.GetMatrixBufferComplex(1, 1, 2), ComplexDiv(ComplexSub(ComplexMul(z[0], z[3]), ComplexMul(z[1], z[2])), z[2]), 1e-10, "B");
    ExpectC(m.GetMatrixBufferComplex(1, 2, 1), ComplexInv(z[2]), 1e-12, "C");
}

TEST(SParamMatrix, ThroughLineSeriesShuntAndChainValues) {
    SParamMatrix through = Set(2, {C(0), C(1), C(1), C(0)}, 1);
    through.ConvertBufferMatrix(TypeSParam::ABCD);
    // A matched through line has A = 1, B = 0 and C = 0.
    ExpectC(through.GetMatrixBufferComplex(1, 1, 1), C(1), 1e-15, "A");
    ExpectC(through.GetMatrixBufferComplex(1, 1, 2), C(0), 1e-15, "B");
    ExpectC(through.GetMatrixBufferComplex(1, 2, 1), C(0), 1e-15, "C");
    // Zseries labels the buffer Zseries and holds the series impedance at element (1, 2).
    through.ComputeZseries();
    EXPECT_EQ(through.GetFormatData(), TypeSParam::Zseries);
    ExpectC(through.GetMatrixBufferComplex(1, 1, 2), C(0), 1e-15, "Zseries of a through");

    SParamMatrix half = Set(2, {C(0), C(0.5), C(0.5), C(0)}, 1);
    half.ComputeZseries();
    // With S21 = 0.5 on 50 ohms, 2 * 50 * (1 - 0.5) / 0.5 = 100.
    ExpectC(half.GetMatrixBufferComplex(1, 1, 2), C(100), 1e-12, "Zseries");
    half.ComputeZparallel();
    // The parallel form is 50 * 0.5 / (2 * (1 - 0.5)) = 25.
    ExpectC(half.GetMatrixBufferComplex(1, 1, 2), C(25), 1e-12, "Zparallel");
    SParamMatrix three = Set(3, std::vector<complexe>(9, C(0.1)), 1);
    // On three ports the format becomes ABCD but the values stay those of S.
    three.ConvertBufferMatrix(TypeSParam::ABCD);
    EXPECT_EQ(three.GetFormatData(), TypeSParam::ABCD);
    ExpectC(three.GetMatrixBufferComplex(1, 2, 3), C(0.1), 0, "S kept");
}

TEST(SParamMatrix, IdealInductorAndCapacitor) {
    const double l0 = 10e-9, c0 = 2e-12;
    for (bool inductor : {true, false}) {
        SParamMatrix m = Set(1, {C(0)}, 4);
        for (int f = 1; f <= 4; ++f) {
            // The angular frequency is taken at the frequency times 100, the value set on the next
            // line: 100 to 400 MHz.
            const double w = 2 * M_PI * m.GetFreqPt(f) * 100;
            m.SetFreqPt(f, m.GetFreqPt(f) * 100);
            // The core holds j w L for the inductor and -j / (w C) for the capacitor, turned into
            // S next.
            m.FillMatrixCoreComplex(f, 1, 1, inductor ? C(0, w * l0) : C(0, -1 / (w * c0)));
        }
        m.ConvertCoreMatrixParamsToS(TypeSParam::Z);
        // L and C are expected back at every point to a part in a billion.
        if (inductor) m.ComputeL(1, 1);
        else m.ComputeC(1, 1);
        EXPECT_EQ(m.GetFormatData(), inductor ? TypeSParam::L : TypeSParam::C);
        for (int f = 1; f <= 4; ++f) {
            const complexe v = m.GetMatrixBufferComplex(f, 1, 1);
            EXPECT_NEAR(v.Re, inductor ? l0 : c0, 1e-9 * (inductor ? l0 : c0)) << f;
            EXPECT_NEAR(v.Im, 0, 1e-9 * (inductor ? l0 : c0)) << f;
        }
    }
}

// Z11 = Z22 = 60, Z12 = Z21 = 10 read as Z: Zdd 100, Zcc 35, Zdc = Zcd = 0,
// and Ydd 0.01 S.
TEST(SParamMatrix, TwoPortMixedModeZAndY) {
    SParamMatrix m = Set(2, {C(60), C(10), C(10), C(60)}, 1);
    // The core holds Z and becomes S; the mixed-mode Z is then derived from it.
    m.ConvertCoreMatrixParamsToS(TypeSParam::Z);
    m.DefineNbPortMixte();
    // Two ports make one mixed-mode pair.
    EXPECT_EQ(m.NbPortMixte, 1);
    m.ConvertZ_SEtoMM();
    EXPECT_EQ(m.ModeParam, TypeMode::Mixed);
    EXPECT_EQ(m.GetFormatData(), TypeSParam::Z);
    // Zdd = 60 - 10 - 10 + 60 = 100 and Zcc = (60 + 10 + 10 + 60) / 4 = 35.
    ExpectC(m.GetMatrixBufferComplex(1, 1, 1), C(100), 1e-12, "Zdd");
    ExpectC(m.GetMatrixBufferComplex(1, 2, 2), C(35), 1e-12, "Zcc");
    ExpectC(m.GetMatrixBufferComplex(1, 1, 2), C(0), 1e-12, "Zdc");
    m.ConvertBufferMatrix_MM(TypeSParam::Y);
    EXPECT_EQ(m.ModeParam, TypeMode::Mixed);
    // Zmm is diagonal, so Ydd = 1 / 100.
    ExpectC(m.GetMatrixBufferComplex(1, 1, 1), C(0.01), 1e-12, "Ydd");

    SParamMatrix through = Set(2, {C(0), C(1), C(1), C(0)}, 1);
    through.DefineNbPortMixte();
    through.ConvertS_SEtoMM();
    // For the through, Sdd11 = (S11 - S12 - S21 + S22) / 2 = (0 - 1 - 1 + 0) / 2 = -1, and Scc11 =
    // +1.
    ExpectC(through.GetMatrixBufferComplex(1, 1, 1), C(-1), 1e-15, "Sdd");
    ExpectC(through.GetMatrixBufferComplex(1, 2, 2), C(1), 1e-15, "Scc");
    ExpectC(through.GetMatrixBufferComplex(1, 1, 2), C(0), 1e-15, "Sdc");
}

std::vector<complexe> FourPortS() {
    std::vector<complexe> s;
    // Real parts cycle over 0.05 to 0.17 with k % 5, imaginary parts over -0.02, 0 and 0.02 with
    // (7 k) % 3; the matrix is not symmetric.
    for (int k = 0; k < 16; ++k) s.push_back(C(0.05 + 0.03 * (k % 5), 0.02 * ((k * 7) % 3) - 0.02));
    return s;
}

TEST(SParamMatrix, FourPortMixedModeRoundTripsAndKindChanges) {
    SParamMatrix m = Set(4, FourPortS(), 3);
    m.DefineNbPortMixte();
    // Four ports make two pairs.
    EXPECT_EQ(m.NbPortMixte, 2);
    for (TypeSParam kind : {TypeSParam::S, TypeSParam::Z, TypeSParam::Y}) {
        m.ConvertBufferMatrix(kind);
        // The copy keeps the single-ended values of this kind for the round trip.
        SParamMatrix se = m;
        if (kind == TypeSParam::S) m.ConvertS_SEtoMM(), m.ConvertS_MMtoSE();
        if (kind == TypeSParam::Z) m.ConvertZ_SEtoMM(), m.ConvertZ_MMtoSE();
        if (kind == TypeSParam::Y) m.ConvertY_SEtoMM(), m.ConvertY_MMtoSE();
        EXPECT_EQ(m.ModeParam, TypeMode::SingleEnded);
        for (int f = 1; f <= 3; ++f)
            for (int i = 1; i <= 4; ++i)
                for (int j = 1; j <= 4; ++j)
                    ExpectC(m.GetMatrixBufferComplex(f, i, j), se.GetMatrixBufferComplex(f, i, j), 1e-12, "round trip");
    }
    // Mixed S to mixed Z: computed afresh from the core.
    SParamMatrix direct = m;
    direct.ConvertZ_SEtoMM();
    m.ConvertS_SEtoMM();
    m.ConvertBufferMatrix_MM(TypeSParam::Z);
    EXPECT_EQ(m.ModeParam, TypeMode::Mixed);
    EXPECT_EQ(m.GetFormatData(), TypeSParam::Z);
    for (int i = 1; i <= 4; ++i)
        for (int j = 1; j <= 4; ++j) ExpectC(m.GetMatrixBufferComplex(2, i, j), direct.GetMatrixBufferComplex(2, i, j), 1e-12, "Zmm");
    // Already mixed, or three ports: nothing changes.
    const complexe before = m.GetMatrixBufferComplex(1, 1, 1);
    // With the buffer already mixed, a second conversion leaves it as it is.
    m.ConvertS_SEtoMM();
    ExpectC(m.GetMatrixBufferComplex(1, 1, 1), before, 0, "already mixed");
    SParamMatrix three = Set(3, std::vector<complexe>(9, C(0.2)), 1);
    three.TransferCoreToBufferMatrix();
    three.ConvertS_SEtoMM();
    // A three-port has no mixed mode and stays single-ended.
    EXPECT_EQ(three.ModeParam, TypeMode::SingleEnded);
}

TEST(SParamMatrix, FourPortDutImpedances) {
    SParamMatrix three = Set(3, std::vector<complexe>(9, C(0.2)), 1);
    // On three ports the result is 0 and the error status turns false with the message below.
    ExpectC(three.ComputeZCM_Config4port(1, 1), C(0), 0, "three ports");
    EXPECT_FALSE(three.GetErrorStatus());
    EXPECT_EQ(three.GetErrorMessage(), "Computation of Zdut in 4-port meas requires 4-ports S parameters !");

    // Scc12 and Sdd21 of 0.5 on a 4-port and on the older object agree.
    SParamMatrix m = Set(4, FourPortS(), 2);
    Sparam old = OlderCopy(m);
    m.DefineNbPortMixte();
    old.DefineNbPortMixte();
    // The mixed-mode impedances of the newer and the older object must agree.
    const complexe zcm = m.ComputeZCM_Config4port(2, 1), zdm = m.ComputeZDM_Config4port(2, 2);
    ExpectC(old.ComputeZCM_Config4port(2, 1), zcm, 1e-12, "ZCM");
    ExpectC(old.ComputeZDM_Config4port(2, 2), zdm, 1e-12, "ZDM");
    // Buffer row 3, column 4 of point 2 is read after the two calls, as Scc12 of the mixed S the
    // calls left there.
    const complexe scc12 = m.GetMatrixBufferComplex(2, 3, 4);
    ExpectC(zcm, ComplexDiv(ComplexScale(ComplexSub(C(1), scc12), 50), scc12), 1e-12, "Zc (1 - s) / s");
    // A successful computation leaves the error status true.
    EXPECT_TRUE(m.GetErrorStatus());
}

TEST(Sparam, StorageFormsNamesAndRanges) {
    struct Case {
        int format, capacity;
    } cases[] = {{0, 2}, {1, 4}, {2, 20}, {5, 2}};
    for (const Case& c : cases) EXPECT_EQ(Sparam(c.format).Capacity(), c.capacity) << c.format;
    Sparam s(0);
    EXPECT_TRUE(s.FreqLinOrLog);
    s.SetPortName(15, "P15");
    // Port 15 is stored at index 14; port 21 is past the 20 names and changes nothing.
    EXPECT_EQ(s.NamePort[14], "P15");
    s.SetPortName(21, "none");
    EXPECT_EQ(s.NamePort.size(), 20u);
    // Point 2002 and, on two ports, row 3 are outside the storage.
    EXPECT_THROW(s.FillMatrixDataComplex(2002, 1, 1, C(1)), RangeError);
    EXPECT_THROW(s.FillMatrixDataComplex(1, 3, 1, C(1)), RangeError);
}

TEST(Sparam, TwoPortDutImpedances) {
    Sparam s(0);
    s.NbPort = 2;
    s.NbFreq = 1;
    // S21 = 0.5 and S12 = 0.25; the rest stays zero.
    s.FillMatrixDataComplex(1, 2, 1, C(0.5));
    s.FillMatrixDataComplex(1, 1, 2, C(0.25));
    // With 2, the series form uses S21: 100 * (1 - 0.5) / 0.5 = 100; with 1 it uses S12: 100 *
    // 0.75 / 0.25 = 300.
    ExpectC(s.ComputeZDUT_Config2portSeries(1, 2), C(100), 1e-12, "series");
    ExpectC(s.ComputeZDUT_Config2portParallel(1, 2), C(25), 1e-12, "parallel");
    ExpectC(s.ComputeZDUT_Config2portSeries(1, 1), C(300), 1e-12, "series of S12");
    EXPECT_TRUE(s.GetErrorStatus());
    // On any format other than S, both forms return 0, set the message and turn the error status
    // false.
    s.FormatParam = TypeSParam::Z;
    ExpectC(s.ComputeZDUT_Config2portSeries(1, 2), C(0), 0, "of Z");
    EXPECT_EQ(s.GetErrorMessage(), "Computation of Zdut in series 2-port meas requires S parameters !");
    ExpectC(s.ComputeZDUT_Config2portParallel(1, 2), C(0), 0, "of Z");
    EXPECT_EQ(s.GetErrorMessage(), "Computation of Zdut in parallel 2-port meas requires S parameters !");
    EXPECT_FALSE(s.GetErrorStatus());
}

// Four ports on a reference of 50: Sdd21 = 0.5 gives 200 ohms, Scc12 = 0.5 50.
TEST(Sparam, FourPortDutImpedancesOfTheirModes) {
    // Single-ended S whose mixed-mode Sdd21 and Scc12 are 0.5: S = M^T Smm M.
    Sparam mm(1);
    mm.NbPort = 4;
    mm.NbFreq = 1;
    // Sdd21 goes at row 2, column 1, and Scc12 at row 3, column 4, of the mixed matrix.
    mm.FillMatrixDataComplex(1, 2, 1, C(0.5));
    mm.FillMatrixDataComplex(1, 3, 4, C(0.5));
    mm.ModeParam = TypeMode::Mixed;
    mm.DefineNbPortMixte();
    // The mixed matrix becomes single-ended S, from which the impedances are computed again.
    mm.ConvertS_MMtoSE();
    EXPECT_EQ(mm.ModeParam, TypeMode::SingleEnded);
    ExpectC(mm.ComputeZDM_Config4port(1, 2), C(200), 1e-12, "ZDM");
    // The common-mode form is 50 (1 - 0.5) / 0.5 = 50.
    ExpectC(mm.ComputeZCM_Config4port(1, 1), C(50), 1e-12, "ZCM");
}

// Beyond four ports the older object converts too: S to Z and back on 6 ports.
TEST(Sparam, SixPortsToZAndBack) {
    // Format 2 holds up to 20 ports, so six fit; the reference is 75 ohms.
    Sparam s(2);
    s.NbPort = 6;
    s.NbFreq = 2;
    s.Zc = 75;
    for (int f = 1; f <= 2; ++f)
        for (int i = 1; i <= 6; ++i)
            for (int j = 1; j <= 6; ++j) s.FillMatrixDataComplex(f, i, j, C(i == j ? 0.1 * f : 0.05, 0.01 * (i - j)));
    const Sparam original = s;
    EXPECT_EQ(s.ConvertStoZ_SE().SingularPoints, 0);
    EXPECT_EQ(s.FormatParam, TypeSParam::Z);
    // The data is Z already, so this second call changes nothing.
    s.ConvertStoZ_SE();  // not S any more: nothing
    s.ConvertZtoS_SE();
    for (int f = 1; f <= 2; ++f)
        for (int i = 1; i <= 6; ++i)
            for (int j = 1; j <= 6; ++j)
                ExpectC(s.GetMatrixDataComplex(f, i, j), original.GetMatrixDataComplex(f, i, j), 1e-12, "S again");
}

// Sparam's mixed-mode S and Z are SParamMatrix's (one library).
TEST(Sparam, MixedModeAgreesWithTheNewerObject) {
    SParamMatrix m = Set(4, FourPortS(), 2);
    Sparam old = OlderCopy(m);
    m.DefineNbPortMixte();
    old.DefineNbPortMixte();
    // Both objects convert single-ended Z to mixed Z from the same four-port core.
    m.ConvertZ_SEtoMM();
    old.ConvertZ_SEtoMM();
    EXPECT_EQ(old.FormatParam, TypeSParam::Z);
    EXPECT_EQ(old.ModeParam, TypeMode::Mixed);
    for (int i = 1; i <= 4; ++i)
        for (int j = 1; j <= 4; ++j) ExpectC(old.GetMatrixDataComplex(2, i, j), m.GetMatrixBufferComplex(2, i, j), 1e-12, "Zmm");
    // Back from mixed Z to mixed S, compared at point 1.
    old.ConvertZtoS_MM();
    m.ConvertBufferMatrix_MM(TypeSParam::S);
    EXPECT_EQ(old.FormatParam, TypeSParam::S);
    for (int i = 1; i <= 4; ++i)
        for (int j = 1; j <= 4; ++j) ExpectC(old.GetMatrixDataComplex(1, i, j), m.GetMatrixBufferComplex(1, i, j), 1e-12, "Smm");
}

// The older object reads and writes through the same Touchstone code: a Z file
// of 20 ports normalised to its R, a Y file taken as Z, and the written file
// read back.
TEST(Sparam, TouchstoneFilesOfUpToTwentyPorts) {
    TestFolder dir("sparam");
    // Twenty ports of Z normalised to 75: each value is multiplied by 75, so Z33 = 2 * 75 = 150
    // with imaginary part 0.001 * 3 * 75 = 0.225.
    std::string text = "# MHZ Z RI R 75\n1";
    for (int i = 1; i <= 20; ++i) {
        for (int j = 1; j <= 20; ++j) text += " " + std::to_string(i == j ? 2.0 : 0.01 * j) + " " + std::to_string(0.001 * i);
        text += "\n";
    }
    Sparam s(2);
    ASSERT_TRUE(s.ReadTouchstone(dir.Write("big.s20p", text)));
    EXPECT_EQ(s.NbPort, 20);
    EXPECT_EQ(s.FormatParam, TypeSParam::Z);
    EXPECT_DOUBLE_EQ(s.Zc, 75);
    ExpectC(s.GetMatrixDataComplex(1, 3, 3), C(150, 0.075 * 3), 1e-9, "Z33");
    ASSERT_TRUE(s.WriteTouchstone(dir.Path() + "/copy.txt"));
    Sparam back(2);
    // The copy is read back from the name ending .s20p, not the .txt name given to the writer.
    ASSERT_TRUE(back.ReadTouchstone(dir.Path() + "/copy.s20p"));
    for (int i = 1; i <= 20; ++i)
        for (int j = 1; j <= 20; ++j) ExpectC(back.GetMatrixDataComplex(1, i, j), s.GetMatrixDataComplex(1, i, j), 1e-9, "again");

    Sparam y(0);
    // A normalised admittance of 2 on 50 ohms is 0.04 S; it is read as Z, 1 / 0.04 = 25.
    ASSERT_TRUE(y.ReadTouchstone(dir.Write("y.s1p", "# HZ Y RI R 50\n1 2 0\n")));
    EXPECT_EQ(y.FormatParam, TypeSParam::Z);
    ExpectC(y.GetMatrixDataComplex(1, 1, 1), C(25), 1e-12, "Z of y = 2 / 50");
    // Format 0 holds two ports, so a four-port file is refused with the message for 2.
    EXPECT_FALSE(y.ReadTouchstone(dir.Write("four.s4p", "")));
    EXPECT_EQ(y.GetErrorMessage(), TouchstoneTooManyPortsMessage(2));
    EXPECT_FALSE(y.ReadTouchstone(dir.Path() + "/x.s21p"));
}

}  // namespace
