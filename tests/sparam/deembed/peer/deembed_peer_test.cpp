// scikit-rf's delay_short.s1p (75 to 110 GHz, a comment line after every data
// line) loaded as the de-embedding window's measurement: the frequencies and
// reflections scikit-rf reads from it.
#include "sparam/deembed/deembed.h"

#include "common/test_folder.h"
#include "sparam/python_peer.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

// The script prints "FILE" and the path it loaded, then for each point "P", the frequency in Hz
// and the real and imaginary parts of S11, written with repr so each double reads back exactly.
constexpr const char* Script = R"(
import os
p = os.path.join(os.path.dirname(skrf.__file__), 'data', 'delay_short.s1p')
n = skrf.Network(p)
print('FILE', p)
for f, s in zip(n.f, n.s[:, 0, 0]):
    print('P', repr(float(f)), repr(s.real), repr(s.imag))
)";

TEST(ScikitRfDeembed, DelayShortLoadsAsScikitRfReadsIt) {
    if (!FileExists(PeerPython)) GTEST_SKIP() << "python3 is not installed";
    TestFolder folder("dmpeer", false);
    std::istringstream out(
        RunPeerPython(folder.Write("peer.py", std::string(PeerPythonPrelude) + Script), ""));
    std::string path;
    std::vector<DeembedPoint> peer;
    for (std::string line; std::getline(out, line);) {
        std::istringstream w(line);
        std::string key;
        w >> key;
        // "FILE " is five characters, so substr(5) keeps the whole path even if it holds spaces,
        // which reading with >> would split.
        if (key == "FILE") path = line.substr(5);
        DeembedPoint p;
        // A P line is kept only when all three numbers parse, so a partial line is dropped rather
        // than pushed with default values.
        if (key == "P" && w >> p.Freq >> p.Re >> p.Im) peer.push_back(p);
    }
    // With python3 present, no points means the import or the read failed; RunPeerPython discards
    // stderr, so nothing else reports it.
    if (peer.empty()) GTEST_SKIP() << "python3-scikit-rf is not installed";
    DeembedData d;
    LoadDeembedMeasurement(d, path, DeembedFormat::Touchstone);
    ASSERT_TRUE(d.MeasLoaded);
    // The counts must agree before the loop below indexes both vectors by peer's size.
    ASSERT_EQ(static_cast<std::size_t>(d.PointCount), peer.size());
    EXPECT_DOUBLE_EQ(d.MeasS11.front().Freq, 75e9);
    EXPECT_DOUBLE_EQ(d.MeasS11[static_cast<std::size_t>(d.PointCount - 1)].Freq, 110e9);
    for (std::size_t i = 0; i < peer.size(); ++i) {
        // Frequencies are compared relative to the peer's value: 1e-6 of 75e9 allows 75 kHz.
        // Reflections are compared absolutely, to 1e-12.
        EXPECT_NEAR(d.MeasS11[i].Freq, peer[i].Freq, 1e-6 * peer[i].Freq) << i;
        EXPECT_NEAR(d.MeasS11[i].Re, peer[i].Re, 1e-12) << i;
        EXPECT_NEAR(d.MeasS11[i].Im, peer[i].Im, 1e-12) << i;
    }
}

}  // namespace
