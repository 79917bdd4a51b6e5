#pragma once
// The small tools of the symbol properties dialog, in plain C++: the SPICE
// library search and the model lists read from it, a switch model's parameters,
// the package values of an I/O buffer model file, the line delay, interconnect
// length and source frequency calculators, the coupled-inductor lists, and the
// storing steps the dialog shares with no window (box outline, title position,
// pin names, the inductor's scan rectangle, the RFI analysis text).
#include "schematic/symbol_kinds.h"
#include "schematic/tables.h"

#include <optional>
#include <string>
#include <vector>

// The library a schematic uses: the first active text beginning with ".lib "
// whose file is found (beside the schematic file, else in the start folder),
// else defaultLib. found tells whether the chosen file exists.
std::string FindLibFile(const std::string& defaultLib, bool& found);

// How the model list of a kind is read: the type word that the third word of a
// ".model" line begins with, the text of its label and the item a list without
// models offers. Type is empty for kinds without a model list.
struct ModelListSpec {
    const char* Type = "";
    const char* LabelText = "";
    const char* Fallback = "";
};
ModelListSpec ModelListOf(SymbolKindType kind);

// The model names of the library for a type word, in file order: lines whose
// first word begins with ".mode" (case-sensitive) and whose third word begins
// with the type. A library that cannot be read gives no model (the dialog then
// offers the fallback item).
std::vector<std::string> ReadModelList(const std::string& libFile, const std::string& type);
// "3 MOS models found in "lib/x.lib"".
std::string ModelListLabel(int count, const ModelListSpec& spec, const std::string& libFile);
// The list a page shows: the models, or the fallback item alone when there is none.
std::vector<std::string> ModelListWithFallback(const std::string& libFile, SymbolKindType kind);

// The parameters of a switch model (".model NAME SW ..." lines, words 4 to 7 as
// NAME=VALUE); a later line or word wins. Unset values stay empty.
struct SwitchModelParams {
    std::optional<std::string> Ron, Roff, Vt, Vh;
};
SwitchModelParams ReadSwitchModel(const std::string& libFile, const std::string& model);

// The package values of an I/O buffer model file ("SPI **PARAM Name = value" lines).
struct IOModelParams {
    std::optional<std::string> VtHigh, VtLow, Rpck, Lpck, Cpck;
};
IOModelParams ReadIOModelFile(const std::string& path);

// The value with `decimals` decimals (the locale's separator), padded with blanks
// on the left to at least `width` characters.
std::string FormatWidth(double value, int decimals, int width);

// The delay of a line in ns as the "Update delay" buttons write it.
std::string LineDelayText(const std::string& epsrText, const std::string& lengthText);
// The length between two points of an interconnect (texts read as engineering
// numbers: a malformed one raises the conversion error), written "#.###" between
// 0.01 and 10000 and "#.###E-0" otherwise.
std::string IntercoLengthText(const std::string& xStart, const std::string& xStop, const std::string& yStart,
                              const std::string& yStop, const std::string& zStart, const std::string& zStop);
std::string FormatLength(double length);
// The value with at most `decimals` decimals, no trailing zeros and no digit
// before the separator below 1 (the patterns "#.##", "#.###").
std::string FormatUpToDecimals(double value, int decimals);
// "Isource frequency : 500.000 MHz" from the current source's period in ns.
std::string ISourceFrequencyLabel(const std::string& periodText);
// "eq. to f=500.000 MHz" from the voltage source's period; nullopt when unreadable.
std::optional<std::string> VSourceFrequencyLabel(const std::string& periodText);

// The names offered to a coupling: inductors by name, interconnects as "L_" + name,
// in table order; "<empty>" alone when there is none.
std::vector<std::string> CoupledInductorNames();

// Storing a box: its outline rebuilt as a dashed rectangle from P1 x P2; returns
// the number of figure lines and writes "shapes: " + that number to the right
// status panel.
int RebuildBoxOutline(int symbol);
// The title position typed: the new coordinate when the text reads as a number
// from -2000 to 2000 (rounded), else nullopt.
std::optional<std::int32_t> ReadTitleCoordinate(const std::string& text);
// An inductor opened with its scan flag: Rect from P3 to P6 (defaults 10, 10,
// 20, 20), rounded.
void SetInductorScanRect(PlacedSymbol& symbol);
// The analysis statement that storing an RFI symbol gives: ".tran 1n " + the
// duration in us with 2 decimals + "us".
std::string RfiAnalysisText(const std::string& durationText);
// A pin name as stored: made SPICE-safe.
std::string StoredPinName(const std::string& typed);

// The path of a bond wire of a package pin as the IBIS tool gives it, in metres:
// from the pin's lead (xs, ys) to the die (xe, ye), with the bond inductance per
// metre and the height of the first lead.
// The values of an interconnect per metre: R in ohm/m, L in H/m, C in F/m.
struct LineRlcPerMetre {
    double R = 0, L = 0, C = 0;
};
// The fields "Update R,L,C" writes for a length in mm (default 10, 0 to 10000):
// R (ohm, at least 0.01), L (nH) and C (pF), each with 2 decimals in at least 4
// characters; C is halved for a symbol that places it whole at both ends.
// Nothing when the length cannot be read.
struct RlcFieldTexts {
    std::string R, L, C;
};
std::optional<RlcFieldTexts> RlcForLength(const LineRlcPerMetre& perMetre, const std::string& lengthMm, bool halfC);

struct PackagePinPath {
    double Xs = 0, Ys = 0, Xe = 0, Ye = 0;
    double BondInductancePerLength = 0;
    double LeadAltitude = 0;
};
// What "Update L value and [X,Y]" writes into the inductor's fields.
struct InductorPackageTexts {
    std::string XStart, YStart, XStop, YStop;  // mm
    std::string Name;                          // "L" + the pin list's text
    std::string Value;                         // inductance in nH, "n" appended
    std::string Altitude;                      // mm
};
InductorPackageTexts InductorFromPackage(const PackagePinPath& path, const std::string& pinText);
