/*
 * Holds the one table of the three simulators and the lookups over it. Each lookup walks the table
 * in order and returns a pointer into its static array, so a returned pointer stays valid for the
 * whole run. Names are compared exactly: "ngspice" or "LTspice" finds nothing.
 */
#include "spice/run/simulator.h"

std::vector<std::string> Simulator::LaunchArguments(bool batch, const std::string& netlistFile) const {
    // The mode flag comes first and the netlist second; "-ascii" for LTspice is appended after the
    // netlist.
    std::vector<std::string> args{batch ? "-b" : "-i", netlistFile};
    if (IsLTspice()) args.push_back("-ascii");
    return args;
}

const std::array<Simulator, 3>& Simulators() {
    // The array index of each entry equals its EditorItem (0, 1, 2), so this order must follow the
    // netlist editor's list.
    static const std::array<Simulator, 3> all{{
        {SimulatorId::WinSPICE, SimWinSpice, nsWinSPICE, NetlistDialect::Spice, ".txt", &SimulatorSettings::WinSPICEPath},
        {SimulatorId::LTspice, SimLTSpice, nsLTSPICE, NetlistDialect::LTspice, ".raw", &SimulatorSettings::LTSPICEPath},
        {SimulatorId::Ngspice, SimNgspice, nsNgspice, NetlistDialect::Spice, ".txt", &SimulatorSettings::NgspicePath},
    }};
    return all;
}

const Simulator* FindSimulator(const std::string& name) {
    for (const Simulator& s : Simulators())
        if (name == s.Name) return &s;
    return nullptr;
}

const Simulator* SimulatorOfItem(int item) {
    for (const Simulator& s : Simulators())
        if (item == s.EditorItem) return &s;
    return nullptr;
}

const Simulator* ChosenSimulator() { return FindSimulator(SimSettings().SimulatorName); }

NetlistDialect DialectOf(const std::string& simulatorName) {
    const Simulator* s = FindSimulator(simulatorName);
    // An unknown or empty name falls back to the SPICE dialect, so only an exact "LTSPICE" gives
    // the LTspice dialect.
    return s ? s->Dialect : NetlistDialect::Spice;
}
