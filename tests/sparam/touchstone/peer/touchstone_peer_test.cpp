// The Touchstone examples that Debian's scikit-rf ships, read by the program and
// compared with what scikit-rf itself reads from them and computes of them.
#include "sparam/touchstone/touchstone.h"

#include "util/file_io.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <sstream>

namespace {

// Fixed interpreter path; SetUp skips every test when it is absent.
constexpr const char* Python = "/usr/bin/python3";

// For every .s1p .. .s4p of scikit-rf's data folder: "FILE <path>", "N <count>
// <first frequency>", "S <re im ...>" of the first point row by row, and for the
// files whose Z is compared "Z <point> <re im ...>" for every point.
constexpr const char* Script = R"(
import glob, os, warnings
warnings.simplefilter('ignore')
import numpy
# The aliases this scikit-rf release still uses, gone from later numpy.
for name, kind in (('complex', complex), ('float', float), ('int', int)):
    if name not in numpy.__dict__: setattr(numpy, name, kind)
import skrf
d = os.path.join(os.path.dirname(skrf.__file__), 'data')
for p in sorted(glob.glob(os.path.join(d, '*.s[1-4]p'))):
    n = skrf.Network(p)
    print('FILE', p)
    print('N', len(n.f), repr(float(n.f[0])))
    print('S', ' '.join('%r %r' % (v.real, v.imag) for v in n.s[0].flatten()))
    if os.path.basename(p) in ('ntwk1.s2p', 'ring slot.s2p'):
        for i, z in enumerate(n.z):
            print('Z', i, ' '.join('%r %r' % (v.real, v.imag) for v in z.flatten()))
)";

// One file's readings as the script printed them.
struct PeerFile {
    std::size_t points = 0;
    double firstFreq = 0;
    std::vector<double> s;                         // re, im of the first point
    // The keys are the script's 0-based enumerate indices.
    std::map<int, std::vector<double>> z;          // point -> re, im
};

std::map<std::string, PeerFile> RunPeer() {
    std::map<std::string, PeerFile> files;
    // The script is passed inline with -c inside double quotes, so it uses only single quotes: a
    // double quote would end the shell argument. stderr is dropped.
    const std::string command = std::string(Python) + " -c \"" + Script + "\" 2>/dev/null";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return files;
    std::string out;
    char buffer[4096];
    // Reads until fread returns 0, at end of output or on error.
    for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, got);
    ::pclose(pipe);
    std::istringstream lines(out);
    std::string line, current;
    // A FILE line sets the current key; the N, S and Z lines after it fill that file's entry,
    // which operator[] creates on first use.
    while (std::getline(lines, line)) {
        std::istringstream w(line);
        std::string key;
        w >> key;
        if (key == "FILE") {
            current = line.substr(5);
        } else if (key == "N") {
            w >> files[current].points >> files[current].firstFreq;
        } else if (key == "S" || key == "Z") {
            int point = 0;
            // Only Z lines carry a point index before the numbers; S lines hold the first point
            // alone.
            if (key == "Z") w >> point;
            std::vector<double>& v = key == "S" ? files[current].s : files[current].z[point];
            for (double x; w >> x;) v.push_back(x);
        }
    }
    return files;
}

// scikit-rf takes seconds to start: its readings are taken once.
const std::map<std::string, PeerFile>& PeerReadings() {
    // A function-local static runs RunPeer once, on first use, and both tests share the result. An
    // empty result stays empty for the whole run.
    static const std::map<std::string, PeerFile> files = RunPeer();
    return files;
}

class ScikitRfFiles : public ::testing::Test {
protected:
    void SetUp() override {
        if (!FileExists(Python)) GTEST_SKIP() << "python3 is not installed";
        files = PeerReadings();
        // An empty map means the script printed no FILE line, so importing scikit-rf failed.
        if (files.empty()) GTEST_SKIP() << "python3-scikit-rf is not installed";
    }
    std::map<std::string, PeerFile> files;
};

// Compares point f of the set with want, which holds re, im pairs row by row. Element (i, j)
// starts at 2*((i-1)*n + j-1): for n = 2, (2, 1) gives 4, so re is at 4 and im at 5. The tolerance
// is multiplied by max(1, |want|), so it is absolute below 1 and relative above, as for impedances
// of tens of ohms.
void ExpectPoint(const SParamSet& set, int f, const std::vector<double>& want, double tolerance,
                 const std::string& what) {
    const int n = set.Ports();
    // The size check keeps the indexing below in range; a failed ASSERT returns from this helper
    // only.
    ASSERT_EQ(want.size(), static_cast<std::size_t>(2 * n * n)) << what;
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j) {
            const complexe v = ComplexOfPoint(set.Element(i, j, f));
            const std::size_t at = static_cast<std::size_t>(2 * ((i - 1) * n + j - 1));
            const double scale = std::max(1.0, std::hypot(want[at], want[at + 1]));
            EXPECT_NEAR(v.Re, want[at], tolerance * scale) << what << " " << i << j;
            EXPECT_NEAR(v.Im, want[at + 1], tolerance * scale) << what << " " << i << j;
        }
}

TEST_F(ScikitRfFiles, EveryExampleLoadsWithItsCountAndFirstValues) {
    int compared = 0;
    for (const auto& [path, peer] : files) {
        const TouchstoneData d = ReadTouchstone(path, TouchstonePortCount(path));
        const MeasuredSParams m = MeasuredSets(d);
        EXPECT_EQ(static_cast<std::size_t>(m.S.PointCount()), peer.points) << path;
        // The first frequency is compared relatively, to 1e-6.
        EXPECT_NEAR(m.S.At(1, 1).freq, peer.firstFreq, 1e-6 * peer.firstFreq) << path;
        ExpectPoint(m.S, 1, peer.s, 1e-9, path);
        ++compared;
    }
    // At least ten files guards against a glob that finds almost nothing and passes trivially.
    EXPECT_GE(compared, 10);
}

TEST_F(ScikitRfFiles, ImpedancesAsScikitRfComputesThem) {
    int compared = 0;
    for (const auto& [path, peer] : files) {
        // Only the two files named in the script carry Z readings.
        if (peer.z.empty()) continue;
        const MeasuredSParams m = MeasuredSets(ReadTouchstone(path, TouchstonePortCount(path)));
        ASSERT_EQ(peer.z.size(), static_cast<std::size_t>(m.Z.PointCount())) << path;
        // point + 1 because the peer's indices start at 0 and the set's points start at 1.
        for (const auto& [point, z] : peer.z) ExpectPoint(m.Z, point + 1, z, 1e-9, path + " point " + std::to_string(point));
        ++compared;
    }
    // Exactly two, matching the two names the script lists.
    EXPECT_EQ(compared, 2);
}

}  // namespace
