#pragma once
// User symbols from the sub-circuits of a SPICE library: the library is read into
// a view (its lines, with the few rewrites below) and a list of the ".SUBCKT"
// blocks found, with their terminals, parameters and the sub-circuits they call;
// a chosen one becomes a user symbol file (kind 3000) with one pin per terminal
// on two or four sides, whose SPICE lines hold the sub-circuit and the
// definitions of every sub-circuit it calls, directly or through others.
//
// Real libraries are accepted: continuation lines ("+"), comments, parameters on
// the header line or on its continuation lines, any letter case, CRLF. The lists
// grow as needed. A statement the symbol cannot carry (a coupling statement
// naming fewer than two inductors or more than MaxCoupledInductors, a call whose
// sub-circuit is not in the library, a sub-circuit without its end line) is
// reported in Reports.
#include <string>
#include <vector>

struct ModelCalledType {
    std::string Name;
    int NbParamCalled = 0;        // parameters passed by the first call
    int indFirstParamInPile = 0;  // index in ParamPile (from 1) of the first of them
};

struct SubModelFound {
    std::string Name;                    // word 2 of the header line
    int FirstLine = 0;                   // index from 0 of the header line in the view
    int LineCount = 0;                   // view lines from the header to the end line, both included
    int NbParamInSub = 0;                // parameters the definition declares
    std::vector<std::string> Terminals;  // from the header and its continuation lines
    std::vector<ModelCalledType> ModelCalled;  // in order of first call
};

struct SpiceLibrary {
    std::vector<std::string> View;             // the lines read, as rewritten
    std::vector<SubModelFound> Subcircuits;    // sub-circuit k is Subcircuits[k - 1]
    std::vector<std::string> ParamPile;        // entry k is ParamPile[k - 1]
    std::vector<std::string> Reports;          // what the reading could not represent
};

// Reads the lines of a library (algorithm of the library reader).
SpiceLibrary ReadSpiceLibraryLines(const std::vector<std::string>& lines);
// Reads a library file; throws InOutError when it cannot be read.
SpiceLibrary ReadLibFileAndExtractSubckt(const std::string& fileName);

// True for a sub-circuit header line: '.', "SUBCKT" in any case, a blank or tab,
// and at least a name and one terminal.
bool IsSubcircuitHeader(const std::string& line);

// Terminals of sub-circuit indSub (from 1); 0 outside 1..count.
int ReturnNbIOPadSubCircuit(const SpiceLibrary& lib, int indSub);
std::string ReturnNameSubCircuit(const SpiceLibrary& lib, int indSub);
// Terminal numIO (from 1); empty past the last one.
std::string ReturnNameIOPadSubCircuit(const SpiceLibrary& lib, int indSub, int numIO);
// The sub-circuit a call line names: the word before "PARAMS:" (or "PARAMS"),
// else the last word that is no parameter (parameters contain '=' or end with
// '}'); empty when none.
std::string ExtractSubCircuitModelFromXCall(const std::string& XLine);

enum class PadDesign { LeftRight, TopBottom, FourSides };

// The geometry lines of the symbol: box, title, model, rectangle, visibility,
// pins and figure lines (without the "SPI" lines).
std::vector<std::string> SymbolContourLines(const SpiceLibrary& lib, int indSub, int padCount, PadDesign design);
// The most inductors one coupling statement may name: their pairs are written.
constexpr int MaxCoupledInductors = 64;
// A coupling statement (its continuation words already appended) as SPICE lines:
// two inductors as it stands, more split into every pair ("_1", "_2", ...).
// Empty, with represented false, for fewer than two inductors or more than
// MaxCoupledInductors.
std::vector<std::string> CorrectMultipleMutualCouplingLTSPICE(const std::string& statement, bool& represented);
// The whole user symbol file. Statements left out are added to reports.
std::string SubcircuitSymbolText(const SpiceLibrary& lib, int indSub, int padCount, PadDesign design,
                                 std::vector<std::string>& reports);
// Writes it whole; throws InOutError when the file cannot be created.
void WriteSubInSymFile(const SpiceLibrary& lib, int indSub, int padCount, PadDesign design,
                       const std::string& symFileName, std::vector<std::string>& reports);

// The library a ".lib " text item of the schematic names (first active one); empty when none.
std::string FindLibReference();
// The symbol file "Insert" writes and then places: in the system's temporary folder.
std::string TemporarySymbolFileName();
