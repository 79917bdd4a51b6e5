#pragma once
// The partial inductance between the leads of the current package. Every
// segment is cut along its length into cells, where its body lies (a bonding
// wire along its arch; segment_body.h), and the section of each cell into a
// grid of current filaments, each carrying the share of the lead current its
// section holds, the way the current runs along the lead. The partial inductance of two leads is the Neumann sum over all
// their filament pairs of (u_a . u_b)/r weighted by the filament volumes over the
// two segments' sections (less the image's term with a ground plane). Only the
// filaments used are stored, lead after lead in one array.
#include "package/extraction/extraction.h"
#include "package/extraction/segment_body.h"
#include "package/model/geometry_model.h"

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

inline constexpr int MaxFilamentsPerCell = 20;

// The filament grid of a segment: nW across its width, nT through its
// thickness, each dW x dT.
struct FilamentGridType {
    int nW = 2, nT = 2;
    double dW = 0, dT = 0;
};
// Starts at 2 x 2; a short segment (not longer than a filament) gets more
// filaments until each is shorter than the segment; the larger filament size is
// then refined until the aspect lies between 1:4 and 4:1; a grid above 20
// filaments is cut back, the larger count reduced, never beyond 20.
FilamentGridType FilamentGrid(const LeadSegmentType& segment);

// The filaments of every lead (mm); lead i holds First[i] .. First[i+1]-1. The
// weight is the filament's volume over its segment's section. Each filament is
// a box dl long along u, dw wide along wa and dt thick along ta. The filaments
// of a cell tile its box, so two cells with filaments close together are
// integrated exactly as two boxes of even current, at any angle (the value at
// the centres is far off for a filament with itself or its neighbours).
struct InductanceMesh {
    std::vector<double> x, y, z, ux, uy, uz, w;
    std::vector<double> wax, way, waz, tax, tay, taz, dl, dw, dt, section;
    std::vector<int> First;  // n + 2 entries; entry 0 not used
    // The filaments of cell c are CellFirst[c] .. CellFirst[c+1]-1, of segment s
    // SegmentFirst[s] .. SegmentFirst[s+1]-1; lead i holds the segments
    // LeadSegment[i] .. LeadSegment[i+1]-1. Far segments are summed between cells.
    std::vector<int> CellFirst, SegmentFirst, LeadSegment;
    double MinFilamentSize = 1000;  // the smallest filament width or thickness
    int Count(int lead) const { return First[lead + 1] - First[lead]; }
};

// The cell count of a segment: Round(L / b + 1) (a bonding wire's length taken
// along its 5 degree slope), 2 for 1, at most 199; a bonding wire adds its end
// cell (its drop), which stays within 200.
int InductanceCellCount(const LeadSegmentType& segment, const FilamentGridType& grid, bool groundPlane);

// How the solver meshes a segment whose body is `body`: its filament grid and
// cell count taken over the body's length (not meshed when it has none: it
// carries no current path). A bonding wire adds its drop as one more cell.
struct InductanceSegmentPlan {
    bool meshed = false;
    FilamentGridType grid;
    int cells = 0;
};
InductanceSegmentPlan PlanInductanceSegment(const LeadSegmentType& segment, const SegmentBody& body, bool groundPlane);

// The filaments MeshInductanceCells makes for the package, counted in 64 bits
// from the same plans, without making them.
std::int64_t InductanceFilamentCount(const PackageState& package, bool groundPlane, int refine = 1);

// Meshes every lead; writes nb_cell and nb_mailles_per_cell of each segment.
// progress(done, n) after each lead. refine > 1 cuts every cell that many times
// along its length and every filament that many times across each side (to
// show that the result converges); the counts written stay those of refine 1.
InductanceMesh MeshInductanceCells(PackageState& package, bool groundPlane,
                                   const std::function<void(int, int)>& progress = {}, int refine = 1);

// A box of uniform current density (mm): its centre, three orthonormal axes
// and its half sizes along them.
struct CurrentBox {
    VectorType centre;
    std::array<VectorType, 3> axis;
    std::array<double, 3> half{};
};

// The integral of 1/|r - r'| over r in box a and r' in box b (mm^5), at any
// angle, distance and aspect ratio to a relative error below 1e-4: in closed
// form for boxes whose sides lie along each other's (to rounding), otherwise
// the potential of the larger box integrated over the smaller by a cubature
// that halves the part with the largest error until the error estimates add
// up to 5e-5 of the value. The potential is exact along the box's longest
// side and by a Gauss rule across it, with as many points as keep its error
// below 1e-5; nearer than such a rule holds, the box's exact potential.
double CurrentBoxPairIntegral(const CurrentBox& a, const CurrentBox& b);

// The centre-point filament sum of two leads (mm): the far-field part of the
// solver's sums.
double PartialInductanceKernel(const InductanceMesh& mesh, int leadA, int leadB, bool ground, double groundHeight);

// The extraction's inductance solver: kernel sums (mm) of leads i <= j into
// matrix[i][j]; progress(done, total) per lead while meshing, then per pair.
void SolveInductance(PackageState& package, const ExtractionSettings& settings, TDynamicMatrix& matrix,
                     const std::function<void(int, int)>& progress);

// The extraction's inductance solver (SolveInductance) on a mesh refine times finer.
void SolveInductanceRefined(PackageState& package, const ExtractionSettings& settings, TDynamicMatrix& matrix,
                            const std::function<void(int, int)>& progress, int refine);
