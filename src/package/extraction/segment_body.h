#pragma once
// Where a segment's conductor lies, as both solvers mesh it and the geometry
// check sees it: a straight box with a centre line, a length and a section of
// its own orientation. Lead pieces, bonding wires and vias lie where their end
// points put them, in whichever direction they were written; a ball is a cube
// of its diameter centred on its centre. Nothing here depends on the order in
// which a lead's segments or a segment's ends are written.
#include "package/model/geometry_model.h"

#include <array>
#include <cmath>

// Vector arithmetic on VectorType.
namespace vec {
inline VectorType Plus(VectorType a, double s, VectorType b) { return {a.x + s * b.x, a.y + s * b.y, a.z + s * b.z}; }
inline VectorType Minus(VectorType a, VectorType b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline VectorType Scale(double s, VectorType a) { return {s * a.x, s * a.y, s * a.z}; }
inline double Dot(VectorType a, VectorType b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline double Norm(VectorType a) { return std::sqrt(Dot(a, a)); }
inline VectorType Unit(VectorType a) { return Scale(1 / Norm(a), a); }
inline VectorType Cross(VectorType a, VectorType b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
}  // namespace vec

struct SegmentBody {
    VectorType start;         // centre of the section at the start
    VectorType along;         // unit vector of the centre line
    double length = 0;
    VectorType a, b;          // unit vectors of the section: across the width, through the thickness
    double sa = 0, sb = 0;    // width and thickness at the start
    double saEnd = 0, sbEnd = 0;  // at the end (a tapered lead piece narrows; the others keep them)

    VectorType End() const { return vec::Plus(start, length, along); }
    // Width and thickness at the fraction f (0..1) of the length.
    double WidthAt(double f) const { return sa + (saEnd - sa) * f; }
    double ThicknessAt(double f) const { return sb + (sbEnd - sb) * f; }
    // The lateral surface (mm²).
    double Lateral() const { return length * (sa + saEnd + sb + sbEnd); }
};

// The body of segment k (1-based) of a lead:
// - a lead piece or a bonding wire runs straight from P1 to P2 (a wire's arch
//   is the inductance solver's own, BondPath); a via runs upright from its
//   lower end, at P1's x and y; a ball is a cube of its diameter about P1;
// - the section: a segment with a heading lies w wide across it, level (a
//   sloped piece is tilted about its width); a vertical one (less than a
//   tenth of its direction level) takes the width direction of a level lead
//   piece joined to it, the one at its lower end first, or the x axis when
//   there is none; the round kinds are d x d.
SegmentBody SegmentFrame(const LeadType& lead, int k);

// The bodies of a lead's segments 1..nb_tronc (entry 0 not used).
using LeadBodies = std::array<SegmentBody, MaxSegmentsPerPin + 1>;
LeadBodies LeadSegmentBodies(const LeadType& lead);
// Whether end e (0 its start, 1 its end) of segment k of the `count` meets no
// other segment's end: a free end of the lead.
bool FreeEnd(const LeadBodies& bodies, int count, int k, int e);

// The height (mm) of a segment's centre line at its middle.
double MidHeight(const SegmentBody& body);

// The centre line of a bonding wire as the inductance solver lays it: from
// its lower end (P1 when both ends are level) it rises at 5 degrees above the
// chord to a point over the other end, then drops across the chord onto it. A free wire's path is the same shape however it is
// tilted; the drop lies at the same end whichever end is written first.
struct BondPath {
    VectorType start, rise, drop;  // rise: unit vector of the rising part; drop: of the drop
    double riseLength = 0, dropLength = 0;
    VectorType wa;                 // unit vector across the wire, level when the chord has a heading
};
BondPath BondWirePath(const LeadSegmentType& t);

// The way the current runs through each segment of a lead: 1 from its body's
// start towards its end, -1 the other way. It runs along the lead from the
// free end of its first segment (its start when both ends are free),
// whichever way each segment was written; a segment that the chain from there
// does not reach keeps its own way.
std::array<int, MaxSegmentsPerPin + 1> CurrentSigns(const LeadType& lead);
