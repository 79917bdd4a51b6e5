// A 75-ohm one-port written by scikit-rf (a rational impedance of known
// coefficients, as S on 75 ohms): the black-box input reads it on its R and the
// fit gives the coefficients back.
#include "sparam/blackbox/blackbox_fit.h"
#include "sparam/blackbox/blackbox_input.h"

#include "common/test_folder.h"
#include "sparam/python_peer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

namespace {

// argv: a table of "f re im" of Z and the folder; writes z75.s1p there.
constexpr const char* Script = R"(
rows = numpy.loadtxt(sys.argv[1], ndmin=2)
f = skrf.Frequency.from_f(rows[:, 0], unit='hz')
z = rows[:, 1] + 1j * rows[:, 2]
n = skrf.Network(frequency=f, s=skrf.network.z2s(z[:, None, None], 75), z0=75, name='z75')
n.write_touchstone(filename='z75', dir=sys.argv[2])
print('WROTE')
)";

TEST(ScikitRfBlackBox, SeventyFiveOhmFileFitsItsCoefficients) {
    if (!FileExists(PeerPython)) GTEST_SKIP() << "python3 is not installed";
    const std::vector<double> coef = {10, 4, 0.5, 0.8, 0.3};  // a0 .. a2, b1, b2
    std::vector<SType> at(200);
    for (std::size_t i = 0; i < at.size(); ++i) at[i].freq = 1e7 * std::pow(5000.0, static_cast<double>(i) / 199);
    std::string table;
    for (const SType& z : EvaluateRationalFit(coef, 2, at)) {
        const complexe v = ComplexOfPoint(z);
        char line[128];
        std::snprintf(line, sizeof line, "%.17g %.17g %.17g\n", z.freq, v.Re, v.Im);
        table += line;
    }
    TestFolder folder("bbpeer", false);
    const std::string script = folder.Write("peer.py", std::string(PeerPythonPrelude) + Script);
    const std::string out = RunPeerPython(script, "'" + folder.Write("z.txt", table) + "' '" + folder.Path() + "'");
    if (out.find("WROTE") == std::string::npos) GTEST_SKIP() << "python3-scikit-rf is not installed";
    const BlackBoxMeasurement m = ReadTouchstoneMeas(folder.Path() + "/z75.s1p");
    EXPECT_EQ(m.Reference, 75);
    ASSERT_EQ(m.Points, 200);
    BlackBoxParams zFit;
    const std::vector<ParameterFit> r = SearchOrders(m, m.Z, {2, 2, 1, 1}, zFit);
    ASSERT_EQ(r.size(), 1u);
    ASSERT_TRUE(r[0].Found) << r[0].Status;
    ASSERT_EQ(r[0].Coef.size(), coef.size());
    for (std::size_t i = 0; i < coef.size(); ++i) EXPECT_NEAR(r[0].Coef[i], coef[i], 1e-7 * coef[i]) << i;
    // The model's S is on the measurement's reference.
    const BlackBoxParams sFit = ConvertBlackBox(zFit, 1, 'S', m.Reference);
    EXPECT_NEAR(sFit[0][100].mag, m.S[0][100].mag, 1e-9);
    EXPECT_NEAR(sFit[0][100].phase, m.S[0][100].phase, 1e-7);
}

}  // namespace
