// ngspice runs the closing sections of the netlist as written for it: a plain
// transient, an AC impedance probe, the S-parameter script with its port file and
// a susceptibility sweep. The element lines are written here as the element
// sections write them; each test asserts on the files ngspice wrote.
#include "../control_run.h"
#include "common/ngspice_run.h"
#include "../netlist_fixture.h"

#include "schematic/symbol_kinds.h"
#include "simresults/ac_file.h"
#include "spice/netlist/netlist_analyses.h"
#include "spice/netlist/netlist_control.h"
#include "spice/tools/sparam_port_file.h"
#include "util/eng_number.h"

#include <cmath>

namespace {

// A printed result file: its header lines and its rows (index, then numbers).
struct Printed {
    std::vector<std::string> header;  // the first five lines
    std::vector<std::vector<double>> rows;
};

// A transient print table as the program reads it: its signals and its rows
// (time, then the values); no signal and no row when the reader refused it.
struct Transient {
    SimResult table;
    std::vector<std::vector<double>> rows;
};
Transient ReadTransient(const std::string& path) { return {ReadNgspiceTable(path), NgspiceTableRows(path)}; }

Printed ReadPrinted(const std::string& path) {
    Printed p;
    if (!FileExists(path)) return p;
    for (const std::string& line : ReadTextLines(path)) {
        if (p.header.size() < 5) {
            p.header.push_back(line);
            continue;
        }
        if (WordCount(line) == 0 || !IsAllDigits(FirstWord(line))) continue;
        std::vector<double> row;
        for (int i = 2, n = WordCount(line); i <= n; ++i) row.push_back(ParseEngValue(NthWord(line, i)));
        p.rows.push_back(row);
    }
    return p;
}

class ControlNgspice : public NetlistTest {
protected:
    void SetUp() override {
        NetlistTest::SetUp();
        if (!FileExists(Ngspice)) GTEST_SKIP() << "ngspice is not installed: the real simulator runs are skipped";
    }

