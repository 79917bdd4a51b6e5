#pragma once
// The R, L and C extraction driver: runs the ticked extractions on the current
// package in the order C, L, R, writes each result file beside the geometry file
// (its name with "C", "L" or "R" in place of the three-letter extension), keeps
// the results for the results view and fills the Min/Typ/Max texts.
#include "package/model/geometry_model.h"
#include "util/errors.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// A computation refused before any work or file: nothing ticked, no lead, a
// lead of impossible geometry (no length, width or thickness; for C and L also
// a lead the ground plane cuts or touches or that lies below it, and two leads
// that overlap, geometry_check.h), a geometry file name
// too short for the result names, a solver not present, or a frequency or
// conductivity that is not positive; and, before the file of its phase, a lead
// without lateral surface (C) or a segment without section (L).
class ExtractionRefused : public RudeviError {
public:
    using RudeviError::RudeviError;
};

// The texts of the "Compute Parasitics" tab.
struct ExtractionSettings {
    bool computeC = false, computeL = false, computeR = false;
    std::string epsr = "4.5";     // relative permittivity of the moulding
    std::string freqMHz = "100";  // frequency of the resistance, MHz
    std::string condMS = "58";    // conductivity of the leads, MS/m
    bool groundPlane = false;
    std::string groundHeight = "0";  // mm
};

// What the window shows while the driver runs.
struct ExtractionReport {
    std::function<void(bool)> gauge;                 // the gauge shown or hidden
    std::function<void(int)> progress;               // the gauge's position, 0..100
    std::function<void(const std::string&)> status;  // the status bar text
    // Asked between lead pairs: true stops
    // the computation with ExtractionCancelled. The window keeps its gauge live
    // from here.
    std::function<bool()> cancelled;
};

// Progress of a phase as the gauge shows it: Trunc(done * 100 / total), passed
// on when the position changes, at most about 20 times a second (the first
// and the last position of a phase always).
class ComputeProgress {
public:
    explicit ComputeProgress(std::function<void(int)> show, std::function<std::uint64_t()> clockMs = {});
    void Set(int done, int total);
    void Restart() { shown_ = -1; }

private:
    std::function<void(int)> show_;
    std::function<std::uint64_t()> clockMs_;
    int shown_ = -1;
    std::uint64_t shownAt_ = 0;
};

// The most cells a segment is cut into by either solver.
inline constexpr int MaxCellsPerSegment = 200;

// A computation stopped by the user between two lead pairs: the phase running
// writes no file.
class ExtractionCancelled : public RudeviError {
public:
    using RudeviError::RudeviError;
};

// The solvers plug in here. The capacitance solver fills the capacitance
// matrix ((n+1) x (n+1), farads); the inductance solver the upper triangle
// (j >= i) of the inductance matrix with its kernel sums in mm. Both advance the
// progress with (done, total). plan: where the capacitance mesh's pieces were
// found already for the package at epsr (for the memory estimate), so the
// solver need not find them again (capacitance_solver.h).
struct CapacitanceMeshPlan;
struct CapacitanceInput {
    PackageState& package;
    double epsr;
    const ExtractionSettings& settings;
    const CapacitanceMeshPlan* plan = nullptr;
};
using CapacitanceSolver = std::function<void(const CapacitanceInput&, std::vector<std::vector<double>>& matrix,
                                             const std::function<void(int, int)>& progress)>;
using InductanceSolver = std::function<void(PackageState&, const ExtractionSettings&,
                                            std::vector<std::vector<double>>& matrix,
                                            const std::function<void(int, int)>& progress)>;

// The solvers the program computes with (capacitance_solver.h, inductance_solver.h).
void SolveCapacitance(const CapacitanceInput& in, TDynamicMatrix& matrix, const std::function<void(int, int)>& progress);
void SolveInductance(PackageState& package, const ExtractionSettings& settings, TDynamicMatrix& matrix,
                     const std::function<void(int, int)>& progress);

// The results kept until the next computation (entry 0 of each not used).
struct ExtractionState {
    TDynamicMatrix CapacitanceMatrix;  // farads
    TDynamicMatrix InductanceMatrix;   // nH
    std::vector<double> ResistanceVector;  // ohms
    bool ResultsAvailable = false;
    double PackageEpsr = 0;
    // Min, Typ, Max texts of rows 1 (R), 2 (L), 3 (C).
    std::array<std::array<std::string, 3>, 4> MinTypMax{};
    CapacitanceSolver capacitanceSolver;
    InductanceSolver inductanceSolver;
    // The program's own solvers (set here rather than as member initialisers,
    // which Clang 14 cannot compile).
    ExtractionState();
};
ExtractionState& Extraction();

// The result file of the geometry file for a letter: qfp44.geo and 'R' give
// qfp44.R. Refuses a name whose file part is three characters or shorter.
std::string ResultFileName(const std::string& geoFile, char letter);

// The resistance of one lead with skin effect at the skin depth (m) and sigma
// (S/m): each bonding wire and lead segment conducts through its skin, the
// whole section once the skin depth reaches its radius or half its smaller
// side; balls and vias add nothing. It never falls below the DC value and rises
// steadily with the frequency.
double LeadResistance(const LeadType& lead, double skinDepth, double sigma);
// sqrt(2 / (2 pi f mu0 sigma)) in metres.
double SkinDepth(double f, double sigma);

// What keeps the "epsr package" text (read by StrToVal, which it must take)
// from being a moulding's relative permittivity, or an empty text: no
// dielectric has one below 1.
std::string PackageEpsrProblem(const std::string& text);

// Refuses (ExtractionRefused) settings with no extraction ticked.
void CheckExtractionChoice(const ExtractionSettings& settings);

// Refuses (ExtractionRefused, naming the lead and segment) a lead without
// segments or with a segment SegmentGeometryProblem finds fault with.
void CheckLeadGeometry(const PackageState& package);

// Refuses (ExtractionRefused) what an extraction cannot start from, before
// anything is estimated or meshed: no extraction ticked, no lead, a lead that
// CheckLeadGeometry refuses (its sizes), an "epsr package" below 1 when C is
// ticked, a frequency or conductivity not above 0 when R is ticked.
void CheckExtractionInput(const ExtractionSettings& settings, const PackageState& package);

// What keeps a capacitance matrix (farads, elements 1..n) from being
// physical, or an empty text: an element that is not a number, a self term
// that is not positive, a positive mutual term, or mutual terms of a lead that
// add up to more than its self term (each lead's charge to the ground far away,
// its row sum, is never negative); a hundredth of the self terms is allowed,
// the accuracy of the solver's mutual terms.
std::string CapacitanceMatrixProblem(const TDynamicMatrix& c, int n);
// The same for a partial inductance matrix (nH): an element that is not a
// number, a self term that is not positive, or a mutual term not below the
// geometric mean of the two self terms (|L_ij| < sqrt(L_ii L_jj)).
std::string InductanceMatrixProblem(const TDynamicMatrix& l, int n);

// Runs the ticked extractions on the package (none ticked is refused). Everything that can be refused is
// refused before any file is created, in this order: the input
// (CheckExtractionInput), the geometry the solvers cannot compute
// (CheckSolverGeometry), then the memory estimate; each result file is written
// whole or not at all.
void ComputePackageParasitics(const ExtractionSettings& settings, const ExtractionReport& report,
                              PackageState& package);
