// Derived curves of the S-parameter analysis window: the mixed mode of a
// symmetric coupled pair, extraction and mixed-mode values computed again from
// the core whatever the buffer holds, terminal checks, and the saved files
// with the source they came from.
#include "sparam/analysis/sparam_extraction.h"

#include "common/test_folder.h"
#include "util/file_io.h"
#include "util/text_words.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

constexpr double Pi = 3.14159265358979323846;

void ExpectC(complexe got, complexe want, double tol, const std::string& what) {
    const double scale = std::max(1.0, ComplexAbs(want));
    EXPECT_NEAR(got.Re, want.Re, tol * scale) << what;
    EXPECT_NEAR(got.Im, want.Im, tol * scale) << what;
}

// A source of n ports whose core at point f (frequency f MHz, f = 1..points)
// is the S of the network `of` gives in `kind` on 50 ohm, as a reader leaves it.
template <typename Network>
SParamMatrix Source(int n, NetworkKind kind, int points, Network of, int format = 0) {
    SParamMatrix m(format);
    m.SetPortNumber(n);
    m.SetFreqNb(points);
    const PortReferences refs(n, MakeComplex(50, 0));
    for (int f = 1; f <= points; ++f) {
        m.SetFreqPt(f, 1e6 * f);
        PortMatrix x(n), s(n);
        of(1e6 * f, x);
        EXPECT_TRUE(ConvertNetwork(kind, NetworkKind::S, x, refs, s));
        for (int i = 1; i <= n; ++i)
            for (int j = 1; j <= n; ++j) m.FillMatrixCoreComplex(f, i, j, s(i, j));
    }
    m.SetAllPortDefaultName();
    m.Generate_ZcMatrix();
    m.TransferCoreToBufferMatrix();
    return m;
}

// A series impedance 10 + j 30 between the two ports.
const complexe SeriesZ = {10, 30};
SParamMatrix SeriesSource() {
    return Source(2, NetworkKind::ABCD, 3, [](double, PortMatrix& a) {
        a(1, 1) = MakeComplex(1, 0);
        a(1, 2) = SeriesZ;
        a(2, 1) = MakeComplex(0, 0);
        a(2, 2) = MakeComplex(1, 0);
    });
}

// A T network: 5 ohm arms and a 2.5 nH shunt inductance, so Z12 = j w 2.5 nH.
constexpr double ShuntL = 2.5e-9;
SParamMatrix TeeSource(int format = 0) {
    return Source(
        2, NetworkKind::Z, 3,
        [](double f, PortMatrix& z) {
            const complexe zs = MakeComplex(0, 2 * Pi * f * ShuntL);
            z(1, 1) = z(2, 2) = ComplexAdd(zs, MakeComplex(5, 0));
            z(1, 2) = z(2, 1) = zs;
        },
        format);
}

DerivedCurve Mixed(TypeSParam type, int row, int col, int p1, int m1, int p2 = 2, int m2 = 4) {
    DerivedCurve c;
    c.Type = type;
    c.Mode = TypeMode::Mixed;
    c.Row = row;
    c.Col = col;
    c.Plus[0] = p1;
    c.Minus[0] = m1;
    c.Plus[1] = p2;
    c.Minus[1] = m2;
    return c;
}

DerivedCurve Extraction(TypeSParam type, int row = 1, int col = 2) {
    DerivedCurve c;
    c.Type = type;
    c.Row = row;
    c.Col = col;
    return c;
}

}  // namespace

// Two 25 ohm lines (ports 1 -> 2 and 3 -> 4) with 100 ohm across their far
// ends. The differential mode (reference 100 ohm) sees 50 ohm in series and
// 100 ohm across: Sdd21 = 0.5; the common mode (25 ohm) 12.5 ohm in series:
// Scc21 = 0.8; the symmetric pair converts no mode into the other.
TEST(SParamExtraction, MixedModeOfASymmetricCoupledPair) {
    SParamMatrix pair = Source(4, NetworkKind::Y, 2, [](double, PortMatrix& y) {
        const double g = 1.0 / 25, gx = 1.0 / 100;
        for (int i = 1; i <= 4; ++i)
            for (int j = 1; j <= 4; ++j) y(i, j) = MakeComplex(0, 0);
        y(1, 1) = y(3, 3) = MakeComplex(g, 0);
        y(2, 2) = y(4, 4) = MakeComplex(g + gx, 0);
        y(1, 2) = y(2, 1) = y(3, 4) = y(4, 3) = MakeComplex(-g, 0);
        y(2, 4) = y(4, 2) = MakeComplex(-gx, 0);
    });
    // Items of the four-port list: "Sdd21" is item 4, "Scc21" item 14, "Sdc21" item 6.
    const struct {
        int item;
        complexe want;
    } cases[] = {{4, {0.5, 0}}, {14, {0.8, 0}}, {6, {0, 0}}};
    for (const auto& c : cases) {
        const Point2DTypeInt at = pair.ReturnRowColNumPort(c.item + 1);
        const DerivedCurve curve = Mixed(TypeSParam::S, at.x, at.y, 1, 3, 2, 4);
        for (const complexe v : DerivedCurveValues(pair, curve)) ExpectC(v, c.want, 1e-12, std::to_string(c.item));
        EXPECT_EQ(pair.ModeParam, TypeMode::Mixed);
        for (const complexe v : DerivedSmithValues(pair, curve)) ExpectC(v, c.want, 1e-12, "Smith");
    }
    // Sdd11: the 50 ohm series and 100 ohm across, 100 ohm in total against 100.
    ExpectC(DerivedCurveValues(pair, Mixed(TypeSParam::S, 1, 1, 1, 3))[0], {0, 0}, 1e-12, "Sdd11");
}

