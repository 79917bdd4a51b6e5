#pragma once
// Package values of the laid-out component: the typical (average), minimum and
// maximum R, L and C over its pins, and the mutual inductance and capacitance
// between the bond wires of different pins, from the closed-form formulas of two
// parallel lines over a ground plane.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// Pairs of segments not longer than this never couple (m).
constexpr double MinCouplingLength = 1e-4;
// A bond wire is taken as a line this wide and this thick (m), in this dielectric.
constexpr double BondWireWidth = 2.5e-5;
constexpr double BondWireEpsr = 4.2;

// One pair of bond-wire segments whose coupling coefficient passed the filter.
struct PackageCoupling {
    std::string PinA, PinB;  // pin names
    double Length = 0;       // coupled length, m
    double Spacing = 0;      // mean spacing, m
    double L = 0, C = 0;     // mutual inductance (H) and capacitance (F) of the pair
    double K = 0;            // coupling coefficient
};

struct PackageRlcState {
    // Mutual capacitance is added only for pairs whose coupling coefficient is above it.
    double CouplingFilterK = 0.2;
    // The pairs of the last coupling computation above the filter, in visiting order.
    std::vector<PackageCoupling> Couplings;
};
PackageRlcState& PackageRlc();

// Where the computations write their trace lines (none when empty).
using PackageTrace = std::function<void(const std::string&)>;

// The typical, minimum and maximum values over the pins of a grid package (all
// cells of the current die) or of a peripheral one (cells [1, 1..PinCount]).
// Only cells holding a pin count; with none the values are 0. A peripheral
// package of more pins than a column holds is refused with the layout's status
// text and leaves the values as they were (false).
bool ComputeAverageRLCBga();
bool ComputeAverageRLCQfpDil(const PackageTrace& debug = {});
// By family: grid families, peripheral families; csp and others leave the values.
// Adds "--ComputePackageRLC--" to `ibisTrace` first.
bool ComputePackageRLC(const PackageTrace& ibisTrace = {}, const PackageTrace& debug = {});

// The mutual L and C of every candidate cell of the current die, computed afresh:
// the fields are cleared first, so repeated runs give the same values. Cells take
// part when the last segment the layout added to them is of `kind`.
void ComputePackageCoupling(std::uint8_t kind);

// The "Mutual Coupling" grid: one row per pair of the last computation, its
// columns "N°", "name", "name2", "type", "value" (the mutual capacitance when
// `capacitive`, else the mutual inductance), "length", "dist", "K"; the
// "Spice" column stays empty (no netlist element is derived here).
std::vector<std::array<std::string, 9>> CouplingGridRows(bool capacitive);
// What the grid says when no pair passed the filter.
std::string NoCouplingText();

// Reads the filter text (0..100); a valid value becomes CouplingFilterK. Returns
// the text the field shows afterwards (the filter, width 5 and 3 decimals).
std::string ApplyCouplingFilterText(const std::string& text);

// The window's refresh: filter text, package values, bond-wire coupling. Returns
// the text the filter field shows.
std::string RecomputePackageRLC(const std::string& filterText, const PackageTrace& ibisTrace = {},
                                const PackageTrace& debug = {});
