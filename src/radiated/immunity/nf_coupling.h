#pragma once
// Near-field coupling to a line: an elementary dipole probe over the line, its
// field sampled segment by segment, turned into distributed sources and solved
// for the voltages at both ends with the low-frequency, worst-case or exact
// model, frequency by frequency over the plan.
#include "radiated/immunity/nf_probe.h"
#include "radiated/immunity/ri_state.h"

#include <string>

// The segment cap: a dipole very close to the line's height, or a very high
// frequency, would otherwise ask for an unbounded count.
inline constexpr int NFMaxSegments = 10001;

struct NFSegmentation {
    int N = 0;          // odd, so one segment is centred on x = 0
    double dx = 0;      // segment length, m
    bool capped = false;
    std::string error;  // set when no count can be formed
};

// Segments of a line of length L (m) and relative permittivity epsr at f (Hz)
// for a dipole at height d (m) above the line's height: no longer than
// lambda / 20 nor than d, odd, at most NFMaxSegments.
NFSegmentation NFSegments(double L, double epsr, double f, double d);

// The three models for frequency number indFreq. On entry the probe carries its
// kind, moment, orientation, centre and frequency and RILine has been evaluated
// with its terminations. False, with error set, when a field computation of the
// probe or the segmentation fails.
bool RI_NF_Method_LF(RIState& s, int indFreq, NFProbe& probe, std::string& error);
bool RI_NF_Method_Worst(RIState& s, int indFreq, NFProbe& probe, std::string& error);
bool RI_NF_Method_HF(RIState& s, int indFreq, NFProbe& probe, std::string& error);

// Runs the plan for RIDisturbance 1 (magnetic) or 2 (electric) with the model
// of RIModel, reporting progress and honouring a stop through out. A failed
// field computation is reported with the probe's message; a capped segment
// count once per run as a warning. Success fills RIVLoad1Mag/RIVLoad2Mag;
// otherwise they are 0 and the result is false.
bool RI_computation_NF(RIState& s, const RIOutput& out);
