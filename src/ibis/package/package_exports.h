#pragma once
// The texts made from the laid-out package of the loaded component: the IBIS
// package description ([Package] values, [Pins] with per-pin R, L, C and the pin
// segment details), the SPICE sub-circuit of one R-L-C branch per pin, the package
// symbol with the leadframe drawn as lines, and the file of the hidden package
// keywords the IBIS reader takes back.
#include <string>
#include <vector>

// The choices of the package window's "Ibis complexity" group.
struct PackageExportOptions {
    bool RlcPack = true;   // "Evaluate Rpack,Lpack,Cpack"
    bool Rlc = true;       // "Evaluate R,L,C of :"
    int RlcOf = 0;         // 0 all pins, 1 GND pins, 2 supply pins, 3 IO pins
    bool LMatrix = false;  // "Add Inductance Matrix"
    bool CMatrix = false;  // "Add Coupling Matrix"
};

// Why the loaded package cannot be exported: it has no name (no IBIS file
// imported, or the name forgotten when a schematic without ".ibis" line was
// opened) or no pin; empty when it can.
std::string PackageExportRefusal();
// Why `outputName`, the text of the field "Save to", names no file to write (a
// bare extension such as ".CIR", or nothing); empty when it names one.
std::string OutputNameRefusal(const std::string& outputName);

// The IBIS text after a package computation, line by line. `dateTime` is the
// date and time as written in file headers ("dd/mm/yyyy hh:mm:ss").
std::vector<std::string> IbisPackageTextLines(const PackageExportOptions& options, const std::string& dateTime);

// The text shown when a sub-circuit does not fit the 10000-line buffer.
std::string SubcircuitTooLongText();

// Builds the package sub-circuit in the shared sub-circuit line buffer (emptied
// first). False, with the buffer emptied and `error` set, when the pins do not
// fit the tables or the text does not fit the buffer; nothing is ever cut.
bool BuildPackageSubcircuit(const PackageExportOptions& options, const std::string& dateTime, std::string& error);
// The file name the sub-circuit is written to: the output name with extension
// ".cir", without folder, made SPICE-safe.
std::string PackageSubcircuitFileName(const std::string& outputName);
// Writes the buffer's lines whole to the path. Throws InOutError on failure.
void WriteSubcircuitLines(const std::string& path);

// The package symbol of the loaded component, named `name`: header, outline,
// the pins and leadframe lines of a fresh layout of the current die, the
// buffer's sub-circuit as "SPI " lines and "FSYM". Runs the layout and the
// package values. False, with `error` set, when the layout is refused.
bool PackageSymbolText(const std::string& name, const std::string& dateTime, std::string& text, std::string& error);
// Writes it whole to fileName (throws InOutError on failure); false as above.
bool WritePackageSymbolFile(const std::string& fileName, const std::string& name, const std::string& dateTime,
                            std::string& error);

// The twelve hidden package keywords as the IBIS reader reads them, in
// millimetres with the 'm' scale letter (the reader takes metres).
std::vector<std::string> HiddenKeywordLines();
