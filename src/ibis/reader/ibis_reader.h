#pragma once
// The IBIS component file reader: decodes the text of a .ibs file into the tables
// of Ibis() and into a document of what the IBIS window shows (its text view,
// pin and model grids, selectors, memo and labels). The reader is lenient: it
// recognises a fixed list of bracketed keywords by their first characters,
// reads only the columns it needs and gives every value that does not parse a
// fixed default. It also reads package and die dimensions from hidden keywords
// in '|' comment lines of a [Package Model] section.
#include <array>
#include <string>
#include <vector>

// Columns of the window's pin grid: pin, signal, model, R, L, C.
using IbisPinRow = std::array<std::string, 6>;
// Columns of the model grid: name, type, C_comp, pullup, pulldown, POWER clamp,
// GND clamp, rising, falling, supply voltage, calls (pins using the model).
using IbisModelRow = std::array<std::string, 11>;

struct IbisDocument {
    std::vector<std::string> Lines;  // the text view, lines from index 0 (at most 50000)
    std::string Caption;
    std::string Component, Manufacturer = "(unknown)", Date = "(unknown)", Version;
    std::string EditR = "0.1", EditL = "3.0n", EditC = "1.0p";  // package values, as text
    std::string Voltage;                                          // the supply range text
    std::vector<IbisPinRow> PinRows;                              // pin-list rank r at [r - 1]
    // The grid cell (column, row, die) each pin went to, rank r at [r - 1]; all 0
    // for a pin not stored (csp, or a position outside the grid).
    std::vector<std::array<int, 3>> PinCells;
    std::vector<IbisModelRow> ModelRows;                          // model slot m at [m - 1]
    std::vector<std::string> PinItems;                            // signal + "(" + pin + ")"
    std::vector<std::string> Supplies;                            // model + "_" + signal
    // The pin families: "*", the "all ..." kinds, generic signal names, "+" supplies.
    std::vector<std::string> Families;
    std::vector<std::string> ModelItems;
    std::vector<std::string> DieNames;
    std::vector<std::string> Memo;
    // Per model name: the pins that call a model the tables do not hold (never
    // defined, a [Model Selector] the reader does not read, or lost from a full
    // model table), which get default values; also at the end of the memo.
    std::vector<std::string> ModelNotices;
    std::string LabelError, LabelIO, LabelNc = "NC = not connected";
};

// Back to no component: the document emptied (ResetIbisDocument) and the shared
// IBIS tables at their reset values (ResetIbisTables).
void ResetIbisData(IbisDocument& doc);
// The IBIS window's own document emptied, its voltage that of the technology.
void ResetIbisDocument(IbisDocument& doc);
// Every model slot, both dies' cells, the pin lists, the supply range and the die
// values at their reset values: what the package, 3-D and ICEM windows read. Run
// at start-up and by "Load Ibis file", never by a window's making.
void ResetIbisTables();
// Decodes the whole file into the tables as it streams by; the document's text
// view takes its first 50000 lines. A missing file shows "Error reading " + path
// and changes nothing; returns whether it was read. The closing status names
// the first of the document's model notices, and how many more there are.
bool ImportIbisCommand(const std::string& path, IbisDocument& doc);
// Why the file cannot be read as an IBIS file (missing, unreadable, or with
// neither the "[IBIS Ver]" line an IBIS file begins with nor a "[Component]"
// line); empty when it can.
std::string IbisFileProblem(const std::string& path);
// Decodes the text already in doc.Lines into the tables.
void LoadIbis(IbisDocument& doc);

// The grid position of a bga/pga pin name; returns 1 when the name selects the
// die above the current one (a 'T' and a letter), else 0.
int ParseGridPinName(const std::string& name, int& column, int& row);
// Pin kind of a model name: -1 for 1 character or less, 0 ground (GND, VSS),
// 1 power (POW, VDD, VCC), 2 not connected (NC), 3 otherwise.
int ClassifyModelName(const std::string& model);
// Sets the family from the first 3 characters of a text; returns false (nothing
// changed) for a text naming no family.
bool SetPackageTypeFromText(const std::string& text);

// Imports the file that a ".ibis NAME" text item of the schematic names (the last
// such item wins; each is marked as a simulator command), looked for as given,
// beside the schematic, then in the start folder. A name that is found nowhere
// shows the schematic error "The ibis file ... not found.". Returns whether a
// file was imported.
bool ImportIbisFromSchematic(IbisDocument& doc);

// The pin families of the loaded component: "*" and the "all ..." kinds, then
// every generic name (a signal name's text before its first '-' or '_' when that
// character is neither first nor last), each with a memo line of the pins that
// use it, then each supply as "+" + entry.
void UpdatePinFamilies(IbisDocument& doc);
// The pins that share a supply entry (model + "_" + signal): those whose model
// name begins the entry, letter case ignored.
int SupplyPinCount(const std::vector<IbisPinRow>& pins, const std::string& supply);
// Every model's use count: the pins of the current die whose model name equals
// the model's name (letter case ignored); shown in the model grid's last column.
void UpdateModelCount(IbisDocument& doc);
