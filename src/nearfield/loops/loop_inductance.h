#pragma once
// Self and mutual inductances of meshed loops: the Neumann double integral as a
// sum over filament pairs, with the image of a perfectly conducting plane z = 0
// when asked; the set-up of the two loops of the loop calculator and its
// placement checks; the one-loop model of the loop model window.
#include "nearfield/loops/loop_mesh.h"

#include <functional>
#include <string>

// The permeability each window writes: the loop calculator and the loop model
// window differ in the last digit.
inline constexpr double kLoopCalcMu0 = 1.2566371e-6;
inline constexpr double kLoopModelMu0 = 1.256637e-6;
inline constexpr double kLoopFourPi = 12.566370614359172954;
inline constexpr double kLoopDegToRad = 0.017453292519943295769;
// Segments of every loop the calculator meshes.
inline constexpr int kLoopCalcCircularMesh = 50;
inline constexpr int kLoopCalcRectangularMesh = 50;

// Called now and then during a long sum with the fraction done; false stops it
// (the sum then throws LoopCancelled).
using LoopProgress = std::function<bool(double done)>;
struct LoopCancelled {};

// The filament sum S over segment pairs of a and b, with the image of b in the
// plane z = 0 added when ground is set; firstSegments > 0 limits the segments of
// a to the first ones. Laid out for vectorised inner loops.
double LoopFilamentSum(const Loop_Type& a, const Loop_Type& b, bool ground, int firstSegments = 0,
                       const LoopProgress& progress = {});
// The same as the plain four-fold loop (the reference of the tests and of the
// benchmark).
double LoopFilamentSumPlain(const Loop_Type& a, const Loop_Type& b, bool ground, int firstSegments = 0);
// The self sum of one loop, in metres: over segment pairs, the cosine of their
// directions times the double integral along their axes of 1 / sqrt(r^2 + a^2),
// a the wire radius (the current on the wire's surface seen from its axis);
// the same segment and the neighbours of the chain are integrated closely, so
// the sum converges as the mesh is refined. With ground, the image loop in the
// plane z = 0 is subtracted likewise. firstSegments > 0 limits the first
// segment of each pair. L = S x mu0 / 4 pi.
double LoopSelfSum(const Loop_Type& loop, bool ground, int firstSegments = 0, const LoopProgress& progress = {});
// S in nanohenries: S x 1e9 x mu0 / (sa x 4 pi x sb), sa and sb the sections of
// the first segments.
double LoopSumToNanohenry(double S, const Loop_Type& a, const Loop_Type& b, double mu0);

// The calculator's set-ups: sizes in millimetres, centre in metres, angles in
// radians; 50 segments and the bundle of 6. A rectangle gets at least one
// segment per side.
void LaunchMaillage_Circularloop(LoopElement myLoop, double Dloop_mm, double Dw_mm, Point3DType Center, double myTheta,
                                 double myPhi, int SuggestedMesh = 1);
void LaunchMaillage_Rectangularloop(LoopElement myLoop, double Wloop_mm, double Hloop_mm, double Dw_mm,
                                    Point3DType Center, double myTheta, double myPhi, int SuggestedMesh = 1);

// L of one loop and M of two, in nH, with the calculator's mu0.
double ComputeLoopInductance(const Loop_Type& myLoop, bool GndPlane, const LoopProgress& progress = {});
double ComputeTwoLoopMutual(const Loop_Type& loop1, const Loop_Type& loop2, bool GndPlane,
                            const LoopProgress& progress = {});

// One loop of the calculator page as its fields give it.
struct LoopGeometry {
    bool Rectangular = false;
    double W_mm = 10, H_mm = 10, Dw_mm = 0.5;  // W is the diameter of a circular loop
    Point3DType Centre{};                      // metres
    double Theta = 0, Phi = 0;                 // radians
};
void MeshLoopGeometry(LoopElement loop, const LoopGeometry& g);

// The placement message of "Compute", empty when both loops may be summed.
std::string LoopPlacementError(const Loop_Type& loop1, const Loop_Type& loop2, bool ground);

// The refusal of a loop whose size or wire diameter yields no inductance,
// naming the loop (1 or 2) and the field; empty when the loop may be meshed.
std::string LoopGeometryError(const LoopGeometry& g, int number);

struct TwoLoopResult {
    std::string Error;  // geometry or placement message; the three values are 0 then
    double M12 = 0, L11 = 0, L22 = 0;
};
// Checks both loops, meshes them and computes M12, L11 and L22.
TwoLoopResult ComputeTwoLoops(Loop_Type& loop1, Loop_Type& loop2, const LoopGeometry& g1, const LoopGeometry& g2,
                              bool ground, const LoopProgress& progress = {});

// The loop model window: a circular loop of diameter D and wire diameter Dw
// (mm) in N segments of the 13-filament bundle, and its inductance in nH from
// the pairs of segment 1 times N.
struct LoopModelResult {
    std::string Error;  // a refused mesh number; nothing computed then
    int Segments = 0;
    double MeshLength_mm = 0;
    double Inductance_nH = 0;
};
// A mesh number below 1 or above 2000, a loop diameter not above 0 and a wire
// diameter not between 0 and the loop diameter are refused with these texts.
inline constexpr const char* kLoopMeshNumberError = "The mesh number must be at least 1 !";
inline constexpr const char* kLoopMeshNumberTooLarge = "The mesh number must be at most 2000 !";
inline constexpr const char* kLoopModelDiameterError = "The loop diameter must be greater than 0 !";
inline constexpr const char* kLoopModelWireError =
    "The wire diameter must be greater than 0 and smaller than the loop diameter !";
LoopModelResult ComputeLoopModel(double D_mm, double Dw_mm, int meshNumber, Loop_Type& table);
