#pragma once
// The quantities the S-parameter analysis window derives from a source: the
// series and shunt impedance of a two-port, the inductance or capacitance of an
// impedance element, and the mixed-mode S, Z or Y of a two- or four-port for
// chosen terminal pairs. Each derived curve keeps what it shows, so that it can
// be computed again from the source's core S-parameters at any time (a display
// switch, a format change), whatever another action left in the buffer.
// Also the files the pages save: Touchstone files of the buffer and the text
// table of L or C, each naming the source it came from.
#include "sparam/data/sparam_matrix.h"

#include <string>
#include <vector>

// What a derived curve shows.
struct DerivedCurve {
    TypeSParam Type = TypeSParam::Zseries;  // Zseries, Zparallel, L, C; S, Z or Y in mixed mode
    TypeMode Mode = TypeMode::SingleEnded;  // Mixed for the mixed-mode pages
    int Row = 1, Col = 2;                   // element of the buffer
    int Plus[2] = {1, 2};                   // terminals of mixed ports 1 and 2
    int Minus[2] = {2, 4};
};

// Zseries, Zparallel, L and C.
bool IsExtractionType(TypeSParam type);

// The source's buffer made to hold the curve's quantity, computed from the
// core: the extraction formulas of SParamMatrix, or a fresh single-ended S, Z
// or Y of the core turned to mixed mode on the curve's terminal pairs.
void PrepareDerivedBuffer(SParamMatrix& source, const DerivedCurve& curve);
// The curve's value at each of the source's points (buffer element after
// PrepareDerivedBuffer).
std::vector<complexe> DerivedCurveValues(SParamMatrix& source, const DerivedCurve& curve);
// What the curve shows on the Smith chart: the mixed-mode S element of a
// mixed-mode curve, the core S element (row, col) of an extraction.
std::vector<complexe> DerivedSmithValues(SParamMatrix& source, const DerivedCurve& curve);

// The message of invalid terminal pairs of a `ports`-port mixed-mode page
// (every terminal once), empty when they are valid.
std::string MixedTerminalsMessage(int ports, const DerivedCurve& curve);

// The first comment line of a saved extraction: the source's family and the
// file it was read from.
std::string ExtractionOriginLine(bool measurement, const std::string& fileText);

// Saves a series or shunt impedance (the buffer of `source` after
// PrepareDerivedBuffer) as a one-port Touchstone file under `chosen` with its
// extension replaced: comment lines `origin` and the port list, frequencies in
// Hz, "MA" for Zseries and "DB" for Zparallel. Empty when it is written,
// otherwise the window's refusal with the reason (TouchstoneExportFailure).
std::string SaveExtractionTouchstone(SParamMatrix& source, const std::string& chosen, const std::string& origin);
// Saves the mixed-mode buffer as an n-port Touchstone file, MA, Hz, with the
// lines "Simulation or Measurement result from file: " + fileText and
// "Parameters expressed in mixed-mode." and the port list. Empty when it is
// written, otherwise the refusal as SaveExtractionTouchstone gives it.
std::string SaveMixedModeTouchstone(SParamMatrix& source, const std::string& chosen, const std::string& fileText);

// A Touchstone export that failed, alone or followed by why.
inline constexpr const char* TouchstoneExportError = "Error in Touchstone file export.";
// The window's text for a Touchstone export that failed: "Error in Touchstone
// file export." followed by why (the folder cannot be written, the file is
// read-only, a value that is no finite number), so the user can mend it.
std::string TouchstoneExportFailure(const std::exception& e);

// The L or C table: the chosen name with its extension replaced by ".txt", and
// its text: the origin line, "Extraction of inductance based on " (or
// capacitance) + the element's name, the column heads, then each point's
// frequency (Hz) and the real part of L (H) or C (F), two blanks apart.
std::string ExtractionTableFileName(const std::string& chosen);
std::string ExtractionTableText(SParamMatrix& source, const DerivedCurve& curve, const std::string& elementName,
                                const std::string& origin);
