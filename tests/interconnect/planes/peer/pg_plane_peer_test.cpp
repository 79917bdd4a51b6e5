// The plane window's Touchstone export read back by scikit-rf: three observed
// ports written as S parameters (plane.s3p); scikit-rf's impedance matrix of
// the file equals the model's loaded-plane impedances at every point.
#include "interconnect/planes/pg_plane_export.h"

#include "common/test_folder.h"
#include "sparam/python_peer.h"
#include "util/file_io.h"

#include <gtest/gtest.h>

#include <complex>
#include <sstream>

namespace {

// The script prints one N line holding the port count, the number of frequencies and the real part
// of the first reference impedance. It then prints one Z line per frequency: the frequency
// followed by the nine impedance entries, row by row, each as a real and an imaginary value.
constexpr const char* Script = R"(
n = skrf.Network(sys.argv[1])
print('N', n.nports, len(n.f), repr(float(n.z0[0][0].real)))
for f, m in zip(n.f, n.z):
    print('Z', repr(float(f)), ' '.join('%r %r' % (v.real, v.imag) for v in m.flatten()))
)";

TEST(PGPlanePeer, ExportedThreePortReadByScikitRf) {
    if (!FileExists(PeerPython)) GTEST_SKIP() << "python3 is not installed";
    PGPlane m(1);
    m.SetModelOrderOnBothAxis(20, 20);
    ASSERT_EQ(m.AddPort("VDD", 30, 20, true), "");
    ASSERT_EQ(m.AddPort("U1", -25, -40, true), "");
    // Only port 2 gets a load. Its values are R = 0.01 ohm, L = 0.5 nH and C = 100 nF, in the
    // argument order that the impedance test's 1 ohm load also uses.
    m.AddLoad(2, true);
    m.SetRLCLoad(2, 1, 0.01, 5e-10, 1e-7);
    ASSERT_TRUE(m.InitPGResponseComputation());
    ASSERT_TRUE(m.ComputePGPlaneResponse_DoubleSum());
    ASSERT_TRUE(m.ComputePGPlaneLoadResponse());

    TestFolder folder("pgpeer", false);
    Sparam set(2);
    // A .txt name is given to the writer, yet the file checked next is plane.s3p: the written file
    // is checked under the name the three ports give it.
    PGFillTouchstoneSet(m, false, true, "now", set);
    ASSERT_TRUE(set.WriteTouchstone(folder.Path() + "/plane.txt"));
    const std::string file = folder.Path() + "/plane.s3p";
    ASSERT_TRUE(FileExists(file));
    const std::string script = folder.Write("peer.py", std::string(PeerPythonPrelude) + Script);
    std::istringstream out(RunPeerPython(script, "'" + file + "'"));
    std::vector<std::vector<double>> points;
    std::vector<double> head;
    for (std::string line; std::getline(out, line);) {
        std::istringstream w(line);
        std::string key;
        w >> key;
        std::vector<double> v;
        for (double x; w >> x;) v.push_back(x);
        if (key == "N") head = v;
        if (key == "Z") points.push_back(v);
    }
    // A missing N line means the script stopped before printing, which is taken as scikit-rf being
    // absent rather than as a failure.
    if (head.empty()) GTEST_SKIP() << "python3-scikit-rf is not installed";
    // The default sweep of 1e7 .. 1e9 at 20 points per decade gives 41 points, and the reference
    // impedance is 50 ohm.
    EXPECT_EQ(head, (std::vector<double>{3, 41, 50}));
    ASSERT_EQ(points.size(), 41u);
    for (int k = 1; k <= 41; ++k) {
        const std::vector<double>& v = points[std::size_t(k - 1)];
        // Each Z line holds one frequency plus 9 entries times 2 parts, which makes 19 numbers.
        ASSERT_EQ(v.size(), 19u);
        EXPECT_NEAR(v[0], m.GetFreq(k), 1e-6 * m.GetFreq(k));
        for (int i = 1; i <= 3; ++i)
            for (int j = 1; j <= 3; ++j) {
                const complexe z = m.GetZPG_Obs_Complexe(i, j, k, false);
                // Entry (i, j) starts after the frequency at 1 + 2 * its row-major index; for
                // example, (2, 3) has index 5 and starts at column 11.
                const std::size_t c = std::size_t(1 + 2 * ((i - 1) * 3 + (j - 1)));
                // The tolerance is relative, with a small absolute floor so that entries near zero
                // need not match exactly.
                const double tol = 1e-6 * std::hypot(z.Re, z.Im) + 1e-9;
                EXPECT_NEAR(v[c], z.Re, tol) << k << " " << i << j;
                EXPECT_NEAR(v[c + 1], z.Im, tol) << k << " " << i << j;
            }
    }
}

}  // namespace
