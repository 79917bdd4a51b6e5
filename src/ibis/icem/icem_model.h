#pragma once
// The ICEM model expert's logic: from a handful of integrated-circuit parameters
// and the current technology, the elements of an ICEM emission model of the core
// supply (a passive distribution network of package and die inductances and
// resistances, on-chip decoupling, block and die-to-ground capacitances, and an
// internal activity: a pulsed current source), and its placement as a small
// schematic right of the drawing, optionally with one of the two IEC 61967
// measurement set-ups (1 ohm method, TEM cell).
#include "schematic/technology.h"

#include <string>

// The expert's program-wide state.
struct IcemState {
    double Gates = 20000;          // gate count
    int SupplyPairs = 10;
    double Surface = 0;            // m2
    double PerformanceFactor = 1;  // 2, 1 or 0.5 ("Standard" at start)
    double CurrentPeak = 0;        // A
    double DieRailInductance = 0;  // nH
    double DieRailResistance = 0;  // ohm
    double TemCapacitance = 0;     // F
    double RailInductancePerMm = 0;  // nH per mm of die side
    double RailResistancePerMm = 0;  // ohm per mm of die side
    double TemCapacitancePerArea = 1e-9;  // F per m2
    bool DefaultsPending = true;   // the first refresh writes the default texts
};
IcemState& Icem();
void ResetIcem();

// Measurement set-ups of "Generate Model".
enum IcemSetup { isNone = 0, isOneOhm = 1, isTemCell = 2 };

// The window's fields as texts, and its three radio groups.
struct IcemFields {
    // Inputs.
    std::string Gates, Vdd, Freq, SupplyPairs, GateActivity, Surface;
    int Package = 4;      // DIL, QFP, PGA, BGA, uBGA, CSP
    int Performance = 1;  // high performance, standard, low power
    int Setup = isNone;
    // Computed.
    std::string LvddVss, Decap, Cb, Imax, RiseFall, Cdg, Rdecap;
};

// The read-only texts of the technology group.
struct IcemTechnologyLabels {
    std::string Techno, Idd, Delay, Capa;
};

// W:D fixed point: at least `width` characters, `decimals` decimals, '.'; an
// infinite value as "+Inf" or "-Inf" padded to the width.
std::string IcemFixed(double x, int width, int decimals);

// The default texts ("Default Parameters"); the gate activity is not touched.
void DumpDefaultParameters(IcemFields& f);
// The refresh before showing: the defaults at the first one, then the technology
// labels and the gate activity from the technology.
IcemTechnologyLabels RefreshIcemFields(IcemFields& f);
// A click on the performance group: 0 doubles the current, 1 standard, 2 halves it.
void SetIcemPerformance(int selection);

// Why the input fields cannot be computed: a text that is no number (the gates,
// the core voltage, the gate activity, the IC size, and for "Generate Model" the
// frequency) or a supply-pair count below 1, the field named; empty when they
// can. Numbers outside a field's range are held to it by the computation.
std::string IcemFieldsRefusal(const IcemFields& f, bool generate);

// What one computation gives, from the fields and the values it reads.
struct IcemModelValues {
    double GateActivity = 0;  // fraction
    int SupplyPairs = 0;
    double Surface = 0;       // m2
    double DieWidth = 0;      // m
    double DieRailInductance = 0, DieRailResistance = 0;  // nH, ohm
    double TemCapacitance = 0;  // F
    double Gates = 0;
    double CurrentPeak = 0;   // A
    double RiseFall = 0;      // s
    double SupplyInductance = 0;  // nH
    double Decap = 0;         // pF
    double DieGroundCapacitance = 0;  // pF
    double DecapResistance = 0;  // ohm
};
// The computation, without side effects: fields, technology, the expert's
// switching state (performance factor, TEM capacitance per area), and the package
// permittivity and die altitude (m).
IcemModelValues ComputeIcemModel(const IcemFields& f, const TechnologyState& tech, const IcemState& icem,
                                 double packageEpsr, double dieAltitude);
// The computed output texts of the values.
void WriteIcemOutputs(const IcemModelValues& v, IcemFields& f);
// "Update ICEM model": computes, keeps the technology's gate activity, the die
// width and the expert's state, and writes the output texts.
void UpdateIcemModel(IcemFields& f);
// "Generate Model": computes, then places the model at (right edge of the
// drawing + 60, 0) with the chosen set-up. Leaves the insertion point there.
void PlaceIcemModel(IcemFields& f);
