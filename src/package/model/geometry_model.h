#pragma once
// The package geometry of the advanced extraction tools: dies, and for every pin
// the chain of segments (lead frame pieces, bonding wire, ball, vias) from the die
// to the outside. Records hold millimetres; the dimension values typed in the
// extraction window are integers in hundredths of a millimetre or micrometres and
// stay apart from the IBIS package values (metres). There is one current package.
#include "util/errors.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

struct VectorType {
    double x = 0, y = 0, z = 0;
};

enum ConnexType : std::uint8_t { Lead = 0, LeadRect = 1, Bonding = 2, Ball = 3, Via = 4 };

// One straight segment of a pin's conductor path (lengths in mm, areas in mm²).
struct LeadSegmentType {
    VectorType P1;          // start; a ball's centre
    VectorType P2;          // end (not used by a ball)
    double w = 0;           // width at the start; diameter of the round kinds
    double w_end = 0;       // width at the end; 0 for the round kinds
    double e = 0;           // thickness at the start; diameter of the round kinds
    double e_end = 0;       // thickness at the end; 0 for the round kinds
    double long_line = 0;   // length
    double section = 0;     // cross-section area
    double section_lat = 0; // lateral surface: perimeter times length
    ConnexType typ = Lead;
    VectorType dir;         // direction
    VectorType norm;        // normal of the wide face
    std::int32_t nb_cell = 0;
    std::int32_t nb_mailles_per_cell = 0;
    std::int32_t nb_cell_C = 0;
    std::int32_t nb_panel_per_cellC = 0;
};

inline constexpr int MaxSegmentsPerPin = 10;
// The most pins a package model holds (the package tools' tables hold 1000).
// A QFP of this many pins generated with the window's dimensions is estimated
// at about 3.4 GB to extract (its capacitance matrix most of it): within the
// half of a machine's memory an extraction may take from 7 GB of memory up.
inline constexpr int MaxPackagePins = 1000;

// One pin: segments 1..nb_tronc of tronc_tab (entry 0 is not used).
struct LeadType {
    std::string name;
    std::int32_t nb_tronc = 0;
    std::array<LeadSegmentType, MaxSegmentsPerPin + 1> tronc_tab{};
};

struct Die_Type {
    VectorType die_center;  // x, y: centre, mm; z: height above the package base
    VectorType die_size;    // x, y: extents, mm; z: the die's z as the BGA editor sets it
    std::int32_t nb_pad = 0;
};

using TDynamicDieArray = std::vector<Die_Type>;
using TDynamicLeadArray = std::vector<LeadType>;
using TDynamicMatrix = std::vector<std::vector<double>>;
using TGLColor = std::array<float, 4>;

// The current package. Integer dimensions in hundredths of a millimetre, the
// diameters in micrometres.
struct PackageState {
    std::string PackageType;  // "DIL", "SOP", "QFP" or "BGA"
    std::int32_t PinCount = 0;
    std::int32_t PackageWidth = 0, PackageLength = 0, PackageThickness = 0;
    std::int32_t CavityWidth = 0, CavityLength = 0, CavityPitch = 0;
    std::int32_t PinWidth = 0, PinHeight = 0, PinExtLength = 0, Pitch = 0, LeadFrameHeight = 0;
    std::int32_t BondDiameter = 0, BondRadius = 0, BallDiameter = 0, ViaDiameter = 0;
    std::int32_t DieCount = 0;
    TDynamicDieArray Dies;    // dies 1..DieCount; entry 0 not used
    TDynamicLeadArray Leads;  // pins 1..LeadCount; entry 0 not used
    std::int32_t LeadCount = 0;
    std::string SelectedGeoFile, GeneratedGeoFile, CurrentGeoFile;
};

// The one current package (reset with the program-wide reset).
PackageState& Package();

// The angle of the vector (x, y) in radians: pi/2 for x = 0 and y >= 0, -pi/2 for
// x = 0 and y < 0, otherwise the quadrant-corrected arctan(y/x).
double ATan(double y, double x);

// Segment j (1 to 10) of a pin; RangeError outside.
LeadSegmentType& Segment(LeadType& pin, int j);

// Completing a segment. SetSegmentEnds takes the kind and end points already in
// the segment and sets long_line and dir: lead pieces along P2 - P1 with norm
// (0, 0, 1); a bonding wire rising at 5 degrees in the vertical plane through its
// ends (norm kept); a ball upwards; a via vertical with the height difference as
// its length.
void SetSegmentEnds(LeadSegmentType& t);
// The width of segment j (1-based) of a pin: a LeadRect gets it at both ends; a
// Lead at its end, its start continuing the previous segment (RangeError when it
// is the first). Other kinds ignore it.
void SetSegmentWidth(LeadType& pin, int j, double width);
// The thickness, likewise, and then the section and lateral surface.
void SetSegmentThickness(LeadType& pin, int j, double thickness);
// The diameter of a round segment (Bonding, Ball, Via): w = e = d, section d²;
// a ball also gets long_line d and sets BallDiameter (µm, truncated). Lead pieces
// ignore it.
void SetSegmentDiameter(LeadSegmentType& t, double diameter, PackageState& package);

// Geometry the package tools cannot work with (a segment of no length, width or
// thickness, a position that is not a number, too many pins): refused with a
// message naming the lead before anything is changed or written.
class GeometryRefused : public RudeviError {
public:
    using RudeviError::RudeviError;
};

// What makes a segment impossible to compute, or "" when nothing does: a
// position or size that is not a finite number, a length that is not above 0,
// a width or thickness (at either end of a tapered piece) that is negative
// ("has a negative width") or zero ("has zero width").
std::string SegmentGeometryProblem(const LeadSegmentType& t);

// "Lead 3 (A7), segment 2 has zero length": the lead and segment named.
std::string LeadProblemText(int lead, const LeadType& pin, int segment, const std::string& problem);

// Refuses (GeometryRefused) a model of more than MaxPackagePins pins.
void CheckPinCount(long long pins);
