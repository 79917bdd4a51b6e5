#pragma once
// Tidying of the wire and contact tables: collinear horizontal or vertical wires
// that continue each other are joined, overlapping ones are merged or trimmed so
// that they no longer overlap, and contacts that no longer mark a junction are
// removed. Slanted wires are never touched. Deleting means state 0; the purge
// removes the records later.
#include <cstdint>

// count = the number of changes made (0 when nothing changed).
void MergeOverlappingLines(std::int32_t& count);
// True when an active contact lies exactly at (x, y); index = the last such, 0 when none.
bool ContactAt(std::int32_t x, std::int32_t y, std::int32_t& index);
