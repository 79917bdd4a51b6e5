#pragma once
// The cavity model of a rectangular power/ground plane pair seen from one or two
// square access ports: the impedance between the ports is the double sum over
// the plane's resonant modes (m, n) with dielectric and conductor losses, and
// the S (50 ohm) and Y matrices follow from it at each frequency.
//
// A computation takes its mode tables ((M + 1) (N + 1) values of k2_mn and of
// each port's coupling factor) and its result tables once; the frequency loop
// then works on matrices of the port count and takes nothing from the heap.
#include "util/errors.h"

#include <string>
#include <vector>

// One result sample: frequency in hertz, magnitude (ohms for Z, siemens for Y,
// none for S) and phase in degrees.
struct CavityPoint {
    double Freq = 0;
    double Mag = 0;
    double PhaseDeg = 0;
};

inline constexpr int CavityMaxCells = 16;
inline constexpr int CavityMaxPoints = 10010;
inline constexpr int CavityMaxOrder = 999;
inline constexpr int CavityMaxPorts = 2;
inline constexpr double CavityRefImpedance = 50;

// Cells by points of CavityPoint, both counted from 1; sized to what it holds
// (at most 16 cells and 10010 points). Cell (i - 1) N + j holds parameter (i, j)
// of the model's N ports.
class CavityTable {
public:
    // RangeError beyond 16 cells or 10010 points.
    void Resize(int cells, int points);
    int Cells() const { return cells_; }
    int Points() const { return points_; }
    // RangeError outside the table.
    CavityPoint& At(int cell, int point) { return data_[Offset(cell, point)]; }
    const CavityPoint& At(int cell, int point) const { return data_[Offset(cell, point)]; }

private:
    std::size_t Offset(int cell, int point) const {
        if (cell < 1 || cell > cells_ || point < 1 || point > points_) throw RangeError();
        return static_cast<std::size_t>(cell - 1) * static_cast<std::size_t>(points_) +
               static_cast<std::size_t>(point - 1);
    }
    int cells_ = 0, points_ = 0;
    std::vector<CavityPoint> data_;  // cell by cell
};

// An access port: centre from the plane's corner along the width (X) and the
// length (Y), and the side W of the square port, all in metres.
struct CavityPort {
    double X = 0;
    double Y = 0;
    double W = 0;
};

// The texts of the model's edits, with their defaults (mm, MHz).
struct CavityTexts {
    std::string Epsr = "4.5";
    std::string TanLoss = "0.01";
    std::string Cond = "5.6e7";
    std::string Width = "100";
    std::string Length = "100";
    std::string Thick = "1.6";
    std::string OrderM = "50";
    std::string OrderN = "50";
    std::string Fmin = "10";
    std::string Fmax = "1000";
    std::string FNb = "50";
};

// The model's parameters in SI units.
struct CavityParameters {
    double Epsr = 4.5;
    double TanLoss = 0.01;
    double Cond = 5.6e7;     // S/m
    double Width = 0.1;      // m, along x
    double Length = 0.1;     // m, along y
    double Thick = 0.0016;   // m, plane spacing
    int OrderM = 50;         // highest mode index along the width
    int OrderN = 50;         // along the length
    double Fmin = 1e7;       // Hz
    double Fmax = 1e9;       // Hz
    int PerDecade = 50;      // frequency points per decade
};

// Orders above 999 or below 0, or more than 10010 frequencies: the computation
// is refused with one of the texts below.
class CavityLimitError : public RudeviError {
public:
    using RudeviError::RudeviError;
};
inline constexpr const char* CavityOrderMessage = "The mode orders must lie between 0 and 999.";
inline constexpr const char* CavityPointsMessage =
    "At most 10010 frequency points can be computed: lower the points per decade or widen the minimum frequency.";

// Reads the texts with ParseEngValue (ConversionError for a text that is not a
// number): lengths in mm to metres, frequencies in MHz to hertz, orders and
// points per decade to the nearest integer.
CavityParameters ReadCavityParameters(const CavityTexts& texts);

// The sweep: f_h = Fmin 10^((h - 1) / ppd) for h = 1 .. round(ppd log10(Fmax /
// Fmin)) (it stops one step short of Fmax). CavityLimitError beyond 10010 points.
std::vector<double> CavityFrequencies(const CavityParameters& p);

// The results of one computation.
struct CavityResults {
    int Ports = 0;   // N
    int NbFreq = 0;  // points computed
    CavityTable Z, S, Y;  // N * N cells; every cell carries the frequencies
};

// The modal sums of the plane models: inv_i = 1 / (k2[i] - kt2) for every mode
// (real and imaginary parts apart), then sum over i < count of a_i b_i inv_i.
void ModalReciprocals(const double* k2, std::size_t modes, double kt2Re, double kt2Im, double* re, double* im);
void ModalDot(const double* a, const double* b, const double* re, const double* im, std::size_t count,
              double& sumRe, double& sumIm);

// Computes Z by the modal sum, S = (Z - 50 I)(Z + 50 I)^-1 and Y = Z^-1 at each
// frequency into `out` (its tables reused). No port: nothing computed (Ports 0).
// CavityLimitError for orders outside 0 .. 999 or more than 10010 frequencies;
// RangeError for more than two ports.
void ComputeCavity(const CavityParameters& p, const std::vector<CavityPort>& ports, CavityResults& out);

// The plane's characteristics: capacitance (pF), inductance per square (nH) and
// the first anti-resonance c / (2 a sqrt(epsr)) of the longer side a (MHz).
struct CavityCharacteristics {
    double CPlane = 0;
    double LPlane = 0;
    double AntiResonance = 0;
};
CavityCharacteristics PlaneCharacteristics(const CavityParameters& p);
// A characteristic as the window shows it: two decimals, at least five characters.
std::string CharacteristicText(double value);

// Access ports. The port of the grid row (texts in mm) is added when it lies
// strictly inside the plane (0 < x < width, 0 < y < length, the plane's edits in
// mm); at most two ports, and a row with an empty cell adds nothing.
struct AccessAddResult {
    bool Added = false;
    bool Valid = true;   // false for a port out of the plane
    std::string Status;  // empty when nothing was read
};
AccessAddResult CavityAddAccess(std::vector<CavityPort>& ports, const std::string& x, const std::string& y,
                                const std::string& w, double widthMm, double lengthMm);
inline constexpr const char* CavityPortOutMessage = "Access port out of cavity. Unvalid port !";
inline constexpr const char* CavityPortsClearedMessage = "All the access ports have been removed.";

// The value a curve shows for a point: 0 |x|, 1 20 log10(|x| + 1e-9), 2 Re x,
// 3 Im x, 4 phase in degrees, 5 phase in radians.
double CavityPointValue(const CavityPoint& point, int kind);
// "Z" + the parameter text from its second character + " " + the value text.
std::string CavityCurveName(const std::string& parameter, const std::string& kind);

// The value kinds of the "Format" lists, in their order.
inline constexpr const char* CavityValueKinds[] = {"Mag (linear)",    "Mag (dB)",       "Mag (real)",
                                                   "Mag (imaginary)", "Phase (degree)", "Phase (radian)"};
