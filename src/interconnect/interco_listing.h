#pragma once
// What the interconnect and cable windows show of a line: the listing of its
// computed parameters (one text line per entry), the closed-form microstrip
// R, L and C of the interconnect defaults that the symbol properties use, and
// two closed-form coupling formulas of two parallel lines over a ground plane.
#include "interconnect/rlcg_line.h"

#include <string>
#include <vector>

// x in fixed point with d decimals and '.', padded on the left with blanks to at
// least w characters; infinities and not-a-number as "+Inf", "-Inf" and "Nan".
std::string FixedWD(double x, int w, int d);

// The shape of a listing: a single line, the same with its Greek letters and ohm
// signs as plain letters (a single-byte text), a coupled pair, a via.
enum class ListingForm { Single, SingleByte, Coupled, Via };

// The listing the interconnect window shows for a geometry; none for the
// edge-coupled striplines, which have no listing.
bool HasIntercoListing(LineName kind);
ListingForm IntercoListingForm(LineName kind);
// The listing the cable window shows for a cable kind.
ListingForm CableListingForm(LineName kind);

// Computes the line as `kind` (a failed computation leaves the reset outputs)
// and returns the listing. withLoss adds the cables' loss section between the
// propagation and the characteristic-length sections.
std::vector<std::string> LineListing(rlcgLine& line, LineName kind, ListingForm form, bool withLoss = false);

// The interconnect defaults the interconnect window starts from (SI units) and
// the closed-form results computed from them.
struct IntercoState {
    double Width = 1e-4, Height = 2e-4, Thick = 3.5e-5, Spacing = 1.5e-4, Length = 0.01;
    double ViaRadius = 1e-4, AntipadRad = 2e-3;
    int NbLines = 3;
    double ViaPlatingThick = 2.5e-5, PlaneThick = 3.5e-5;
    double Freq = 1e9, LossTan = 0.01, Resist = 1.72e-8;  // the permittivity is IntercoEpsr()
    // Results of DelormeRLC: per metre and over Length.
    double Cpul = 1.0, Ctot = 1.0, Lpul = 1.0, Ltot = 1.0, Rpul = 1.0, Rtot = 1.0;
};
IntercoState& Interco();

// The closed-form microstrip capacitance and DC resistance of the defaults, and
// their inductance from the microstrip model of the same geometry and materials.
void DelormeRLC();

// Coupling capacitance (F/m) and mutual inductance (H/m) per unit length of two
// edge-coupled lines of width W and thickness T at spacing S and height H over
// the ground plane; only ratios of lengths enter. S > 0 and H > 0.
double CoupledLinesMutualCapa(double W, double S, double T, double H, double epsr);
double CoupledLinesMutualInduc(double W, double S, double T, double H);
