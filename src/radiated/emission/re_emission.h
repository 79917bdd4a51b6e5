#pragma once
// The far field radiated by a microstrip line: a simple worst-case model
// driven by a current and the Leone model driven by a voltage at one end of a
// line loaded at both ends; the unit conversions of the emission window and
// its sweep over frequency or angle with the table file.
#include "interconnect/lines/rlcg_line.h"

#include <array>
#include <string>

// dBuV/m of a field in V/m (and dBuA of a current in A): 20 log10(|x| + 1e-18) + 120.
double EmissionToDb(double x);
// The current in A of a level in dBuA.
double DbuAToAmp(double db);

// The field (V/m) at distance r (m) of a line of length Length and height
// Height carrying I (A) at f (Hz): the f^2 law below the quarter-wave
// frequency of the line (phase velocity Vp(1, 1)), the f law from it on.
double ComputeMicrostripEmission_Simple(const rlcgLine& line, double f, double r, double I);
// The field (V/m) at distance r (m) and angles theta, phi (radians) of the
// line driven by V (V) at x = -L/2, with Load1 and Load2 evaluated at f.
double ComputeMicrostripEmission_Leone(const rlcgLine& line, double f, double r, double theta, double phi, double V);

// The unit switches of the current field: the text of a value in A given as
// dBuA (2 decimals), and of a value in dBuA given in A (3 decimals).
std::string CurrentToDbText(const std::string& ampText);
std::string CurrentToAmpText(const std::string& dbText);

// The emission sweep: 1 to 100 points from min to max.
inline constexpr int REMaxPoints = 100;
struct RESweep {
    int N = 0;
    std::array<double, REMaxPoints + 1> Internal{}, Display{}, Result{};
};
class FieldReader;

// The count typed in "Nb of pts (<100)": a whole number of 1 or more, of which
// at most REMaxPoints are swept; anything else is refused in `fields`.
int REPointCount(const std::string& text, FieldReader& fields);
// The points of a sweep of kind 0 (frequency, Hz) or 1, 2 (theta, phi: the
// bounds in degrees, the internal values in radians).
void REFillPoints(RESweep& sweep, int kind, double min, double max, int count);

// The table file: "|" + the sweep's title + " | Efield (dBµV/m)" or
// " | Efield (V/m)", then one line per point. A name of a file that does not
// exist gets ".txt" in place of its extension; the returned name is the one
// written, empty when the user refused to overwrite or it could not be
// written (error then holds why).
std::string SaveParamAnalysisResult(const RESweep& sweep, const std::string& title, bool db,
                                    const std::string& fileName, std::string& error);
