#pragma once
// Geometric operations on the items inside the rectangle from PressPoint to the
// world point of ClickPoint: a quarter turn right or left and a mirror in x or y,
// about the rectangle's centre snapped to the grid; and the recolouring of the
// symbols inside a rectangle. Texts never take part.
#include <cstdint>

void RotateSelectionRight();
void RotateSelectionLeft();
// Turns one symbol a quarter right (clockwise on the canvas) about (cx, cy);
// indices outside 1..SymbolCount, and a turn that would take a point beyond the
// coordinate range, do nothing (false). Does not redraw.
bool RotateSymbolRight(int symbol, std::int32_t cx, std::int32_t cy);
// axis 0 mirrors x, 1 mirrors y.
void FlipSelection(int axis);
// Gives the colour letter of ChosenSymbolColour to every present symbol inside
// the rectangle of the two canvas points (corners in either order).
void ColorSymbolsInRect(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2);
