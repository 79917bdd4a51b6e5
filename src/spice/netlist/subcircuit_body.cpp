/*
 * Writes the current netlist in sub-circuit body mode into a caller-chosen file and reports only
 * whether it was written.
 */
#include "spice/netlist/subcircuit_body.h"

#include "spice/netlist/netlist_writer.h"

bool WriteSubcircuitBodyFile(const std::string& fileName) {
    return WriteSpiceNetlistTo(fileName, nmSubcircuitBody).Written;
}
