#pragma once
// Plane-wave coupling to a line: the field transmitted into a microstrip's
// board (the Leone model), the three coupling models (low frequency, worst
// case, exact transmission line) and the driver that walks the frequency plan.
#include "radiated/immunity/modal2x2.h"
#include "radiated/immunity/ri_state.h"

// The field inside a board of permittivity epsr_sub and thickness Hsub on a
// ground plane, averaged over the thickness, for an incident vertical E (Ezinc)
// and horizontal H (Hyinc) arriving at Theta (radians) from the normal, at the
// angular frequency Puls. Column 1 is E, column 2 is H; only E.z and H.y are
// non-zero. norm_height has no effect.
Matrix3DcomplexType Penetr_FarField_Substrat_Leone(complexe Ezinc, complexe Hyinc, double Theta, double epsr_sub,
                                                   double Hsub, double norm_height, double Puls);

// Each model reads the incident field, the line parameters and the terminations
// prepared for frequency index indFreq and writes RIVLoad1/RIVLoad2 there;
// false for a line type they do not handle.
bool RI_FF_Method_LF(RIState& s, int indFreq);
bool RI_FF_Method_Worst(RIState& s, int indFreq);
bool RI_FF_Method_HF(RIState& s, int indFreq);

// The phase of the incident field on wire 2 relative to the centre of a pair of
// spacing S (wire 1 takes its opposite): half the path difference across the
// pair times the free-space wave number k0.
double PairPhase(double k0, double S, double azimuthDeg, double inclinationDeg);

// Runs the plan with the model of RIModel, reporting progress through out.
// Success fills RIVLoad1Mag/RIVLoad2Mag with the moduli; a failure or a stop
// asked through out.Cancelled sets them to 0 and gives false.
bool RI_computation_FF(RIState& s, const RIOutput& out);

// Shared with the near-field coupling.
// RILine at frequency number i with the terminations of its one wire or pair.
void PrepareLineAt(RIState& s, int i);
// The pair's 2 x 2 termination impedances.
modal2::Mat LoadMatrix(const LineLoadMatrix& m);
// The end voltages of a single circuit whose shunt current Is and series
// voltage Vs drive the terminations Z1 and Z2 directly (a short line).
void LumpedEndVoltages(LineName t, complexe Z1, complexe Z2, complexe Is, complexe Vs, complexe& V1, complexe& V2);
// Adds to V1 and V2 what the sources of one segment, at d1 from end 1 and d2
// from end 2 of a line of impedance Zc and propagation constant gamma, leave
// on the two terminations of the line.
void AddExactSegment(const rlcgLine& line, complexe Zc, complexe gamma, double d1, double d2, complexe Is, complexe Vs,
                     complexe& V1, complexe& V2);
