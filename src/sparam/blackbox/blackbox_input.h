#pragma once
// The measured side of black-box modelling: a one- or two-port Touchstone file
// read into S and Z parameters (magnitude and phase per point), the conversions
// between S and Z on the file's reference resistance, and the thinning of the
// measured points before a fit.
//
// The file goes through the Touchstone reader's line rules (option words in any
// case and order, '!' comments, blank lines skipped, Z data normalised to R);
// up to 10010 frequency points are read. Parameters are indexed in the order of
// the pairs of a two-port data line: 1 = X11, 2 = X21, 3 = X12, 4 = X22.
#include "sparam/viewer/sparam_data.h"
#include "util/points.h"

#include <string>
#include <vector>

inline constexpr int BlackBoxMaxPoints = 10010;
inline constexpr double BlackBoxReference = 50;

// [parameter k - 1][point i - 1].
using BlackBoxParams = std::vector<std::vector<SType>>;

struct BlackBoxMeasurement {
    int Ports = 0;   // 1 or 2
    int Points = 0;  // frequencies read
    BlackBoxParams S, Z;
    double Reference = BlackBoxReference;  // ohms: the file's R (the first when it gives one per port)
    int ParamCount() const { return Ports * Ports; }
};

inline constexpr const char* BlackBoxPortsMessage = "Only one-port (.s1p) and two-port (.s2p) files can be modelled.";
inline constexpr const char* BlackBoxPointsMessage = "This file holds more than 10010 frequency points.";

// Reads the file; the port count is the number of its last extension. S and Z
// are converted into each other on the file's R.
// Throws TouchstoneError for another port count, more than 10010 points or a
// file the Touchstone reader refuses, ConversionError for a number it cannot
// read, InOutError for a file it cannot read.
BlackBoxMeasurement ReadTouchstoneMeas(const std::string& path);

// The other set of a one- or two-port on the reference R: target 'Z' gives
// Z = R (I - S)^-1 (I + S) from s, any other S = (Z - R I)(Z + R I)^-1 from z.
// Frequencies are copied.
BlackBoxParams ConvertBlackBox(const BlackBoxParams& from, int ports, char target,
                               double reference = BlackBoxReference);

// The points of one parameter kept by thinning with threshold t (0 .. 1): runs
// of points whose magnitude and magnitude slope stay within t (relative) of the
// run's running means; each run gives its first and last point.
std::vector<SType> PreconditionMeas(const std::vector<SType>& z, double t);

// The legend name of a curve: the parameter text ("S21") and the value text,
// with the parameter's letter made 'Z' when Z parameters are shown.
std::string MakeCurveName(const std::string& param, const std::string& value, bool z);

// The (Hz, value) points of a curve of `shown` under value kind 0 .. 5 (as the
// "Format" lists), or 6 (magnitude error of shown against ref, percent) and 7
// (phase of shown minus phase of ref, degrees).
std::vector<Point2DType> BlackBoxCurvePoints(const std::vector<SType>& shown, const std::vector<SType>& ref, int kind);
