#include "spice/netlist/subcircuit_body.h"

#include "spice/netlist/netlist_writer.h"
#include "spice/run/spice_globals.h"

bool WriteSubcircuitBodyFile(const std::string& fileName) {
    SpiceGlobals& g = Spice();
    const std::string kept = g.NetlistName;
    g.NetlistName = fileName;
    struct Restore {
        std::string& name;
        std::string value;
        ~Restore() { name = value; }
    } restore{g.NetlistName, kept};
    return WriteSpiceNetlist(nmSubcircuitBody).Written;
}
