#pragma once
// The package geometry file (.geo): one package model as text lines ended by
// CR LF, every value an integer (hundredths of a millimetre for coordinates,
// widths and thicknesses, micrometres for die sizes and radii). Read with CR LF
// or LF.
#include "package/model/geometry_model.h"
#include "util/errors.h"

#include <array>
#include <string>
#include <vector>

// A read stopped at a line of the file: "line N: " and the text of the cause
// (range check, integer conversion, overflow).
class GeoFileError : public RudeviError {
public:
    GeoFileError(int line, const std::string& cause);
    int Line() const { return line_; }

private:
    int line_;
};

// The header, package lines of a .geo text: "Package Model Description", "DATE "
// and the date, an empty line, PCKTYPE, NBPIN (the package's PinCount) and
// PCKINFO; appended to out, each line ended by CR LF.
void WriteGeoHeader(const PackageState& package, const std::string& dateText, std::string& out);
// The die section and the pin section of pins 1..PinCount as the BGA editor
// saves them (no NORM lines), appended to out.
void WriteBGAGeometry(const PackageState& package, std::string& out);
// The closing line "END OF GEOMETRY".
void WriteGeoEnd(std::string& out);

// Reads the named .geo file into the package (the import command). Returns false,
// changing nothing, when no such file exists; otherwise sets CurrentGeoFile and
// reads. Trailing blanks of a line are ignored, the end line or the end of the
// file ends the model, a line too short for any keyword is passed over; a bad
// line (a value that is not an integer, a width, thickness or diameter not above
// 0, a size over 1 m) throws GeoFileError with what was read before kept in the
// package; so does
// a pin or die count above 10000 that the rest of the file cannot describe (a
// PIN line per pin, four lines per die), which would otherwise size the tables.
// The lead table is sized by the PIN lines the file holds, at most NBPIN.
bool ReadGeoFile(const std::string& path, PackageState& package);

// The tables the BGA editor shows after its reader: the pin list "1".."n", the
// die-number field, the die table (row 0 the headings, rows 1..DieCount, columns
// 0..6: row heading, x, y, z of the centre in mm, length and width in µm, pad
// number) and the layer table (headings and its first row).
struct BgaEditorTables {
    std::vector<std::string> PinList;
    int PinListIndex = -1;
    int DieNumber = 0;
    std::vector<std::array<std::string, 7>> DieGrid;
    std::vector<std::array<std::string, 4>> LayerGrid;
    bool ModelFromFile = false;
};

// The BGA editor's reader: the same model updates as ReadGeoFile, and the
// editor's tables. The pin count goes into the "Pad Number" column of die row 4
// only when the file has that die.
bool ReadGeoForEditor(const std::string& path, PackageState& package, BgaEditorTables& tables);
