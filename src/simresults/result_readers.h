#pragma once
// The readers of transient result files:
//   the print table (".txt") that WinSPICE and ngspice write (a title, the
//     analysis, dashes, the header "Index time ...", dashes, then one row per
//     time point: index, time and one TAB-ended value per column);
//   the ASCII raw file (".raw") of LTspice;
//   the measured waveform file (".tran") that the user prepares.
// Each reads the file once and returns its signals, or the status and message of
// what it refused. A number a reader cannot read throws the number reader's
// ConversionError; a raw file's count that is not an integer throws
// ConversionError with its text.
#include "simresults/sim_result.h"

#include <string>

// The print table. ngspice's own layouts are taken as they come: names in lower
// case and cut to 15 characters, page breaks that repeat the header, and a print
// of many vectors split into blocks of columns (each block after a form feed,
// with its own title and header, its rows indexed from 0 again): the columns of
// every block are read, in order. Lines that are not data rows (a digit first)
// are never taken for samples. The file's last row, when it lacks a value of
// its columns, was cut by the end of the file: it is left out and Cut is set.
// Missing file, a layout other than the one above, or no data row:
// NoTransientResultMessage.
SimResult ReadTranTxtSimuFile(const std::string& fileName, const ReadOptions& options = TransientWindowOptions());

// The LTspice ASCII raw file of a transient analysis (UTF-16 files are read as
// well). Variables after the time are the signals, as named; "device_current"
// makes a current. Missing file, a failed header test, a first variable other
// than the time, or no point: NoTransientResultMessage. A file that ends before
// its announced points keeps the points it holds in full.
SimResult ReadTranRawSimuFile(const std::string& fileName, const ReadOptions& options = TransientWindowOptions());

// The measured waveform file: lines up to the first one beginning with '|' are
// skipped; that header names the time column with its unit, "|t(ns)", then the
// signals, each a name and its unit in parentheses, "Vin (mV)"; rows of time and
// values follow (empty lines skipped), scaled by the units (s, m, u or µ, n, p, f;
// signals in V); a row's time may end in 's' or 'S' and its values in 'v' or
// 'V' ("1e-9s 0.5V" reads as 1e-9 and 0.5). A missing file has no message; no header, no signal or a unit
// not in the tables: InvalidTranFileMessage; fewer than 2 rows:
// TooFewTranPointsMessage.
SimResult ReadTranFile(const std::string& fileName, const ResultLimits& limits = TransientWindowOptions().Limits);

// The reader for a file by its extension (case ignored): ".raw" the raw file,
// ".tran" the measured file, any other the print table.
SimResult ReadResultFile(const std::string& fileName, const ReadOptions& options = TransientWindowOptions());

// The print table of one run of a parametric sweep (".tran", ".ac" or ".dc"):
// three lines, the header "Index <sweep variable> <names...>", one more line,
// then rows of index, sweep value and one value per name. The sweep value is a
// real number (ngspice) or a complex pair "re, im" (WinSPICE), told apart per
// row by the comma after it; a variable printed as a complex pair gives its
// magnitude. Time holds the sweep variable; signals are named by the header
// words as written. Rows start with a digit; a second block (the index back at
// 0) ends the table; the file's last line is a row like any other. Missing file
// or fewer than four lines: NoTransientResultMessage.
SimResult ReadSweepTxtSimuFile(const std::string& fileName, const ResultLimits& limits);

// A tabulated measurement (".tab"): rows of tab-separated numbers (a digit
// first), the x value then up to MaxSignals value columns; the last line before
// the first row names the columns after the x column's title. Columns without a
// name are "Meas_" + their number. Valid needs a row; a row of a single field
// ends the table as not valid. The file's last line is a row like any other.
struct TabTable {
    bool Found = false, Valid = false;
    std::vector<std::string> Names;  // one per value column
    std::vector<double> X;
    std::vector<std::vector<double>> Columns;  // one per name, one value per X
};
TabTable ReadTabFile(const std::string& fileName, const ResultLimits& limits);
