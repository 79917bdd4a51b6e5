// The closing sections of a netlist: the analysis lines, the signal lists, the
// control scripts of both dialects (with the forms written for ngspice) and the
// S-parameter port file.
#include "control_run.h"
#include "netlist_fixture.h"

#include "schematic/symbol_kinds.h"
#include "spice/netlist/netlist_analyses.h"
#include "spice/netlist/netlist_control.h"
#include "spice/parametric/parametric_values.h"
#include "spice/run/simulation_command.h"
#include "spice/run/simulator_config.h"
#include "spice/tools/sparam_port_file.h"
#include "util/ui_port.h"

#include <algorithm>
#include <filesystem>

namespace {

using Lines = std::vector<std::string>;
using NetlistControl = NetlistTest;

// CollectSignalLists builds PlotList and CurrentList from the probe tables. Each case fills one
// table and compares both lists.
TEST_F(NetlistControl, SignalListsOfTheProbeTables) {
    struct Case {
        const char* what;
        NetlistDialect dialect;
        // A captureless lambda, stored as a plain function pointer.
        void (*fill)(NetlistRun&);
        const char* plot;
        const char* current;
    };
    const auto lt = NetlistDialect::LTspice, sp = NetlistDialect::Spice;
    // TDR modes, for the first entry of Tdrs only: 1 voltage, 2 forward (V-Z*I)/2, 3 reflected
    // (V+Z*I)/2, 4 their ratio, 5 impedance V/(-I). Mode 9 adds nothing, so only the impedance
    // probe shows, at the unset node 0. Each oscilloscope adds "V(n) ". An eye diagram whose third
    // field is "0" gives V(n), any other gives V(n)-V(ref).
    const std::vector<Case> cases = {
        {"impedance to ground", sp, [](NetlistRun& r) { r.HasImpedanceProbe = true; r.Tables.ImpedanceProbeNode1 = 3; },
         "mag(V(3)/I(VZ))", ""},
        {"impedance between nodes", sp,
         [](NetlistRun& r) {
             // Impedance to ground divides V(node1) by the current in VZ. A second node makes the
             // numerator a difference. LTspice reads the behavioural node nvz instead.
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
             // Fields as the expected list shows: two nodes, 1 linear or 2 dB, and a factor. A row
             // whose first node is 0 adds nothing.
             r.Tables.RatioProbes = {{"1", "2", "1", "3"}, {"3", "4", "2", "1"}, {"0", "4", "1", "1"}};
         },
         " 3*(V(1)/V(2)) dB(abs(1*(V(3)/V(4)))+1e-30)", ""},
        {"behavioural probe nodes LTspice", lt,
         [](NetlistRun& r) {
             // LTspice names behavioural nodes per table and per row: nbvr1, nbdiff1, nbdiff2,
             // nbcm1.
             r.Tables.RatioProbes = {{"1", "2", "1", "3"}};
             r.Tables.DiffProbes = {{"1", "2", "1", "1"}, {"3", "4", "1", "1"}};
             r.Tables.CMVoltageProbes = {{"1", "2", "1", "1"}};
         },
         " V(nbvr1) V(nbdiff1) V(nbdiff2) V(nbcm1)", ""},
        {"current pairs", sp,
         [](NetlistRun& r) {
             // Common- and differential-mode current probes go to CurrentList as current probes
             // do; "2" selects dB.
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
    // Two frequencies, each run for 5 periods: 5/1e8 = 0.05u and 5/2e8 = 0.025u, the stop times
    // expected below.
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
        // ngspice's alter vectors need blanks inside the brackets; WinSPICE's do not.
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
        // Order used by the netlist writer: analyses (only .TEMP here, since the sweep writes its
        // own tran commands), then signal lists, then the control block.
        WriteAnalyses(run);
        CollectSignalLists(run);
        WriteControlBlock(run);
        // Per frequency: an echo with [k/n], an alter of the sine's frequency, a ramp to
        // RfiEndVoltage over the whole run, tran, the print into sweep_RFI_<name><k>.txt, then
        // destroy and reset. The plot line is commented out because Plot is false.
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
        // Holds the last sweep file's name without its folder.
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
    // A single susceptibility run lasts 2 periods of 100 MHz, 2e-8 = 0.0200u. It keeps a .tran
    // step and replaces an AC analysis with ".tran 1n". LTspice ports turn a .tran into .AC DEC
    // 100 10MEG 1G but keep a given .ac. Three ports still write the two-port .net line. The Spice
    // dialect writes only .TEMP here, as its ports are handled in the control block.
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
        // Clears the globals set by the previous case.
        ResetSpiceGlobals();
        Spice().RfiSweepRequested = c.rfi;
        Spice().RfiLength = 2;
        Spice().RfiLengthMode = 1;
        NetlistOptions o;
        o.Analysis = c.analysis;
        o.Options = "(none)";
        NetlistRun run = MakeControlRun(c.dialect, o);
        run.Tables.RfiFrequency = 100e6;
        // Port entries are {symbol, port number, node, node}.
        for (int p = 1; p <= c.ports; ++p) run.Tables.SPorts.push_back({0, std::to_string(p), "1", "0"});
        WriteAnalyses(run);
        EXPECT_EQ(run.Lines, c.lines);
        // The options text shows the analysis that was actually written.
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
    // Property 1 is the port impedance and property 4 the port number; PortB sits between nodes 5
    // and 6.
    const int p1 = Place({skSParamPort, "PortA", {3, 0}, {{1, "50"}, {3, "1"}, {4, "1"}}});
    const int p2 = Place({skSParamPort, "PortB", {5, 6}, {{1, "75"}, {3, "1"}, {4, "2"}}});
    // The folder must exist, as writing the control block also writes the port file beside
    // OutFile.
    std::filesystem::create_directories(JoinPath(Dir(), "res dir"));
    NetlistOptions o;
    o.Analysis = ".tran 1n 1u";
    o.OutFile = "res dir/amp.txt";
    NetlistRun run = MakeControlRun(NetlistDialect::Spice, o);
    run.Tables.SPorts = {{p1, "1", "3", "0"}, {p2, "2", "5", "6"}};
    // This impedance goes into every print expression; PortB's own 75 appears only in the port
    // file.
    run.Scan.SPortImpedance = "50";
    WriteControlBlock(run);
    const Lines& l = run.Lines;
    ASSERT_GT(l.size(), 24u);
    // For Sij, port j's source gets acmag 1 and the others 0. The print gives magnitude and phase
    // of (V-Z*I)/(V+Z*I), with 1e-9 added inside phase.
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
    // S12's print: the numerator from port 1, the denominator across nodes 5 and 6 of port 2.
    EXPECT_EQ(l[27].rfind("print mag((V(3)-50*I(VPORT1))/(V(5)-V(6)+50*I(VPORT2))) ", 0), 0u) << l[27];
    // One reset per parameter: S11, S12, S21, S22.
    EXPECT_EQ(std::count(l.begin(), l.end(), "reset"), 4);
    EXPECT_EQ(run.Opt.Analysis, ".AC DEC 100 10MEG 1G");
    // Holds the last result file, folder included.
    EXPECT_EQ(Spice().RfiSweepFileName, "res dir/S22_amp.txt");
    // The port file takes OutFile's name with .spc and lists names and impedances from the port
    // symbols.
    EXPECT_EQ(ReadBytes(JoinPath(Dir(), "res dir/amp.spc")),
              "PortNumber(2)\nSimulator(Ngspice)\nPortName(PortA)\nPortName(PortB)\nImpedance(50)\nImpedance(75)\n"
              "S11(res dir/S11_amp.txt)\nS12(res dir/S12_amp.txt)\nS21(res dir/S21_amp.txt)\n"
              "S22(res dir/S22_amp.txt)\n");
}

TEST_F(NetlistControl, PortFileForEachSimulator) {
    std::vector<int> symbols;
    // Three ports with impedances 10, 20 and 30.
    for (int p = 1; p <= 3; ++p)
        symbols.push_back(Place({skSParamPort, "P" + std::to_string(p), {p, 0}, {{1, std::to_string(p * 10)}}}));
    struct Case {
        const char* simulator;
        int ports;
        const char* outFile;
        const char* text;
    };
    // WinSPICE keeps backslash folders. LTSPICE with three ports still writes PortNumber(2) and
    // four parameters, but names all three ports, and every parameter points to the one raw file.
    // One ngspice port gives S11 only.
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
    // The extension is replaced by .spc.
    EXPECT_EQ(SParamConfigFileName("C:\\work\\amp.txt"), "C:\\work\\amp.spc");
}

// A port name, an impedance and a result folder with line breaks or other
// control characters stay on their lines of the port file.
TEST_F(NetlistControl, PortFileKeepsEachTextOnItsLine) {
    // Each control character becomes one blank, so "4\r\n0" gives "4  0".
    const int symbol = Place({skSParamPort, "P\nS11(x)", {1, 0}, {{1, "4\r\n0"}}});
    NetlistOptions o;
    o.OutFile = "a\nPortNumber(9)\x01/amp.txt";
    NetlistRun run = MakeControlRun(NetlistDialect::Spice, o);
    run.Tables.SPorts.push_back({symbol, "1", "1", "0"});
    EXPECT_EQ(SParamConfigText(run, "Ngspice"),
              "PortNumber(1)\nSimulator(Ngspice)\nPortName(P S11(x))\nImpedance(4  0)\n"
              "S11(a PortNumber(9) /S11_amp.txt)\n");
}

// ngspice: every signal of a long list is printed, 30 columns to a file, into
// quoted targets; WinSPICE keeps the one print command.
TEST_F(NetlistControl, LongAndEmptyPrintListsForNgspice) {
    std::string list;
    // 31 signals, one more than fits ngspice's 30 columns.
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
            // ngspice: V(40) and V(1)..V(29) fill the first file; V(30) and V(31) go to "my
            // res_1.txt". Targets are quoted because of the blank. WinSPICE writes one unquoted
            // line.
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
    // Called a second time on the same empty run: the warning must still be shown and recorded
    // only once.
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
    // The analysis is written without its dot, with UIC when the last argument is true. Each
    // voltage probe gets a LET, and the print goes to OutFile with the point's suffix.
    WriteSweepPointRun(run, ".tran 1n 1u", "R1_1k", "V(4) ", true);
    EXPECT_EQ(run.Lines, (Lines{"tran 1n 1u UIC", "* Name and node number", "*", "LET VP=V(4)",
                                "print V(4)  > /w/out/amp_R1_1k.txt", ""}));
    // A parametric sweep alone writes its own control block: its head, then the sweep script.
    Spice().ParamSweepRequested = true;
    // With no parameters, the header counts 0 swept parameters and the block still ends with
    // .endc.
    NetlistRun sweep = MakeControlRun(NetlistDialect::Spice, o);
    WriteControlBlock(sweep);
    ASSERT_GT(sweep.Lines.size(), 9u);
    EXPECT_EQ(Lines(sweep.Lines.begin(), sweep.Lines.begin() + 9),
              (Lines{".control", "run", "set nobreak", "set width=512",
                     "echo ***********************************************************",
                     "echo Parametric Analysis - 0 swept parameters",
                     "echo ***********************************************************", "", "echo "}));
    EXPECT_EQ(sweep.Lines.back(), ".endc");
    // A component name from the schematic that would bring a command is left out.
    ParametricState& st = ParamSweep();
    // The sweep tables are read from index 1.
    st.ParamSweepCount = 1;
    st.SweepParams[1].compo_name = "R1`touch m`";
    st.SweepParams[1].param_name = "resistance";
    st.SweepParams[1].NbVal = 1;
    st.SweepParams[1].value[1] = "1k";
    NetlistRun named = MakeControlRun(NetlistDialect::Spice, o);
    WriteControlBlock(named);
    // The backtick name reaches no line; it appears only in the warnings.
    for (const std::string& l : named.Lines) EXPECT_EQ(l.find('`'), std::string::npos) << l;
    // Its echo and its alter line.
    EXPECT_EQ(std::count_if(named.Warnings.begin(), named.Warnings.end(),
                            [](const std::string& w) { return w.find("touch m") != std::string::npos; }),
              2);
    st.ParamSweepCount = 0;
    // With a susceptibility sweep requested as well, no script at all.
    Spice().RfiSweepRequested = true;
    NetlistRun none = MakeControlRun(NetlistDialect::Spice, o);
    WriteControlBlock(none);
    EXPECT_TRUE(none.Lines.empty());
}

}  // namespace

namespace {

// The lines of the writer's own control block.
Lines ControlLines(const std::string& text) {
    // Collects the lines strictly between the first ".control" and the next ".endc". It is empty
    // when there is no .control, and runs to the end when there is no .endc.
    Lines out;
    bool in = false;
    for (const std::string& l : SplitTextLines(text)) {
        if (l == ".endc") break;
        if (in) out.push_back(l);
        if (l == ".control") in = true;
    }
    return out;
}

// Texts and names from the schematic reach the control script only as signals
// and SPICE-safe names; targets are the writer's own.
TEST_F(NetlistControl, TextsFromTheSchematicNeverBringCommands) {
    // A folder with backticks makes the print target the bare file name "run.txt".
    std::filesystem::create_directories(JoinPath(Dir(), "a`touch m`"));
    Sch().CurrentFileName = JoinPath(Dir(), "a`touch m`/run.sch");
    PutText(0, 0, ".tran 1n 100n");
    PutText(0, 10, ".plot V(2) `touch m`");
    PutText(0, 20, ".plot V(1) > ../../x.txt");
    PutText(0, 30, ".plot V(1) ; shell touch m");
    PutText(0, 40, ".plot V(3)");
    // Probe names become their letters and digits with "_" for each other character: "VP`touch
    // m`;x" gives VP_touch_m_x, and "1$HOME" gets a leading "n". A .plot text holding a backtick,
    // ">" or ";" is dropped with a warning; ".plot V(3)" stays.
    PlaceAll({{skVoltageProbe, "VP`touch m`;x", {2}, {{1, "0"}, {2, "1"}}},
              {skVoltageProbe, "1$HOME", {3}, {{1, "1"}, {2, "1"}}},
              {skCurrentProbe, "I!x", {3, 4}, {{1, "1"}, {2, "1"}}},
              {skDiffVoltageProbe, "D{a}", {1, 2}, {{1, "1"}, {2, "1"}, {3, "1"}}}});
    RefreshSpiceOptions(0);
    const NetlistResult r = WriteSpiceNetlist(1);
    ASSERT_TRUE(r.Written) << r.Refusal;
    const Lines control = ControlLines(r.Text);
    EXPECT_NE(std::find(control.begin(), control.end(), "LET VP_touch_m_x=V(2)"), control.end()) << r.Text;
    EXPECT_NE(std::find(control.begin(), control.end(), "LET D_a_=V(nD_a_)"), control.end()) << r.Text;
    const auto print = std::find_if(control.begin(), control.end(), [](const std::string& l) { return l.rfind("print", 0) == 0; });
    ASSERT_NE(print, control.end());
    EXPECT_EQ(*print, "print  V(3) I(VCurrI_x)   VP_touch_m_x dB(abs(n1_HOME)+1e-30)  D_a_     >run.txt");
    // The part from the last " >" is the target, checked on its own above, so it is removed before
    // the check.
    for (const std::string& l : control) EXPECT_TRUE(ControlSafeText(l.substr(0, l.rfind(" >")))) << l;
    EXPECT_NE(r.Text.find("VCurrI_x 3 4 DC 0 AC 0"), std::string::npos);
    EXPECT_NE(r.Text.find("Ediff1 nD_a_ 0 1 2 1"), std::string::npos);
    EXPECT_EQ(r.Warnings, (Lines{"\".plot V(2) `touch m`\" left out: a .plot text holds signals only",
                                 "\".plot V(1) > ../../x.txt\" left out: a .plot text holds signals only",
                                 "\".plot V(1) ; shell touch m\" left out: a .plot text holds signals only"}));
}

TEST_F(NetlistControl, PrintTargetsAreControlSafe) {
    // A folder holding a backtick or ";" leaves only the file name. Characters in names are
    // replaced as shown, and a blank is kept.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"/w/out.txt", "/w/out.txt"},
        {"/w/my dir/out.txt", "/w/my dir/out.txt"},
        {"/w/a`touch m`/out.txt", "out.txt"},
        {"/w/a;b/o`k`.txt", "o_k_.txt"},
        {"/w/ok/o$x>y.txt", "/w/ok/o_xsy.txt"},
    };
    for (const auto& [target, safe] : cases) EXPECT_EQ(ControlSafeTarget(target), safe) << target;
    // A port property names sources, commands and result files only as a safe name.
    Place({skSParamPort, "P1", {1, 0}, {{1, "50"}, {2, "0"}, {3, "1"}, {4, "1/../`x`"}}});
    Place({skResistor, "R1", {1, 0}, {{1, "50"}}});
    PutText(0, 0, ".ac dec 10 1meg 1g");
    RefreshSpiceOptions(0);
    const NetlistResult r = WriteSpiceNetlist(1);
    const Lines control = ControlLines(r.Text);
    EXPECT_NE(std::find(control.begin(), control.end(), "alter @VPORT1b__b_x_[acmag]= 1"), control.end()) << r.Text;
    for (const std::string& l : control) {
        EXPECT_EQ(l.find('`'), std::string::npos) << l;
        if (l.rfind("print", 0) == 0) {
            EXPECT_EQ(l.substr(l.rfind(" >")), " >S1b__b_x_1b__b_x__example.txt") << l;
        }
    }
}

// ngspice in batch mode has no plot window: its netlist has no plot command.
TEST_F(NetlistControl, PlotCommandsOnlyWhereAWindowCanShowThem) {
    struct Case {
        const char* simulator;
        LaunchModeType launch;
        bool plots;
    };
    // ngspice in batch mode gets no plot line; every other case gets two.
    const std::vector<Case> cases = {
        {"Ngspice", lmBatch, false}, {"Ngspice", lmInteractive, true}, {"Ngspice", lmManual, true},
        {"WinSPICE", lmBatch, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.simulator) + " " + std::to_string(c.launch));
        InitSchematicUnit();
        ResetSpiceGlobals();
        SimSettings().SimulatorName = c.simulator;
        SimSettings().LaunchMode = c.launch;
        Place({skCurrentProbe, "IP", {1, 0}, {{1, "1"}, {2, "1"}}});
        PutText(0, 0, ".plot V(1)");
        RefreshSpiceOptions(0);
        const Lines control = ControlLines(WriteSpiceNetlist(1).Text);
        const long plots = std::count_if(control.begin(), control.end(),
                                         [](const std::string& l) { return l.rfind("plot", 0) == 0; });
        EXPECT_EQ(plots, c.plots ? 2 : 0);
    }
}

// A script named by a schematic text goes through the filter; one whose commands
// became comments leaves the writer's own analysis and script in place. A script
// named in the window stays as given (ScriptFileReplacesTheControlBlock).
TEST_F(NetlistControl, ScriptNamedOnTheSchematicIsFiltered) {
    struct Case {
        const char* script;
        Lines tail;  // the netlist's last lines
    };
    // A script with a .control block has every line commented out, followed by the writer's own
    // block and analysis. Plain lines are commented out too, but the analysis is ignored and no
    // .tran is written.
    const std::vector<Case> cases = {
        {".control\nshell touch m\nrun\n.endc\n",
         {"* script from \"s.txt\"", "* .control", "* shell touch m", "* run", "* .endc", "* Dump time and volts in \"example.txt\"",
          ".control", "run"}},
        {"* plain lines\n.include none.inc\n",
         {"* (Analysis ignored)", "* script from \"s.txt\"", "* plain lines", "* .include none.inc", ".END"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        InitSchematicUnit();
        ResetSpiceGlobals();
        WriteFile("s.txt", c.script);
        PutText(0, 0, ".script s.txt");
        PutText(0, 10, ".tran 1n 1u");
        PutText(0, 20, ".plot V(1)");
        RefreshSpiceOptions(0);
        const Lines lines = SplitTextLines(WriteSpiceNetlist(1).Text);
        const auto from = std::find(lines.begin(), lines.end(), c.tail.front());
        ASSERT_NE(from, lines.end());
        // std::min stops the slice at the end of the netlist if it is shorter than the expected
        // tail.
        EXPECT_EQ(Lines(from, std::min(lines.end(), from + static_cast<long>(c.tail.size()))), c.tail);
        const bool ownScript = c.tail.back() == "run";
        EXPECT_EQ(std::count(lines.begin(), lines.end(), ".tran 1n 1u"), ownScript ? 1 : 0);
    }
}

// Nothing to print: OK writes the netlist as before, Cancel writes nothing and
// the simulation command starts nothing.
TEST_F(NetlistControl, EmptyPrintListCanBeCancelled) {
    for (const int answer : {IDOK, IDCANCEL}) {
        SCOPED_TRACE(answer);
        InitSchematicUnit();
        ResetSpiceGlobals();
        ui.Clear();
        // Earlier contents, to see whether the netlist file was overwritten.
        WriteFile("example.cir", "previous");
        ui.Answer(answer);
        RefreshSpiceOptions(0);
        const NetlistResult r = WriteSpiceNetlist(1);
        ASSERT_EQ(ui.boxes.size(), 1u);
        EXPECT_EQ(ui.boxes[0].text, EmptyPrintWarning);
        EXPECT_EQ(ui.boxes[0].flags & MB_BUTTONS_MASK, MB_OKCANCEL);
        EXPECT_EQ(r.Written, answer == IDOK);
        EXPECT_EQ(r.Cancelled, answer == IDCANCEL);
        EXPECT_EQ(ReadBytes(JoinPath(Dir(), "example.cir")) == "previous", answer == IDCANCEL);
        // The simulation command starts the simulator only on a written netlist.
        SimSettings().LaunchMode = lmBatch;
        SimSettings().NgspicePath = "ngspice";
        // The same answer is set again for the box raised when the simulation command writes the
        // netlist.
        ui.Answer(answer);
        int starts = 0;
        // The launcher only counts its calls, so no simulator runs.
        RunSimulationCommandWith([&](const SimulatorProcessRequest&, const SimulatorEndEvent&) { return ++starts > 0; });
        EXPECT_EQ(starts, answer == IDOK ? 1 : 0);
    }
}

}  // namespace
