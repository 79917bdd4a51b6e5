#pragma once
// The result files of the power-ground plane window: the computed impedance
// matrix as a Touchstone set (written by the program's one Touchstone writer)
// and the plotted curves as a text table.
#include "interconnect/planes/pg_plane.h"
#include "sparam/data/sparam_object.h"

#include <string>
#include <vector>

// The ports a Touchstone export holds: the computed ports for the bare plane
// (pgOnly), the observed ports otherwise; their numbers in list order.
std::vector<int> PGExportedPorts(const PGPlane& model, bool pgOnly);

// The set of an export from a computed model: the exported ports with their
// names, the sweep, the bare-plane (pgOnly) or loaded impedances, S data (50
// ohms) when sFormat, Z otherwise, and the comment lines that describe the
// plane and its ports; `created` is the date and time of creation.
void PGFillTouchstoneSet(const PGPlane& model, bool pgOnly, bool sFormat, const std::string& created, Sparam& set);

// One plotted result curve: its name and its values, point k for the k-th
// frequency of the model's sweep.
struct PGCurveColumn {
    std::string Name;
    std::vector<double> Values;
};
// The curve table: the plane and its ports, then "Freq (Hz)" and one column
// per curve, one line per frequency of the sweep.
std::string PGCurveFileText(const PGPlane& model, const std::vector<PGCurveColumn>& curves);
