#pragma once
// The set-up of a radiated-immunity computation from the window's field texts:
// the line geometry and materials into the line model, the terminations, the
// frequency plan and the disturbance with its rotations; then the coupling
// driver of the chosen disturbance. Any rejected input stops the computation
// after its messages.
#include "radiated/immunity/ri_freq_plan.h"
#include "radiated/immunity/ri_state.h"

#include <functional>
#include <string>

// The field texts a computation reads (lengths in mm, angles in degrees,
// frequencies in MHz, inductances in nH, capacitances in pF).
struct RIFields {
    std::string Wmicro, Tmicro, Hmicro, LMicro;
    std::string dBif, sBif, Lbif;
    std::string dWire, hWire, Lwire;
    std::string dBifGnd, HBifGnd, SBifGnd, LBifGnd;
    std::string Epsr, Tan, Cond;  // Cond in MS/m
    RIPlanFields Plan;
    std::string AmplFF, ZFF, Azimuth, Incl, Polar;
    // Near-field dipole tabs: moment, theta, phi and position (x, y, z).
    struct Dipole {
        std::string Moment, Theta, Phi, X, Y, Z;
    } Mag, Elec, Param;
    // Single-wire ends: the item index of the type list and the values Rs, Ls,
    // Cs, Rp, Lp, Cp.
    int LoadIndex[2] = {0, 0};
    std::string LoadValues[2][6];
    // The parametric sweeps: start, stop and step texts of each swept quantity
    // (degrees for the plane wave, mm for the dipole's positions) and the end
    // whose voltage is recorded (0 "Load1", 1 "Load2").
    struct Sweep {
        std::string Start, Stop, Step;
    };
    std::string AmplFFParam, ZFFParam;
    Sweep AzSweep, InclSweep, PolarSweep;
    int LoadFFParam = 0;
    int SweepNF = 0;  // 0 "x", 1 "y", 2 "z", 3 "xy"
    Sweep XSweepNF, YSweepNF;
    int LoadNFParam = 0;
    // The chosen items of the disturbance and model lists, as the sweep files
    // quote them.
    std::string DisturbanceText, ModelText;
    // Asks for the sweep's result file; empty when the user gave none.
    std::function<std::string()> ChooseResultFile;
};

// The texts the window starts with.
RIFields DefaultRIFields();

class FieldReader;

// The captions of a single-wire end's values, in the order Rs, Ls, Cs, Rp, Lp, Cp.
extern const char* const kOneWireLoadCaptions[6];
// Reads both ends' values ("Load 1 Rs (ohms)" ...) as numbers into `fields`.
void ReadOneWireLoadFields(const std::string values[2][6], FieldReader& fields);

// Why the fields that a computation of the current line type, disturbance and
// frequency mode reads cannot be used: a text that is no number, a count of
// frequencies below 1, a minimum frequency above the maximum, each field named;
// empty when they can.
std::string RIFieldsRefusal(const RIState& s, const RIFields& f);

// Line type, geometry, materials and the first frequency into RILine. False
// after a rejected field, a value the line refuses or a minimum frequency not
// above 0, each reported.
bool GenerateGeometry(RIState& s, const RIFields& f, const RIOutput& out);

// The two ends of a single-wire line: the type of each end (item index of the
// type list) and its values Rs, Ls, Cs, Rp, Lp, Cp in ohm, nH and pF.
void TransferOneWireLoads(rlcgLine& line, const int index[2], const std::string values[2][6]);

// The terminations of the current line into RILine.
void UpdateLineLoads(RIState& s, const RIFields& f);

// Reads and checks the disturbance of RIDisturbance; false after a rejected
// entry, reported.
bool UpdateDisturbance(RIState& s, const RIFields& f, const RIOutput& out);

// The rotations of the plane wave from RIAzimuth, RIElevation and RIPolarisation.
void UpdateWaveRotation(RIState& s);

enum class RIRunResult { Done, Failed, Cancelled };

// A whole computation: geometry, line extraction, plan, loads, disturbance and
// the coupling driver. Done leaves RIVLoad1Mag/RIVLoad2Mag for the plot.
RIRunResult Launch_RI_Computation(RIState& s, const RIFields& f, const RIOutput& out);
