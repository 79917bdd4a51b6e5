// A 10 nH inductor simulated by ngspice through the S-parameter ports of the
// netlist writer: in series between two ports its series impedance, and in
// series from one port to ground its inductance, both extracted within 1 %.
#include "common/ngspice_run.h"
#include "spice/control_run.h"
#include "spice/netlist_fixture.h"

#include "sparam/analysis/sparam_extraction.h"

#include <cmath>
#include <filesystem>

namespace {

constexpr double Inductance = 10e-9;
constexpr double Pi = 3.14159265358979323846;

class ExtractionNgspice : public NetlistTest {
protected:
    // Runs the S-parameter analysis of `elements` with `ports` ports (1 or 2)
    // and reads its port file into a source; ngspice's log in `log`.
    SParamMatrix Run(int ports, const std::vector<std::string>& elements, std::string& log) {
        std::vector<int> symbols;
        for (int k = 1; k <= ports; ++k)
            symbols.push_back(Place({skSParamPort, "P" + std::to_string(k), {k, 0},
                                     {{1, "50"}, {3, "1"}, {4, std::to_string(k)}}}));
        std::filesystem::create_directories(JoinPath(Dir(), "res dir"));
        NetlistRun run = ResistiveTwoPortRun(symbols[0], symbols.back(), ".AC DEC 20 10MEG 1G");
        if (ports == 1) run.Tables.SPorts.resize(1);
        WriteFile("net.cir", ControlNetlistText(run, elements));
        log = RunNgspiceBatch(Dir(), "net.cir");
        SParamMatrix source(0);
        source.readSPCFile(JoinPath(Dir(), "res dir/amp.spc"));
        return source;
    }
};

TEST_F(ExtractionNgspice, SeriesInductor) {
    if (!FileExists("/usr/bin/ngspice")) GTEST_SKIP() << "ngspice is not installed";
    std::string log;
    SParamMatrix series = Run(2,
                              {"VPORT1 0 3 DC 0 AC 0", "RPORT1 3 1 50", "VPORT2 0 4 DC 0 AC 0", "RPORT2 4 2 50",
                               "L1 1 2 10n"},
                              log);
    ASSERT_EQ(series.GetPortNumber(), 2) << log;
    ASSERT_EQ(series.GetFreqNb(), 41) << log;
    DerivedCurve zs;
    zs.Type = TypeSParam::Zseries;
    const std::vector<complexe> z = DerivedCurveValues(series, zs);
    for (int f = 1; f <= series.GetFreqNb(); ++f) {
        const double wl = 2 * Pi * series.GetFreqPt(f) * Inductance;
        EXPECT_NEAR(z[static_cast<std::size_t>(f - 1)].Im, wl, 0.01 * wl) << series.GetFreqPt(f);
        EXPECT_NEAR(z[static_cast<std::size_t>(f - 1)].Re, 0, 0.01 * wl) << series.GetFreqPt(f);
    }

    SParamMatrix grounded = Run(1, {"VPORT1 0 3 DC 0 AC 0", "RPORT1 3 1 50", "L1 1 0 10n"}, log);
    ASSERT_EQ(grounded.GetPortNumber(), 1) << log;
    ASSERT_EQ(grounded.GetFreqNb(), 41) << log;
    DerivedCurve l;
    l.Type = TypeSParam::L;
    l.Row = l.Col = 1;
    for (const complexe v : DerivedCurveValues(grounded, l)) EXPECT_NEAR(v.Re, Inductance, 0.01 * Inductance);
}

}  // namespace
