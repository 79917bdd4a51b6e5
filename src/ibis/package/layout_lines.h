#pragma once
// What the segments a layout records for a pin stand for: the grid layout
// records every segment whatever its check boxes say, and the drawings (the
// package symbol, the 3-D viewer) draw those the check boxes ask for.
#include "ibis/reader/ibis_tables.h"

enum class LayoutLineRole { Ball, Lead, BondWire, Boundary };

// Segment k (1..SegmentCount) of a cell of a grid package: the first is its
// ball; one starting at the ball is its lead to the cavity or, when it ends in
// line with the ball, its trace to the package edge; one starting elsewhere is
// the bond wire.
LayoutLineRole GridSegmentRole(const IbisPinCell& c, int k);
// Whether a line of that role is drawn under the layout's check boxes.
bool LayoutLineDrawn(LayoutLineRole role);
