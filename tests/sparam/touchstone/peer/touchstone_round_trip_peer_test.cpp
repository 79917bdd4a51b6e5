// Touchstone files written by the program and read by scikit-rf, and written
// by scikit-rf and read by the program; and scikit-rf's example files read into
// the data model. (This scikit-rf release reads S files only.)
#include "sparam/data/sparam_matrix.h"

#include "common/test_folder.h"
#include "sparam/python_peer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <sstream>

namespace {

// "READ <file>": scikit-rf reads it and prints "S <f> re im ..." per point;
// "WRITE <file>": it writes a 2-port of three points of its own making.
constexpr const char* Script = R"(
import os
mode, path = sys.argv[1], sys.argv[2]
if mode == 'READ':
    n = skrf.Network(path)
    for f, m in zip(n.f, n.s):
        print('S', repr(float(f)), ' '.join('%r %r' % (v.real, v.imag) for v in m.flatten()))
elif mode == 'WRITE':
    f = skrf.Frequency.from_f([1e9, 2e9, 3e9], unit='hz')
    s = numpy.array([[[0.1 * k + 0.01j * i, 0.5 - 0.1j * k], [0.5 - 0.1j * k, -0.2 * k + 0.03j]] for k, i in enumerate([1, 2, 3])])
    n = skrf.Network(frequency=f, s=s, z0=50, name='peer')
    n.write_touchstone(filename='peer', dir=os.path.dirname(path))
    for fr, m in zip(n.f, n.s):
        print('S', repr(float(fr)), ' '.join('%r %r' % (v.real, v.imag) for v in m.flatten()))
else:
    d = os.path.join(os.path.dirname(skrf.__file__), 'data')
    for name in sorted(os.listdir(d)):
        if name.endswith(('.s1p', '.s2p', '.s3p', '.s4p')):
            n = skrf.Network(os.path.join(d, name))
            print('FILE', len(n.f), repr(float(n.f[0])), ' '.join('%r %r' % (v.real, v.imag) for v in n.s[0].flatten()), os.path.join(d, name))
)";

// Points as scikit-rf printed them: frequency, then re, im row by row.
std::vector<std::vector<double>> PeerPoints(const std::string& out) {
    // Each S line becomes one vector: the frequency, then re, im pairs row by row. Every other
    // line is ignored.
    std::vector<std::vector<double>> points;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream w(line);
        std::string key;
        w >> key;
        if (key != "S") continue;
        points.emplace_back();
        for (double x; w >> x;) points.back().push_back(x);
    }
    return points;
}

// Compares point f of the matrix core with values, starting at index first: 1 skips the frequency
// of a READ or WRITE line, and 0 suits the shipped values, which come with no frequency. The
// tolerance is absolute, 1e-12.
void ExpectCore(const SParamMatrix& m, int f, const std::vector<double>& values, std::size_t first,
                const std::string& what) {
    const int n = m.GetPortNumber();
    // GE, not EQ, because values may hold more numbers than the n-by-n matrix needs.
    ASSERT_GE(values.size(), first + static_cast<std::size_t>(2 * n * n)) << what;
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j) {
            const complexe v = m.GetMatrixCoreComplex(f, i, j);
            const std::size_t at = first + static_cast<std::size_t>(2 * ((i - 1) * n + j - 1));
            EXPECT_NEAR(v.Re, values[at], 1e-12) << what << " " << i << j;
            EXPECT_NEAR(v.Im, values[at + 1], 1e-12) << what << " " << i << j;
        }
}

class ScikitRfRoundTrips : public ::testing::Test {
protected:
    // Without python3 every test skips. Otherwise the prelude and the script are written into this
    // fixture's folder for each test.
    void SetUp() override {
        if (!FileExists(PeerPython)) GTEST_SKIP() << "python3 is not installed";
        script = folder.Write("peer.py", std::string(PeerPythonPrelude) + Script);
    }
    // The path is single-quoted for the shell, so a path with spaces reaches sys.argv whole.
    std::string Run(const std::string& mode, const std::string& path) {
        return RunPeerPython(script, mode + " '" + path + "'");
    }
    TestFolder folder{"tsrt", false};
    std::string script;
};

