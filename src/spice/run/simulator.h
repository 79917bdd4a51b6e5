#pragma once
// The one description of each external simulator the program writes netlists
// for and starts: its name in the settings, the netlist dialect it reads, the
// results file its netlist asks for, its launch arguments and its configured
// path. Every question about which simulator is meant goes through it.
#include "spice/run/simulator_config.h"

#include <array>
#include <string>
#include <vector>

// The netlist dialects the writer knows.
enum class NetlistDialect {
    Spice,    // WinSPICE and ngspice
    LTspice,
};

enum class SimulatorId { WinSPICE, LTspice, Ngspice };

// Items of the netlist editor's simulator list (-1: none selected).
constexpr int nsWinSPICE = 0, nsLTSPICE = 1, nsNgspice = 2;

struct Simulator {
    SimulatorId Id;
    const char* Name;             // as the settings store it: SimWinSpice, SimLTSpice or SimNgspice
    int EditorItem;               // its item in the netlist editor's simulator list
    NetlistDialect Dialect;
    const char* ResultExtension;  // the results file of its netlists: ".txt", ".raw" for LTspice
    std::string SimulatorSettings::*Path;  // its configured path in the settings

    bool IsLTspice() const { return Dialect == NetlistDialect::LTspice; }
    // {"-i" or "-b", netlist}, and "-ascii" for LTspice (whose results are binary otherwise).
    std::vector<std::string> LaunchArguments(bool batch, const std::string& netlistFile) const;
    // Its path in SimSettings(), as typed.
    const std::string& ConfiguredPath() const { return SimSettings().*Path; }
};

// The three, in the order of the netlist editor's simulator list.
const std::array<Simulator, 3>& Simulators();
// The simulator of that name, compared exactly; nullptr for any other name.
const Simulator* FindSimulator(const std::string& name);
// The simulator of an item of the netlist editor's list; nullptr for another item.
const Simulator* SimulatorOfItem(int item);
// The simulator SimSettings() names; nullptr when it names none of the three.
const Simulator* ChosenSimulator();
// The dialect of the simulator of that name: the SPICE dialect for a name that
// is not LTspice's, whether known or not.
NetlistDialect DialectOf(const std::string& simulatorName);
// The results extension of the simulator of that name; ".txt" for another name.
inline const char* ResultExtensionOf(const std::string& simulatorName) {
    const Simulator* s = FindSimulator(simulatorName);
    return s ? s->ResultExtension : ".txt";
}
inline bool IsLTspiceName(const std::string& simulatorName) {
    return DialectOf(simulatorName) == NetlistDialect::LTspice;
}
