// rudevi-check netlist IN.sch OUT.cir [--simulator WinSPICE|Ngspice|LTSPICE]
#include "check.h"

#include "schematic/extraction.h"
#include "schematic/messages.h"
#include "schematic/schematic_file.h"
#include "schematic/tables.h"
#include "schematic/wire_merge.h"
#include "spice/netlist/netlist_options.h"
#include "spice/netlist/netlist_writer.h"
#include "spice/run/simulator_config.h"
#include "spice/run/spice_globals.h"
#include "util/file_io.h"
#include "util/ui_port.h"

#include <iostream>

namespace {

constexpr const char* Usage = "usage: netlist IN.sch OUT.cir [--simulator WinSPICE|Ngspice|LTSPICE]";

// Reads, merges and extracts the schematic, refreshes the options from its
// command texts as the "Generate Spice File" window does, and writes the netlist
// as the simulation command does. Prints the status text; 1 when nothing was
// written or when two symbols write one name of the deck (the file is written,
// the message goes to the error output).
int WriteNetlistOf(const std::string& in, const std::string& out, const std::string& simulator) {
    if (!FileExists(in)) {
        std::cerr << "rudevi-check: " << in << " not found\n";
        return 1;
    }
    RecordingUserPort port;
    UserPort* previous = SetUi(&port);
    ParseSchematicFile(in, rmOpen);
    SetCurrentFileName(in);
    std::int32_t merged = 0;
    MergeOverlappingLines(merged);
    ExtractCircuit();
    SimSettings().SimulatorName = simulator;
    RefreshSpiceOptions(0);
    Spice().NetlistName = out;
    port.Clear();
    NetlistResult result;
    try {
        result = WriteNetlistForSimulator(simulator);
    } catch (const std::exception& e) {
        SetUi(previous);
        std::cerr << "rudevi-check: " << ExceptionText(e) << "\n";
        return 1;
    }
    SetUi(previous);
    for (const auto& box : port.boxes) std::cerr << "rudevi-check: " << box.text << "\n";
    std::cout << result.Status << "\n";
    return result.Written && result.DuplicateName.empty() ? 0 : 1;
}

const CheckRegistrar registrar("netlist", "netlist IN.sch OUT.cir [--simulator WinSPICE|Ngspice|LTSPICE]",
                               [](const CheckArgs& args) {
                                   std::string simulator = SimNgspice;
                                   if (args.size() == 4 && args[2] == "--simulator") simulator = args[3];
                                   else if (args.size() != 2) return CheckUsageError(Usage);
                                   if (simulator != SimWinSpice && simulator != SimNgspice && simulator != SimLTSpice)
                                       return CheckUsageError(Usage);
                                   return WriteNetlistOf(args[0], args[1], simulator);
                               });

}  // namespace
