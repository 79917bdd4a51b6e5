#pragma once
// A netlist run set up by hand for the closing sections: options, the sweep the
// test left in Spice(), the split result-file name and measurement tables that a
// test fills itself.
#include "spice/netlist/netlist_analyses.h"
#include "spice/netlist/netlist_control.h"
#include "spice/netlist/netlist_writer.h"
#include "util/text_words.h"

#include <string>
#include <vector>

inline NetlistRun MakeControlRun(NetlistDialect dialect, const NetlistOptions& options) {
    NetlistRun run(dialect, 1, options, RequestedSweep());
    run.OutFileName = ExtractFileNamePart(options.OutFile);
    run.OutFileDir = ExtractDirPart(options.OutFile);
    return run;
}

// A netlist of the element lines given, then the closing sections of `run`:
// analyses, signal lists, control block and options line, and ".END".
inline std::string ControlNetlistText(NetlistRun& run, const std::vector<std::string>& elements) {
    std::string text = "* test circuit\n";
    for (const auto& l : elements) text += l + "\n";
    WriteAnalyses(run);
    CollectSignalLists(run);
    WriteControlBlock(run);
    WriteOptionsLine(run);
    for (const auto& l : run.Lines) text += l + "\n";
    return text + ".END\n";
}

// The S-parameter run of a resistive two-port: ports 1 and 2 (symbols port1 and
// port2, 50 ohm), 50 ohm to ground at port 1, 100 ohm between the ports, 1 kohm
// to ground at port 2; results into "res dir/amp.txt".
inline NetlistRun ResistiveTwoPortRun(int port1, int port2, const std::string& analysis) {
    NetlistOptions o;
    o.Analysis = analysis;
    o.OutFile = "res dir/amp.txt";
    o.Plot = false;
    NetlistRun run = MakeControlRun(NetlistDialect::Spice, o);
    run.Tables.SPorts = {{port1, "1", "1", "0"}, {port2, "2", "2", "0"}};
    run.Scan.SPortImpedance = "50";
    return run;
}
inline const std::vector<std::string> ResistiveTwoPortElements = {
    "VPORT1 0 3 DC 0 AC 0", "RPORT1 3 1 50", "VPORT2 0 4 DC 0 AC 0", "RPORT2 4 2 50",
    "R1 1 0 50",            "R2 1 2 100",    "R3 2 0 1k"};