// Three formats times three units give the nine writes counted at the end.
TEST_F(ScikitRfRoundTrips, FilesTheProgramWritesReadAlike) {
    int compared = 0;
    for (const char* format : {"MA", "DB", "RI"})
        for (const char* unit : {"HZ", "MHZ", "GHZ"}) {
            SParamMatrix m(0);
            // A four-port in RI and GHz at two points, 1 and 2.5 GHz. Each point is four rows of
            // four pairs, with the frequency before the first row.
            ASSERT_TRUE(m.ReadTouchstone(folder.Write(
                "in.s4p", "# GHZ S RI R 50\n1 0.1 0.2 0.3 -0.1 0.05 0 0 0.01\n 0.3 -0.1 0.2 0.2 0 0.01 0.05 0\n"
                          " 0.05 0 0 0.01 0.1 -0.3 0.4 0.1\n 0 0.01 0.05 0 0.4 0.1 -0.2 0\n"
                          "2.5 0.2 0.1 0.3 0.1 0.05 0.02 0 0.02\n 0.3 0.1 0.1 0.2 0 0.02 0.05 0.02\n"
                          " 0.05 0.02 0 0.02 0.2 -0.3 0.4 0.2\n 0 0.02 0.05 0.02 0.4 0.2 -0.1 0.1\n")));
            m.Touchstone.FormatData = format;
            m.Touchstone.FormatFreq = unit;
            // The file is written as out.txt but read as out.s4p: the test relies on the writer
            // giving the file the extension of its port count.
            m.WriteTouchstone(folder.Path() + "/out.txt");
            const auto peer = PeerPoints(Run("READ", folder.Path() + "/out.s4p"));
            // Empty output on the first pass means scikit-rf did not run, so the test skips before
            // any comparison.
            if (peer.empty()) GTEST_SKIP() << "python3-scikit-rf is not installed";
            ASSERT_EQ(peer.size(), 2u) << format << unit;
            for (int f = 1; f <= 2; ++f) {
                EXPECT_NEAR(peer[static_cast<std::size_t>(f - 1)][0], m.GetFreqPt(f), 1e-3);
                // Compared with the matrix core, not a re-read file: what was written in MA or DB
                // must come back through scikit-rf to 1e-12.
                ExpectCore(m, f, peer[static_cast<std::size_t>(f - 1)], 1, std::string(format) + unit);
            }
            ++compared;
        }
    EXPECT_EQ(compared, 9);
}

TEST_F(ScikitRfRoundTrips, FilesScikitRfWritesAndShipsReadAlike) {
    // In WRITE mode, scikit-rf writes peer.s2p into the folder and prints the points it built, at
    // 1, 2 and 3 GHz.
    const auto peer = PeerPoints(Run("WRITE", folder.Path() + "/peer.s2p"));
    if (peer.empty()) GTEST_SKIP() << "python3-scikit-rf is not installed";
    SParamMatrix m(0);
    ASSERT_TRUE(m.ReadTouchstone(folder.Path() + "/peer.s2p")) << m.GetErrorMessage();
    ASSERT_EQ(m.GetFreqNb(), 3);
    for (int f = 1; f <= 3; ++f) {
        EXPECT_NEAR(m.GetFreqPt(f), peer[static_cast<std::size_t>(f - 1)][0], 1e-3);
        ExpectCore(m, f, peer[static_cast<std::size_t>(f - 1)], 1, "written by scikit-rf");
    }

    // Its example files, into the data model.
    std::istringstream lines(Run("SHIPPED", folder.Path()));
    int files = 0;
    for (std::string line; std::getline(lines, line);) {
        std::istringstream w(line);
        std::string key;
        std::size_t points = 0;
        double first = 0;
        // The line layout is FILE, point count, first frequency, the first point's pairs, then the
        // path. Lines of any other kind are skipped.
        if (!(w >> key >> points >> first) || key != "FILE") continue;
        std::vector<double> values;
        // The numbers stop at the path, whose leading '/' fails to parse as a double.
        for (double x; w >> x;) values.push_back(x);
        // The path is taken from " /" to the end, so names with spaces such as "ring slot.s2p"
        // stay whole. This works only because the path is absolute.
        const std::string path = line.substr(line.find(" /") + 1);
        SParamMatrix s(0);
        ASSERT_TRUE(s.ReadTouchstone(path)) << path << ": " << s.GetErrorMessage();
        // The matrix holds at most SParamMatrixMaxFreq points, so longer files are expected to be
        // cut to that count.
        EXPECT_EQ(static_cast<std::size_t>(s.GetFreqNb()), std::min<std::size_t>(points, SParamMatrixMaxFreq)) << path;
        EXPECT_NEAR(s.GetFreqPt(1), first, 1e-6 * first) << path;
        ExpectCore(s, 1, values, 0, path);
        ++files;
    }
    // At least ten shipped files must be read, or a listing that failed silently would pass.
    EXPECT_GE(files, 10);
}

}  // namespace
