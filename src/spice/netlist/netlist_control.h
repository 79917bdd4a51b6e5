#pragma once
// What the simulator does with the results. WinSPICE and ngspice get a control
// script between ".control" and ".endc": run the analysis and print the chosen
// signals into the result file that the result windows read; a susceptibility
// sweep alters the RFI source per frequency and prints one file each; an
// S-parameter analysis drives one port at a time and prints one file per
// S-parameter (then the ".spc" port file is written). LTspice gets ".save" lines.
//
// The netlist written for ngspice differs where ngspice would otherwise compute
// or write something else: vectors in `alter` carry blanks inside their brackets,
// redirect targets with blanks are quoted, a print command never carries more
// than 30 columns (ngspice starts a second table in the same file beyond that),
// and an empty signal list is reported instead of printed into an empty file.
//
// The control script runs only commands the writer itself writes: a text from
// the schematic or a symbol property that would bring a command, a backquote or
// a redirect into it is left out with a warning, names in it are SPICE-safe, and
// result-file targets are built from the schematic's folder and names.
#include <string>

class NetlistRun;

// Most signal columns of one ngspice print command whose rows stay in one table
// (with "set width=512").
constexpr int MaxPrintColumns = 30;

// The signal lists of the print and save commands: ".plot" texts, impedance,
// TDR, oscilloscope, eye-diagram, current and ratio probes.
void CollectSignalLists(NetlistRun& run);
// "LET" lines naming each probe's vector.
void WriteProbeLetLines(NetlistRun& run);
// A script named by a ".script" text of the schematic (not one the user named in
// the window): its lines go through the copied-text filter now, before the
// analyses; when the filter turned commands into comments, the run writes its
// own analysis and control script after them.
void PrepareSchematicScript(NetlistRun& run);
// WinSPICE and ngspice: the user's script file or the control script.
void WriteControlBlock(NetlistRun& run);
// LTspice: the save block.
void WriteSaveBlock(NetlistRun& run);
// One point of a parametric sweep: the analysis (without its dot), the LET lines
// and the print into the result folder's base + "_" + suffix + ".txt".
void WriteSweepPointRun(NetlistRun& run, const std::string& analysis, const std::string& suffix,
                        const std::string& signals, bool uic);

// The bracketed value vector of an `alter` command: "[a b c]" as given, or with
// blanks inside the brackets for ngspice ("[ a b c ]").
std::string AlterVector(const NetlistRun& run, const std::string& values);
// The print commands of `signals` into `target` (prefix is what stands between
// the signals and the target: " >" or " > "). For ngspice: a target with blanks
// is quoted and more than MaxPrintColumns signals are split over several files;
// an empty signal list gives no command and a warning.
void WritePrintCommands(NetlistRun& run, const std::string& signals, const std::string& prefix,
                        const std::string& target);

// The warning shown when a result file would hold no signal. OK writes the
// netlist all the same; Cancel stops the run (NetlistCancelled).
constexpr const char* EmptyPrintWarning =
    "No signal to print: the result file would be empty. Add a probe or a .plot text to the schematic.";

// True when ngspice's command line would read the text as it stands: no
// backquote, command separator, redirect, pipe, variable, history, quote, brace
// or control character.
bool ControlSafeText(const std::string& text);

// The result-file target of a print command as the control script names it: the
// file-name part made SPICE-safe when it is not control-safe, the folder left
// out when it is not (the simulator runs in the schematic's folder).
std::string ControlSafeTarget(const std::string& target);

// True when the netlist is written for ngspice started in batch mode, which has
// no plot window.
bool NgspiceBatchNetlist(const NetlistRun& run);
