#pragma once
// A wire loop as a closed chain of straight segments, each carrying a bundle of
// parallel current filaments laid over the wire's square cross-section; the
// loop inductance windows sum over these filaments. Meshing builds the loop
// around the origin in the plane z = 0; RotateLoop and TranslateLoop then put it
// in place. Segments and filaments are numbered from 0 here.
#include "util/points.h"

#include <array>
#include <string>
#include <vector>

inline constexpr int kLoopMaxSegments = 2000;
inline constexpr int kLoopMaxFilaments = 36;  // the 6 x 6 grid of the largest bundle

struct LoopMaille_Type {
    Point3DType position{};  // the filament's centre, metres
    double weight = 0;       // its share of the cross-section times the segment length, m^3
};

struct LoopTronc_Type {
    Point3DType start{}, end{};
    double width = 0, height = 0;  // sides of the bundle, in and across the loop plane
    double length = 0;             // length used by the weights
    double section = 0;            // width x height
    Point3DType direction{};       // direction of current flow
    std::array<LoopMaille_Type, kLoopMaxFilaments> Maille{};
};

struct Loop_Type {
    std::string Shape;
    double Rloop = 0;  // radius of a circular loop
    double Rw = 0;     // wire radius
    double Wloop = 0;  // rectangle extent along x
    double Hloop = 0;  // rectangle extent along y
    int nbTroncon = 0;
    int nbTronconW = 0;  // rectangle: segments on each side parallel to x
    int nbTronconH = 0;  // rectangle: segments on each side parallel to y
    int nbMaillesPerTronc = 0;
    // Sized to the segments used by the meshing operations.
    std::vector<LoopTronc_Type> Tronc;
    double exc = 0;
};

using LoopElement = Loop_Type*;

// The bundle side used for a requested one: at most 6, 4 below 1.
int LoopBundleSize(int requested);
// Filaments of a bundle of side n: n x n below 3, else the 4n - 4 border
// positions and one central filament.
int LoopFilamentsPerSegment(int n);

// Both take the segment counts set in the loop (nbTroncon; for a rectangle
// nbTronconW and nbTronconH) and the geometry fields; a count of 0 or below
// leaves the loop without segments.
void MeshCircularLoop(LoopElement loop, int n);
void MeshRectangularLoop(LoopElement loop, int n);
// Turns points, directions and filaments by Rz(phi) x Ry(theta).
void RotateLoop(LoopElement loop, double phi, double theta);
void TranslateLoop(LoopElement loop, Point3DType centre);
// No filament centre lies below z0 (one exactly at z0 counts as above).
bool IsLoopAboveZ(const Loop_Type* loop, double z0);
// No filament centre of one loop equals one of the other.
bool AreLoopsDisjoint(const Loop_Type* loop1, const Loop_Type* loop2);
