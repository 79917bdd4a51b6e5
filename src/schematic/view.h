#pragma once
// The mapping between world units and canvas pixels (ViewWindow shown inside
// CanvasRect), the 5-unit placement grid, scrolling, the extent of the drawing
// and the hit tests by which clicks find symbols, pins, texts and wires.
// All roundings are half to even.
#include <cstdint>

// Recomputes ViewScaleX/Y and ViewOffsetX/Y from ViewWindow and CanvasRect.
void ComputeViewTransform();
std::int32_t WorldToScreenX(std::int32_t x);  // clamped to +-32000 pixels before rounding
std::int32_t WorldToScreenY(std::int32_t y);
std::int32_t ScreenToWorldX(std::int32_t x);
std::int32_t ScreenToWorldY(std::int32_t y);  // both clamped to +-CoordinateLimit
std::int32_t SnapToGrid(std::int32_t v);  // nearest multiple of 5
std::int32_t ScreenToGridX(std::int32_t x);
std::int32_t ScreenToGridY(std::int32_t y);
// Font size of canvas texts for the present zoom: 6, 8, 10 or 12.
int ZoomTextSize();

// Moves the view by a sixth of its size (at least 10 units across); direction 1
// moves right / down, any other value left / up. Then the canvas is redrawn.
void ScrollViewX(int direction);
void ScrollViewY(int direction);
// SchematicBox := the extent of the active items, or DefaultViewWindow when none.
void ComputeSchematicBox();

// Hit tests. Each returns false and index 0 when nothing matches; "last" means
// the highest table index that matches.
bool PointInRect(std::int32_t x, std::int32_t y, std::int32_t left, std::int32_t top, std::int32_t right,
                 std::int32_t bottom);
// Canvas point: the last active symbol whose box shrunk by 2 contains it.
bool FindSymbolAt(std::int32_t x, std::int32_t y, int& symbol);
// Canvas point: the last active symbol whose box (corners in either order) contains it.
bool FindSymbolBoxAt(std::int32_t x, std::int32_t y, int& symbol);
// World point: the last active symbol whose box widened by 2 contains it.
bool FindSymbolNear(std::int32_t x, std::int32_t y, int& symbol);
// World point: for every symbol (active or not) whose box widened by 1 contains it,
// the symbol, and every pin within 1 unit of it gives pin and node; later matches
// win. True when a pin was found; node is -1 when none.
bool FindPinAt(std::int32_t x, std::int32_t y, int& symbol, int& node, int& pin);
// Canvas point: the last active text item hit by TextHit.
bool FindTextAt(std::int32_t x, std::int32_t y, int& text);
// World point against the text's drawn area, compared in canvas pixels.
bool TextHit(int text, std::int32_t x, std::int32_t y);
// Canvas point: the last active wire hit with tolerance GridStep. part: 1 first
// end, 2 second end, 3 on a vertical wire, 4 on a horizontal one, 5 on a slanted one.
bool FindLineEndAt(std::int32_t x, std::int32_t y, int& wire, int& part);
// World point on one active wire with a tolerance of 2; parts as FindLineEndAt.
bool PointOnWire(int wire, std::int32_t x, std::int32_t y, int& part);
// The active wire's bounding box and the rectangle overlap (touching counts).
bool WireTouchesRect(int wire, std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom);
// The active wire lies wholly inside the rectangle (edges included).
bool WireInsideRect(int wire, std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom);
// False when the pixel rectangle lies wholly outside CanvasRect; otherwise clips
// it to CanvasRect and returns true.
bool ClipToCanvas(std::int32_t& x1, std::int32_t& y1, std::int32_t& x2, std::int32_t& y2);
