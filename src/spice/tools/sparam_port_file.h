#pragma once
// The S-parameter port file (".spc") that a netlist with enabled S-parameter
// ports leaves beside the simulator's result file: the number of ports, the
// simulator, each port's name and reference impedance, and the file in which
// each S-parameter's simulated data is found. The S-parameter windows read it.
#include <string>

class NetlistRun;

// The file's name: the folder of the result file + its file name with ".spc".
std::string SParamConfigFileName(const std::string& resultFile);
// The file's text for the ports of the run, the simulator Spice settings name
// and the result file run.Opt.OutFile.
std::string SParamConfigText(const NetlistRun& run, const std::string& simulatorName);
// Writes the file (whole or not at all).
void WriteSParamConfigFile(const NetlistRun& run);