    // Writes the netlist (elements, then the closing sections of `run`) and runs
    // ngspice in batch mode. Its exit status says nothing (1 after a good run of a
    // netlist with a control block): the tests judge by the files it wrote.
    void Run(NetlistRun& run, const std::vector<std::string>& elements) {
        WriteFile("net.cir", ControlNetlistText(run, elements));
        log = RunNgspiceBatch(Dir(), "net.cir");
    }
    std::string log;
};


TEST_F(ControlNgspice, RcTransientRisesWithItsTimeConstant) {
    NetlistOptions o;
    o.Analysis = ".tran 10n 5u";
    o.OutFile = "rc.txt";
    o.Plot = false;
    NetlistRun run = MakeControlRun(NetlistDialect::Spice, o);
    run.PrintList = "V(2) ";
    // 1 kohm and 1 nF: tau = 1 us; the pulse steps to 1 V at once and stays.
    Run(run, {"V1 1 0 DC 1 AC 0 0 PULSE(0 1 0n 1p 1p 100u 200u)", "R1 1 2 1k", "C1 2 0 1n"});
    const Transient p = ReadTransient(JoinPath(Dir(), "rc.txt"));
    // The reader takes the table only after a title, the analysis, dashes, "Index time ..." and dashes.
    ASSERT_EQ(p.table.Status, ResultStatus::Read) << p.table.Message << log;
    ASSERT_EQ(p.table.Signals.size(), 1u);
    ASSERT_GT(p.rows.size(), 100u) << log;
    for (const auto& r : p.rows) {
        ASSERT_EQ(r.size(), 2u);
        EXPECT_NEAR(r[1], 1 - std::exp(-r[0] / 1e-6), 0.01) << "t=" << r[0];
    }
    EXPECT_NEAR(p.rows.back()[1], 1 - std::exp(-5.0), 0.005);
}

TEST_F(ControlNgspice, ImpedanceProbeOnFiftyOhms) {
    NetlistOptions o;
    o.Analysis = ".AC DEC 10 1MEG 1G";
    o.OutFile = "z.txt";
    o.Plot = false;
    NetlistRun run = MakeControlRun(NetlistDialect::Spice, o);
    run.HasImpedanceProbe = true;
    run.Tables.ImpedanceProbeNode1 = 1;
    Run(run, {"VZ 1 0 DC 0 AC 1 0", "R1 1 0 50"});
    // The AC window's reader takes the printed magnitude column.
    const AcResult z = ReadACTxtSimuFile(JoinPath(Dir(), "z.txt"), {1 << 20, 1 << 30});
    ASSERT_TRUE(z.Ok) << z.Message << log;
    ASSERT_EQ(z.NbPoint(), 31) << log;
    ASSERT_EQ(z.NbSignal(), 1);
    for (int i = 0; i < z.NbPoint(); ++i)
        EXPECT_NEAR(ComplexAbs(z.Signals[0].Values[i]), 50.0, 1e-6) << "f=" << z.Freq[i];
    EXPECT_NEAR(z.Freq.front(), 1e6, 1);
    EXPECT_NEAR(z.Freq.back(), 1e9, 1e3);
}

// 50 ohm to ground at port 1, 100 ohm between the ports, 1 kohm to ground at port
// 2: |S11| = 0.1448 at 180 degrees. Results go into a folder whose name has a blank.
TEST_F(ControlNgspice, SParametersOfAResistiveTwoPort) {
    const int p1 = Place({skSParamPort, "In", {1, 0}, {{1, "50"}, {3, "1"}, {4, "1"}}});
    const int p2 = Place({skSParamPort, "Out", {2, 0}, {{1, "50"}, {3, "1"}, {4, "2"}}});
    std::filesystem::create_directories(JoinPath(Dir(), "res dir"));
    NetlistRun run = ResistiveTwoPortRun(p1, p2, ".AC DEC 10 10MEG 1G");
    Run(run, ResistiveTwoPortElements);
    const std::string res = JoinPath(Dir(), "res dir");
    const Printed s11 = ReadPrinted(JoinPath(res, "S11_amp.txt"));
    ASSERT_EQ(s11.rows.size(), 21u) << log;
    for (const auto& r : s11.rows) {
        ASSERT_EQ(r.size(), 3u);
        EXPECT_NEAR(r[1], 0.1448, 1e-3);
        EXPECT_NEAR(std::fabs(r[2]), 180.0, 1e-3);
    }
    // Port 1 driven, wave out of port 2: 2 V(2) / V(3) with the 50 ohm terminations.
    const Printed s21 = ReadPrinted(JoinPath(res, "S21_amp.txt"));
    ASSERT_EQ(s21.rows.size(), 21u) << log;
    EXPECT_NEAR(s21.rows[0][1], 0.2759, 1e-3);
    for (const char* f : {"S12_amp.txt", "S22_amp.txt"}) EXPECT_EQ(ReadPrinted(JoinPath(res, f)).rows.size(), 21u) << f;
    EXPECT_EQ(ReadBytes(JoinPath(res, "amp.spc")),
              "PortNumber(2)\nSimulator(Ngspice)\nPortName(In)\nPortName(Out)\nImpedance(50)\nImpedance(50)\n"
              "S11(res dir/S11_amp.txt)\nS12(res dir/S12_amp.txt)\nS21(res dir/S21_amp.txt)\n"
              "S22(res dir/S22_amp.txt)\n");
}

// Sign changes of the signal where it is clearly away from zero.
int Crossings(const Transient& p) {
    int n = 0, sign = 0;
    for (const auto& r : p.rows) {
        if (std::fabs(r[1]) < 1e-3) continue;
        const int s = r[1] > 0 ? 1 : -1;
        if (sign != 0 && s != sign) ++n;
        sign = s;
    }
    return n;
}

// Two frequencies: each result file holds the RFI source's waveform at its own
// frequency (the netlist's source is at 150 MHz), so the alters took effect.
TEST_F(ControlNgspice, SusceptibilitySweepOfTwoFrequencies) {
    Spice().RfiSweepRequested = true;
    Spice().RfiSweepMode = "Auto";
    Spice().RfiFreqMin = 1e8;
    Spice().RfiFreqMax = 2e8;
    Spice().RfiFreqs = {1e8, 2e8};
    Spice().RfiLength = 0.05;  // microseconds
    NetlistOptions o;
    o.Analysis = ".tran 0.1n 1u";
    o.OutFile = JoinPath(Dir(), "amp.txt");
    o.Plot = false;
    NetlistRun run = MakeControlRun(NetlistDialect::Spice, o);
    run.Tables.RfiSinName = "VRFI_sin1";
    run.Tables.RfiRampName = "VRFI_ramp1";
    run.Tables.RfiStartVoltage = 1;
    run.Tables.RfiEndVoltage = 1;
    run.PrintList = "V(4) ";
    Run(run, {"VRFI_sin1 7 0 DC 0 SIN(0.0 1.0 150.00MEG 0.0 0.0)", "RRFI_sin1 7 0 50",
              "VRFI_ramp1 8 0 DC 0 PULSE(0.00 2.00 0.0N 10.0000U 0.0 0.0)", "RRFI_ramp1 8 0 50",
              "B1 9 0 V=0+V(7)*V(8)", "RRFI1 9 4 50.0", "R1 4 0 50"});
    const Transient f1 = ReadTransient(JoinPath(Dir(), "sweep_RFI_amp1.txt"));
    const Transient f2 = ReadTransient(JoinPath(Dir(), "sweep_RFI_amp2.txt"));
    EXPECT_EQ(f1.table.Status, ResultStatus::Read) << f1.table.Message;
    ASSERT_GT(f1.rows.size(), 50u) << log;
    ASSERT_GT(f2.rows.size(), 50u) << log;
    // 50 ns: 5 periods at 100 MHz (10 sign changes), 10 at 200 MHz (20); 150 MHz would give 15.
    EXPECT_NEAR(Crossings(f1), 10, 1);
    EXPECT_NEAR(Crossings(f2), 20, 1);
    EXPECT_NEAR(f1.rows.back()[0], 50e-9, 1e-12);
    EXPECT_EQ(log.find("rror"), std::string::npos) << log;
}

}  // namespace
