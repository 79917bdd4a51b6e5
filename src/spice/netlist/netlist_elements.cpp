/*
 * Helpers the element writers share: ngspice detection from the chosen simulator and the SPICE
 * dialect, unit suffixes for plain number texts, and the refusal of a run when a measurement table
 * is full. WithUnit and UnitValue rely on CarriesScaleLetter, so "10" in a nanohenry field becomes
 * "10n" while "10n" stays as written.
 */
#include "spice/netlist/netlist_elements.h"

#include "schematic/tables.h"
#include "spice/netlist/netlist_writer.h"
#include "spice/run/simulator.h"
#include "spice/run/simulator_config.h"
#include "util/eng_number.h"

bool NgspiceNetlist(const NetlistRun& run) {
    const Simulator* chosen = ChosenSimulator();
    return run.SpiceDialect() && chosen && chosen->Id == SimulatorId::Ngspice;
}

bool CarriesScaleLetter(const std::string& text) {
    if (!IsNumberText(text) || text.empty()) return false;
    const char c = text.back();
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

std::string WithUnit(const std::string& number, const std::string& unit) {
    return CarriesScaleLetter(number) ? number : number + unit;
}

std::string UnitValue(const NetlistRun& run, const PlacedSymbol& s, int k, const std::string& unit) {
    const std::string& text = s.Props[k];
    return IsNumberText(text) ? WithUnit(text, unit) : run.Fmt(s, k);
}

// The test is size >= capacity, so the call made with a full table refuses: with capacity 8 and 8
// entries stored, the ninth entry throws NetlistRefusal.
void CheckCapacity(size_t size, int capacity, const std::string& what, const PlacedSymbol& s) {
    if (static_cast<int>(size) >= capacity)
        throw NetlistRefusal("more than " + std::to_string(capacity) + " " + what + " (" + s.SymbolName + ")");
}
