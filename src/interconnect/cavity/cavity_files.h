#pragma once
// The cavity window's files: the results written as a Touchstone Z file
// (".s1p", ".s2p") or as a ".z" table of |Z11|, and a measured Touchstone file
// read into the measured S, Z and Y tables.
#include "interconnect/cavity/cavity_display.h"
#include "interconnect/cavity/cavity_model.h"

#include <string>
#include <vector>

// The plane's edit texts (mm) the files repeat.
struct CavityPlaneTexts {
    std::string Width, Length, Thick;
};

// What "Save" says when no computed results are there to write (none yet, or
// the access ports changed since).
inline constexpr const char* CavityNoResultsMessage =
    "There are no computed results to save: press \"Compute Model\" first.";

// The save dialog's filter for N ports: "Touchstone .sNp|*.sNp|Impedance file .z|*.z".
std::string CavitySaveFilter(int ports);
// The file written: the chosen name without its extension, then ".sNp" for the
// first filter and ".z" for any other.
std::string CavityResultFileName(const std::string& chosen, int ports, int filterIndex);

// The Touchstone form: the comment lines of the plane and its ports, then the
// program's Touchstone writing of the Z table (normalised to 50 ohms, '.'
// decimals whatever the locale; pairs 11, 21, 12, 22).
std::string CavityTouchstoneText(const CavityResults& r, const std::vector<CavityPort>& ports,
                                 const CavityPlaneTexts& plane);
// The ".z" form: the plane, the port count, then frequency and |Z11| per point.
std::string CavityZText(const CavityResults& r, const CavityPlaneTexts& plane);

// A measured file the reader refuses; the tables keep what was read before.
class CavityMeasurementError : public RudeviError {
public:
    using RudeviError::RudeviError;
};

// Reads a measured Touchstone file into m through the program's Touchstone
// reader: the port count N (1 .. 4) from the digit before the name's last
// character, the file read as the Touchstone format gives it (its first option
// line, R, points spread over any number of lines, a two-port noise block
// passed over), cell (j - 1) N + i = parameter (i, j). The S table is on 50
// ohms (S on another reference and ABCD data are taken through Z); the two
// kinds the file does not hold are computed from it. Throws
// CavityMeasurementError for a name without its digit, more than 4 ports, a
// file the Touchstone reader refuses or more than 10010 points (the tables then
// hold the first 10010); ConversionError for a number it cannot read;
// InOutError for a file it cannot read.
void ReadCavityMeasFile(const std::string& path, CavityMeasurement& m);
// The kind conversions of every measured point, on matrices of the port count:
// target 'Z' from S (any other target: S from Z) and 'Z' from Y (any other: Y
// from Z).
void ConvertCavityMeasSZ(CavityMeasurement& m, char target);
void ConvertCavityMeasYZ(CavityMeasurement& m, char target);
// The status text after a load.
std::string CavityMeasStatus(const std::string& path, const CavityMeasurement& m);
