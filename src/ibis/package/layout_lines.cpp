/*
 * Reads a grid pin's recorded segments by their endpoints and tells, from the layout check boxes
 * of Ibis(), whether each kind is drawn; a ball is never drawn as a line.
 */
#include "ibis/package/layout_lines.h"

LayoutLineRole GridSegmentRole(const IbisPinCell& c, int k) {
    if (k == 1) return LayoutLineRole::Ball;
    const size_t i = static_cast<size_t>(k);
    const bool fromBall = c.SegX1[i] == c.PosX && c.SegY1[i] == c.PosY;
    // The exact compares hold because the grid layout starts leads and traces at the ball's own
    // stored position.
    const bool inLine = c.SegX2[i] == c.PosX || c.SegY2[i] == c.PosY;
    return !fromBall ? LayoutLineRole::BondWire : inLine ? LayoutLineRole::Boundary : LayoutLineRole::Lead;
}

bool LayoutLineDrawn(LayoutLineRole role) {
    const IbisState& s = Ibis();
    switch (role) {
    case LayoutLineRole::Ball: return false;
    case LayoutLineRole::Lead: return s.LayoutPinToCavity;
    case LayoutLineRole::BondWire: return s.LayoutCavityToIc;
    case LayoutLineRole::Boundary: return s.LayoutBallToBoundary;
    }
    return false;
}
