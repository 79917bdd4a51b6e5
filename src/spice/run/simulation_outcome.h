#pragma once
// What a simulator run left behind, judged once it has ended. The simulator's
// output (standard output and errors) is kept in a log beside the netlist; a run
// ended well only when that log reports no error and every result file its
// netlist prints into holds at least one data row with every printed column.
//
// The result files are the targets of the netlist's print commands (ngspice,
// WinSPICE), judged by the columns the result module reads from their print
// tables. LTspice writes its ASCII raw file beside the netlist instead.
//
// Plain C++: the caller shows what is judged here.
#include "simresults/printed_columns.h"

#include <filesystem>
#include <string>
#include <vector>

// The log of a run on a netlist: the netlist's name with the extension ".log"
// (".log" appended when the netlist itself is named so).
std::string SimulatorLogName(const std::string& netlistFile);

// The lines of a simulator's log that report an error, trimmed, in order: lines
// that begin "Error"/"ERROR", "Undefined parameter", "Simulation interrupted",
// "run simulation(s) aborted" or "Warning from checkvalid" (a print that was
// dropped), each followed by up to two lines that detail it when it ends in ':'.
std::vector<std::string> LogErrorLines(const std::string& logText);

// A print command of a netlist's control block that writes into a file.
struct PrintCommand {
    std::string File;                  // the target as written (quotes removed)
    std::vector<std::string> Signals;  // the expressions printed, in order
    bool Append = false;               // ">>": added to what the file holds
};
std::vector<PrintCommand> NetlistPrintCommands(const std::vector<std::string>& netlistLines);

// Data rows of an LTspice ASCII raw file (rows after "Values:"; a binary raw
// file with data counts as one).
int RawFileRows(const std::string& text);

// The signals that no column of the table shows, as the print names them. Case
// and blanks do not count; a cut name shows every signal it begins.
std::vector<std::string> MissingColumns(const std::vector<std::string>& wanted,
                                        const std::vector<PrintedColumn>& columns);

// A result file a run is expected to write.
struct ExpectedResult {
    std::string Path;                  // absolute
    std::vector<std::string> Signals;  // printed into it; empty: not compared
    bool Raw = false;                  // an LTspice raw file
    bool Existed = false;              // it existed before the start
    std::filesystem::file_time_type Before{};
};
// The result files of a netlist: its print targets (relative ones taken in the
// working folder; a file printed into twice by ">" holds the last print), or for
// LTspice the raw file beside the netlist. Their time stamps are taken now.
std::vector<ExpectedResult> ExpectedResultsOf(const std::string& netlistFile, const std::string& workingDir,
                                              bool ltspice);

// The judgement of an ended run.
struct SimulationOutcome {
    std::string LogFile;
    std::vector<std::string> ErrorLines;  // the log's error lines
    std::vector<std::string> Faults;      // one text per result file that is wrong
    bool EndedWell() const { return ErrorLines.empty() && Faults.empty(); }
};
SimulationOutcome JudgeSimulation(const std::string& logFile, const std::vector<ExpectedResult>& results);

// The text of the box that reports a failed run: the log's first error lines,
// what is wrong with the result files, and the log's name.
std::string SimulationFailureText(const SimulationOutcome& outcome);
// The status line of a failed run.
std::string SimulationFailureStatus(const SimulationOutcome& outcome);
