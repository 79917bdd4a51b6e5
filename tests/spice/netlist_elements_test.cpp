// Element lines of probes, ports, generators, passives, interconnects,
// sub-circuits and active devices in both dialects, and the forms the ngspice
// netlist needs of its own.
#include "netlist_fixture.h"

#include "schematic/symbol_kinds.h"
#include "spice/netlist/netlist_active.h"
#include "spice/netlist/netlist_interconnect.h"
#include "spice/netlist/netlist_passives.h"
#include "spice/run/simulator_config.h"

#include <algorithm>

namespace {

using Lines = std::vector<std::string>;

// Appends b to a copy of a; used to put headings in front of a sub-circuit body.
Lines Concat(Lines a, const Lines& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The position of `part` as consecutive lines of `all`, or -1.
long Find(const Lines& all, const Lines& part) {
    // std::search finds the first place where part occurs as a contiguous run; an empty part
    // matches at 0.
    const auto it = std::search(all.begin(), all.end(), part.begin(), part.end());
    return it == all.end() ? -1 : it - all.begin();
}

// One netlist check: the symbols placed, the simulator chosen, and the block that must appear
// unbroken somewhere in the output.
struct ElementCase {
    const char* what;
    const char* simulator;  // "WinSPICE", "Ngspice" or "LTSPICE"
    // Becomes the schematic's node count, so nodes an element adds are numbered after it: with 6,
    // the RFI source below adds nodes 7, 8 and 9.
    int nodeCount;
    std::vector<SymbolSpec> symbols;
    Lines expected;          // consecutive lines of the netlist
    // Each entry is searched on its own as a whole line anywhere in the netlist.
    Lines absent = {};       // lines the netlist must not hold
};

class NetlistElements : public NetlistTest {
protected:
    // Only the exact name LTSPICE selects the LTspice dialect; WinSPICE and Ngspice both use the
    // Spice dialect, with the name in the settings telling them apart.
    NetlistResult WriteFor(const char* simulator) {
        SimSettings().SimulatorName = simulator;
        return Write(std::string(simulator) == "LTSPICE" ? NetlistDialect::LTspice : NetlistDialect::Spice);
    }
    void Check(const std::vector<ElementCase>& cases) {
        for (const ElementCase& c : cases) {
            SCOPED_TRACE(std::string(c.what) + " / " + c.simulator);
            // Each case starts from a fresh schematic and fresh netlist globals, so one case's
            // symbols and counters do not carry into the next.
            InitSchematicUnit();
            ResetSpiceGlobals();
            PlaceAll(c.symbols);
            Sch().NodeCount = c.nodeCount;
            const NetlistResult r = WriteFor(c.simulator);
            // A refused write carries its reason, shown when the assertion fails.
            ASSERT_TRUE(r.Written) << r.Refusal;
            const Lines all = LinesOf(r.Text);
            EXPECT_GE(Find(all, c.expected), 0) << r.Text;
            for (const std::string& l : c.absent) EXPECT_EQ(Find(all, {l}), -1) << l;
        }
    }
};

TEST_F(NetlistElements, ProbesPortsAndGenerators) {
    // Property maps are keyed by property number, as on the symbols.
    const std::map<int, std::string> rfi = {{1, "150"}, {2, "0"}, {3, "2"}, {4, "10"}, {5, "50"}, {6, "0"}};
    const std::map<int, std::string> port = {{1, "50"}, {2, "0"}, {3, "1"}};
    // Copies the port properties and sets property 4, the number used in the element names (RPORT3
    // for "3"), and property 3, the enabled flag.
    const auto portNo = [&](const char* n, const char* enabled) {
        auto p = port;
        p[4] = n;
        p[3] = enabled;
        return p;
    };
    // Worked traces: with node count 6 the RFI source adds nodes 7 to 9 and its property 1 of 150
    // appears as 150.00MEG; placed after a coupler it takes index 2 and its nodes shift to 8 to 10
    // because the coupler took 7. A plain coupler delay such as 1 becomes 1NS, while 2n keeps its
    // own letter and z0 is braced as a parameter. In LTSPICE, disabled ports put the resistor
    // first and a source without AC, while the first enabled port is driven with Rser=50 and a 1u
    // series resistor.
    Check({
        {"impedance probe", "WinSPICE", 3, {{skImpedanceProbe, "Z1", {3, 0}, {}}}, {"VZ 3 0 DC 0 AC 1 0"},
         {"*Z probe"}},
        {"impedance probe", "LTSPICE", 3, {{skImpedanceProbe, "Z1", {3, 0}, {}}},
         {"*Z probe", "VZ 3 0 DC 0 AC 1 0", "BVZ nvz 0 V=abs(1/(1e-15+I(VZ)))"}},
        {"RFI source", "Ngspice", 6, {{skRfi, "RF", {4, 0}, rfi}},
         {"VRFI_sin1 7 0 DC 0 SIN(0.0 1.0 150.00MEG 0.0 0.0)", "RRFI_sin1 7 0 50",
          "VRFI_ramp1 8 0 DC 0 PULSE(0.00 2.00 0.0N 10.0000U 0.0 0.0)", "RRFI_ramp1 8 0 50", "B1 9 0 V=0+V(7)*V(8)",
          "RRFI1 9 4 50.0"}},
        {"coupler before an RFI source shares the index", "LTSPICE", 6,
         {{skCoupler, "CP", {1, 2}, {{1, "50"}, {2, "1"}, {3, "0"}, {4, "0"}, {5, "0"}}},
          {skRfi, "RF", {4, 0}, {{1, "0"}, {2, "x"}, {3, "2"}, {4, "10"}, {5, "50"}, {6, "0"}}}},
         {"VCP_1 1 7 DC 0", "TCP_1 7 0 2 0  Z0=50 TD=1NS",
          "VRFI_sin2 8 0 DC 0 SIN(0.0 1.0 0.00MEG 0.0 0.0)", "RRFI_sin2 8 0 50",
          "VRFI_ramp2 9 0 DC 0 PULSE(100.00 2.00 0.0N 10.0000U 0.0 0.0)", "RRFI_ramp2 9 0 50",
          "BC2 10 0 V=0+V(8)*V(9)", "RRFI2 10 4 50.0"}},
        {"coupler delay with its own scale letter", "WinSPICE", 2,
         {{skCoupler, "CP", {1, 2}, {{1, "z0"}, {2, "2n"}, {3, "0"}, {4, "0"}, {5, "0"}}}},
         {"VCP_1 1 3 DC 0", "TCP_1 3 0 2 0  Z0={z0} TD=2n"}},
        {"S-parameter ports", "WinSPICE", 4,
         {{skSParamPort, "P1", {1, 0}, portNo("1", "1")}, {skSParamPort, "P2", {2, 0}, portNo("2", "1")}},
         {"**** PORT 1 (P1) *************************", "VPORT1 0 5 DC 0 AC 0", "RPORT1 5 1 50", " ",
          "**** PORT 2 (P2) *************************", "VPORT2 0 6 DC 0 AC 0", "RPORT2 6 2 50", " "}},
        {"S-parameter ports: the first enabled one is driven", "LTSPICE", 4,
         {{skSParamPort, "P0", {3, 0}, portNo("3", "0")}, {skSParamPort, "P1", {1, 0}, portNo("1", "1")},
          {skSParamPort, "P4", {4, 0}, portNo("4", "0")}, {skSParamPort, "P2", {2, 0}, portNo("2", "1")}},
         {"**** PORT 1 (P0) *************************", "RPORT3 3 5 50", "VPORT3 5 0 DC 0", " ",
          "**** PORT 2 (P1) *************************", "VPORT1 6 0 DC 0 AC 1 0 Rser=50", "RPORT1 6 1 1u", " ",
          "**** PORT 3 (P4) *************************", "RPORT4 4 7 50", "VPORT4 7 0 DC 0", " ",
          "**** PORT 4 (P2) *************************", "RPORT2 2 8 50", "VPORT2 8 0 DC 0"}},
        {"TDR generator", "Ngspice", 2,
         {{skTdr, "TDR", {2, 0}, {{1, "50"}, {2, "35"}, {3, "100"}, {4, "1"}, {5, "1"}}}},
         {"****TDR generator 1 *********************", "VTDR1 3 0 DC 0 AC 0 PULSE(1e-6 2 10n 35p 35p 100n 200n)",
          "RTDR1 3 2 50"}},
        {"digital oscilloscope", "LTSPICE", 3,
         {{skDigitalOscillo, "OS", {2, 3}, {{1, "500"}, {2, "1"}, {3, "100"}, {4, "1"}}}},
         {"****Digital oscilloscope 1 *********************", "Sdig1 2 4 5 0 SWModel ON",
          ".MODEL SWModel SW(RON=5M ROFF=10E9 VT=2.5)", "Vdig1 5 0 DC 0 AC 0 PULSE(0 5 1n 0.1n 0.1n 0.1n 2n)",
          "Rdig1 4 6 300", "Cdig1 6 3 5.305p"}},
        {"current probe", "WinSPICE", 2, {{skCurrentProbe, "A", {1, 2}, {{1, "1"}, {2, "0"}}}},
         {"VCurrA 1 2 DC 0 AC 0"}},
        {"common-mode current probe", "WinSPICE", 5, {{skCommonModeCurrentProbe, "PC", {2, 3, 4, 5}, {{1, "1"}, {2, "1"}, {3, "1"}}}},
         {"VPC_P 2 3 DC 0 AC 0", "VPC_N 4 5 DC 0 AC 0", "B_PC N_ICM_PC 0 I=1*(I(VPC_P)+I(VPC_N))",
          "R_PC N_ICM_PC N_ICM_PC_2 1", "V_PC N_ICM_PC_2 0 DC 0 AC 0"}},
        {"differential-mode current probe", "LTSPICE", 5, {{skDiffModeCurrentProbe, "PD", {2, 3, 4, 5}, {{1, "1"}, {2, "1"}, {3, "2"}}}},
         {"VPD_P 2 3 DC 0 AC 0", "VPD_N 5 4 DC 0 AC 0", "B_PD N_IDM_PD 0 I=2/2*(I(VPD_P)+I(VPD_N))"}},
        {"differential voltage probe", "WinSPICE", 2, {{skDiffVoltageProbe, "DP", {1, 2}, {{1, "1"}, {2, "1"}, {3, "gain"}}}},
         {"Ediff1 nDP 0 1 2 {gain}"}},
        {"differential voltage probe", "LTSPICE", 2, {{skDiffVoltageProbe, "DP", {1, 2}, {{1, "2"}, {2, "1"}, {3, "3"}}}},
         {"Bdiff1 nbdiff1 0 V = 3*(V(1)-V(2))"}},
        {"common-mode voltage probe", "Ngspice", 2, {{skCommonModeVoltageProbe, "CM", {1, 2}, {{1, "1"}, {2, "1"}, {3, "1"}}}},
         {"Bcm1 nCM 0 V=1/2*(V(1)+V(2))"}},
        {"common-mode voltage probe", "LTSPICE", 2, {{skCommonModeVoltageProbe, "CM", {1, 2}, {{1, "1"}, {2, "1"}, {3, "1"}}}},
         {"* Common-mode voltage probe", "Bcm1 nbcm1 0 V = 1/2*1*(V(1)+V(2))"}},
        {"voltage ratio probe", "LTSPICE", 2, {{skVoltageRatioProbe, "VR", {1, 2}, {{1, "1"}, {2, "1"}, {3, "1"}}}},
         {"* Voltage ratio probe", "BVRatio1 nbvr1 0 V = 1*(V(1)/V(2))"}},
        {"voltage probes in dBm and dBV", "LTSPICE", 2,
         {{skVoltageProbe, "VP", {1}, {{1, "2"}, {2, "1"}, {3, "50"}}}, {skVoltageProbe, "VQ", {2}, {{1, "1"}, {2, "1"}}}},
         {"* Voltage probe (power (dBm) across 50 ohm load)", "Bv_1_1 nv_1_1 0 V = pwr(V(1),2) ",
          "* Voltage probe (dBV)", "Bv_2_2 nv_2_2 0 V = V(2) "}},
    });
}

// What the probes put into the print list and the tables, dialect by dialect.
TEST_F(NetlistElements, ProbePrintEntries) {
    // Checks the print list a probe contributes, and for a coupler under .AC the forward-wave
    // expression it adds to the netlist text.
    struct Case {
        const char* simulator;
        std::vector<SymbolSpec> symbols;
        const char* analysis;
        std::string printList;  // the expected print list, or the expected forward wave
        bool coupler;
    };
    const std::map<int, std::string> coupler = {{1, "50"}, {2, "1"}, {3, "1"}, {4, "0"}, {5, "0"}};
    // WinSPICE writes dB of the probe name or a dBm expression over the load, Ngspice wraps each
    // name in abs with 1e-30 before dB, and LTSPICE with property 1 set to 0, and an IO symbol,
    // lists raw node voltages. Every entry ends with a space. The coupler expression uses VR/VI
    // with IR/II in WinSPICE and real(i())/imag(i()) in Ngspice.
    const std::vector<Case> cases = {
        {"WinSPICE", {{skVoltageProbe, "VP", {1}, {{1, "1"}, {2, "1"}}}, {skVoltageProbe, "VQ", {2}, {{1, "2"}, {2, "1"}, {3, "50"}}}},
         ".TRAN 1n 10n", "dB(VP) 10*log(VQ*VQ/50)+30 ", false},
        {"Ngspice", {{skVoltageProbe, "VP", {1}, {{1, "1"}, {2, "1"}}}, {skDiffVoltageProbe, "DP", {1, 2}, {{1, "2"}, {2, "1"}, {3, "1"}}}},
         ".TRAN 1n 10n", "dB(abs(VP)+1e-30)  dB(abs(DP)+1e-30) ", false},
        {"LTSPICE", {{skVoltageProbe, "VP", {1}, {{1, "0"}, {2, "1"}}}, {skIO, "IO", {2}, {{1, "1"}}}},
         ".TRAN 1n 10n", "V(1) V(2) ", false},
        {"WinSPICE", {{skCoupler, "CP", {1, 2}, coupler}}, ".AC DEC 10 1MEG 1G",
         "1/200*((VR(1)+50*(IR(VCP_1)))^2+(VI(1)+50*(II(VCP_1)))^2)", true},
        {"Ngspice", {{skCoupler, "CP", {1, 2}, coupler}}, ".AC DEC 10 1MEG 1G",
         "1/200*((VR(1)+50*(real(i(VCP_1))))^2+(VI(1)+50*(imag(i(VCP_1))))^2)", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.printList);
        InitSchematicUnit();
        ResetSpiceGlobals();
        PlaceAll(c.symbols);
        // Every case uses two nodes; only the placed symbols, the analysis and the simulator
        // differ.
        Sch().NodeCount = 2;
        // The analysis text placed on the sheet decides between transient and AC handling; the
        // coupler's forward wave is checked only with .AC.
        PutText(0, 0, c.analysis);
        const NetlistResult r = WriteFor(c.simulator);
        ASSERT_TRUE(r.Written) << r.Refusal;
        // For a coupler the field holds a fragment looked for in the text, not the print list.
        if (c.coupler) {
            EXPECT_NE(r.Text.find(c.printList), std::string::npos) << r.Text;
        } else {
            EXPECT_EQ(r.PrintList, c.printList);
        }
    }
}

TEST_F(NetlistElements, MeasurementTablesAndCapacity) {
    // Eleven enabled eye-diagram probes: the run is refused and nothing is written.
    for (int i = 0; i < 11; ++i) Place({skEyeDiagram, "E" + std::to_string(i), {1, 2, 3}, {{1, "1"}, {2, "1"}}});
    const NetlistResult r = WriteFor("Ngspice");
    EXPECT_FALSE(r.Written);
    // The refusal text names the eye-diagram probes as the cause.
    EXPECT_NE(r.Refusal.find("eye-diagram"), std::string::npos) << r.Refusal;
    EXPECT_FALSE(FileExists(JoinPath(Dir(), "example.cir")));
}

// Traces: r12 and R3 keep their names while Load is renumbered R2; property 2 set to 1 appends the
// model in property 3, and the parameter rl is braced. A load with capacitance 10p becomes C2
// after C1, one with resistance 50 becomes R1, and one with both zero is not in the expected
// block. RLC values 1, 10 and 1 become 1, 10n and 1p, the capacitance put at both ends; values
// that already carry 10n or 2p are kept as given.
TEST_F(NetlistElements, PassiveElements) {
    // Of the couplings only K1 L1 L_IC 0.9 may appear. Transmission line names are renumbered
    // (line becomes T2), parameters are braced, and a plain delay of 0.5 gets NS.
    Check({
        {"resistors: own names, counted names, model", "WinSPICE", 4,
         {{skResistor, "r12", {1, 2}, {{1, "10"}, {2, "0"}}},
          {skResistor, "Load", {2, 0}, {{1, "rl"}, {2, "0"}}},
          {skResistor, "R3", {4, 0}, {{1, "1k"}, {2, "1"}, {3, "RMOD"}}}},
         {"* Passive elements", "*", "r12 1 2 10", "R2 2 0 {rl}", "R3 4 0 1k RMOD"}},
        {"capacitor, inductor, loads", "LTSPICE", 4,
         {{skCapacitor, "C1", {1, 0}, {{1, "1p"}, {2, "1"}, {3, "CMOD"}}},
          {skInductor, "x", {1, 2}, {{1, "10n"}}},
          {skLoad, "LD", {3}, {{1, "0.0"}, {2, "10p"}}},
          {skLoad, "LE", {4}, {{1, "0.0"}, {2, "0.0"}}},
          {skLoad, "LF", {4}, {{1, "50"}, {2, "0.0"}}}},
         {"C1 1 0 1p CMOD", "L1 1 2 10n", "C2 3 0 10p", "R1 4 0 50"}},
        {"only loads: no heading", "Ngspice", 1, {{skLoad, "R9", {1}, {{1, "50"}, {2, "0.0"}}}}, {"R9 1 0 50"},
         {"* Passive elements"}},
        {"couplings", "WinSPICE", 2,
         {{skMutual, "K1", {}, {{1, "L1"}, {2, "L_IC"}, {3, "0.9"}}},
          {skMutual, "M1", {}, {{1, "L1"}, {2, "L2"}, {3, "0.9"}}},
          {skMutual, "K2", {}, {{1, "L1"}, {2, "X2"}, {3, "0.9"}}}},
         {"K1 L1 L_IC 0.9"}, {"M1 L1 L2 0.9", "K2 L1 X2 0.9"}},
        {"transmission lines", "LTSPICE", 4,
         {{skTLine, "T1", {1, 0, 2, 0}, {{1, "50"}, {2, "0.5"}}}, {skTLine, "line", {3, 0, 4, 0}, {{1, "z"}, {2, "td1"}}}},
         {"T1 1 0 2 0 Z0=50 TD=0.5NS", "T2 3 0 4 0 Z0={z} TD={td1}"}},
        {"RLC section and high-frequency models", "Ngspice", 2,
         {{skRlc, "S", {1, 2}, {{1, "1"}, {2, "10"}, {3, "1"}}},
          {skCapacitorHF, "C", {1, 2}, {{1, "0.1"}, {2, "1n"}, {3, "10p"}}},
          {skResistorHF, "R", {1, 2}, {{1, "50"}, {2, "1n"}, {3, "1p"}}},
          {skInductorHF, "L", {1, 2}, {{1, "0.1"}, {2, "10n"}, {3, "1p"}, {4, "1k"}}}},
         {"R_1 1 3 1", "L_1 3 2 10n", "C1_1 1 0 1p", "C2_1 2 0 1p", "Rhf_2 1 4 0.1", "Lhf_2 4 5 1n", "Chf_2 5 2 10p",
          "Rhf_3 1 6 50", "Lhf_3 6 2 1n", "Chf_3 1 2 1p", "Rshf_4 1 7 0.1", "Lhf_4 7 2 10n", "Chf_4 7 2 1p",
          "Rphf_4 7 2 1k"}},
        {"RLC values with their own scale letters get no second one", "WinSPICE", 2,
         {{skRlc, "S", {1, 2}, {{1, "1"}, {2, "10n"}, {3, "2p"}}}},
         {"R_1 1 3 1", "L_1 3 2 10n", "C1_1 1 0 2p", "C2_1 2 0 2p"}},
    });
}

// Property 3 is the capacitance shared between the two ends: 2 gives 1p at each end, cval gives
// {cval/2}, and 2p gives 1E-12.
TEST_F(NetlistElements, InterconnectsAndSubcircuits) {
    const std::map<int, std::string> line = {{1, "0.5"}, {2, "10"}, {3, "2"}, {13, "1"}};
    // Copies the line properties with one value replaced.
    auto with = [&](int k, const char* v) {
        auto p = line;
        p[k] = v;
        return p;
    };
    // With node count 2 the interconnect's inner nodes are 3, 4 and 5, and plain values get their
    // scale letters: 10 becomes 10n.
    Check({
        {"interconnect with near-field scan", "WinSPICE", 2, {{skInterco, "IC1", {1, 2}, line}},
         {"* ", "* Interconnect IC1", "Vin_IC1 1 4 DC 0 AC 0", "Vout_IC1 5 2 DC 0 AC 0", "R_IC1 4 3 0.5",
          "L_IC1 3 5 10n", "C1_IC1 4 0 1p", "C2_IC1 5 0 1p"}},
        {"interconnect capacitance as a parameter", "LTSPICE", 2, {{skInterco, "IC1", {1, 2}, with(3, "cval")}},
         {"C1_IC1 4 0 {cval/2}", "C2_IC1 5 0 {cval/2}"}},
        {"interconnect capacitance with its own scale letter", "Ngspice", 2, {{skInterco, "IC1", {1, 2}, with(3, "2p")}},
         {"C1_IC1 4 0 1E-12", "C2_IC1 5 0 1E-12"}},
        {"lossy interconnect below the skin frequency, plain dielectric", "WinSPICE", 2,
         {{skLossyInterco, "LI", {1, 2},
           {{2, "5"}, {3, "2"}, {6, "0"}, {7, "10"}, {8, "0"}, {9, "0"}, {10, "0"}, {11, "0"}, {12, "0.1"},
            {14, "0.035"}, {15, "58"}, {16, "0"}, {17, "1"}, {13, "0"}}}},
         {"* ", "* Lossy Interconnect LI", "Vin_LI 1 4 DC 0 AC 0", "Vout_LI 3 2 DC 0 AC 0",
          "R_LI_1 4 5 49.2611m", "L_LI 5 3 5n", "C1_LI 4 0 1p", "C2_LI 3 0 1p"}},
    });
    // Scan currents of the interconnect go into the lists.
    InitSchematicUnit();
    // Placed again outside Check without the node count or the global reset, to read the two
    // lists: the inductor current goes to the print list and the output minus input source
    // currents to the scan list.
    PlaceAll({{skInterco, "IC1", {1, 2}, line}});
    const NetlistResult r = WriteFor("WinSPICE");
    EXPECT_EQ(r.PrintList, "I(L_IC1) ");
    EXPECT_EQ(r.ScanCurrentList, "I(Vout_IC1)-I(Vin_IC1) ");
}

// Two instances of one sub-circuit share a single definition. For the Spice dialect inline Rser
// and Rpar of L and C lines become separate resistors through a new node named from both pins and
// the element (a_b_L1), IC=0 is dropped and 1MEG is written as 1000000; LTSPICE keeps the body as
// given.
TEST_F(NetlistElements, SubcircuitDefinitionsOnceAndParasitics) {
    const Lines body = {".SUBCKT filt a b", "L1 a b 10n Rser=0.1", "L2 a b 12n Rser=0.2", "C2 a 0 1u Rpar=1MEG Rser=0.01",
                        "L3 a b 5n IC=0", "C1 a b 1p", "* comment", ".ENDS"};
    for (const char* simulator : {"WinSPICE", "LTSPICE"}) {
        SCOPED_TRACE(simulator);
        InitSchematicUnit();
        ResetSpiceGlobals();
        for (const char* name : {"X1", "X2"}) {
            const int i = Place({skUserSubcircuit, name, {4, 0}, {}});
            Sch().Symbols[i].Title = "filt";
            // Spice lines are stored from index 1, so body line k goes to slot k + 1.
            for (size_t k = 0; k < body.size(); ++k) Sch().Symbols[i].SpiceLines[static_cast<int>(k + 1)] = body[k];
            Sch().Symbols[i].SpiceLineCount = static_cast<int>(body.size());
        }
        Sch().NodeCount = 4;
        const NetlistResult r = WriteFor(simulator);
        ASSERT_TRUE(r.Written) << r.Refusal;
        const Lines all = LinesOf(r.Text);
        const Lines expected =
            std::string(simulator) == "LTSPICE"
                ? Concat({"* Sub-circuit calls", "*"}, body)
                : Lines{"* Sub-circuit calls", "*", ".SUBCKT filt a b", "RserL1 a a_b_L1 0.1", "L1 a_b_L1 b 10n",
                        "RserL2 a a_b_L2 0.2", "L2 a_b_L2 b 12n", "RparC2 a 0 1000000", "RserC2 a a_0_C2 0.01",
                        "C2 a_0_C2 0 1u", "L3 a b 5n", "C1 a b 1p", "* comment", ".ENDS"};
        EXPECT_GE(Find(all, expected), 0) << r.Text;
        // The definition line appears exactly once although two symbols carry it.
        EXPECT_EQ(std::count(all.begin(), all.end(), ".SUBCKT filt a b"), 1);
        // Each call keeps the symbol's own name and ends with the sub-circuit title.
        EXPECT_GE(Find(all, {"X1 4 0 filt", "X2 4 0 filt"}), 0) << r.Text;
    }
}

// Traces: diodes become D1 and D2 in placement order, and one without a model uses DIOD after a
// warning line. MOS names get MN or MP with separate counters, a three-pin device repeats its
// first node as the fourth, and the inverter yields one PMOS and one NMOS. WinSPICE renames
// bipolars QN1 and QP1, LTSPICE keeps Q7. A switch without a model gets a .MODEL named after it
// from the given properties. For the alpha-power device a width of 10 becomes 10e-6.
TEST_F(NetlistElements, ActiveDevices) {
    // Property order matches the parameter list on the sub-circuit call: W, L, Vth, m, n, K, B,
    // lamb.
    const std::map<int, std::string> alpha = {{1, "10"}, {2, "1"}, {3, "0.4"}, {4, "1"},
                                              {5, "1.3"}, {6, "1"}, {7, "1e-4"}, {8, "0.05"}};
    Check({
        {"diodes are counted, whatever their names", "WinSPICE", 3,
         {{skDiode, "D5", {1, 2}, {{1, "DMOD"}}}, {skDiode, "Dz", {2, 3}, {}}},
         {"D1 1 2 DMOD", "* Warning : default diode model used here", "D2 2 3 DIOD"}},
        {"MOS transistors", "LTSPICE", 4,
         {{skNmos, "M1", {1, 2, 3}, {{1, "Wn"}, {2, "1u"}, {3, "NMOS"}}},
          {skPmos, "M2", {1, 2, 3}, {{1, "2u"}, {2, "1u"}, {3, "PMOS"}}},
          {skNmos4, "M3", {1, 2, 3, 4}, {{1, "2u"}, {2, "1u"}, {3, "NMOS"}}},
          {skPmos4, "M4", {1, 2, 3, 4}, {{1, "2u"}, {2, "1u"}, {3, "PMOS"}}},
          {skInverter, "I1", {1, 2, 3, 4}, {{1, "2u"}, {2, "1u"}, {3, "PMOS"}, {4, "1u"}, {5, "1u"}, {6, "NMOS"}}}},
         {"* Active devices", "*", "MN1 1 2 3 1 NMOS W={Wn} L=1u", "MP1 1 2 3 1 PMOS W=2u L=1u",
          "MN2 1 2 3 4 NMOS W=2u L=1u", "MP2 1 2 3 4 PMOS W=2u L=1u", "MP3 4 1 2 4 PMOS W=2u L=1u",
          "MN3 3 1 2 3 NMOS W=1u L=1u"}},
        {"bipolar transistors", "WinSPICE", 3,
         {{skNpn, "Q7", {1, 2, 3}, {{1, "1"}, {2, "QMODN"}}}, {skPnp, "Q8", {1, 2, 3}, {{1, "2"}, {2, "QMODP"}}}},
         {"QN1 3 2 1 QMODN 1", "QP1 3 2 1 QMODP 2"}},
        {"bipolar transistors", "LTSPICE", 3,
         {{skNpn, "Q7", {1, 2, 3}, {{1, "1"}, {2, "QMODN"}}}}, {"Q7 3 2 1 QMODN 1"}},
        {"switches", "Ngspice", 4,
         {{skSwitch, "S1", {1, 2, 3, 4}, {{1, "2.5"}, {3, "1"}, {4, "10k"}}},
          {skSwitch, "S2", {1, 2, 3, 4}, {{4, "1MEG"}, {5, "SWX"}}},
          {skSwitch, "S3", {1, 2, 3, 4}, {{4, "1MEG"}}}},
         {"SS1 1 4 2 3 modelSwS1", ".MODEL modelSwS1 SW RON=1 ROFF=10k VT=2.5", "SS2 1 4 2 3 SWX",
          "SS3 1 4 2 3 modelSwS3", ".MODEL modelSwS3 SW  ROFF={1MEG}"}},
        {"alpha-power MOS", "WinSPICE", 3, {{skNmosAlpha, "M1", {1, 2, 3}, alpha}},
         {"XM1 3 2 1 NMOSFET_ALPHA {W = 10e-6 L = 1e-6 Vth = 0.4 m = 1 n = 1.3 K = 1 B = 1e-4 lamb = 0.05}"}},
        {"alpha-power MOS: both sub-circuits", "LTSPICE", 3, {{skPmosAlpha, "M1", {1, 2, 3}, alpha}},
         {"XM1 3 2 1 PMOSFET_ALPHA {W = 10e-6 L = 1e-6 Vth = 0.4 m = 1 n = 1.3 K = 1 B = 1e-4 lamb = 0.05}", "*",
          "* Alpha power law model for NMOS", ".SUBCKT NMOSFET_ALPHA D G S"}},
        {"alpha-power MOS", "Ngspice", 3, {{skNmosAlpha, "M1", {1, 2, 3}, alpha}},
         {"XM1 3 2 1 NMOSFET_ALPHA W=10e-6 L=1e-6 Vth=0.4 m=1 n=1.3 K=1 B=1e-4 lamb=0.05", "*",
          "* Alpha power law model for NMOS",
          ".SUBCKT NMOSFET_ALPHA D G S W=1e-6 L=1e-6 Vth=0.4 m=1 n=1.3 K=1 B=1e-4 lamb=0"}},
    });
}

// The netlist uses the default diode model, yet property 1 of the placed diode must still be empty
// afterwards.
TEST_F(NetlistElements, WritingLeavesTheSymbolsAsTheyWere) {
    Place({skDiode, "D1", {1, 2}, {}});
    Sch().NodeCount = 2;
    ASSERT_TRUE(WriteFor("WinSPICE").Written);
    EXPECT_EQ(Sch().Symbols[1].Props[1], "");
}

// Only model file lines starting with SPI are copied, without that prefix. An output buffer calls
// the first sub-circuit in its file and sets .IC V(1) = 0, an input buffer calls the last one, and
// the LTSPICE input case must have no .IC line. The values on the call come from the symbol: 0.2,
// 2n and 1p replace the file's defaults.
TEST_F(NetlistElements, BufferModels) {
    WriteFile("out.sym", "SYM out\nSPI .SUBCKT bufA in out en vcc {Rpck=0.1 Lpck= 1n}\nSPI R1 in out {Rpck}\n"
                         "SPI .ENDS\nSPI .SUBCKT bufB in out\nSPI .ENDS\nSP short\n");
    WriteFile("in.sym", "SPI .SUBCKT first a b\nSPI .ENDS\nSPI .SUBCKT second a b\nSPI .ENDS\n");
    const std::map<int, std::string> out = {{1, "out.sym"}, {2, "0.2"}, {3, "2n"}, {4, "1p"}};
    const std::map<int, std::string> in = {{1, "2"}, {2, "in.sym"}, {3, "0.8"}, {4, "0.1"}, {5, "1n"}, {6, "2p"}};
    // Ngspice needs the parameter group on the .SUBCKT line unbraced, with Lpck=1n closed up and a
    // Cpck=0 default added; a missing model file leaves a comment line in place of the call.
    Check({
        {"output buffer: the first sub-circuit, an initial condition", "WinSPICE", 5,
         {{skBufferOut, "U1", {1, 2, 3, 4}, out}},
         {"* Output Buffer Model:", "* ", ".SUBCKT bufA in out en vcc {Rpck=0.1 Lpck= 1n}", "R1 in out {Rpck}",
          ".ENDS", ".SUBCKT bufB in out", ".ENDS", "* ", "XU1 1 2 3 4 bufA {Rpck = 0.2 Lpck= 2n Cpck = 1p}",
          ".IC V(1) = 0"}},
        {"output buffer for ngspice: parameters declared on the sub-circuit line", "Ngspice", 5,
         {{skBufferDiffOut, "U1", {1, 2, 3, 4, 5}, out}},
         {"* Differential Output Buffer Model:", "* ", ".SUBCKT bufA in out en vcc Rpck=0.1 Lpck=1n Cpck=0",
          "R1 in out {Rpck}", ".ENDS", ".SUBCKT bufB in out", ".ENDS", "* ",
          "XU1 1 2 3 4 5 bufA Rpck=0.2 Lpck=2n Cpck=1p", ".IC V(1) = 0"}},
        {"input buffer: the last sub-circuit", "LTSPICE", 5, {{skBufferIn, "U2", {1, 2, 3, 4}, in}},
         {"* Input Buffer Model:", "* ", ".SUBCKT first a b", ".ENDS", ".SUBCKT second a b", ".ENDS", "* ",
          "XU2 1 2 3 4 second Vt_high = 2 Vt_low = 0.8 Rpck = 0.1 Lpck= 1n Cpck = 2p"},
         {".IC V(1) = 0"}},
        {"input buffer", "WinSPICE", 5, {{skBufferDiffIn, "U2", {1, 2, 3, 4, 5}, in}},
         {"* Differential Input Buffer Model:", "* ", ".SUBCKT first a b", ".ENDS", ".SUBCKT second a b", ".ENDS",
          "* ", "XU2 1 2 3 4 5 second {Vt_high = 2 Vt_low = 0.8 Rpck = 0.1 Lpck= 1n Cpck = 2p}"}},
        {"missing model file: said, not dropped", "Ngspice", 5, {{skBufferOut, "U3", {1, 2, 3, 4}, {{1, "none.sym"}}}},
         {"* Output Buffer Model: \"none.sym\" not found: XU3 1 2 3 4 not written"}},
    });
    // The missing file is also reported on the last line of status slot 0.
    EXPECT_NE(ui.status[0].back().find("buffer model \"none.sym\" of U3 not found"), std::string::npos)
        << ui.status[0].back();
}

TEST(BufferTranslation, LTspiceForms) {
    const std::pair<const char*, const char*> cases[] = {
        {"*DEFINE tr 1n", ".PARAM tr 1n"},
        {".SUBCKT buf in out {Rpck=0.1}", ".SUBCKT buf in out "},
        {"X1 a b {model}", "X1 a b model"},
        {".PARAM vb={vcc*2}", ".PARAM vb= {vcc}*2"},
        {".param v={a+b/c}", ".PARAM v= {a}+{b}/{c}"},
        {"V1 a 0 PULSE(0 vdd 0 1 1 5 10)", "V1 a 0 PULSE(0 {vdd} 0 1 1 5 10)"},
        {"V1 a 0 PULSE(0 {vdd} 0 {tr} {tf} {pw} {per})", "V1 a 0 PULSE(0 {vdd} 0 {tr} {tf} {pw} {per})"},
        {"V1 a 0 PULSE(0 1 0 1 1 5 per)", "V1 a 0 PULSE(0 1 0 1 1 5 {per})"},
        // Outside the expected form: unchanged.
        {".PARAM novalue", ".PARAM novalue"},
        {".PARAM v={open", ".PARAM v={open"},
        {"V1 a 0 PULSE(0 vdd", "V1 a 0 PULSE(0 vdd"},
        {"R1 a b 10", "R1 a b 10"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(TranslateBufferLineForLTspice(in), out) << in;
    // Unbracing removes the braces and the spaces around each equals sign; a group without any
    // equals sign is left as it was.
    EXPECT_EQ(UnbraceParameterGroup(".SUBCKT b i o {Rpck = 0.1 Lpck= 1n Cpck =2p}"), ".SUBCKT b i o Rpck=0.1 Lpck=1n Cpck=2p");
    EXPECT_EQ(UnbraceParameterGroup("X1 a b {model}"), "X1 a b {model}");
}

TEST(SkinAndDielectricModels, DegenerateCasesAndLimits) {
    NetlistRun run(NetlistDialect::Spice, 1, NetlistOptions{});
    // fs is 14.3 MHz for 35 um of copper: up to 1e9 MHz, eight decades give 17 layers
    // (16 new nodes); far above, the layer count is capped at 99 (98 new nodes).
    EXPECT_EQ(WriteSPICESkinModel(run, "c", 1, 2, 10, 10, 0.035, 0.1, 1e9, 58), 10 + 16);
    // One first line plus two lines for each of the 16 new nodes.
    EXPECT_EQ(run.Lines.size(), 1u + 2 * 16);
    EXPECT_EQ(WriteSPICESkinModel(run, "c", 1, 2, 10, 10, 0.035, 0.1, 1e60, 58), 10 + 98);
    // Only the first line is kept, to check that the first layer resistor joins the two end nodes.
    run.Lines.erase(run.Lines.begin() + 1, run.Lines.end());
    EXPECT_EQ(run.Lines.front().rfind("R_c_1 1 2 ", 0), 0u);
    run.Lines.clear();
    // At 1 MHz no branch is added: the node count 7 comes back unchanged and only the two 1p end
    // capacitors are written.
    EXPECT_EQ(WriteSPICEDebyeModel(run, "d", 1, 2, 0, 7, 1, 2, 0.02), 7);
    EXPECT_EQ(run.Lines, (Lines{"C1_d 1 0 1p", "C2_d 2 0 1p"}));
    run.Lines.clear();
    // 1000 MHz: four decades, four branches at each end.
    EXPECT_EQ(WriteSPICEDebyeModel(run, "d", 1, 2, 0, 7, 1000, 2, 0.02), 15);
    // Eight new nodes raise 7 to 15; each end writes one capacitor plus two lines per branch, 2 *
    // (1 + 2 * 4) = 18.
    EXPECT_EQ(run.Lines.size(), 2u * (1 + 2 * 4));
    // A frequency this far out is refused by throwing.
    EXPECT_THROW(WriteSPICEDebyeModel(run, "d", 1, 2, 0, 7, 1e101, 2, 0.02), NetlistRefusal);
    // Rounds to four decimals and drops trailing zeros, so 2.5 is not padded.
    EXPECT_EQ(FormatUpToFourDecimals(49.26108374), "49.2611");
    EXPECT_EQ(FormatUpToFourDecimals(2.5), "2.5");
}

}  // namespace
