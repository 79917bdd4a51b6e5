#pragma once
// The netlist editor's logic: the text it starts with, the template lines of
// analysis and output control it appends for a simulator dialect, import and
// save of the edited file, and the run of the simulator on the saved file.
#include "spice/run/simulator.h"
#include "spice/run/simulator_run.h"

#include <string>
#include <vector>

// Items of the editor's analysis list (-1: none selected); its simulator list is
// that of the simulator descriptors (nsWinSPICE...).
constexpr int naDC = 0, naAC = 1, naTran = 2;

struct NetlistEditorState {
    std::string EditedNetlistFile;  // the editor's netlist file; empty at start
};
NetlistEditorState& NetlistEditor();
void ResetNetlistEditor();

// The two lines the editor's text holds at first.
std::vector<std::string> EditNetlistPrompt();

// The analysis template of a "Simulation type" item: DC, AC or Tran; none: nothing.
std::vector<std::string> AnalysisTemplateLines(int analysisItem);

// "Add output control lines": the temperature line (".TEMP " and the temperature
// written with '.'), the analysis template and the output control of the dialect
// of a "Simulator" item: the ".control" script printing V(1) into the netlist's
// name less its extension + ".txt" (WinSPICE, Ngspice), or the ".save" line
// (LTSPICE). No item: nothing. ngspice started in batch mode has no window to
// plot in (its "plot" is an error there), so the template's plot line is then
// written as a comment.
std::vector<std::string> OutputControlLines(int simulatorItem, int analysisItem, const std::string& fileName,
                                            double temperature, bool batchLaunch = false);

// "Import SPICE netlist": EditedNetlistFile := fileName; the file's lines into
// lines and true, or a warning box (no name, no such file) and false.
bool ImportNetlist(const std::string& fileName, std::vector<std::string>& lines);

// Saves the text: EditedNetlistFile := fileName; with no name a warning box and
// false; an existing file is replaced only when the user answers OK to the
// overwrite question. The file is written whole (InOutError when it cannot be).
// True when the file on disk now holds the text.
bool SaveNetlist(const std::string& fileName, const std::vector<std::string>& lines);

// "Run": saves the text, then starts the simulator (RunSimulator) on the saved
// file -- only when the save wrote it, so the simulator never runs on a file that
// is not the edited text. The run keeps its log beside the netlist and is judged
// when it ends, as the simulation command's (StartSimulatorOn). True when the
// simulator was started.
bool SaveAndRunNetlist(const std::string& fileName, const std::vector<std::string>& lines,
                       const SimulatorProcessStarter& start);
