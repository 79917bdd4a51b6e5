// The closing sections of a netlist: the analysis lines, the signal lists, the
// control scripts of both dialects (with the forms written for ngspice) and the
// S-parameter port file.
#include "control_run.h"
#include "netlist_fixture.h"

#include "schematic/symbol_kinds.h"
#include "spice/netlist_analyses.h"
#include "spice/netlist_control.h"
#include "spice/sparam_port_file.h"

#include <algorithm>

namespace {

using Lines = std::vector<std::string>;
using NetlistControl = NetlistTest;

TEST_F(NetlistControl, SignalListsOfTheProbeTables) {
    struct Case {
        const char* what;
        NetlistDialect dialect;
        void (*fill)(NetlistRun&);
        const char* plot;
        const char* current;
    };
    const auto lt = NetlistDialect::LTspice, sp = NetlistDialect::Spice;
    const std::vector<Case> cases = {
        {"impedance to ground", sp, [](NetlistRun& r) { r.HasImpedanceProbe = true; r.Tables.ImpedanceProbeNode1 = 3; },
         "mag(V(3)/I(VZ))", ""},
        {"impedance between nodes", sp,
         [](NetlistRun& r) {
             r.HasImpedanceProbe = true;
             r.Tables.ImpedanceProbeNode1 = 3;
             r.Tables.ImpedanceProbeNode2 = 4;
         },
         "mag((V(3)-V(4))/I(VZ))", ""},
        {"impedance LTspice", lt, [](NetlistRun& r) { r.HasImpedanceProbe = true; }, "V(nvz)", ""},
        {"TDR voltage", sp, [](NetlistRun& r) { r.Tables.Tdrs = {"5"}; r.Tables.TdrDisplayMode = "1"; }, "V(5)", ""},
        {"TDR forward", sp,
         [](NetlistRun& r) { r.Tables.Tdrs = {"5", "8"}; r.Tables.TdrDisplayMode = "2"; r.Tables.TdrImpedance = "50"; },
         "(V(5)-50*I(VTDR1))/2", ""},
        {"TDR reflected", sp,
         [](NetlistRun& r) { r.Tables.Tdrs = {"5"}; r.Tables.TdrDisplayMode = "3"; r.Tables.TdrImpedance = "50"; },
         "(V(5)+50*I(VTDR1))/2", ""},
        {"TDR reflection coefficient", sp,
         [](NetlistRun& r) { r.Tables.Tdrs = {"5"}; r.Tables.TdrDisplayMode = "4"; r.Tables.TdrImpedance = "75"; },
         "(V(5)+75*I(VTDR1))/(V(5)-75*I(VTDR1))", ""},
        {"TDR impedance", sp, [](NetlistRun& r) { r.Tables.Tdrs = {"5"}; r.Tables.TdrDisplayMode = "5"; },
         "V(5)/(-I(VTDR1))", ""},
        {"TDR other mode keeps the list", sp,
         [](NetlistRun& r) { r.Tables.Tdrs = {"5"}; r.Tables.TdrDisplayMode = "9"; r.HasImpedanceProbe = true; },
         "mag(V(0)/I(VZ))", ""},
        {"two oscilloscopes", sp, [](NetlistRun& r) { r.Tables.DigitalScopes = {"5", "9"}; }, "V(5) V(9) ", ""},
        {"eye diagram", sp, [](NetlistRun& r) { r.Tables.EyeDiagrams = {{"1", "2", "0"}, {"3", "4", "7"}}; },
         " V(1) V(2) V(3)-V(7) V(4)-V(7)", ""},
        {"current probes", sp,
         [](NetlistRun& r) { r.Tables.CurrentProbes = {{"VCurrA", "1"}, {"VCurrB", "2"}}; }, "",
         "I(VCurrA) dB(abs(I(VCurrB))+1e-30) "},  // ngspice: a zero current keeps its column
        {"current probes LTspice", lt, [](NetlistRun& r) { r.Tables.CurrentProbes = {{"VCurrB", "2"}}; }, "",
         "I(VCurrB) "},
        {"ratio probes", sp,
         [](NetlistRun& r) {
             r.Tables.RatioProbes = {{"1", "2", "1", "3"}, {"3", "4", "2", "1"}, {"0", "4", "1", "1"}};
         },
         " 3*(V(1)/V(2)) dB(abs(1*(V(3)/V(4)))+1e-30)", ""},
        {"behavioural probe nodes LTspice", lt,
         [](NetlistRun& r) {
             r.Tables.RatioProbes = {{"1", "2", "1", "3"}};
             r.Tables.DiffProbes = {{"1", "2", "1", "1"}, {"3", "4", "1", "1"}};
             r.Tables.CMVoltageProbes = {{"1", "2", "1", "1"}};
         },
         " V(nbvr1) V(nbdiff1) V(nbdiff2) V(nbcm1)", ""},
        {"current pairs", sp,
         [](NetlistRun& r) {
             r.Tables.CMCurrentProbes = {{"V_PC", "1"}};
             r.Tables.DMCurrentProbes = {{"V_PD", "2"}};
         },
         "", "I(V_PC) dB(abs(I(V_PD))+1e-30) "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NetlistOptions o;
        o.Analysis = ".tran 1n 1u";
        NetlistRun run = MakeControlRun(c.dialect, o);
        c.fill(run);
        CollectSignalLists(run);
        EXPECT_EQ(run.PlotList, c.plot);
        EXPECT_EQ(run.CurrentList, c.current);
    }
    // WinSPICE keeps the plain dB form.
    SimSettings().SimulatorName = "WinSPICE";
    NetlistRun run = MakeControlRun(NetlistDialect::Spice, NetlistOptions{});
    run.Tables.CurrentProbes = {{"VCurrB", "2"}};
    CollectSignalLists(run);
    EXPECT_EQ(run.CurrentList, "dB(I(VCurrB)) ");
}

// A susceptibility sweep of two frequencies in "Auto" mode; ngspice's alters carry
// blanks inside their brackets.
TEST_F(NetlistControl, SusceptibilitySweepScript) {
    Spice().RfiSweepRequested = true;
    Spice().RfiSweepMode = "Auto";
    Spice().RfiFreqMin = 1e8;
    Spice().RfiFreqMax = 2e8;
    Spice().RfiFreqs = {1e8, 2e8};
    Spice().RfiLength = 5;  // periods
    Spice().RfiLengthMode = 1;
    for (const char* simulator : {"WinSPICE", "Ngspice"}) {
        SCOPED_TRACE(simulator);
        SimSettings().SimulatorName = simulator;
        const bool ngspice = std::string(simulator) == "Ngspice";
        const auto vec = [ngspice](const std::string& v) { return ngspice ? "[ " + v + " ]" : "[" + v + "]"; };
        NetlistOptions o;
        o.Analysis = ".tran 0.1n 1u";
        o.OutFile = "res/amp.txt";
        o.Plot = false;
        NetlistRun run = MakeControlRun(NetlistDialect::Spice, o);
        run.Tables.RfiSinName = "VRFI_sin1";
        run.Tables.RfiRampName = "VRFI_ramp1";
        run.Tables.RfiEndVoltage = 2;
        run.PrintList = "V(4) ";
        run.RfiProbeExpr = "V(9)";
        WriteAnalyses(run);
        CollectSignalLists(run);
        WriteControlBlock(run);
        EXPECT_EQ(run.Lines,
                  (Lines{".TEMP 25.0", "* Dump time and volts in \"res/amp.txt\"", ".control", "run", "set nobreak",
                         "set width=512", "echo ***********************************************************",
                         "echo Sweep Frequency from 100000000 to 200000000",
                         "echo ***********************************************************", "",
                         "echo Freq = 100000000 [1/2]", "alter @VRFI_sin1[sin] = " + vec("0.0 1.0 100000000 0.0 0.0"),
                         "alter @VRFI_ramp1[pulse] = " + vec("0 2 0.0N 0.05U 0.0 0.0"), "tran 0.1n 0.05u",
                         "* Name and node number", "*", "*plot   V(4)  V(9)  ",
                         "print    V(4)  V(9)   >res/sweep_RFI_amp1.txt", "destroy all", "reset", "",
                         "echo Freq = 200000000 [2/2]", "alter @VRFI_sin1[sin] = " + vec("0.0 1.0 200000000 0.0 0.0"),
                         "alter @VRFI_ramp1[pulse] = " + vec("0 2 0.0N 0.025U 0.0 0.0"), "tran 0.1n 0.025u",
                         "* Name and node number", "*", "*plot   V(4)  V(9)  ",
                         "print    V(4)  V(9)   >res/sweep_RFI_amp2.txt", "destroy all", "reset", "",
                         "echo **********************", "echo Simulation completed", "echo **********************",
                         ".endc"}));
        EXPECT_EQ(run.AnalysisKind, akTransient);
        EXPECT_EQ(Spice().RfiSweepFileName, "sweep_RFI_amp2.txt");
    }
}

// The single susceptibility simulation, the LTspice S-parameter analysis and its save block.
TEST_F(NetlistControl, SusceptibilityAndPortAnalyses) {
    struct Case {
        const char* analysis;
        NetlistDialect dialect;
        bool rfi;
        int ports;
        Lines lines;
        const char* shown;  // the analysis text afterwards
    };
    const auto lt = NetlistDialect::LTspice, sp = NetlistDialect::Spice;
    const std::vector<Case> cases = {
        {".tran 0.1n 1u", sp, true, 0, {".TEMP 25.0", ".tran 0.1n 0.0200u"}, ".tran 0.1n 0.0200u"},
        {".AC DEC 10 1MEG 1G", sp, true, 0, {".TEMP 25.0", ".tran 1n 0.0200u"}, ".tran 1n 0.0200u"},
        {".tran 0.1n 1u", lt, true, 0, {".TEMP 25.0", ".tran 0.1n 0.0200u"}, ".tran 0.1n 0.0200u"},
        {".tran 1n 1u", lt, false, 1,
         {".TEMP 25.0", ".AC DEC 100 10MEG 1G", "*One-port S parameter simulation", ".net I(RPORT1) VPORT1"},
         ".AC DEC 100 10MEG 1G"},
        {".ac dec 10 1k 1G", lt, false, 3,
         {".TEMP 25.0", ".ac dec 10 1k 1G", "*Two-port S parameter simulation", ".net I(RPORT2) VPORT1"},
         ".ac dec 10 1k 1G"},
        {".ac dec 10 1k 1G", sp, false, 2, {".TEMP 25.0"}, ".ac dec 10 1k 1G"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.analysis);
        ResetSpiceGlobals();
        Spice().RfiSweepRequested = c.rfi;
        Spice().RfiLength = 2;
        Spice().RfiLengthMode = 1;
        NetlistOptions o;
        o.Analysis = c.analysis;
        o.Options = "(none)";
        NetlistRun run = MakeControlRun(c.dialect, o);
        run.Tables.RfiFrequency = 100e6;
        for (int p = 1; p <= c.ports; ++p) run.Tables.SPorts.push_back({0, std::to_string(p), "1", "0"});
        WriteAnalyses(run);
        EXPECT_EQ(run.Lines, c.lines);
        EXPECT_EQ(run.Opt.Analysis, c.shown);
    }
    // The LTspice save block of an S-parameter analysis.
    for (int ports : {1, 2}) {
        NetlistOptions o;
        o.OutFile = "amp.raw";
        NetlistRun run = MakeControlRun(NetlistDialect::LTspice, o);
        for (int p = 1; p <= ports; ++p) run.Tables.SPorts.push_back({0, std::to_string(p), "1", "0"});
        WriteSaveBlock(run);
        EXPECT_EQ(run.Lines, (Lines{"* Dump S parameter results in \"amp.raw\"",
                                    ports == 1 ? ".save S11(VPORT1)"
                                               : ".save S11(VPORT1) S21(VPORT1) S12(VPORT1) S22(VPORT1)"}));
    }
}

// The S-parameter script of two ports, the second between nodes 5 and 6, and its port file.
TEST_F(NetlistControl, SParameterScriptAndPortFile) {
    const int p1 = Place({skSParamPort, "PortA", {3, 0}, {{1, "50"}, {3, "1"}, {4, "1"}}});
    const int p2 = Place({skSParamPort, "PortB", {5, 6}, {{1, "75"}, {3, "1"}, {4, "2"}}});
    std::filesystem::create_directories(JoinPath(Dir(), "res dir"));
    NetlistOptions o;
    o.Analysis = ".tran 1n 1u";
    o.OutFile = "res dir/amp.txt";
    NetlistRun run = MakeControlRun(NetlistDialect::Spice, o);
    run.Tables.SPorts = {{p1, "1", "3", "0"}, {p2, "2", "5", "6"}};
    run.Scan.SPortImpedance = "50";
    WriteControlBlock(run);
    const Lines& l = run.Lines;
    ASSERT_GT(l.size(), 24u);
    EXPECT_EQ(Lines(l.begin(), l.begin() + 24),
              (Lines{"* Dump time and volts in \"res dir/amp.txt\"", ".control", "run", "set nobreak", "set width=512",
                     "echo ***********************************************************",
                     "echo S Parameter Analysis : 2 port(s)",
                     "echo ***********************************************************", "", "echo ", "echo S11",
                     "alter @VPORT1[acmag]= 1", "alter @VPORT2[acmag]= 0", "AC DEC 100 10MEG 1G",
                     "* Name and node number", "*",
                     "print mag((V(3)-50*I(VPORT1))/(V(3)+50*I(VPORT1))) "
                     "180/pi*phase(1e-9+(V(3)-50*I(VPORT1))/(V(3)+50*I(VPORT1))) >\"res dir/S11_amp.txt\"",
                     "destroy all", "reset", "", "echo ", "echo S12", "alter @VPORT1[acmag]= 0",
                     "alter @VPORT2[acmag]= 1"}));
    EXPECT_EQ(l[27].rfind("print mag((V(3)-50*I(VPORT1))/(V(5)-V(6)+50*I(VPORT2))) ", 0), 0u) << l[27];
    EXPECT_EQ(std::count(l.begin(), l.end(), "reset"), 4);
    EXPECT_EQ(run.Opt.Analysis, ".AC DEC 100 10MEG 1G");
    EXPECT_EQ(Spice().RfiSweepFileName, "res dir/S22_amp.txt");
    EXPECT_EQ(ReadBytes(JoinPath(Dir(), "res dir/amp.spc")),
              "PortNumber(2)\nSimulator(Ngspice)\nPortName(PortA)\nPortName(PortB)\nImpedance(50)\nImpedance(75)\n"
              "S11(res dir/S11_amp.txt)\nS12(res dir/S12_amp.txt)\nS21(res dir/S21_amp.txt)\n"
              "S22(res dir/S22_amp.txt)\n");
}

TEST_F(NetlistControl, PortFileForEachSimulator) {
    std::vector<int> symbols;
    for (int p = 1; p <= 3; ++p)
        symbols.push_back(Place({skSParamPort, "P" + std::to_string(p), {p, 0}, {{1, std::to_string(p * 10)}}}));
    struct Case {
        const char* simulator;
        int ports;
        const char* outFile;
        const char* text;
    };
    const std::vector<Case> cases = {
        {"WinSPICE", 2, "C:\\work\\amp.txt",
         "PortNumber(2)\nSimulator(WinSPICE)\nPortName(P1)\nPortName(P2)\nImpedance(10)\nImpedance(20)\n"
         "S11(C:\\work\\S11_amp.txt)\nS12(C:\\work\\S12_amp.txt)\nS21(C:\\work\\S21_amp.txt)\n"
         "S22(C:\\work\\S22_amp.txt)\n"},
        {"LTSPICE", 3, "C:\\work\\amp.raw",
         "PortNumber(2)\nSimulator(LTSPICE)\nPortName(P1)\nPortName(P2)\nPortName(P3)\nImpedance(10)\nImpedance(20)\n"
         "Impedance(30)\nS11(C:\\work\\amp.raw)\nS12(C:\\work\\amp.raw)\nS21(C:\\work\\amp.raw)\n"
         "S22(C:\\work\\amp.raw)\n"},
        {"Ngspice", 1, "amp.txt", "PortNumber(1)\nSimulator(Ngspice)\nPortName(P1)\nImpedance(10)\nS11(S11_amp.txt)\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.simulator);
        NetlistOptions o;
        o.OutFile = c.outFile;
        NetlistRun run = MakeControlRun(NetlistDialect::Spice, o);
        for (int p = 0; p < c.ports; ++p) run.Tables.SPorts.push_back({symbols[p], std::to_string(p + 1), "1", "0"});
        EXPECT_EQ(SParamConfigText(run, c.simulator), c.text);
    }
    EXPECT_EQ(SParamConfigFileName("C:\\work\\amp.txt"), "C:\\work\\amp.spc");
}

// ngspice: every signal of a long list is printed, 30 columns to a file, into
// quoted targets; WinSPICE keeps the one print command.
TEST_F(NetlistControl, LongAndEmptyPrintListsForNgspice) {
    std::string list;
    for (int i = 1; i <= 31; ++i) list += "V(" + std::to_string(i) + ") ";
    for (const char* simulator : {"WinSPICE", "Ngspice"}) {
        SCOPED_TRACE(simulator);
        SimSettings().SimulatorName = simulator;
        NetlistOptions o;
        o.OutFile = "my res.txt";
        o.Plot = false;
        NetlistRun run = MakeControlRun(NetlistDialect::Spice, o);
        run.PlotList = " V(40)";
        run.PrintList = list;
        WriteControlBlock(run);
        Lines prints;
        for (const auto& l : run.Lines)
            if (l.rfind("print", 0) == 0) prints.push_back(l);
        if (std::string(simulator) == "WinSPICE") {
            EXPECT_EQ(prints, Lines{"print  V(40)   " + list + "    >my res.txt"});
        } else {
            ASSERT_EQ(prints.size(), 2u);
            EXPECT_EQ(prints[0].rfind("print V(40) V(1) ", 0), 0u);
            EXPECT_NE(prints[0].find(" V(29) >\"my res.txt\""), std::string::npos) << prints[0];
            EXPECT_EQ(prints[1], "print  V(30) V(31) >\"my res_1.txt\"");
        }
        EXPECT_TRUE(ui.boxes.empty());
    }
    // Nothing to print: ngspice would write an empty file; the user is told instead, once.
    NetlistOptions o;
    NetlistRun run = MakeControlRun(NetlistDialect::Spice, o);
    WriteControlBlock(run);
    WritePrintCommands(run, "  ", " >", "again.txt");
    EXPECT_EQ(std::count_if(run.Lines.begin(), run.Lines.end(), [](const std::string& l) { return l.rfind("print", 0) == 0; }), 0);
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text, EmptyPrintWarning);
    EXPECT_EQ(run.Warnings, Lines{EmptyPrintWarning});
}

TEST_F(NetlistControl, SweepPointRunAndParametricFrame) {
    Sch().CurrentFileName = "/w/amp.sch";
    NetlistOptions o;
    o.OutFile = "/w/out/amp.txt";
    NetlistRun run = MakeControlRun(NetlistDialect::Spice, o);
    Place({skVoltageProbe, "VP", {4}, {{2, "1"}}});
    WriteSweepPointRun(run, ".tran 1n 1u", "R1_1k", "V(4) ", true);
    EXPECT_EQ(run.Lines, (Lines{"tran 1n 1u UIC", "* Name and node number", "*", "LET VP=V(4)",
                                "print V(4)  > /w/out/amp_R1_1k.txt", ""}));
    // A parametric sweep alone writes its own control block: its head, then the sweep script.
    Spice().ParamSweepRequested = true;
    NetlistRun sweep = MakeControlRun(NetlistDialect::Spice, o);
    WriteControlBlock(sweep);
    ASSERT_GT(sweep.Lines.size(), 9u);
    EXPECT_EQ(Lines(sweep.Lines.begin(), sweep.Lines.begin() + 9),
              (Lines{".control", "run", "set nobreak", "set width=512",
                     "echo ***********************************************************",
                     "echo Parametric Analysis - 0 swept parameters",
                     "echo ***********************************************************", "", "echo "}));
    EXPECT_EQ(sweep.Lines.back(), ".endc");
    // With a susceptibility sweep requested as well, no script at all.
    Spice().RfiSweepRequested = true;
    NetlistRun none = MakeControlRun(NetlistDialect::Spice, o);
    WriteControlBlock(none);
    EXPECT_TRUE(none.Lines.empty());
}

}  // namespace
