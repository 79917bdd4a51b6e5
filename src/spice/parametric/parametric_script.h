#pragma once
// The sweep part of the control block of a parametric run (WinSPICE and
// ngspice): the swept parameters announced, then for every combination of their
// values, in the nested order of the profile, the commands that change the
// circuit and one analysis run printed into the combination's own result file.
#include <functional>
#include <string>

// Writes one line of the netlist.
using NetlistLineSink = std::function<void(const std::string& line)>;
// Repeats the analysis for one combination and prints the printed expressions into
// base + "_" + suffix + ".txt" (the control block's per-point step).
using SweepPointRunWriter =
    std::function<void(const std::string& analysis, const std::string& suffix, const std::string& printed, bool uic)>;

// Which form the change commands take. ngspice needs blanks inside the brackets
// of a vector alter (without them it keeps the unaltered source) and changes a
// model parameter with altermod; WinSPICE takes the plain alter forms.
enum class SweepCommandForm { WinSpice, Ngspice };

// The script for parameters 1..count of ParamSweep(); analysis is the statement
// every combination runs, printed the expressions to print, uic whether analysis
// lines end with " UIC".
void WriteParametricScript(int count, const std::string& analysis, const std::string& printed, bool uic,
                           SweepCommandForm form, const NetlistLineSink& line, const SweepPointRunWriter& pointRun);
