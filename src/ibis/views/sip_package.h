#pragma once
// A package of the system-in-package scene, read from a package symbol file
// (.sym, as the package export writes it): its lead lines in millimetres, the
// name of each lead's pin, the package family, and the pin types (model names)
// taken from the [Pin] list of the IBIS file of the same base name.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

constexpr int kSipMaxPins = 1000;       // lead lines a package may have
constexpr double kSymbolUnitsPerMm = 20;  // the symbol file's coordinates

struct SipPin {
    double XDep = 0, YDep = 0, XDest = 0, YDest = 0;  // mm; y mirrored about the centre
    std::string PinName;  // the text of the pin's "PIN" line (its signal)
    std::string Lead;     // the lead line's label, "signal_pin"
    std::string PinType;  // the model name of the pin in the IBIS file; empty when none
};

struct SipPackage {
    bool Loaded = false;
    int Type = 3;              // family code: 0 bga, 1 pga, 2 csp, 3 dil, 4 sop, 5 tssop, 6 qfp
    int CenterX = 0, CenterY = 0;  // mm, from the outline
    std::vector<SipPin> Pins;
};

// The family code of a "PCK " text (letter case counts): 3 for any unknown text.
int SipTypeFromText(const std::string& text);
// -1 for at most one character; 0 ground (GND, VSS), 1 power (POW, VDD, VCC),
// 2 not connected (NC), 3 any other type; letters compared in capitals.
int PinClassFromType(const std::string& type);
// The direction of (dx, dy) in radians, pi/2 for (0, 0).
double SipAngleOf(double dx, double dy);
// A material colour from a 0x00BBGGRR colour: each channel / 256 * factor, alpha 0.
std::array<float, 4> ColorToMaterial(std::uint32_t colour, double factor);

// Reads a package symbol file's lines into p. Package 2 (second = true) takes
// its centre from the difference of the outline corners, package 1 from their
// sum. Each line that cannot be read gets one message and is passed over. A
// file of more than kSipMaxPins lead lines is refused whole (p unchanged, one
// message). Returns the messages.
std::vector<std::string> ReadSipPackage(const std::vector<std::string>& lines, bool second, SipPackage& p);

// The IBIS file beside a symbol file: its name less the last four characters, plus ".ibs".
std::string SipIbisFileName(const std::string& symbolFile);

// Gives each lead the model name of its pin from the IBIS [Pin] list: the pin
// is found by its name (the lead label's text after its last '_', compared as
// the IBIS tables hold pin names: at most four characters). Comment and blank
// lines of the list are passed over. Leads whose pin is not listed keep no type.
void ApplySipPinTypes(const std::vector<std::string>& ibisLines, SipPackage& p);

// The pin table of a package: a header row ("pin number", "pin name",
// "pin xdep (mm)", "pin ydep (mm)", "pin length (mm)", "pin type") and one row per lead.
std::vector<std::array<std::string, 6>> SipPinTable(const SipPackage& p);
