// Files of field solvers and instruments that scikit-rf ships, with dots in
// their names, comment lines between the rows of a point, eight ports, a noise
// block: the program's readers take them and find every point scikit-rf finds.
#include "sparam/data/sparam_matrix.h"
#include "sparam/data/sparam_object.h"
#include "sparam/touchstone/touchstone.h"

#include "common/test_folder.h"
#include "sparam/python_peer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <sstream>

namespace {

// For each file named: "FILE <path>", then "P <f> <re im ...>" of every point,
// row by row.
constexpr const char* Script = R"(
import os
d = os.path.dirname(skrf.__file__)
for name in sys.argv[1:]:
    p = os.path.join(d, name)
    n = skrf.Network(p)
    print('FILE', p)
    for f, m in zip(n.f, n.s):
        print('P', repr(float(f)), ' '.join('%r %r' % (v.real, v.imag) for v in m.flatten()))
)";

using Points = std::vector<std::vector<double>>;  // frequency, then re, im row by row

std::map<std::string, Points> PeerPoints(const std::string& out) {
    std::map<std::string, Points> files;
    std::istringstream lines(out);
    std::string current;
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("FILE ", 0) == 0) {
            current = line.substr(5);
            continue;
        }
        std::istringstream w(line);
        std::string key;
        w >> key;
        if (key != "P") continue;
        files[current].emplace_back();
        for (double x; w >> x;) files[current].back().push_back(x);
    }
    return files;
}

TEST(ScikitRfFieldSolverFiles, ReadAsScikitRfReadsThem) {
    if (!FileExists(PeerPython)) GTEST_SKIP() << "python3 is not installed";
    TestFolder folder("tsfs", false);
    const std::string script = folder.Write("peer.py", std::string(PeerPythonPrelude) + Script);
    const std::map<std::string, Points> peer =
        PeerPoints(RunPeerPython(script, "tests/hfss_18.2.s3p tests/hfss_19.2.s8p data/delay_short.s1p "
                                         "tests/ntwk_noise.s2p"));
    if (peer.empty()) GTEST_SKIP() << "python3-scikit-rf is not installed";
    ASSERT_EQ(peer.size(), 4u);
    for (const auto& [path, points] : peer) {
        SCOPED_TRACE(path);
        const int n = ReturnNbPortFromExtensionTouchstone(path);
        ASSERT_GE(n, 1);
        const TouchstoneNetwork t = ReadTouchstoneNetwork(path, n, 1000000);
        ASSERT_EQ(static_cast<std::size_t>(t.Points()), points.size());
        for (int f = 1; f <= t.Points(); ++f) {
            const std::vector<double>& p = points[static_cast<std::size_t>(f - 1)];
            ASSERT_EQ(p.size(), static_cast<std::size_t>(1 + 2 * n * n));
            EXPECT_NEAR(t.Freq[static_cast<std::size_t>(f - 1)], p[0], 1e-6 * p[0]);
            for (int i = 1; i <= n; ++i)
                for (int j = 1; j <= n; ++j) {
                    const complexe v = t.At(f, i, j);
                    const std::size_t at = static_cast<std::size_t>(1 + 2 * ((i - 1) * n + j - 1));
                    EXPECT_NEAR(v.Re, p[at], 1e-12) << f << " " << i << j;
                    EXPECT_NEAR(v.Im, p[at + 1], 1e-12) << f << " " << i << j;
                }
        }
        // The sets take them whole, within what they hold.
        Sparam older(2);
        ASSERT_TRUE(older.ReadTouchstone(path));
        EXPECT_EQ(older.NbPort, n);
        EXPECT_EQ(older.NbFreq, std::min(t.Points(), SparamMaxFreq));
        if (n <= 6) {
            SParamMatrix m(0);
            ASSERT_TRUE(m.ReadTouchstone(path)) << m.GetErrorMessage();
            EXPECT_EQ(m.GetFreqNb(), std::min(t.Points(), SParamMatrixMaxFreq));
            const TouchstoneData d = ReadTouchstone(path, TouchstonePortCount(path));
            EXPECT_EQ(d.Values.PointCount(), std::min(t.Points(), MaxSParamPoints));
        }
    }
}

}  // namespace
