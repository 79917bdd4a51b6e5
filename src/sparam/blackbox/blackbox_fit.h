#pragma once
// Rational fitting of measured Z parameters: H(s) = N(s) / D(s) with
// N = a0 + a1 s + ... + an s^n, D = 1 + b1 s + ... + bn s^n and s = j f / 1e10
// (f in Hz), fitted by linearised least squares (N - H (D - 1) = H, real and
// imaginary rows) through a Householder QR sized to the problem; and the search
// of the lowest order meeting a magnitude and a phase error target.
#include "sparam/blackbox/blackbox_input.h"

#include <string>
#include <vector>

// The most points one fit takes (two rows each); larger sets are thinned evenly.
inline constexpr int BlackBoxFitMaxPoints = 1024;
// The normalisation of the complex frequency, rad/s.
inline constexpr double BlackBoxOmegaNorm = 2 * 3.14159265358979323846 * 1e10;

struct RationalFit {
    bool Solved = false;       // false: R had a zero on its diagonal (no coefficients)
    std::vector<double> Coef;  // a0 .. an, b1 .. bn
    int PointsUsed = 0;
    std::string Message;  // what the fit did besides solving, or why it did not
};

// Fits `points` (magnitude, phase in degrees, Hz) at order n >= 1.
RationalFit FitRationalLevy(const std::vector<SType>& points, int n);
// The linearised (Levy) least-squares system of an order-n fit of the points:
// 2P rows (real parts, then imaginary parts) by 2n + 1 columns, column by
// column in a; right-hand side b.
void LevySystem(const std::vector<SType>& points, int n, std::vector<double>& a, std::vector<double>& b);

// The model x of order n at each frequency of `at` (frequencies copied).
std::vector<SType> EvaluateRationalFit(const std::vector<double>& x, int n, const std::vector<SType>& at);

// The signed error of largest size over the points (the earlier point on a tie):
// magnitude in percent of the measurement, phase difference in degrees.
struct FitErrors {
    double Mag = 0, Phase = 0;
};
FitErrors RationalFitErrors(const std::vector<SType>& fit, const std::vector<SType>& meas);

struct OrderSearchSettings {
    int MinOrder = 1, MaxOrder = 10;
    double MagTarget = 5, PhaseTarget = 5;  // percent, degrees; signs ignored
};

// The outcome of one parameter's search: the last order tried and its fit.
struct ParameterFit {
    bool Fitted = false;  // at least one order was fitted
    bool Found = false;   // the targets were met
    int Order = 0;
    std::vector<double> Coef;
    FitErrors Errors;
    std::string Status;
    std::string Note;  // the last fit's message (points thinned, system singular)
};

// Searches every parameter of m in turn, fitting the points of fitPoints[k]
// (the measured Z or its thinned points) and judging on all measured points.
// zFit receives the model of each fitted parameter (others keep m.Z).
std::vector<ParameterFit> SearchOrders(const BlackBoxMeasurement& m, const BlackBoxParams& fitPoints,
                                       const OrderSearchSettings& settings, BlackBoxParams& zFit);

// "S11", "S21", "S12", "S22" for k = 1 .. 4.
std::string BlackBoxParamName(int k);
