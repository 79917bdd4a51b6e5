#pragma once
// The frequency plan of the radiated-immunity tool: evenly ("Lin") or
// geometrically ("Log") spaced between two limits given in MHz, or read from a
// frequency list file ("List") whose first header line may name the kind of
// disturbance and whose second column holds the amplitude or the moment.
#include "radiated/immunity/ri_state.h"

#include <string>

struct RIPlanFields {
    std::string Fmin, Fmax, NbF;  // MHz, MHz, count
    std::string ListFile;
};

// The disturbance kind a first header line names: "|Disturbance" + one
// separator + "FarField" (0), "NearFieldMag" (1), "NearFieldElec" (2) or
// "FarFieldParam" (3); anything else is 0.
int DisturbanceKindFromHeader(const std::string& line);

enum class RIListRead { Read, OpenFailed, Empty };

// Reads the list file into RIFreq, RINbFreq and RIEAmpl (kind 0) or RIMoment,
// and sets RIDisturbance from its header; at most RIMaxFreq lines are used. A
// file that cannot be opened or read, or holds no data line, leaves the plan
// and the disturbance as they were and is reported.
RIListRead readFreqList(RIState& s, const std::string& path, const RIOutput& out);

// Builds the plan of RIFreqMode. False when the list file gave no plan: the
// computation must not run on the previous frequencies.
bool SetCalculFreq(RIState& s, const RIPlanFields& f, const RIOutput& out);
