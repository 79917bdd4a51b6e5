#pragma once
// The measurement tables of one netlist run: the probe, port and generator lines
// fill them in the first pass, and the analyses, the control script and the
// S-parameter port file read them. Each table has a fixed capacity; one entry
// more stops the run (AddToTable).
#include <cstddef>
#include <string>
#include <vector>

constexpr std::size_t MaxSParamPorts = 30;
constexpr std::size_t MaxTdrGenerators = 30;
constexpr std::size_t MaxDigitalScopes = 30;
constexpr std::size_t MaxEyeDiagrams = 10;
constexpr std::size_t MaxProbesPerKind = 30;

// An enabled S-parameter port.
struct SParamPortEntry {
    int Symbol = 0;          // slot index of the port symbol
    std::string PortName;    // its property 4
    std::string Node1;       // node text of pin 1
    std::string Node2;       // node text of pin 2
};

// An eye-diagram probe: node texts of pins 1, 2 and 3 (the reference).
struct EyeDiagramEntry {
    std::string Node1, Node2, Node3;
};

// A current probe or a common-/differential-mode current probe: the name of the
// zero-volt source whose current is the measured one, and the display mode.
struct CurrentProbeEntry {
    std::string Source;
    std::string Display;  // "1" normal, "2" dB
};

// A two-node voltage probe (differential, common-mode, ratio).
struct TwoNodeProbeEntry {
    std::string Node1, Node2;
    std::string Display;  // "1" normal, "2" dB
    std::string Gain;
};

struct NetlistTables {
    std::vector<SParamPortEntry> SPortTable;
    std::vector<std::string> TdrTable;            // pin-1 node text of each TDR generator
    std::string TdrDisplayMode, TdrImpedance;     // of the last TDR generator
    std::vector<std::string> DigitalScopeTable;   // output node text of each enabled oscilloscope
    std::vector<EyeDiagramEntry> EyeDiagramTable;
    std::vector<CurrentProbeEntry> CurrentProbeTable;
    std::vector<TwoNodeProbeEntry> DiffProbeTable, CMVoltageProbeTable, RatioProbeTable;
    std::vector<CurrentProbeEntry> CMCurrentProbeTable, DMCurrentProbeTable;
    int ImpedanceProbeNode1 = 0, ImpedanceProbeNode2 = 0;  // of the last impedance probe

    // The last RFI source written.
    std::string RfiSinName, RfiRampName;
    double RfiFrequency = 0;  // Hz
    double RfiStartVoltage = 0, RfiEndVoltage = 0;
    double RfiDuration = 0;   // microseconds
    double RfiOutputResistance = 0, RfiOffset = 0;
};

// Stops the run with a refusal naming the table (`what`, e.g. "S-parameter ports").
[[noreturn]] void RefuseFullTable(const std::string& what, std::size_t capacity);

// Appends an entry; a table already at its capacity stops the run.
template <class T>
void AddToTable(std::vector<T>& table, T entry, std::size_t capacity, const std::string& what) {
    if (table.size() >= capacity) RefuseFullTable(what, capacity);
    table.push_back(std::move(entry));
}
