#pragma once
// Node extraction: every wire, contact and symbol pin of the drawing receives an
// electrical node number, purely from geometry (pins on wires, wires joined at
// their ends or through a junction dot, coinciding pins), plus two naming rules:
// ground symbols give node 0 and node labels of one name (case ignored) share a
// node. Nodes are named "w" + number, after the pin of an input or output port,
// or after a node label. Two checks then report what could not be connected.
//
// The extraction works on the whole connected net at once, with an explicit work
// list (no recursion): the result does not depend on the order of the tables, and
// thousands of chained wires cannot exhaust the stack.
#include <cstdint>
#include <string>

// Purges deleted items, numbers the nodes and names them; sets CircuitExtracted
// when the schematic holds a symbol; sets CircuitName; scans the command texts.
// A node table that runs full shows "Too many nodes.".
void ExtractCircuit();

// Marks (State 2, drawn white) and counts the wires not joined at both ends, and
// the first node label whose name no other label carries and whose pin is joined
// to nothing (Active 2); a single label on a wire or a pin names its node and does
// not float. err becomes 13 when anything floats, and the view moves to the last
// item found.
void CheckFloatingLines(std::int32_t& err, std::int32_t& count);

// Counts the pins whose node no pin of another symbol shares (the view moves to
// the last one); noGround is true when no pin of a circuit symbol lies on node 0
// (the pins of information symbols do not count as a ground).
void CheckFloatingNodes(bool& found, bool& noGround, std::int32_t& count);


// Test 1 of the extraction: the pin lies on the present wire (at an end, along a
// straight wire, or within 2 units of a slanted wire's y strictly inside its box).
// end: 1 or 2 when the pin is on that end, else 0.
bool PinOnWire(std::int32_t px, std::int32_t py, int wire, int& end);
