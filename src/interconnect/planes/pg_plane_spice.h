#pragma once
// The power-ground plane as a SPICE sub-circuit in a user symbol file: one
// parallel RLC resonator per mode (m, n) and, per port, a chain of ideal
// transformers (one per mode) that couples the port to every resonator with
// the mode's coupling factor at the port. The impedance between two ports is
// then the modal double sum of the plane (with the port-size factor on every
// mode). The symbol has two pins per port: the port's name and "Ref" + number.
#include "interconnect/planes/pg_plane.h"

#include <cstdint>
#include <string>

// Stages whose coupling factor is below this in magnitude are left out: the
// port sits on a nodal line of the mode and the mode adds nothing there, while
// its gain 1/K would be huge.
inline constexpr double PGNegligibleCoupling = 1e-9;

// What an export holds.
struct PGSubcircuitSize {
    std::int64_t SpiceLines = 0;     // "SPI" lines, each stored by the schematic
    std::int64_t Stages = 0;         // transformer stages written, all ports
    std::int64_t DroppedStages = 0;  // stages left out for a negligible coupling
    std::int64_t Bytes = 0;          // size of the file written (0 before writing)
};

struct PGSubcircuitExport {
    bool Written = false;
    std::string FileName;  // the file written (or that would have been)
    std::string Message;   // the size report, or why nothing was written
    PGSubcircuitSize Size;
};

// The file written for a chosen name: the name without its extension and ".sym".
std::string PGSubcircuitFileName(const std::string& chosen);
// The size the export of the plane would have, without writing it.
PGSubcircuitSize PGSubcircuitCount(const PGPlane& plane);
// Writes the symbol file of the plane to PGSubcircuitFileName(FileName), whole
// or not at all, the symbol named after the file. Ports sit at their entered
// positions. Nothing is written, with the reason in Message, when the board
// has no positive width, length, thickness or permittivity, an order is
// negative, or the SPICE text would have more lines than a schematic symbol
// holds. Throws InOutError for a file that cannot be written.
PGSubcircuitExport ExportSPICESubcircuit(const PGPlane& plane, const std::string& FileName);

// The texts of the report; the numbers follow each.
inline constexpr const char* PGSubcircuitSavedMessage = "Subcircuit saved in: ";
inline constexpr const char* PGSubcircuitBoardMessage =
    "The subcircuit needs a positive width, length, thickness and permittivity and orders of 0 or more.";
