#pragma once
// What every picture of an IBIS package shares: the three map families of the
// package types, the names of grid rows (A, B, ... as IBIS ball names spell
// them, then two letters), the colour of a pin by its kind, and the located pin.
// The IBIS window's package map and the 3-D package viewers draw with these.
#include "util/types.h"

#include <cstdint>
#include <string>

using plat::TColor;

// How a package's pins are laid out on the map.
enum class PackageMapFamily {
    Grid,       // bga, pga: a pin at the column and row its name gives
    TwoRow,     // dil, sop, tssop, soic: down one side and up the other
    FourSided,  // qfp, qfn: round the four sides, counter-clockwise
    NoPins,     // csp: no pin is drawn
};
PackageMapFamily MapFamilyOf(int packageType);

// The name of grid row r (from 1): the r-th letter of "ABCDEFGHJKLMNPRTUVWY"
// (I, O, Q, S, X and Z are not used) for r <= 20, else two such letters, the
// first for (r - 1) div 20 and the second for (r - 1) mod 20 + 1 (21 "AA",
// 40 "AY", 41 "BA"). Rows past the letters' reach (r > 420) are named by their
// number; r < 1 gives an empty text.
std::string GridRowLabel(int r);

// The user's colours of the pins the map does not colour by a fixed rule, and
// of the background (0x00BBGGRR).
struct IbisPinColours {
    TColor Signal = 0x00DFF7;  // input/output, 3-state and any other signal
    TColor Input = 0x00BFBF;
    TColor Output = 0x008000;
    TColor Back = 0xFFFFFF;
};
// The colour of a pin of a kind (IbisPinKind): ground blue, power red, not
// connected gray, the others from the user's colours; false for an empty cell,
// which is not drawn.
bool PinKindColour(int pinType, const IbisPinColours& colours, TColor& colour);

// The colour a pin's name is written in over the background: the pin's own
// colour, or black or white where the pin's colour is too close in lightness
// to the background to be read (a yellow signal pin on white).
TColor ReadableTextColour(TColor colour, TColor back);

// The program-wide state of the package pictures: the colours and the located
// pin (grid column and row; column 0 locates none).
struct IbisPackageView {
    IbisPinColours Colours;
    std::int32_t LocatedPinColumn = 20, LocatedPinRow = 20;
};
IbisPackageView& IbisPackagePicture();
