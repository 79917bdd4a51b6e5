#pragma once
// The independent and controlled sources of the netlist's first section: supply,
// voltage and current sources with their DC, AC, pulse, sine and piecewise-linear
// forms, push buttons, operational amplifiers, multipliers, voltage-controlled
// and behavioural sources, and the digital light's print entry.
#include <string>

class NetlistRun;

// Writes the lines of symbol `index` when its kind is a source; other kinds write
// nothing. Returns true when the kind is one of the source kinds.
bool WriteSourceElement(NetlistRun& run, int index);

// The behavioural-source text with %1..%4 replaced by the nodes of pins 1..4; a
// '%' followed by anything else is dropped with that character, a '%' at the end
// alone.
std::string ExpandNodeTemplate(const std::string& text, int n1, int n2, int n3, int n4);
