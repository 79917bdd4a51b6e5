/*
 * Writes the sections that close a netlist's circuit description, each appending lines through the
 * shared NetlistRun. WriteInitialConditions sets run.ICWritten, and WriteAnalyses reads it to add
 * " UIC", so the initial conditions must be written before the analyses. WriteAnalyses may rewrite
 * run.Opt.Analysis in place and sets run.AnalysisKind, which later writers read. The RFI length
 * and frequency come from the global Spice() settings and the measurement tables.
 */
#include "spice/netlist/netlist_analyses.h"

#include "schematic/messages.h"
#include "schematic/symbol_kinds.h"
#include "schematic/tables.h"
#include "spice/netlist/netlist_writer.h"
#include "spice/tools/sparam_port_file.h"
#include "spice/run/spice_globals.h"
#include "util/file_io.h"
#include "util/text_words.h"

#include <algorithm>
#include <cstdio>

namespace {

// The number of parameters after an analysis keyword; -1 for a line that is no analysis.
int AnalysisParamCount(const std::string& line) {
    // Only these three casings of each keyword count; ".tRAN" or ".AC" written any other way
    // returns -1.
    static const char* const keywords[] = {".AC",   ".ac",   ".Ac",   ".DC",      ".dc",      ".Dc",
                                           ".TRAN", ".tran", ".Tran", ".TEMP",    ".temp",    ".Temp",
                                           ".OPTIONS", ".options", ".Options", ".SCAN", ".scan", ".Scan"};
    const std::string keyword = FirstWord(line);
    if (std::find(std::begin(keywords), std::end(keywords), keyword) == std::end(keywords)) return -1;
    // Counts the words after the keyword. For ".tran 1n 10u" the rest is "1n 10u", so the count is
    // 2. The min keeps substr in range.
    return WordCount(TrimLeftBlanks(line.substr(std::min(keyword.size(), line.size()))));
}

// Always four decimals, so 2.5 becomes "2.5000".
std::string Fixed4(double x) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.4f", x);
    return buf;
}

// A single susceptibility simulation: a transient over the length the window asks
// for, with the user's time step when the analysis is a ".tran".
std::string RfiTransientLine(const NetlistRun& run, const std::string& a) {
    const SpiceGlobals& g = Spice();
    const double freq = run.Tables.RfiFrequency;
    // In length mode 1 the window's length is scaled by 1e6/frequency; otherwise it is taken as it
    // stands. Either way the "u" suffix below reads it as microseconds. For example, length 10 at
    // 1 MHz gives 10, written "10.0000u".
    const double t = g.RfiLengthMode == 1 ? g.RfiLength * 1e6 / freq : g.RfiLength;
    std::string line = ".tran 1n ";
    // Only ".tran" and ".TRAN" keep the user's step; ".Tran" and other analyses get 1n.
    if (a.compare(0, 5, ".tran") == 0 || a.compare(0, 5, ".TRAN") == 0) {
        const std::string rest = a.size() > 6 ? a.substr(6) : std::string();
        // substr(6) skips ".tran " and keeps the first word after it, so ".tran 2n 10u" yields
        // ".tran 2n ".
        line = ".tran " + rest.substr(0, rest.find(' ')) + " ";
    }
    return line + Fixed4(t) + "u";
}

// LTspice: ".net" over the first (one port) or the first two ports, then the port file.
void WriteLTspicePortAnalysis(NetlistRun& run) {
    std::string& a = run.Opt.Analysis;
    const std::string first = FirstWord(a);
    // Any analysis that is not AC is replaced by a default AC sweep, and the replacement is stored
    // back in run.Opt.Analysis.
    if (first != ".AC" && first != ".Ac" && first != ".ac" && first != ".aC") a = ".AC DEC 100 10MEG 1G";
    run.Line(a);
    const auto& ports = run.Tables.SPorts;
    // Only the first two ports are used. With two or more ports, the current is taken in the
    // second port's resistor and the first port's source drives.
    if (ports.size() == 1) {
        run.Line("*One-port S parameter simulation");
        run.Line(".net I(RPORT" + ports[0].Port + ") VPORT" + ports[0].Port);
    } else {
        run.Line("*Two-port S parameter simulation");
        run.Line(".net I(RPORT" + ports[1].Port + ") VPORT" + ports[0].Port);
    }
    WriteSParamConfigFile(run);
}

}  // namespace

bool BeginsWithDot(const std::string& text) { return !text.empty() && text[0] == '.'; }

AnalysisKindType KindOfAnalysis(const std::string& a) {
    // rfind at position 0 is a prefix test. ".tr" takes any lowercase ".tr…" text, while ".Tran"
    // falls to akNone.
    const auto starts = [&a](const char* p) { return a.rfind(p, 0) == 0; };
    if (starts(".AC") || starts(".ac")) return akAC;
    if (starts(".TRAN") || starts(".tr")) return akTransient;
    if (starts(".DC") || starts(".dc")) return akDC;
    return akNone;
}

