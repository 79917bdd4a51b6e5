#pragma once
// The capacitance between the leads of the current package. Every lead is one
// conductor whose charge is spread evenly over its lateral surface; each segment
// is cut along its length into cells, and each cell's four long faces into four
// panels each. The potential coefficient of two leads is the area-weighted mean
// of 1/(4 pi eps r) over all pairs of their panels (less the image charge's term
// with a ground plane); the capacitance matrix is the inverse of the potential
// matrix. Only the panels used are stored, lead after lead in one array.
#include "package/extraction/extraction.h"
#include "package/model/geometry_model.h"

#include <functional>
#include <vector>

inline constexpr int PanelsPerCell = 16;

// A potential matrix with a zero pivot: nothing is computed from it.
class SingularPotentialMatrix : public RudeviError {
public:
    using RudeviError::RudeviError;
};

// The panels of every lead (lengths in mm, areas in mm²): lead i holds the
// panels First[i] .. First[i+1]-1, its segments in order, each cell's 16 panels
// together.
struct CapacitanceMesh {
    std::vector<double> x, y, z, area;
    std::vector<int> First;  // n + 2 entries; entry 0 not used
    int Count(int lead) const { return First[lead + 1] - First[lead]; }
};

// The cell count of a segment of length L at the wavelength lambda (mm) of 3 GHz
// in the moulding: Trunc(L / (lambda / 100)), at least 2 when it comes out at 0
// or 1 (0 gives 1), 199 when it would exceed 200.
int CapacitanceCellCount(double length, double lambda);

// Meshes every lead of the package at the permittivity epsr and writes each
// segment's cell count into nb_cell.
CapacitanceMesh MeshCapacitancePanels(PackageState& package, double epsr);

// The effective permittivity of a segment at height h above the package base
// (narrow-strip microstrip form): (epsr + 1)/2 + (epsr - 1)/2 [1/sqrt(1 + 12 h/w)
// + 0.04 (1 - 0.01 w/h)²]. A segment at or below the base lies in the moulding:
// epsr itself.
double EffectivePermittivity(const LeadSegmentType& segment, double epsr, double height);

// The panel sum of two leads (mm³): area_a area_b / r over the pairs apart, or
// (1/r - 1/r') area_a area_b with the image of b in the plane z = -groundHeight.
double PotentialKernel(const CapacitanceMesh& mesh, int leadA, int leadB, bool ground, double groundHeight);

// The potential coefficients (1/F) of leads i <= j into p[i][j]; progress(done,
// total) after each pair.
void ComputePotentialCoefficients(const PackageState& package, const CapacitanceMesh& mesh, double epsr, bool ground,
                                  double groundHeight, TDynamicMatrix& p,
                                  const std::function<void(int, int)>& progress);

// The inverse of p (elements 1..n) by Gauss-Jordan elimination without pivoting;
// SingularPotentialMatrix on a zero pivot.
void InvertPotentialMatrix(const TDynamicMatrix& p, int n, TDynamicMatrix& c);

// The extraction's capacitance solver: mesh, coefficients, mirror, inverse.
void SolveCapacitance(const CapacitanceInput& in, TDynamicMatrix& matrix,
                      const std::function<void(int, int)>& progress);
