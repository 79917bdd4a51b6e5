// ngspice runs netlists whose instance names hold what would break a line or
// a name: a scan inductor named without its letter fills the result file and
// the scan print files with its current, and a deck with a hostile name on
// every route simulates without an error and runs no command.
#include "../hostile_names.h"
#include "common/ngspice_run.h"

#include "schematic/scan_elements.h"
#include "spice/run/simulator_config.h"
#include "util/ascii.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace {

class NetlistNamesNgspice : public NetlistNamesTest {
protected:
    void SetUp() override {
        NetlistNamesTest::SetUp();
        if (!FileExists(Ngspice)) GTEST_SKIP() << "ngspice is not installed";
        SimSettings().LaunchMode = lmBatch;
    }
    std::string File(const std::string& name) const { return JoinPath(Dir(), name); }
};

TEST_F(NetlistNamesNgspice, ScanInductorNamedWithoutItsLetterFillsTheResultFiles) {
    // A 1 V, 100 MHz sine through 50 ohm into 10 nH: 1 / |50 + j 6.283| = 19.85 mA peak.
    PlaceAll({{skVoltageSource, "V1", {1, 0},
               {{1, "0"}, {2, "0"}, {3, "0"}, {9, "2"}, {4, "0"}, {5, "1"}, {6, "100"}, {7, "0"}, {8, "0"}}},
              {skResistor, "R1", {1, 2}, {{1, "50"}}},
              {skInductor, "plainL", {2, 0}, {{1, "10n"}, {2, "scan"}}}});
    Sch().NodeCount = 2;
    PutText(0, 0, ".tran 0.01n 50n");
    std::string log;
    const NetlistResult r = WriteAndRunNgspice(&log);
    ASSERT_TRUE(r.Written) << r.Refusal;
    const std::vector<ScanElement> list = ScanElementList();
    ASSERT_EQ(list.size(), 1u);
    for (const char* file : {"run.txt", "run_I.txt", "run_Q.txt"}) {
        SCOPED_TRACE(file);
        const SimResult table = ReadNgspiceTable(File(file));
        ASSERT_EQ(table.Signals.size(), 1u) << log << "\n" << r.Text;
        ASSERT_GE(table.Time.size(), 100u);
        const std::vector<double>& v = table.Signals[0].Values;
        const double peak = std::fabs(*std::max_element(v.begin(), v.end(), [](double a, double b) {
            return std::fabs(a) < std::fabs(b);
        }));
        if (std::string(file) == "run_Q.txt") {
            EXPECT_EQ(peak, 0.0);  // an inductor charges nothing
            continue;
        }
        EXPECT_NEAR(peak, 1 / std::hypot(50.0, 2 * M_PI * 1e8 * 10e-9), 2e-4);
        // The column is titled as the scan reads it.
        if (std::string(file) == "run_I.txt") {
            EXPECT_EQ(AsciiLowerCase(table.Signals[0].Column), AsciiLowerCase(ScanCurrentSignal(list[0])));
        }
    }
}

TEST_F(NetlistNamesNgspice, HostileNamesOnEveryRouteSimulate) {
    for (const std::string& h : HostileNameParts()) {
        SCOPED_TRACE(NetlistLineText(h));
        PlaceEveryNameRoute(h);
        SimSettings().LaunchMode = lmBatch;
        std::filesystem::remove(File("marker"));
        std::filesystem::remove(File("run_I.txt"));
        std::string log;
        const NetlistResult r = WriteAndRunNgspice(&log);
        ASSERT_TRUE(r.Written) << r.Refusal;
        EXPECT_FALSE(FileExists(File("marker")));
        EXPECT_EQ(log.find("rror"), std::string::npos) << log << "\n" << r.Text;
        EXPECT_GE(NgspiceTableRows(File("run.txt")).size(), 100u) << log;
        // Both scan inductors and the interconnect.
        const SimResult currents = ReadNgspiceTable(File("run_I.txt"));
        EXPECT_EQ(currents.Signals.size(), 3u) << log;
        EXPECT_GE(currents.Time.size(), 100u);
    }
}

}  // namespace
