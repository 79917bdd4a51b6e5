#pragma once
// The scan elements of a schematic: the placed symbols whose currents the
// near-field scan models as straight current elements (dipoles). The dipole
// table, the netlist's scan print files and their reader all take the same list,
// so the k-th printed column is the k-th dipole's current.
#include <string>
#include <vector>

// The dipole model holds at most this many elements; later ones are not listed.
constexpr int MaxScanElements = 300;

struct ScanElement {
    int Slot = 0;               // the symbol's slot in the table
    bool Interconnect = false;  // a radiating interconnect; otherwise a scan inductor
    std::string Name;           // the instance name
};

// Active inductors whose property 2 is exactly "scan", in table order, then
// every active radiating interconnect, in table order; at most MaxScanElements.
std::vector<ScanElement> ScanElementList();

// The element name the netlist writes for the inductor in a slot: its instance
// name when that begins with L, otherwise "L" and the inductor's number among
// the active inductors in table order (CountedElementName).
std::string InductorElementName(int slot);

// The signal the netlist prints for an element's current: the inductor's own
// branch current, or the current through an interconnect's inductance; names as
// the netlist writes them (NetlistName).
std::string ScanCurrentSignal(const ScanElement& e);
// The signal of the current charging the element's capacitance: the difference
// of the interconnect's end currents; always 0 for an inductor.
std::string ScanChargeSignal(const ScanElement& e);

// A scan print file holds at most this many signals; the netlist splits longer
// lists over companion files.
constexpr int ScanSignalsPerFile = 30;
// File j (1-based) of a split print: file 1 is `first`; file j >= 2 is `first`
// without its last four characters, then "_", j - 1 and ".txt".
std::string ScanCompanionFile(const std::string& first, int j);
// The scan print files that belong to a result file: its name without the last
// four characters followed by "_I.txt" (currents) or "_Q.txt" (charging currents).
std::string ScanCurrentFile(const std::string& resultFile);
std::string ScanChargeFile(const std::string& resultFile);
// The number of files a list of n signals takes: ceil(n / 30).
int ScanFileCount(int n);
