#pragma once
// The sections that close the circuit description of a netlist: initial
// conditions, the node list, the SPICE library (copied when an element needs its
// models, else a warning comment) and the analysis lines: a plain analysis from
// the "Generate Spice File" window, a single susceptibility (RFI) simulation, or
// the LTspice S-parameter analysis. Sweeps write their analyses in the control
// block instead.
#include "schematic/view_commands.h"

#include <string>

class NetlistRun;

void WriteInitialConditions(NetlistRun& run);
void WriteNodeList(NetlistRun& run);
// Sets run.LibraryStatus: 1 copied, -1 needed and not copied, 0 not needed.
void WriteLibrary(NetlistRun& run);
// ".TEMP" and the analysis line (or "* (Analysis ignored)"); LTspice also its
// ".net" lines, its port file and the options line. Corrects run.Opt.Analysis as
// the netlist uses it and sets run.AnalysisKind.
void WriteAnalyses(NetlistRun& run);
// The options text when it begins with ".opt".
void WriteOptionsLine(NetlistRun& run);

// The analysis kind of an analysis text (case-sensitive keywords: ".AC"/".ac",
// ".TRAN"/".tr", ".DC"/".dc").
AnalysisKindType KindOfAnalysis(const std::string& analysis);
// True when the text begins with '.' (an empty text does not).
bool BeginsWithDot(const std::string& text);
