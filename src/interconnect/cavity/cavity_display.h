#pragma once
// What the cavity window shows of its results: the parameter lists of the
// model and of a measurement, and the simulated and measured curves, each
// recomputed from the Z, Y or S table when the parameter type changes.
#include "interconnect/cavity/cavity_model.h"
#include "util/points.h"

#include <string>
#include <vector>

inline constexpr int CavityMaxCurves = 16;

// A displayed curve: its name, the cell it shows (1 .. 16), its value kind (0 .. 5)
// and its points (frequency in hertz, value).
struct CavityCurve {
    std::string Name;
    int Value = 0;
    int Form = 0;
    std::vector<Point2DType> Points;
};

// A loaded measurement: the same points in the three kinds; cell (j - 1) N + i
// holds parameter (i, j) (the column order of a Touchstone line).
struct CavityMeasurement {
    int Cells = 0;
    int Points = 0;
    CavityTable S, Z, Y;
};

// The table of a parameter letter: 'Y', 'S', any other the Z table.
const CavityTable& CavityTableOf(const CavityResults& r, char letter);
const CavityTable& CavityTableOf(const CavityMeasurement& m, char letter);

// The model's parameter list: letter + i + j, i outer (row order).
std::vector<std::string> CavitySimuParamNames(char letter, int ports);
// The measurement's list: item (c - 1) N + r is letter + r + c (column order).
std::vector<std::string> CavityMeasParamNames(char letter, int ports);

class CavityCurves {
public:
    std::vector<CavityCurve> Simu, Meas;
    char Letter = 'Z';  // the parameter type shown: 'Z', 'Y' or 'S'

    // "Add": a curve of cell k (1 .. N * N) of the shown type, named
    // parameterText + " " + kindText. False, nothing added, for a cell outside
    // the results, no computed point or 16 curves already.
    bool AddSimu(const CavityResults& r, int k, int kind, const std::string& parameterText,
                 const std::string& kindText);
    // "Add Meas": a curve of measured cell k from the measured Z table, named by
    // CavityCurveName. False as AddSimu.
    bool AddMeas(const CavityMeasurement& m, int k, int kind, const std::string& parameterText,
                 const std::string& kindText);
    // The "Parameter type" choice: every curve recomputed from the table of the
    // letter and renamed with it.
    void SetParameterType(char letter, const CavityResults& r, const CavityMeasurement& m);
    // "Clear" and a new computation: no curve left.
    void Clear();
};
