#pragma once
// The columns and rows of a print table as ngspice and WinSPICE write it, for
// judging whether a run printed what it was asked for: a header "Index", the
// scale ("time", "frequency", a sweep variable) and the signals in lower case,
// 8, 16 and 16 (real) or 32 (complex) characters wide with the names cut to
// fit, then TAB-separated rows; a wide print is split into several blocks, each
// with its own header.
#include <string>
#include <vector>

// A column of a printed table: its name as the header shows it, and whether the
// header had to cut it.
struct PrintedColumn {
    std::string Name;
    bool Cut = false;
};
// A printed result table: its data rows (of every block) and the columns after
// the index and the scale (of every block, in order).
struct PrintedTable {
    int Rows = 0;
    std::vector<PrintedColumn> Columns;
};
PrintedTable ParsePrintedTable(const std::string& text);
