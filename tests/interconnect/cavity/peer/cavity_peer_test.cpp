// The cavity window's files beside scikit-rf: the saved .s2p of the default
// plane read back by scikit-rf, and a two-port example that scikit-rf ships read
// by the window's measurement reader.
#include "interconnect/cavity/cavity_files.h"

#include "common/test_folder.h"
#include "util/file_io.h"

#include <gtest/gtest.h>

#include <complex>
#include <cstdio>
#include <numbers>
#include <sstream>

namespace {

constexpr const char* Python = "/usr/bin/python3";

// Prints "N <points>" then, for the first and the last point, "P <index> <f>
// <re im> x 4" of the matrix, row by row: for "z" the Z values of a Z file as
// scikit-rf's Touchstone reader takes them (normalised values times its
// resistance; this scikit-rf reads Z files only that way), for "s" the S
// parameters of its network.
std::vector<std::vector<double>> Peer(const std::string& path, const char* matrix) {
    const std::string script = R"(
import sys, warnings
warnings.simplefilter('ignore')
import numpy
for name, kind in (('complex', complex), ('float', float), ('int', int)):
    if name not in numpy.__dict__: setattr(numpy, name, kind)
import skrf
from skrf.io.touchstone import Touchstone
if sys.argv[2] == 'z':
    t = Touchstone(sys.argv[1])
    f, m = t.get_sparameter_arrays()
    m = m * float(t.resistance)
else:
    n = skrf.Network(sys.argv[1])
    f, m = n.f, n.s
print('N', len(f))
for i in (0, len(f) - 1):
    print('P', i, repr(float(f[i])), ' '.join('%r %r' % (v.real, v.imag) for v in m[i].flatten()))
)";
    TestFolder scripts("peer", false);
    const std::string file = scripts.Write("peer.py", script);
    FILE* pipe = ::popen((std::string(Python) + " " + file + " '" + path + "' " + matrix + " 2>/dev/null").c_str(), "r");
    std::vector<std::vector<double>> rows;
    if (!pipe) return rows;
    std::string out;
    char buffer[4096];
    for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, got);
    ::pclose(pipe);
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream w(line);
        std::string key;
        w >> key;
        std::vector<double> v;
        for (double x; w >> x;) v.push_back(x);
        if (key == "N" || key == "P") rows.push_back(v);
    }
    return rows;
}

std::complex<double> Value(const CavityPoint& p) { return std::polar(p.Mag, p.PhaseDeg * std::numbers::pi / 180); }

class CavityPeer : public ::testing::Test {
protected:
    void SetUp() override {
        if (!FileExists(Python)) GTEST_SKIP() << "python3 is not installed";
    }
};

TEST_F(CavityPeer, SavedResultsReadByScikitRf) {
    CavityResults r;
    const std::vector<CavityPort> ports{{0.025, 0.03, 0.001}, {0.07, 0.06, 0.002}};
    ComputeCavity(ReadCavityParameters(CavityTexts{}), ports, r);
    TestFolder folder("cavpeer");
    const std::string path = folder.Path() + "/plane.s2p";
    WriteTextFileAtomic(path, CavityTouchstoneText(r, ports, {"100", "100", "1.6"}));
    const auto rows = Peer(path, "z");
    if (rows.empty()) GTEST_SKIP() << "python3-scikit-rf is not installed";
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0][0], r.NbFreq);
    for (std::size_t k = 1; k < rows.size(); ++k) {
        const std::vector<double>& v = rows[k];
        ASSERT_EQ(v.size(), 10u);
        const int h = static_cast<int>(v[0]) + 1;
        EXPECT_NEAR(v[1], r.Z.At(1, h).Freq, 1e-6);
        for (int c = 0; c < 4; ++c) {  // row by row: Z11, Z12, Z21, Z22 are cells 1 .. 4
            const std::complex<double> want = Value(r.Z.At(c + 1, h));
            EXPECT_NEAR(v[2 + 2 * c], want.real(), 1e-9 * std::abs(want)) << h << " " << c;
            EXPECT_NEAR(v[3 + 2 * c], want.imag(), 1e-9 * std::abs(want)) << h << " " << c;
        }
    }
}

TEST_F(CavityPeer, ShippedTwoPortReadAsAMeasurement) {
    const std::string path = "/usr/lib/python3/dist-packages/skrf/data/ntwk1.s2p";
    if (!FileExists(path)) GTEST_SKIP() << "python3-scikit-rf is not installed";
    const auto rows = Peer(path, "s");
    if (rows.empty()) GTEST_SKIP() << "scikit-rf does not run";
    CavityMeasurement m;
    ReadCavityMeasFile(path, m);
    EXPECT_EQ(m.Points, rows[0][0]);
    for (std::size_t k = 1; k < rows.size(); ++k) {
        const std::vector<double>& v = rows[k];
        const int h = static_cast<int>(v[0]) + 1;
        EXPECT_NEAR(m.S.At(1, h).Freq, v[1], 1e-6 * v[1]);
        // Measured cell (j - 1) 2 + i holds (i, j); scikit-rf lists row by row.
        const int cells[] = {1, 3, 2, 4};
        for (int c = 0; c < 4; ++c) {
            const std::complex<double> got = Value(m.S.At(cells[c], h));
            EXPECT_NEAR(got.real(), v[2 + 2 * c], 1e-9) << h << " " << c;
            EXPECT_NEAR(got.imag(), v[3 + 2 * c], 1e-9) << h << " " << c;
        }
    }
}

}  // namespace
