#pragma once
// The panels and charge unknowns of the capacitance solver. Each segment is
// cut along its length into cells, where its body lies (segment_body.h), and
// each cell's four long faces into four panels each; a lead's free ends are
// closed by a cap of 4 x 4 panels. The charge is unknown per face of a piece
// of a segment (per part across a broad face of a cut bar, the more parts the
// narrower a neighbour facing it; per piece for the round kinds where they
// are not cut) and per cap, uniform over it: a segment is one piece where the
// gap to every other lead stays the same along it, and is cut into pieces
// graded by that gap where it changes (a neighbour beginning or ending over
// or beside it, one crossing it at any angle: ChargePiece, CapacitancePieces);
// as a segment begins to be cut, a stiffness holds its new unknowns to one
// density and fades as the cut grows, so that the unknowns come in without a
// step. Only the panels used are stored, lead after lead in one array, the
// panels of one unknown together.
#include "package/model/geometry_model.h"

#include <array>
#include <cstdint>
#include <vector>

inline constexpr int PanelsPerCell = 16;

// The panels of every lead (lengths in mm, areas in mm²): lead i holds the
// panels First[i] .. First[i+1]-1, its segments in order, each cell's 16 panels
// together.
struct CapacitanceMesh {
    std::vector<double> x, y, z, area;
    // The panel's rectangle: its sides along the unit vectors e1 and e2, s1 and s2 long.
    std::vector<double> e1x, e1y, e1z, s1, e2x, e2y, e2z, s2;
    std::vector<int> First;  // n + 2 entries; entry 0 not used
    // The unknowns: group g holds panels GroupFirst[g] .. GroupFirst[g+1]-1; lead i
    // the groups LeadGroup[i] .. LeadGroup[i+1]-1 (entry 0 not used).
    std::vector<int> GroupFirst, LeadGroup;
    std::vector<int> group;  // of each panel
    // The unknowns of a face of a segment being cut, and the parts across a
    // broad face of one of its pieces, are held to one charge density by a
    // stiffness that fades as the cut grows (ChargePiece::freedom): set s
    // holds the groups Tied[s] at the stiffness Stiffness[s].
    std::vector<std::vector<int>> Tied;
    std::vector<double> Stiffness;
    // Cluster c (one cell's strips of a face, a cap) holds panels
    // ClusterFirst[c] .. ClusterFirst[c+1]-1: far groups are summed between clusters.
    std::vector<int> ClusterFirst;
    int Count(int lead) const { return First[lead + 1] - First[lead]; }
};

// The wavelength (mm) of 3 GHz in a moulding of permittivity epsr: the capacitance
// cells are a hundredth of it.
double CapacitanceMeshWavelength(double epsr);

// The charge unknowns of a segment in one piece: one for each of a bar's four
// faces (the charge gathers on the face that looks at a neighbour), one for
// the whole surface of a round segment (ball, via, bonding wire). A cut
// segment's pieces hold more (ChargePiece::Unknowns).
int CapacitanceUnknownsOfSegment(ConnexType typ);

// A piece of a segment's length (fractions from..to of it) cut into `cells`
// cells whose faces share the piece's unknowns: the segment's own cells
// (CapacitanceCellCount) that it covers, cut at its bounds. A segment lies in
// one piece where the gap to every other lead's conductor stays the same along
// it; where it changes, the pieces follow a size function of the gap and of
// how fast it changes, continuous in the geometry (the account in
// capacitance_mesh.cpp), so that the charge can gather where a neighbour
// comes close. `fine` tells that the segment is cut.
struct ChargePiece {
    double from = 0, to = 1;
    int cells = 1;
    bool fine = false;
    int across = 1;  // parts across each broad face of a cut bar, each its own unknown
    // How free the charge of a cut segment's pieces is to differ from one to
    // the next on a face, and of the parts across a broad face (0 to 1): a
    // segment that begins to be cut holds them to one density, released as
    // its cut grows, so that C does not step up where the mesh takes on
    // unknowns.
    double freedom = 1, freedomAcross = 1;
    // Its charge unknowns: a round segment's one, four faces of a cut one; a
    // bar's four faces, the two broad ones of a cut bar in `across` parts
    // across their width each.
    int Unknowns(ConnexType typ) const;
};
using SegmentPieces = std::vector<ChargePiece>;
using LeadPieces = std::array<SegmentPieces, MaxSegmentsPerPin + 1>;  // entry 0 not used

// The pieces of every segment of every lead (entry 0 not used), as the mesh
// is built at the permittivity epsr (refine 1: a finer mesh cuts each piece's
// cells and strips refine times).
std::vector<LeadPieces> CapacitancePieces(const PackageState& package, double epsr);

// The pieces of a package's segments at a permittivity, found once for both
// the memory estimate and the mesh (the search of the neighbours and of the
// gaps along each segment is a tenth of a solve).
struct CapacitanceMeshPlan {
    std::vector<LeadPieces> pieces;
};
CapacitanceMeshPlan PlanCapacitanceMesh(const PackageState& package, double epsr);

// The cell count of a segment of length L at the wavelength lambda (mm) of 3 GHz
// in the moulding: Trunc(L / (lambda / 100)), at least 2 when it comes out at 0
// or 1 (0 gives 1), 199 when it would exceed 200.
int CapacitanceCellCount(double length, double lambda);

// Meshes every lead of the package at the permittivity epsr and writes each
// segment's cell count into nb_cell. refine > 1 cuts every cell, strip and cap
// panel that many times finer (to show that the result converges). plan: the
// package's pieces at epsr, when found already.
CapacitanceMesh MeshCapacitancePanels(PackageState& package, double epsr, int refine = 1,
                                      const CapacitanceMeshPlan* plan = nullptr);

// The size of the mesh MeshCapacitancePanels makes for the package (without
// making it), in 64 bits: its panels and its charge unknowns (the rows of the
// solver's matrix). Per segment the sum of its pieces' unknowns and 4 x 4 refine
// panels a cell (a piece's cells cut refine times), and per free segment end (one
// that no other segment's end of its lead meets) a cap of one unknown and
// (4 refine)² panels. The memory estimate counts the unknowns here.
struct CapacitanceMeshSize {
    std::int64_t Panels = 0, Unknowns = 0;
};
CapacitanceMeshSize CapacitanceMeshCount(const PackageState& package, double epsr, int refine = 1,
                                         const CapacitanceMeshPlan* plan = nullptr);

