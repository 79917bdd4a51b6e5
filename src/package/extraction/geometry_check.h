#pragma once
// What the C and L solvers cannot compute, refused before any work or file
// with a message that names the lead and says what is wrong: a lead that the
// ground plane cuts or touches, a lead below the ground plane, and two leads
// whose bodies overlap, cross or touch (they would be one conductor).
#include "package/extraction/extraction.h"

// The ground plane lies `groundHeight` mm below the package base (z = -groundHeight).
// Refuses (ExtractionRefused) a lead that reaches down to the plane or lies
// below it; the message says what height to type.
void CheckGroundPlane(const PackageState& package, double groundHeight);

// Refuses (ExtractionRefused) two leads whose segments' bodies overlap or touch.
void CheckLeadsApart(const PackageState& package);

// Both checks as the settings ask for them: the leads apart when C or L is
// ticked, the ground plane when it is chosen too.
void CheckSolverGeometry(const PackageState& package, const ExtractionSettings& settings);
