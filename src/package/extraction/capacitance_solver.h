#pragma once
// The capacitance between the leads of the current package, on the mesh of
// capacitance_mesh.h. The solver sets every lead in turn at 1 V, the others at
// 0 V, and solves for the charges of the mesh's unknowns (Galerkin: the mean
// potential over each face is the face's lead voltage), the 1/r integrals
// between two panels taken as panel_pair_integrals.h says.
#include "package/extraction/capacitance_mesh.h"
#include "package/extraction/extraction.h"
#include "package/model/geometry_model.h"

#include <functional>
#include <vector>

// A potential matrix with a zero pivot: nothing is computed from it.
class SingularPotentialMatrix : public RudeviError {
public:
    using RudeviError::RudeviError;
};

// The effective permittivity of a segment at height h (narrow-strip microstrip
// form): (epsr + 1)/2 + (epsr - 1)/2 [1/sqrt(1 + 12 h/w) + 0.04 (1 - 0.01 w/h)²];
// epsr itself for h <= 0. The solver takes h as the height of the segment's
// middle above the ground plane (above the package base without one), and a
// lead's permittivity as its segments' weighted by their lateral surfaces; a
// plane farther below a lead than half its span gives way to the value
// without a plane by the share its image loses (span / 2H), so that C tends
// to its value without a plane as the plane recedes. Where the plane's
// permittivity lies below the one without it, the package is solved without
// the plane too and a lead's permittivity raised so far that its self
// capacitance never falls below its value without the plane.
double EffectivePermittivity(const LeadSegmentType& segment, double epsr, double height);

// The centre-point panel sum of two leads (mm³): area_a area_b / r over the
// pairs apart, or (1/r - 1/r') area_a area_b with the image of b in the plane
// z = -groundHeight. The far-field part of the solver's sums.
double PotentialKernel(const CapacitanceMesh& mesh, int leadA, int leadB, bool ground, double groundHeight);

// The capacitance matrix (farads, elements 1..n) of the meshed package;
// progress(done, total) after each lead pair, then (done, 1000) in thousandths
// of the factorisation's and the solutions' work. SingularPotentialMatrix when
// two leads take the same place.
void ComputeCapacitanceMatrix(const PackageState& package, const CapacitanceMesh& mesh, double epsr, bool ground,
                              double groundHeight, TDynamicMatrix& c, const std::function<void(int, int)>& progress);

// The inverse of p (elements 1..n) by Gauss-Jordan elimination without pivoting;
// SingularPotentialMatrix on a zero pivot.
void InvertPotentialMatrix(const TDynamicMatrix& p, int n, TDynamicMatrix& c);

// The extraction's capacitance solver (SolveCapacitance, extraction.h) on a
// mesh refine times finer.
void SolveCapacitanceRefined(const CapacitanceInput& in, TDynamicMatrix& matrix,
                             const std::function<void(int, int)>& progress, int refine);
