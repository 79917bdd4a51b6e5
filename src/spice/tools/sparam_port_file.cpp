/*
 * Builds the S-parameter port file text from the run's port table and writes it beside the result
 * file. The text holds the port count m, the simulator, then a name line and an impedance line for
 * every port, then one file line for each ordered pair among the first m ports.
 */
#include "spice/tools/sparam_port_file.h"

#include "schematic/messages.h"
#include "schematic/tables.h"
#include "spice/netlist/netlist_writer.h"
#include "spice/run/simulator.h"
#include "spice/run/simulator_config.h"
#include "util/file_io.h"
#include "util/path_names.h"
#include "util/text_words.h"

#include <algorithm>

namespace {

// Symbol numbers are 1-based. A number outside 1..SymbolCount gives null, and the caller then
// writes an empty name or impedance.
const PlacedSymbol* PortSymbol(const SPortEntry& p) {
    return p.Symbol >= 1 && p.Symbol <= Sch().SymbolCount ? Sch().Symbols.Get(p.Symbol) : nullptr;
}

}  // namespace

std::string SParamConfigFileName(const std::string& resultFile) {
    return ExtractDirPart(resultFile) + ReplaceExtension(ExtractFileNamePart(resultFile), ".spc");
}

std::string SParamConfigText(const NetlistRun& run, const std::string& simulatorName) {
    const auto& ports = run.Tables.SPorts;
    const bool lt = IsLTspiceName(simulatorName);
    const size_t n = ports.size();
    // LTspice keeps at most two ports in the count and in the pair lines. For example, three ports
    // give m = 2 and four S lines.
    const size_t m = lt ? std::min<size_t>(n, 2) : n;
    const std::string& r = run.Opt.OutFile;
    const std::string dir = ExtractDirPart(r), file = ExtractFileNamePart(r);

    // Names, impedances and folders are the user's texts: each stays on its line.
    std::string text;
    const auto line = [&text](const std::string& l) { text += NetlistLineText(l) + "\n"; };
    line("PortNumber(" + std::to_string(m) + ")");
    line("Simulator(" + simulatorName + ")");
    for (const auto& p : ports) {
        const PlacedSymbol* s = PortSymbol(p);
        line("PortName(" + (s ? s->SymbolName : std::string()) + ")");
    }
    for (const auto& p : ports) {
        const PlacedSymbol* s = PortSymbol(p);
        line("Impedance(" + (s ? s->Props[1] : std::string()) + ")");
    }
    for (size_t i = 0; i < m; ++i) {
        for (size_t j = 0; j < m; ++j) {
            const std::string sij = "S" + ports[i].Port + ports[j].Port;
            // Under LTspice every entry names the one .raw file. Otherwise each pair gets its own
            // file, e.g. S21_out.txt for Port texts 2 and 1 and result file out.cir.
            line(sij + "(" + dir + (lt ? ReplaceExtension(file, ".raw") : sij + "_" + ReplaceExtension(file, ".txt")) +
                 ")");
        }
    }
    return text;
}

void WriteSParamConfigFile(const NetlistRun& run) {
    WriteTextFileAtomic(SParamConfigFileName(run.Opt.OutFile), SParamConfigText(run, SimSettings().SimulatorName));
}
