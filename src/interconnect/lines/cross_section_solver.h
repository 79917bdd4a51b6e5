#pragma once
// Partial inductance and capacitance matrices of one to ten straight parallel
// conductors of rectangular section, in free space or above an ideal ground
// plane at z = 0. Inductances come from Neumann's double sum over current
// filaments, capacitances from the inverse of an average-potential matrix over
// surface charge panels. Lengths in millimetres, frequency in hertz; L comes
// back in nH and C in fF for the whole length of the lines.
#include "util/matrices.h"
#include "util/points.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

struct LineSegmentType {
    Point3DType P1;        // centre of the start cross-section (mm)
    Point3DType P2;        // end point; carried, not read
    double w, w_end;       // width (mm); w_end carried
    double e, e_end;       // thickness (mm); e_end carried
    double long_line;      // length (mm)
    double section;        // cross-section area (mm^2), taken as stored
    double section_lat;    // lateral surface (mm^2), taken as stored
    Point3DType dir;       // unit direction, horizontal
    std::int32_t nb_cell;  // written: segment count of the last mesh built
    std::int32_t nb_mailles_per_cell;  // written: filaments per segment (20)
    std::int32_t nb_cell_C;            // carried
    std::int32_t nb_panel_per_cellC;   // carried
};

struct LineType {
    std::string name;
    std::int32_t nb_tronc = 1;
    LineSegmentType tronc_tab{};
};

struct LineRecord {
    std::array<LineType, 10> Line;  // [0] is line 1
    LineType& operator()(int i) { return Line[static_cast<std::size_t>(i - 1)]; }
    const LineType& operator()(int i) const { return Line[static_cast<std::size_t>(i - 1)]; }
};

struct CurrentFilament {
    Point3DType Centre;
    Point3DType Dir;
    double Weight;  // volume of the filament's cell (mm^3)
};

struct ChargePanel {
    Point3DType Centre;
    double Area;  // mm^2
};

inline constexpr int FilamentsPerSegment = 20;
inline constexpr int PanelsPerSegment = 16;
inline constexpr int MaxSolverLines = 10;

// The points of one line's mesh held as contiguous arrays (segment by segment,
// point by point inside a segment), so that the double sums run as vector loops.
struct MeshPoints {
    std::vector<double> x, y, z, weight;
    int segments = 0;
    int perSegment = 0;
    double segmentLength = 0;
    Point3DType dir{};
    // Sized for segmentCount x pointsPerSegment points, all zero.
    void Start(int segmentCount, int pointsPerSegment, double length, Point3DType direction);
};

// Filaments of up to ten lines, up to 100 segments of 20 each.
struct FilamentBuffer {
    std::array<MeshPoints, MaxSolverLines> line;
    // Filament k (1..20) of segment t (1..nb_cell) of line i (1..10).
    CurrentFilament Filament(int i, int t, int k) const;
};

// Panels of up to ten lines, up to 100 segments of 16 each.
struct PanelBuffer {
    std::array<MeshPoints, MaxSolverLines> line;
    ChargePanel Panel(int i, int t, int k) const;
};

void MeshLineFilaments(LineRecord& Lines, FilamentBuffer& Filaments, int N, bool GndPlane);
double FilamentInductanceSum(const LineSegmentType& a, const LineSegmentType& b, const MeshPoints& fa, const MeshPoints& fb,
                             bool GndPlane);
void MeshLinePanels(LineRecord& Lines, PanelBuffer& Panels, int N, double Freq, double Epsr);
double PanelPotentialSum(const LineSegmentType& a, const LineSegmentType& b, const MeshPoints& pa, const MeshPoints& pb,
                         bool GndPlane);
double LineEffectivePermittivity(const LineSegmentType& section, double H, double Epsr);
void ComputeLinePotentials(const LineRecord& Lines, const PanelBuffer& Panels, int N, MatrixRealRecord& P,
                           double Epsr, bool GndPlane);

void ComputeLineInductances(LineRecord& Lines, int N, bool GndPlane, MatrixRealRecord& L);
// False when the potential matrix is singular (C then holds the inverse's
// fill value, in fF).
bool ComputeLineCapacitances(LineRecord& Lines, int N, bool GndPlane, MatrixRealRecord& C, double Freq,
                             double Epsr);