// Whatever an earlier action left in the buffer (another kind, mixed mode,
// other terminal pairs), a derived curve is computed again from the core.
TEST(SParamExtraction, DerivedCurvesComeAgainFromTheCore) {
    SParamMatrix series = SeriesSource();
    PrepareDerivedBuffer(series, Mixed(TypeSParam::Z, 1, 1, 2, 1));
    ASSERT_EQ(series.GetFormatData(), TypeSParam::Z);
    for (const complexe v : DerivedCurveValues(series, Extraction(TypeSParam::Zseries))) ExpectC(v, SeriesZ, 1e-12, "Zseries");
    // A shunt 10 + j30: Zparallel of the series network's S12 is what that formula gives of it.
    const std::vector<complexe> zp = DerivedCurveValues(series, Extraction(TypeSParam::Zparallel));
    ExpectC(zp[0], ShuntDutImpedance({50, 0}, series.GetMatrixCoreComplex(1, 1, 2)), 1e-12, "Zparallel");

    SParamMatrix tee = TeeSource();
    PrepareDerivedBuffer(tee, Extraction(TypeSParam::Zparallel));
    const std::vector<complexe> l = DerivedCurveValues(tee, Extraction(TypeSParam::L));
    ASSERT_EQ(l.size(), 3u);
    for (const complexe v : l) ExpectC(v, {ShuntL, 0}, 1e-9, "L");
    PrepareDerivedBuffer(tee, Mixed(TypeSParam::Z, 1, 2, 1, 2));
    for (int f = 1; f <= 3; ++f) {
        const double w = 2 * Pi * 1e6 * f;
        ExpectC(DerivedCurveValues(tee, Extraction(TypeSParam::C, 1, 2))[static_cast<std::size_t>(f - 1)],
                {-1 / (w * w * ShuntL), 0}, 1e-9, "C");
    }

    // A mixed-mode curve after the buffer was left in mixed mode on other
    // terminals: the same values as on a fresh source.
    const DerivedCurve scd = Mixed(TypeSParam::S, 2, 1, 1, 2);
    const std::vector<complexe> fresh = DerivedCurveValues(tee, scd);
    PrepareDerivedBuffer(tee, Mixed(TypeSParam::S, 2, 1, 2, 1));
    PrepareDerivedBuffer(tee, Mixed(TypeSParam::Y, 2, 1, 2, 1));
    const std::vector<complexe> again = DerivedCurveValues(tee, scd);
    for (std::size_t k = 0; k < fresh.size(); ++k) ExpectC(again[k], fresh[k], 1e-12, "Scd again");
    // The Smith chart of an extraction shows the core S element.
    ExpectC(DerivedSmithValues(tee, Extraction(TypeSParam::L))[1], tee.GetMatrixCoreComplex(2, 1, 2), 0, "Smith");
}

