#pragma once
// Helpers shared by the element families of the netlist (probes, passives,
// interconnects, active devices).
#include <string>

class NetlistRun;
struct PlacedSymbol;

// True when the netlist is the WinSPICE/ngspice dialect written for ngspice,
// which needs a few forms of its own.
bool NgspiceNetlist(const NetlistRun& run);

// True when a number text ends with its own scale letter (2p, 10n, 1.5k).
bool CarriesScaleLetter(const std::string& text);
// A number text in a field of a fixed unit: the unit letter(s) appended, unless
// the text carries its own scale letter, which then gives the value already.
std::string WithUnit(const std::string& number, const std::string& unit);
// Property k as a value of that unit: a number text through WithUnit, any other
// text through the value format (a parameter expression in braces).
std::string UnitValue(const NetlistRun& run, const PlacedSymbol& s, int k, const std::string& unit);

// Refuses the run when a measurement table of `capacity` entries already holds
// `size` of them.
void CheckCapacity(size_t size, int capacity, const std::string& what, const PlacedSymbol& s);
