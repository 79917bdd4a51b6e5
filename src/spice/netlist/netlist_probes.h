#pragma once
// The measurement symbols of a schematic in the netlist's first section:
// impedance, current, voltage, differential and common-mode probes, S-parameter
// ports, TDR generators, digital oscilloscopes, eye-diagram probes, couplers and
// conducted-RFI sources. Each writes the element lines that make its quantity
// measurable and an entry in the tables below, which the analysis and control
// sections turn into print, save and sweep commands.
#include <array>
#include <string>
#include <vector>

class NetlistRun;

// Capacities of the measurement tables; one entry more refuses the run.
constexpr int MaxSPorts = 30, MaxTdrs = 30, MaxDigitalScopes = 30, MaxEyeDiagrams = 10, MaxProbesPerKind = 30;
// Inductor scan currents taken into the print list.
constexpr int MaxScanPrintItems = 101;

struct SPortEntry {
    int Symbol = 0;        // slot index of the port symbol
    std::string Port;      // port number (property 4)
    std::string Node1, Node2;
};

struct TwoNodeProbeEntry {
    std::string Node1, Node2;
    std::string Mode;  // property 1: "1" normal, "2" dB
    std::string Gain;  // property 3
};

struct SourceProbeEntry {
    std::string Source;  // the zero-volt source whose current is the probe's
    std::string Mode;    // property 1
};

// What the measurement symbols leave for the later sections of one run.
struct MeasurementTables {
    std::vector<SPortEntry> SPorts;
    std::vector<std::string> Tdrs;            // pin-1 node of each TDR generator
    std::string TdrDisplayMode, TdrImpedance; // of the last TDR generator
    std::vector<std::string> DigitalScopes;   // output node (the capacitor's) of each oscilloscope
    std::vector<std::array<std::string, 3>> EyeDiagrams;  // nodes of pins 1, 2, 3
    std::vector<SourceProbeEntry> CurrentProbes;
    std::vector<TwoNodeProbeEntry> DiffProbes, CMVoltageProbes, RatioProbes;
    std::vector<SourceProbeEntry> CMCurrentProbes, DMCurrentProbes;
    std::string RfiSinName, RfiRampName;
    double RfiFrequency = 0, RfiStartVoltage = 0, RfiEndVoltage = 0, RfiDuration = 0;
    double RfiOutputResistance = 0, RfiOffset = 0;
    int ImpedanceProbeNode1 = 0, ImpedanceProbeNode2 = 0;
    int ArrowNode = 0;  // node of the last node arrow met in the pass
};

// Writes the measurement lines of symbol `index` (nothing for other kinds) and
// fills the tables, the print and scan lists and the presence flags.
void WriteProbeElement(NetlistRun& run, int index);

// A dB expression of a signal for the print list. ngspice refuses the logarithm
// of a value at or below zero and drops the column, so its netlist takes the
// magnitude plus a negligible offset.
std::string DbExpression(const NetlistRun& run, const std::string& signal);
