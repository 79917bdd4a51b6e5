#pragma once
// S-parameter sets of the S-parameter window and the simulated inputs: the
// port description file (".spc") that the netlist writer leaves beside an
// S-parameter run, and the simulator results it names (one print table per
// parameter for WinSPICE and ngspice, one AC raw file for LTspice).
//
// A set of n ports (n at most 6) holds n * n parameters, numbered row by row:
// parameter k = (i - 1) * n + j is the element of row i and column j. Every
// parameter holds the same frequencies, at most 5001 of them. Sets are sized to
// what they hold.
#include "util/complex_math.h"
#include "util/errors.h"

#include <string>
#include <vector>

inline constexpr int MaxSParamPorts = 6;
inline constexpr int MaxSParamCount = MaxSParamPorts * MaxSParamPorts;
inline constexpr int MaxSParamPoints = 5001;

// One parameter point: frequency in hertz, linear magnitude (ohms for Z), phase
// in degrees.
struct SType {
    double freq = 0;
    double mag = 0;
    double phase = 0;
};

// mag (cos p, sin p), p the phase in radians.
complexe ComplexOfPoint(const SType& p);
// mag and phase (degrees, in (-180, 180]) of c; freq untouched.
void StoreComplex(SType& p, complexe c);

class SParamSet {
public:
    // An empty set of `ports` ports and `points` frequencies. More than 6 ports or
    // 5001 points raise RangeError.
    void Resize(int ports, int points);
    int Ports() const { return ports_; }
    int ParamCount() const { return ports_ * ports_; }
    int PointCount() const { return points_; }
    // Parameter k (1 .. n * n) at frequency point f (1 .. PointCount); RangeError outside.
    SType& At(int k, int f) { return data_[Offset(k, f)]; }
    const SType& At(int k, int f) const { return data_[Offset(k, f)]; }
    // The element of row i, column j at point f.
    SType& Element(int i, int j, int f) { return At((i - 1) * ports_ + j, f); }
    const SType& Element(int i, int j, int f) const { return At((i - 1) * ports_ + j, f); }

private:
    std::size_t Offset(int k, int f) const {
        if (k < 1 || k > ParamCount() || f < 1 || f > points_) throw RangeError();
        return static_cast<std::size_t>(k - 1) * static_cast<std::size_t>(points_) + static_cast<std::size_t>(f - 1);
    }
    int ports_ = 0, points_ = 0;
    std::vector<SType> data_;  // parameter by parameter
};

// What a port description file says.
struct SpcDescription {
    int Ports = 0;                   // from "PortNumber(n)"
    double ReferenceImpedance = 50;  // the last "Impedance(...)" line
    std::string Simulator = "WinSPICE";  // "WinSPICE", "LTSPICE" or "Ngspice"
    std::vector<std::string> PortNames;  // of the "PortName(...)" lines, in order
    std::vector<double> Impedances;      // of the "Impedance(...)" lines, in order
    struct Entry {
        std::string Name;  // "S11", ...
        std::string File;  // the result file, in the description file's folder
    };
    std::vector<Entry> Entries;  // n * n entries; one for LTspice
};

// Reads a description file. The port-name and impedance lines after the
// simulator line are taken by what they begin with, however many there are (the
// LTspice form lists every port although its count says at most 2). A missing
// '(' or ')' raises RangeError, a port count that is not an integer
// ConversionError, more than 6 ports RangeError; an unreadable file InOutError.
SpcDescription ReadSpcDescription(const std::string& path);
// The port count of a description's first line "PortNumber(n)" (no limit);
// RangeError without ')', ConversionError when n is not an integer.
int SpcPortCount(const std::string& firstLine);

// The simulated S parameters a description file leads to.
struct SimulatedSParams {
    SParamSet S;
    double ReferenceImpedance = 50;
    std::vector<std::string> Names;  // one per parameter loaded, in the set's order
    std::vector<int> Entries;        // for each of them, its parameter k counted row by row (1 .. n * n)
    std::vector<std::string> Missing;  // the result files named but not found
    std::vector<std::string> PortNames;
    std::vector<double> Impedances;
};

// Reads the description file and the results it names. A named print table that
// is missing is passed over (the parameters present are numbered in order); a
// raw file whose header does not hold the expected variables loads nothing.
// Print tables and raw files stop at 5001 points.
SimulatedSParams ReadSpcFile(const std::string& path);

// The points of one print table (index, frequency, magnitude, phase in
// degrees), at most 5001; none when the reader refused the table.
std::vector<SType> ReadSimuFileTxt(const std::string& fileName);
// An LTspice AC raw file of nbS = n * n variables after the frequency into s.
// A variable named "S<i><j>..." goes to element (i, j); the others take the
// places left, row by row. False when the header does not fit.
bool ReadSimuFileRaw(const std::string& fileName, int nbS, SParamSet& s);
