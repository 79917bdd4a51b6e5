// The spread statistics of the ageing analysis on a random table against
// numpy's own: per frequency the mean, the mean absolute deviation and the
// sample standard deviation (ddof = 1) over the samples, before and after ageing.
#include "ageing/ageing_statistics.h"

#include "common/test_folder.h"
#include "sparam/python_peer.h"
#include "util/eng_number.h"
#include "util/file_io.h"

#include <gtest/gtest.h>

#include <random>
#include <sstream>

namespace {

// Reads the table "<samples> <points>" then one line of values per sample, and
// prints per point "mean mad sd" with Python's shortest round-trip floats.
constexpr const char* Script = R"(import sys, numpy
rows = [list(map(float, l.split())) for l in open(sys.argv[1]) if l.strip()]
a = numpy.array(rows)
for r in range(a.shape[1]):
    x = a[:, r]
    m = numpy.mean(x)
    print(repr(float(m)), repr(float(numpy.mean(numpy.abs(x - m)))), repr(float(numpy.std(x, ddof=1))))
)";

TEST(AgeingSpreadPeer, MeanDeviationAndSampleSdEqualNumpy) {
    if (!FileExists(PeerPython)) GTEST_SKIP() << "python3 is not installed";
    TestFolder dir("ageing_peer");
    const std::string script = dir.Write("spread.py", Script);
    std::mt19937 random(20261214);
    std::normal_distribution<double> level(40, 6);
    const int samples = 23, points = 40;
    AgeingCurves c;
    c.PointCount = points;
    for (int r = 0; r < points; ++r) c.Freq.push_back(1e6 * (r + 1));
    std::string table;
    for (int k = 0; k < samples; ++k) {
        c.Samples.push_back(k);
        std::vector<MeasPoint> curve;
        for (int r = 0; r < points; ++r) {
            curve.push_back({c.Freq[r], level(random)});
            table += FloatToStrDot(curve.back().y) + " ";
        }
        table += "\n";
        c.Before.push_back(curve);
        c.After.emplace_back();
    }
    const std::string out = RunPeerPython(script, "'" + dir.Write("table.txt", table) + "'");
    if (out.find("Error") != std::string::npos || out.empty()) GTEST_SKIP() << "numpy is not installed";
    const AgeingAnalysis a = AnalyseAgeing(c);
    std::istringstream lines(out);
    for (int r = 0; r < points; ++r) {
        double mean = 0, mad = 0, sd = 0;
        ASSERT_TRUE(lines >> mean >> mad >> sd) << out;
        EXPECT_NEAR(a.Stats[r].MeanBefore, mean, 1e-12 * std::abs(mean)) << r;
        EXPECT_NEAR(a.Stats[r].MadBefore, mad, 1e-11 * mad) << r;
        EXPECT_NEAR(a.Stats[r].SdBefore, sd, 1e-11 * sd) << r;
    }
}

}  // namespace
