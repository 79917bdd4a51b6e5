#pragma once
// The emission window's computations from its field texts: the microstrip into
// the line model, one field value, and the sweep over frequency or angle.
#include "radiated/emission/re_emission.h"

#include <string>

// The field texts of the emission window (mm, Hz, m, degrees; loads in ohm, nH
// and pF).
struct REFields {
    std::string W, T, H, L, Epsr;
    std::string Freq, R, Theta, Phi;
    std::string Current, Voltage;
    int Model = 1;           // 0 simple, 1 Leone
    bool CurrentDb = true;   // the current is typed in dBuA
    bool FieldDb = true;     // results in dBuV/m
    int LoadIndex[2] = {0, 0};
    std::string LoadValues[2][6];
};

// Why the fields one computation reads cannot be used, naming the field: a
// text that is no number, a size or permittivity out of the line model's
// bounds, a frequency or distance that is not above 0, a Theta outside 0 to 90
// degrees. Empty when they can.
std::string REFieldsRefusal(const REFields& f);
// The same for a sweep of kind 0 (frequency), 1 (theta) or 2 (phi), with its
// bounds and count: also a count below 1, a minimum above the maximum, and
// bounds of a Theta sweep outside 0 to 90 degrees.
std::string RESweepRefusal(const REFields& f, int kind, const std::string& min, const std::string& max,
                           const std::string& count);

// The microstrip, its permittivity and the frequency into the line. Rejected
// fields and values the line refuses are reported; the caller goes on with
// what the line holds.
void REGenerateGeometry(rlcgLine& line, const REFields& f);

// One computation: the line characteristics and the field, E in V/m and the
// text shown in the unit chosen; Ok false when the extraction failed.
struct REPoint {
    bool Ok = false;
    double Zc = 0, EpsEff = 0, FQuarter = 0;
    double E = 0;
    std::string Text;
};
REPoint REComputePoint(rlcgLine& line, const REFields& f);

// The sweep of kind 0 (frequency), 1 (theta) or 2 (phi) from the typed bounds
// and count (which RESweepRefusal has accepted); false when the extraction
// failed (nothing stored as valid).
bool RERunSweep(rlcgLine& line, const REFields& f, int kind, const std::string& min, const std::string& max,
                const std::string& count, RESweep& sweep);
