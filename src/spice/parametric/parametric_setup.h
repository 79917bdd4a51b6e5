#pragma once
// The set-up side of a parametric sweep: the table of sweepable parameter names,
// the component entries a schematic offers (instances, models, source vectors,
// the temperature), the parameter names of an entry, the analysis the schematic
// names, and the records that "Generate SPICE" fills from the enabled rows after
// checking every one of them. Plain logic over ParamSweep() and the schematic.
#include "spice/parametric/parametric_values.h"

#include <string>
#include <vector>

// Fills CompoParamTable with the 22 entries of sweepable names and sets
// CompoParamTableCount to 22.
void FillParamNameTable();

// The entry's first character, upper-cased when it is one of the element letters
// r l c t e f g h v i d m; any other first character unchanged; empty for "".
std::string ElementLetter(const std::string& entry);

// The parameter names the window offers for a component entry: the table entry
// whose name equals the entry's head (model, source-vector and temperature
// entries) or its element letter (instances); none for other letters.
std::vector<std::string> ParamNamesOfEntry(const std::string& entry);

// Builds CompoList and VectorSourceList from the placed symbols (".Temperature"
// last). Source-vector time elements (delays, rise and fall times, widths,
// periods) are number texts in ns and get the "n" the netlist gives them, so a
// vector alter keeps the source's timing.
void BuildComponentList();

// The first command text that begins with ".tran", ".ac" or ".dc" (case
// ignored), as the window's "SPICE simulation" text; empty when none.
std::string FirstAnalysisText();

// One enabled row of the window as "Generate SPICE" reads it.
struct SweepRowInput {
    int Row = 0;              // the window's row, 1..5
    int CompoIndex = -1;      // selected entry of CompoList (0-based), -1 none
    std::string CompoEntry;   // its text
    int ParamIndex = -1;      // selected parameter (0-based), -1 none
    std::string ParamName;
    std::string SweepType;    // empty when none is selected
    std::string Start, Stop, Sweep;
};

// The caption of a row's sweep field for a sweep type: "Step", "Point number"
// or "Points/dec".
std::string SweepFieldLabel(const std::string& sweepType);

// Checks every row first: no selection throws RangeError; a field that is
// empty, no number or not finite, a start above its stop, or a row that cannot
// be swept gives its message naming the row (and the field) and nothing is filled.
// Otherwise fills records 1..n of ParamSweep() (values, source vectors,
// VectorSweeps) and returns "".
std::string FillSweepRecords(const std::vector<SweepRowInput>& rows);

// After the run, compo_name of record k becomes the whole entry of its row.
void RestoreEntryNames(const std::vector<SweepRowInput>& rows);

// Records k's vector fields from the source's element vector (entry position c,
// 1-based; element e, 1-based).
void BuildVectorSweepValues(const std::string& entry, int k, int c, int e, const std::string& element);
// Records in VectorSweeps that parameter k sweeps element e of the source at c.
void RegisterVectorSweep(int k, int c, int e);