void WriteInitialConditions(NetlistRun& run) {
    const SchematicState& st = Sch();
    for (const auto& [i, s] : ActiveRecords(st.Symbols, st.SymbolCount)) {
        if (s.Kind != skInitialConditions) continue;
        // The header is written only before the first initial condition of the run, since the flag
        // stays set across calls.
        if (!run.ICWritten) {
            run.Line("*");
            run.Line("* Initial conditions");
            run.Line("*");
        }
        // Each initial-condition symbol gives ".IC V(node)=value" from its pin-1 node and its
        // first property.
        run.Line(".IC V(" + NetlistRun::Node(s, 1) + ")=" + run.Fmt(s, 1));
        run.ICWritten = true;
    }
}

void WriteNodeList(NetlistRun& run) {
    // Skipped when the node list is off or when a sub-circuit body is being written.
    if (!run.Opt.NodeList || run.SubcircuitBody()) return;
    run.Line("*");
    run.Line("* Node list");
    const SchematicState& st = Sch();
    // Node 0 is never listed, and the loop stops at whichever limit comes first. Nameless nodes
    // and nodes named "." are left out.
    for (int i = 1; i <= st.NodeCount && i <= MaxNodeIndex; ++i) {
        const NodeName* n = st.NodeNames.Get(i);
        if (!n || n->Name.empty() || n->Name == ".") continue;
        run.Line("* \"" + n->Name + "\" is node " + std::to_string(i));
    }
}

void WriteLibrary(NetlistRun& run) {
    using F = NetlistFamily;
    bool use = false;
    // The library matters only when at least one element of these model-using families is present.
    for (F f : {F::Nmos, F::Pmos, F::Diode, F::CapacitorWithModel, F::ResistorWithModel, F::Npn, F::Pnp, F::Switch})
        use |= run.Count(f) > 0;
    run.Line("*");
    const std::string& libName = Spice().LibFileName;
    // An empty library name never triggers a file search.
    const std::string found = libName.empty() ? std::string() : FindExistingFile(libName);
    // The library is copied only when the file exists, the option is on, some element needs
    // models, and no sub-circuit body is being written. Any other case where models are needed
    // gets the warning and status -1.
    if (!found.empty() && run.Opt.UseLibrary && use && !run.SubcircuitBody()) {
        run.CopyOutsideLines(ReadTextLines(found), libName, found);
        run.LibraryStatus = 1;
    } else if (use) {
        run.Line("* Warning: \"" + libName + "\" not found, model not declared");
        run.LibraryStatus = -1;
    } else {
        run.LibraryStatus = 0;
    }
}

void WriteOptionsLine(NetlistRun& run) {
    if (SameFirstChars(run.Opt.Options, ".opt", 4)) run.Line(run.Opt.Options);
}

void WriteAnalyses(NetlistRun& run) {
    std::string& a = run.Opt.Analysis;
    // In script mode, or when the analysis has no leading dot, no ".TEMP" is written either.
    if (run.Opt.Script || !BeginsWithDot(a)) {
        run.Line("* (Analysis ignored)");
    } else {
        run.Line(".TEMP " + run.Opt.Temperature);
        const SweepRequest& sweep = run.Sweep;
        const bool ports = !run.Tables.SPorts.empty();
        const bool manual = sweep.RfiMode == "Manual";
        // A plain analysis is written only when there is no RFI, no S-parameter port and no
        // parametric sweep.
        if (!sweep.Rfi && !ports && !sweep.Parametric) {
            run.AnalysisKind = KindOfAnalysis(a);
            // LTspice takes the start time 0 and a largest step equal to the print step.
            if (!run.SpiceDialect() && run.AnalysisKind == akTransient && AnalysisParamCount(a) == 2) {
                // A two-parameter transient gets a start time of 0 and a largest step, taken from
                // word 2 or set to 1n when that word is missing.
                const std::string step = NthWord(a, 2);
                a += " 0 " + (step.empty() ? std::string("1n") : step);
            }
            run.Line(a + (run.ICWritten ? " UIC" : ""));
        } else if (sweep.Rfi && manual && !ports && !sweep.Parametric) {
            run.AnalysisKind = akTransient;
            a = RfiTransientLine(run, a);
            run.Line(a + (run.ICWritten ? " UIC" : ""));
        } else if (!run.SpiceDialect() && !sweep.Rfi && manual && ports && !sweep.Parametric) {
            WriteLTspicePortAnalysis(run);
        }
        // WinSPICE and ngspice write the analyses of the S-parameter analysis and
        // of the sweeps in their control block.
    }
    // The options line is written after every branch, but only for the non-SPICE dialect.
    if (!run.SpiceDialect()) WriteOptionsLine(run);
}
