#pragma once
// Helpers of the power-ground plane computation (the operations themselves are
// members of PGPlane, pg_plane.h).
#include <string>

// The packed upper-triangle index (from 1) of the pair of positions (i, j) of
// n computed ports; (j, i) for i > j: for n = 3 the pairs (1,1), (1,2), (1,3),
// (2,2), (2,3), (3,3) get 1 to 6.
int PGPairIndex(int n, int i, int j);

// The mode order for the transfer impedance of two ports (corner coordinates,
// metres): the full order when they are at most 0.251 mm apart, otherwise the
// smaller of the default and a value that falls with the distance (halved for
// the single sum).
int CalculOrderAdaptZ12(double xi, double yi, double xj, double yj, int Ordre_defaut, bool SimpleSum);
