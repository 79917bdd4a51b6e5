// A lossy microstrip cut into ten cells, written as a user symbol with its skin
// and dielectric networks, simulated by ngspice beside the same line without
// losses: the delay of a matched step over the line is its length over its
// phase velocity, and at 1 GHz the lossy line passes less than the lossless one.
#include "interconnect/lines/line_subcircuit.h"

#include "common/ngspice_run.h"
#include "common/test_folder.h"
#include "util/eng_number.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

namespace {

// The SPICE lines of a symbol file, as the netlist writer copies them.
std::string SpiceLines(const std::vector<std::string>& symbol) {
    std::string text;
    for (const std::string& l : symbol)
        if (l.rfind("SPI ", 0) == 0) text += l.substr(4) + "\n";
    return text;
}

double Measured(const std::string& log, const std::string& name) {
    std::smatch m;
    if (!std::regex_search(log, m, std::regex("\\b" + name + "\\s*=\\s*([-+0-9.eE]+)"))) return 0;
    return std::stod(m[1]);
}

TEST(LineSubcircuitNgspice, LossyTenCellLineDelayAndAttenuation) {
    if (!FileExists("/usr/bin/ngspice")) GTEST_SKIP() << "ngspice is not installed";
    TestFolder folder("line_sub_ngspice");
    rlcgLine line;
    line.Width = 3e-4;
    line.Freq = 1e9;
    ASSERT_TRUE(line.ExtractRLCGParam(Microstrip));
    // 9.5 tenths of a wavelength: ten cells.
    line.Length = 0.95 * 3e8 / (std::sqrt(line.eps_eff) * line.Freq);
    ASSERT_TRUE(line.ExtractRLCGParam(Microstrip));
    ASSERT_EQ(LineCellCount(line, Microstrip), 10);
    const double zc = line.Zc_se, delay = line.Length / line.GetParamMatRealOut("Vp", 1, 1);

    std::string message;
    const std::vector<std::string> plain = SubcircuitSymbolLines(line, Microstrip, "plainline", message);
    line.IncludeConductorLossModel = line.IncludeDielecLossModel = true;
    const std::vector<std::string> lossy = SubcircuitSymbolLines(line, Microstrip, "lossyline", message);
    ASSERT_FALSE(lossy.empty()) << message;
    const std::string z = FloatToStrDot(zc);
    const std::string netlist = "* ten-cell line\n" + SpiceLines(lossy) + SpiceLines(plain) +
                                "V1 src 0 PULSE(0 1 0.2n 0.5n 0.5n 20n 40n) AC 1\n"
                                "RS1 src in1 " + z + "\nX1 in1 out1 0 lossyline\nRL1 out1 0 " + z + "\n"
                                "RS2 src in2 " + z + "\nX2 in2 out2 0 plainline\nRL2 out2 0 " + z + "\n"
                                ".control\n"
                                "tran 2p 6n\n"
                                "meas tran tdly trig v(in1) val=0.25 rise=1 targ v(out1) val=0.25 rise=1\n"
                                "ac lin 3 0.9e9 1.1e9\n"
                                "meas ac glossy find vm(out1) at=1e9\n"
                                "meas ac gplain find vm(out2) at=1e9\n"
                                "quit\n.endc\n.end\n";
    folder.Write("line.cir", netlist);
    const std::string log = RunNgspiceBatch(folder.Path(), "line.cir");
    const double tdly = Measured(log, "tdly"), glossy = Measured(log, "glossy"), gplain = Measured(log, "gplain");
    ASSERT_GT(tdly, 0) << log;
    EXPECT_NEAR(tdly, delay, 0.02 * delay) << log;
    ASSERT_GT(gplain, 0) << log;
    EXPECT_LT(glossy, gplain) << log;
    EXPECT_GT(glossy, 0.5 * gplain) << log;
}

}  // namespace
