#pragma once
// Far field of the dipole model: H of the current elements in free space on two
// half-circles (the XZ and YZ planes through the grid centre, theta -90..90 in
// 5 degree steps), E = 377 (H x r), and the table file of both in dBuA/m and
// dBuV/m.
#include "nearfield/fields/dipole_model.h"

#include <array>
#include <string>
#include <vector>

constexpr int FarFieldAngles = 37;
constexpr int FarFieldPlanes = 2;
constexpr double FarFieldFloor = 1e-12;

// The eight quantities, in the order of the tables.
enum FarFieldQuantity { FFHx, FFHy, FFHz, FFHtot, FFEx, FFEy, FFEz, FFEtot, FarFieldQuantityCount };

// [plane 1..2][angle 1..37][frequency 1..10][quantity], in dB (A/m and V/m
// plus 120). Entry 0 of each index is unused.
struct FarFieldTables {
    using Row = std::array<double, FarFieldQuantityCount>;
    std::array<std::array<std::array<Row, 11>, FarFieldAngles + 1>, FarFieldPlanes + 1> Values{};
    const Row& At(int plane, int q, int freq) const { return Values[plane][q][freq]; }
};

// What the computation reads besides the dipole table.
struct FarFieldSetup {
    double Frequency = 1e8;  // Hz
    int ImageCount = 0;      // 1: a perfect ground plane at z = 0
    double ScanAltitude = 0.002, DipoleAltitude = 0.001;  // m, for the filaments across a dipole's width
};

// Fills the tables of one plane (1 for azimuth < 45 degrees, else 2) at
// frequency index `freq` and distance d (m) around (x0, y0, 0).
void ComputeFarField(FarFieldTables& t, const std::vector<ScanDipole>& dipoles, const FarFieldSetup& s, int freq,
                     double d, double azimuthDeg, double x0, double y0);

// The table file's text (UTF-8): both planes at frequency index `freq`.
std::string FarFieldTableText(const FarFieldTables& t, int freq, double d, double frequency);
