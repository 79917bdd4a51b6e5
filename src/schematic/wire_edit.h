#pragma once
// Drawing of the non-symbol items: wires between a press and a release point,
// dragging a wire end, contacts (junction dots) and free texts; and smart line
// editing, which keeps the wiring canonical: straight wires are cut where another
// wire ends on them, contacts no wire passes through go, and contacts are added at
// every T junction and wherever three wire ends meet.
#include <cstdint>
#include <string>

// A wire from the press to the release point (canvas points): snapped to the grid
// unless any angle is allowed; straight, 45 degrees up to 10 units, or a route of
// three segments between two symbols; then merging, junctions and smart editing.
void AddLineAtMouse(std::int32_t pressX, std::int32_t pressY, std::int32_t releaseX, std::int32_t releaseY);

// A contact at ClickPoint (snapped to the grid when GridStep is above 4).
void ConnectAtClick();

// The text hit at the canvas point gets the new text; when none is hit a new text
// item is added there. Then the command texts are scanned again.
void AddTextAtClick(std::int32_t x, std::int32_t y, const std::string& text);

// Moves a text by the world difference of the two canvas points (not snapped).
void MoveText(int text, std::int32_t lastX, std::int32_t lastY, std::int32_t newY, std::int32_t newX);

// Moves the part Sch().LineEndKind names (1 first end, 2 second end, 3 or 4 the
// whole wire) by the grid-snapped difference of the two canvas points; an end
// keeps the wire straight unless any angle is allowed; perpendicular wires meeting
// the moved ends follow.
void MoveLineEnd(int wire, std::int32_t lastX, std::int32_t lastY, std::int32_t newY, std::int32_t newX);

// The perpendicular wires whose ends meet the moved ends of wire follow them.
void DragAttachedWires(int wire, std::int32_t dx, std::int32_t dy, int kind);

// Contacts at the junctions of one wire with the others; for every wire.
void AddJunctionContacts(int wire);
void AddAllJunctionContacts();

// One pass cutting straight wires where another wire ends strictly inside them;
// cuts = the number made. A cut whose new piece does not fit the wire table is
// not made: the wire stays whole.
void SplitWiresAtJunctions(std::int32_t& cuts);
// Deletes the contacts that no present wire passes through.
void RemoveLooseContacts();
// With "Smart line editing" on: cut passes until none cuts (at most 9), loose
// contacts removed, junction contacts added.
void SmartEditLines();
