#pragma once
// Whether the cross-section of a wire or cable line can exist: conductors of a
// size above 0, an inner conductor inside its insulator and the insulator
// inside its shield, wires that neither touch each other nor reach the ground
// plane. The closed-form models give negative or undefined values outside
// these limits, so the models and the windows refuse such a geometry first.
#include "interconnect/lines/rlcg_line.h"

#include <functional>
#include <string>

// How a size is named in a message, from the line's input key ("InDiam", "S").
using SizeName = std::function<std::string(const std::string& key)>;

// Why the geometry of `kind` held by `line` cannot exist, naming the sizes
// involved through `name`; empty when it can, and for the kinds that are no
// wire or cable (wire above ground, coaxial cable, bifilar pair, bifilar pair
// above ground, shielded pair).
std::string CableGeometryFault(const rlcgLine& line, LineName kind, const SizeName& name);
// The sizes named by their input keys, as the sweep lists show them.
std::string CableGeometryFault(const rlcgLine& line, LineName kind);