TEST(SParamExtraction, TerminalPairs) {
    const struct {
        int ports, p1, m1, p2, m2;
        const char* message;
    } cases[] = {
        {2, 1, 2, 0, 0, ""},
        {2, 2, 2, 0, 0, "The mixed ports are not correctly defined."},
        {4, 1, 3, 2, 4, ""},
        {4, 3, 3, 2, 4, "The mixed port 1 is not correctly defined."},
        {4, 1, 3, 3, 4, "The mixed port 2 is not correctly defined."},
        {4, 1, 3, 2, 1, "The mixed port 2 is not correctly defined."},
        {4, 1, 3, 4, 4, "The mixed port 2 is not correctly defined."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MixedTerminalsMessage(c.ports, Mixed(TypeSParam::S, 1, 1, c.p1, c.m1, c.p2, c.m2)), c.message)
            << c.ports << c.p1 << c.m1 << c.p2 << c.m2;
}

// Saved extractions name the family and the file of their source; the
// Touchstone files hold the buffer and read back to the extracted impedance.
TEST(SParamExtraction, SavedFilesNameTheirSource) {
    TestFolder dir("extraction");
    EXPECT_EQ(ExtractionOriginLine(true, "/data/meas.s2p"), "Measurement from file: /data/meas.s2p");
    EXPECT_EQ(ExtractionOriginLine(false, "/data/run.spc"), "Simulation result from file: /data/run.spc");

    SParamMatrix meas = Source(2, NetworkKind::ABCD, 3, [](double, PortMatrix& a) {
        a(1, 1) = a(2, 2) = MakeComplex(1, 0);
        a(1, 2) = SeriesZ;
        a(2, 1) = MakeComplex(0, 0);
    }, 1);
    for (const TypeSParam kind : {TypeSParam::Zseries, TypeSParam::Zparallel}) {
        PrepareDerivedBuffer(meas, Extraction(kind));
        const std::string name = kind == TypeSParam::Zseries ? "zs.s2p" : "zp";
        ASSERT_EQ(SaveExtractionTouchstone(meas, JoinPath(dir.Path(), name), ExtractionOriginLine(true, "/data/meas.s2p")),
                  "");
        const std::string path = JoinPath(dir.Path(), kind == TypeSParam::Zseries ? "zs.s1p" : "zp.s1p");
        const std::vector<std::string> lines = SplitTextLines(ReadTextFile(path));
        ASSERT_GE(lines.size(), 3u);
        EXPECT_EQ(lines[0], "!Measurement from file: /data/meas.s2p");
        EXPECT_EQ(lines[1], "! Port 1 : Port1");
        SParamMatrix back(0);
        ASSERT_TRUE(back.ReadTouchstone(path)) << back.GetErrorMessage();
        EXPECT_EQ(back.Touchstone.typeDataString, "Z");
        EXPECT_EQ(back.Touchstone.FormatData, kind == TypeSParam::Zseries ? "MA" : "DB");
        ASSERT_EQ(back.GetFreqNb(), 3);
        for (int f = 1; f <= 3; ++f)
            ExpectC(ImpedanceFromReflection(back.GetMatrixCoreComplex(f, 1, 1), {50, 0}),
                    meas.GetMatrixBufferComplex(f, 1, 2), 1e-9, "read back");
    }

    // The mixed-mode set of the tee, read back as the mixed-mode S.
    SParamMatrix tee = TeeSource();
    PrepareDerivedBuffer(tee, Mixed(TypeSParam::S, 1, 1, 1, 2));
    ASSERT_EQ(SaveMixedModeTouchstone(tee, JoinPath(dir.Path(), "mm.s2p"), "/data/tee.spc"), "");
    const std::vector<std::string> lines = SplitTextLines(ReadTextFile(JoinPath(dir.Path(), "mm.s2p")));
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0], "!Simulation or Measurement result from file: /data/tee.spc");
    EXPECT_EQ(lines[1], "!Parameters expressed in mixed-mode.");
    SParamMatrix back(0);
    ASSERT_TRUE(back.ReadTouchstone(JoinPath(dir.Path(), "mm.s2p")));
    for (int i = 1; i <= 2; ++i)
        for (int j = 1; j <= 2; ++j)
            ExpectC(back.GetMatrixCoreComplex(2, i, j), tee.GetMatrixBufferComplex(2, i, j), 1e-9, "mixed back");

    // A file that cannot be written is refused with the window's text and why.
    const std::string missing = JoinPath(dir.Path(), "missing");
    EXPECT_EQ(SaveMixedModeTouchstone(tee, JoinPath(missing, "folder/mm.s2p"), "x"),
              "Error in Touchstone file export. \"" + JoinPath(missing, "folder/mm.s2p") +
                  "\" is not saved: the folder \"" + JoinPath(missing, "folder") + "\" does not exist.");
}

// The L table: only the extension of the chosen name is replaced, its first
// line names the source, and its values are henries whatever the unit shown.
TEST(SParamExtraction, InductanceTable) {
    const struct {
        const char* chosen;
        const char* file;
    } names[] = {{"C:\\results.old\\run", "C:\\results.old\\run.txt"},
                 {"/tmp/run.v2/out", "/tmp/run.v2/out.txt"},
                 {"/tmp/l.dat", "/tmp/l.txt"}};
    for (const auto& n : names) EXPECT_EQ(ExtractionTableFileName(n.chosen), n.file);

    SParamMatrix tee = TeeSource(1);
    const std::string text = ExtractionTableText(tee, Extraction(TypeSParam::L), "S12",
                                                 ExtractionOriginLine(true, "/data/tee.s2p"));
    const std::vector<std::string> lines = SplitTextLines(text);
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0], "Measurement from file: /data/tee.s2p");
    EXPECT_EQ(lines[1], "Extraction of inductance based on S12");
    EXPECT_EQ(lines[2], "Frequency (Hz)   L (H)");
    EXPECT_EQ(lines[3], "1000000  2.5E-9");
    const std::string c = ExtractionTableText(tee, Extraction(TypeSParam::C), "S12", "x");
    EXPECT_EQ(SplitTextLines(c)[1], "Extraction of capacitance based on S12");
    EXPECT_EQ(SplitTextLines(c)[2], "Frequency (Hz)   C (F)");
}
