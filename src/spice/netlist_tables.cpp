/*
 * Turns a full measurement table into a NetlistRefusal whose text gives the capacity and the
 * table's name.
 */
#include "spice/netlist_tables.h"

#include "spice/netlist_writer.h"

void RefuseFullTable(const std::string& what, std::size_t capacity) {
    throw NetlistRefusal("more than " + std::to_string(capacity) + " " + what);
}
