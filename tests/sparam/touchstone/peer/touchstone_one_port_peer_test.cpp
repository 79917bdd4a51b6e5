// Every one-port file that scikit-rf ships, read by the program and written
// again in each unit and format; scikit-rf reads each written file and finds
// the frequencies and reflections it reads from the shipped one.
#include "sparam/data/sparam_matrix.h"

#include "common/test_folder.h"
#include "sparam/python_peer.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>

namespace {

// "LIST": the shipped .s1p files, one "FILE <path>" a line. "COMPARE
// <manifest>": for each manifest line "<shipped>\t<written>", scikit-rf reads
// both and prints "CMP <written> <points shipped> <points written> <largest
// relative frequency gap> <largest |S| gap>", or "BAD <written>" when it
// cannot read it.
constexpr const char* Script = R"(
import glob, os
mode = sys.argv[1]
if mode == 'LIST':
    d = os.path.dirname(skrf.__file__)
    for p in sorted(glob.glob(os.path.join(d, '**', '*.s1p'), recursive=True)):
        print('FILE', p)
else:
    for line in open(sys.argv[2]):
        shipped, written = line.rstrip('\n').split('\t')
        try:
            a, b = skrf.Network(shipped), skrf.Network(written)
            n = min(len(a.f), len(b.f))
            df = max(abs(a.f[:n] - b.f[:n]) / a.f[:n])
            ds = numpy.max(numpy.abs(a.s[:n] - b.s[:n]))
            print('CMP', written, len(a.f), len(b.f), repr(float(df)), repr(float(ds)))
        except Exception:
            print('BAD', written)
)";

TEST(ScikitRfOnePorts, EveryShippedFileWrittenInEachUnitAndFormatReadsBackAlike) {
    if (!FileExists(PeerPython)) GTEST_SKIP() << "python3 is not installed";
    TestFolder folder("ts1p", false);
    const std::string script = folder.Write("peer.py", std::string(PeerPythonPrelude) + Script);
    std::vector<std::string> shipped;
    std::istringstream list(RunPeerPython(script, "LIST"));
    for (std::string line; std::getline(list, line);)
        if (line.rfind("FILE ", 0) == 0) shipped.push_back(line.substr(5));
    if (shipped.empty()) GTEST_SKIP() << "python3-scikit-rf is not installed";

    std::string manifest;
    std::map<std::string, std::string> written;  // written -> shipped
    for (std::size_t i = 0; i < shipped.size(); ++i) {
        SParamMatrix m(0);
        ASSERT_TRUE(m.ReadTouchstone(shipped[i])) << shipped[i] << ": " << m.GetErrorMessage();
        for (const char* unit : {"HZ", "KHZ", "MHZ", "GHZ"})
            for (const char* format : {"MA", "DB", "RI"}) {
                m.Touchstone.FormatFreq = unit;
                m.Touchstone.FormatData = format;
                const std::string name = folder.Path() + "/" + std::to_string(i) + "_" + unit + "_" + format + ".s1p";
                ASSERT_TRUE(m.WriteTouchstone(name));
                written[name] = shipped[i];
                manifest += shipped[i] + "\t" + name + "\n";
            }
    }
    std::istringstream out(RunPeerPython(script, "COMPARE '" + folder.Write("manifest.txt", manifest) + "'"));
    std::size_t compared = 0;
    for (std::string line; std::getline(out, line);) {
        std::istringstream w(line);
        std::string key, name;
        w >> key >> name;
        if (key == "BAD") ADD_FAILURE() << "scikit-rf cannot read " << name << " (from " << written[name] << ")";
        if (key != "CMP") continue;
        std::size_t points = 0, back = 0;
        double freqGap = 1, sGap = 1;
        w >> points >> back >> freqGap >> sGap;
        EXPECT_EQ(back, points) << name << " from " << written[name];
        EXPECT_LT(freqGap, 1e-13) << name << " from " << written[name];
        // In dB an exact zero is written as the floor of -240 dB, 1e-12.
        EXPECT_LE(sGap, 1.000001e-12) << name << " from " << written[name];
        ++compared;
    }
    EXPECT_EQ(compared, written.size());
    EXPECT_GE(shipped.size(), 10u);
}

}  // namespace
