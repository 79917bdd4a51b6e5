#pragma once
// The parametric sweeps of the radiated-immunity tool: a plane wave swept over
// azimuth, inclination and polarisation, or a dipole moved over positions. At
// every frequency the chosen coupling model runs for every combination; the
// voltage at the chosen end is written as one table line per frequency, and
// RIVLoad1Mag holds the average, RIVLoad2Mag the maximum over the combinations.
#include "radiated/immunity/ri_setup.h"

#include <string>

// The values start + (k - 1) * step for k = 1..count.
struct RISweep {
    double start = 0, step = 0;
    int count = 1;
    double Value(int k) const { return start + (k - 1) * step; }
};

// A table row holds the frequency and one value per combination, and the
// table file takes at most 3500 columns.
inline constexpr int RIMaxSweepCount = 3499;

// An angle sweep: one value when the step is 0 or stop = start; otherwise
// n = |stop - start| / |step| rounded (halves to even) and n + 1 values going
// from start towards stop, the last one on stop. False with error set when n
// is over RIMaxSweepCount (or the step too small to count).
bool AngleSweep(double start, double stop, double step, RISweep& sweep);

// A position sweep: one value when the step is 0; otherwise
// n = (stop - start) / step rounded + 1 values, the last one on stop.
// WrongSide when the stop lies on the other side of start from the step (no
// value at all), TooMany when n is over RIMaxSweepCount.
enum class RISweepCheck { Ok, TooMany, WrongSide };
RISweepCheck PositionSweep(double start, double stop, double step, RISweep& sweep);

// The file header's date line.
std::string RISweepCreatedLine();

// The far-field sweep of RIDisturbance 3: the amplitudes, the result file
// (asked through f.ChooseResultFile), the three sweeps and the run. False when
// an input was refused (reported), no file was chosen, a model failed or the
// user stopped it (out.Stopped()).
bool RI_computation_FF_Param(RIState& s, const RIFields& f, const RIOutput& out);

// The near-field sweep of RIDisturbance 4 (magnetic) or 5 (electric), with the
// dipole's moment, orientation and default position already read.
bool RI_computation_NF_Param(RIState& s, const RIFields& f, const RIOutput& out);
