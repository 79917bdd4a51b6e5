/*
 * Converts between world units and canvas pixels using one scale for both axes and a separate
 * offset per axis, all held in Sch(). ComputeViewTransform refreshes these values and must run
 * after any change to ViewWindow or CanvasRect, before the conversions are used. Clicks arrive as
 * canvas pixels and go through ScreenToWorld, then through the hit tests. The hit tests scan the
 * symbol, wire, contact and text tables from index 1 upward, so a later entry overrides an earlier
 * one. Sums of box edges and margins are widened to 64 bits and clamped back to 32 bits, so they
 * saturate instead of wrapping.
 */
#include "schematic/view.h"

#include "schematic/tables.h"
#include "schematic/view_commands.h"
#include "util/rounding.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace {

using i64 = std::int64_t;

// Saturates rather than wraps: a 64-bit sum beyond the int32 range lands on the nearest int32
// limit.
std::int32_t ClampToInt32(i64 v) {
    return static_cast<std::int32_t>(
        std::clamp<i64>(v, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

// Pixel = v * scale + offset, held to ±32000 before rounding so that a far-off point lands on a
// fixed edge value; for example, v 100 with scale 2.5 and offset 10 gives 260.
std::int32_t WorldToScreen(std::int32_t v, double scale, double offset) {
    const long double p = static_cast<long double>(v) * scale + offset;
    return ClampToInt32(Round(std::clamp<long double>(p, -32000.0L, 32000.0L)));
}

// A world point taken from the canvas is always one the drawing can hold.
std::int32_t ScreenToWorld(std::int32_t v, double scale, double offset) {
    // The inverse of WorldToScreen: (pixel - offset) / scale, rounded, then passed through
    // ClampCoordinate.
    return ClampCoordinate(Round((static_cast<long double>(v) - offset) / scale));
}

// Every test here skips a wire slot with State 0; any other state, plain or highlighted, counts as
// present.
bool Present(const SchematicWire& w) { return w.State != 0; }

// Whether (x, y) lies within 2 units of a slanted wire's y at x, strictly inside its box.
bool NearSlantedWire(const SchematicWire& w, i64 x, i64 y) {
    const i64 minX = std::min(w.X1, w.X2), maxX = std::max(w.X1, w.X2);
    const i64 minY = std::min(w.Y1, w.Y2), maxY = std::max(w.Y1, w.Y2);
    // Passing the strict box test also means X1 != X2, so the division below never has a zero
    // divisor.
    if (!(minX < x && x < maxX && minY < y && y < maxY)) return false;
    // Linear interpolation: a wire from (0,0) to (10,20) has yAt 8 at x 4, so any y from 6 to 10
    // hits.
    const long double yAt = static_cast<long double>(w.Y1) +
                            static_cast<long double>(x - w.X1) * static_cast<long double>(w.Y2 - w.Y1) /
                                static_cast<long double>(w.X2 - w.X1);
    return std::fabs(static_cast<long double>(y) - yAt) <= 2.0L;
}

// The part of the wire hit by (x, y): ends within `endTol` (strictly when `strict`),
// the straight run within the same tolerance, a slanted wire within 2 units.
int WirePart(const SchematicWire& w, i64 x, i64 y, i64 tol, bool strict) {
    auto within = [&](i64 d) { return strict ? std::llabs(d) < tol : std::llabs(d) <= tol; };
    // Ends are tested before the run, so on a wire shorter than the tolerance a point near both
    // ends reports end 1.
    if (within(x - w.X1) && within(y - w.Y1)) return 1;
    if (within(x - w.X2) && within(y - w.Y2)) return 2;
    const i64 minX = std::min(w.X1, w.X2), maxX = std::max(w.X1, w.X2);
    const i64 minY = std::min(w.Y1, w.Y2), maxY = std::max(w.Y1, w.Y2);
    // A wire with both ends equal counts as vertical here and never reaches the slanted test.
    if (w.X1 == w.X2) return (within(x - w.X1) && minY <= y && y <= maxY) ? 3 : 0;
    if (w.Y1 == w.Y2) return (within(y - w.Y1) && minX <= x && x <= maxX) ? 4 : 0;
    return NearSlantedWire(w, x, y) ? 5 : 0;
}

// Counts UTF-8 characters by skipping continuation bytes (10xxxxxx), so a two-byte accented letter
// counts once.
int CharacterCount(const std::string& text) {
    int n = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

}  // namespace

// Both axes take the smaller of the two scales, so shapes keep their proportions. The x scale
// leaves 100 pixels of canvas width out, and a window of 5 units or less in an axis gets scale 10.
// Example: a window 0..200 by 0..100 on a canvas 0..600 by 0..400 gives sx 2.5, sy 4 and scale
// 2.5. The offsets then map the window's top-left corner onto the canvas's top-left corner.
void ComputeViewTransform() {
    SchematicState& s = Sch();
    const IntRect& v = s.ViewWindow;
    const IntRect& c = s.CanvasRect;
    const long double wx = static_cast<long double>(v.x2) - v.x1;
    const long double wy = static_cast<long double>(v.y2) - v.y1;
    const long double sx = std::fabs(wx) <= 5 ? 10.0L : (static_cast<long double>(c.x2) - c.x1 - 100) / wx;
    const long double sy = std::fabs(wy) <= 5 ? 10.0L : (static_cast<long double>(c.y2) - c.y1) / wy;
    const long double scale = std::min(sx, sy);
    s.ViewScaleX = s.ViewScaleY = static_cast<double>(scale);
    s.ViewOffsetX = static_cast<double>(c.x1 - v.x1 * scale);
    s.ViewOffsetY = static_cast<double>(c.y1 - v.y1 * scale);
}

std::int32_t WorldToScreenX(std::int32_t x) { return WorldToScreen(x, Sch().ViewScaleX, Sch().ViewOffsetX); }
std::int32_t WorldToScreenY(std::int32_t y) { return WorldToScreen(y, Sch().ViewScaleY, Sch().ViewOffsetY); }
std::int32_t ScreenToWorldX(std::int32_t x) { return ScreenToWorld(x, Sch().ViewScaleX, Sch().ViewOffsetX); }
std::int32_t ScreenToWorldY(std::int32_t y) { return ScreenToWorld(y, Sch().ViewScaleY, Sch().ViewOffsetY); }

// Divides by 5, rounds, then multiplies back: 13 becomes 2.6, then 3, then 15. A tie cannot occur
// for whole numbers.
std::int32_t SnapToGrid(std::int32_t v) { return ClampToInt32(Round(static_cast<long double>(v) / 5) * 5); }
std::int32_t ScreenToGridX(std::int32_t x) { return SnapToGrid(ScreenToWorldX(x)); }
std::int32_t ScreenToGridY(std::int32_t y) { return SnapToGrid(ScreenToWorldY(y)); }

int ZoomTextSize() {
    // d is the pixel length of one grid step: at scale 1 it is 5, giving size 6, and at scale 4 it
    // is 20, giving size 10.
    const i64 d = static_cast<i64>(WorldToScreenX(5)) - WorldToScreenX(0);
    if (d < 7) return 6;
    if (d < 10) return 8;
    if (d >= 30) return 12;
    return 10;
}

void ScrollViewX(int direction) {
    IntRect& v = Sch().ViewWindow;
    // The step is a sixth of the width but at least 10 units; a window 300 wide moves by 50.
    const i64 step = std::max<i64>(10, std::llabs(static_cast<i64>(v.x2) - v.x1) / 6);
    const i64 d = direction == 1 ? step : -step;
    v.x1 = ClampToInt32(v.x1 + d);
    v.x2 = ClampToInt32(v.x2 + d);
    ComputeViewTransform();
    RedrawSchematic();
}

void ScrollViewY(int direction) {
    IntRect& v = Sch().ViewWindow;
    // The step is a sixth of the height with no lower bound; a view 600 tall moves by 100.
    const i64 step = std::llabs(static_cast<i64>(v.y2) - v.y1) / 6;
    const i64 d = direction == 1 ? step : -step;
    v.y1 = ClampToInt32(v.y1 + d);
    v.y2 = ClampToInt32(v.y2 + d);
    ComputeViewTransform();
    RedrawSchematic();
}

void ComputeSchematicBox() {
    SchematicState& s = Sch();
    // The box starts from EmptyBoxLow/EmptyBoxHigh, and each present item widens it. Symbols add
    // their boxes, wires add both ends, contacts add their points, and texts add a 40 by 10 area
    // from their anchor.
    i64 x1 = EmptyBoxLow, y1 = EmptyBoxLow, x2 = EmptyBoxHigh, y2 = EmptyBoxHigh;
    auto take = [&](i64 lx, i64 ly, i64 hx, i64 hy) {
        x1 = std::min(x1, lx);
        y1 = std::min(y1, ly);
        x2 = std::max(x2, hx);
        y2 = std::max(y2, hy);
    };
    for (const auto& [i, p] : ActiveRecords(s.Symbols, s.SymbolCount)) take(p.Box.x1, p.Box.y1, p.Box.x2, p.Box.y2);
    for (int i = 1; i <= s.WireCount; ++i) {
        const SchematicWire& w = s.Wires[i];
        if (!Present(w)) continue;
        take(w.X1, w.Y1, w.X1, w.Y1);
        take(w.X2, w.Y2, w.X2, w.Y2);
    }
    for (int i = 1; i <= s.ContactCount; ++i) {
        const SchematicContact& c = s.Contacts[i];
        if (c.State != 0) take(c.X, c.Y, c.X, c.Y);
    }
    for (int i = 1; i <= s.TextCount; ++i) {
        const SchematicText& t = s.Texts[i];
        if (t.Active != 0) take(t.X, t.Y, static_cast<i64>(t.X) + 40, static_cast<i64>(t.Y) + 10);
    }
    // The collected extent is used only when it is inverted by no more than 20 units in either
    // axis; otherwise DefaultViewWindow is taken.
    if (x2 >= x1 - 20 && y2 >= y1 - 20)
        s.SchematicBox = {ClampToInt32(x1), ClampToInt32(y1), ClampToInt32(x2), ClampToInt32(y2)};
    else
        s.SchematicBox = s.DefaultViewWindow;
}

bool PointInRect(std::int32_t x, std::int32_t y, std::int32_t left, std::int32_t top, std::int32_t right,
                 std::int32_t bottom) {
    return left <= x && x <= right && top <= y && y <= bottom;
}

// The canvas point is converted to world units and tested against the box shrunk by 2 on each
// side, so a click on a box edge does not select. The test reads x1/y1 as the low corner.
bool FindSymbolAt(std::int32_t x, std::int32_t y, int& symbol) {
    SchematicState& s = Sch();
    const i64 wx = ScreenToWorldX(x), wy = ScreenToWorldY(y);
    symbol = 0;
    for (const auto& [i, p] : ActiveRecords(s.Symbols, s.SymbolCount))
        if (p.Box.x1 + 2LL <= wx && wx <= p.Box.x2 - 2LL && p.Box.y1 + 2LL <= wy && wy <= p.Box.y2 - 2LL) symbol = i;
    return symbol != 0;
}

// Sorts the corners itself, so a box with swapped corners still matches, and points on the edges
// count.
bool FindSymbolBoxAt(std::int32_t x, std::int32_t y, int& symbol) {
    SchematicState& s = Sch();
    const std::int32_t wx = ScreenToWorldX(x), wy = ScreenToWorldY(y);
    symbol = 0;
    for (const auto& [i, p] : ActiveRecords(s.Symbols, s.SymbolCount))
        if (PointInRect(wx, wy, std::min(p.Box.x1, p.Box.x2), std::min(p.Box.y1, p.Box.y2),
                        std::max(p.Box.x1, p.Box.x2), std::max(p.Box.y1, p.Box.y2)))
            symbol = i;
    return symbol != 0;
}

bool FindSymbolNear(std::int32_t x, std::int32_t y, int& symbol) {
    SchematicState& s = Sch();
    symbol = 0;
    for (const auto& [i, p] : ActiveRecords(s.Symbols, s.SymbolCount))
        if (p.Box.x1 - 2LL <= x && x <= p.Box.x2 + 2LL && p.Box.y1 - 2LL <= y && y <= p.Box.y2 + 2LL) symbol = i;
    return symbol != 0;
}

// Scans every slot, inactive ones included. symbol ends as the last slot whose widened box holds
// the point, even when that symbol has no pin there, in which case the result is false.
bool FindPinAt(std::int32_t x, std::int32_t y, int& symbol, int& node, int& pin) {
    SchematicState& s = Sch();
    symbol = 0;
    node = -1;
    pin = 0;
    for (int i = 1; i <= s.SymbolCount; ++i) {
        const PlacedSymbol& p = s.Symbols[i];
        if (!(p.Box.x1 - 1LL <= x && x <= p.Box.x2 + 1LL && p.Box.y1 - 1LL <= y && y <= p.Box.y2 + 1LL)) continue;
        symbol = i;
        for (int k = 1; k <= p.PinCount; ++k) {
            const SymbolPin& q = p.Pins[k];
            if (std::llabs(static_cast<i64>(q.X) - x) <= 1 && std::llabs(static_cast<i64>(q.Y) - y) <= 1) {
                pin = k;
                node = q.Node;
            }
        }
    }
    return pin != 0;
}

bool TextHit(int text, std::int32_t x, std::int32_t y) {
    const SchematicText& t = Sch().Texts[text];
    const i64 tx = WorldToScreenX(t.X), ty = WorldToScreenY(t.Y);
    const i64 px = WorldToScreenX(x), py = WorldToScreenY(y);
    // The text's area in pixels is 8 per character plus 8 wide and twice the font size high, with
    // 8 pixels of slack to the left and 4 above and below; "abc" is 32 pixels wide.
    const i64 w = 8LL * CharacterCount(t.Text) + 8;
    const i64 h = 2LL * ZoomTextSize();
    return tx - 8 <= px && px <= tx + w && ty - 4 <= py && py <= ty + h + 4;
}

bool FindTextAt(std::int32_t x, std::int32_t y, int& text) {
    SchematicState& s = Sch();
    const std::int32_t wx = ScreenToWorldX(x), wy = ScreenToWorldY(y);
    text = 0;
    for (int i = 1; i <= s.TextCount; ++i)
        if (s.Texts[i].Active != 0 && TextHit(i, wx, wy)) text = i;
    return text != 0;
}

// The pick tolerance is GridStep world units, compared strictly: with GridStep 5, a point 4 units
// from an end hits but one 5 units away does not.
bool FindLineEndAt(std::int32_t x, std::int32_t y, int& wire, int& part) {
    SchematicState& s = Sch();
    const i64 wx = ScreenToWorldX(x), wy = ScreenToWorldY(y);
    wire = 0;
    part = 0;
    for (int i = 1; i <= s.WireCount; ++i) {
        const SchematicWire& w = s.Wires[i];
        if (!Present(w)) continue;
        const int p = WirePart(w, wx, wy, s.GridStep, true);
        if (p != 0) {
            wire = i;
            part = p;
        }
    }
    return wire != 0;
}

bool PointOnWire(int wire, std::int32_t x, std::int32_t y, int& part) {
    const SchematicWire& w = Sch().Wires[wire];
    // An absent wire gives part 0 without being measured.
    part = Present(w) ? WirePart(w, x, y, 2, false) : 0;
    return part != 0;
}

bool WireTouchesRect(int wire, std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom) {
    const SchematicWire& w = Sch().Wires[wire];
    if (!Present(w)) return false;
    // Only the wire's bounding box is compared, so a slanted wire whose box overlaps a corner of
    // the rectangle counts even when the line itself passes outside.
    return std::min(w.X1, w.X2) <= right && std::max(w.X1, w.X2) >= left && std::min(w.Y1, w.Y2) <= bottom &&
           std::max(w.Y1, w.Y2) >= top;
}

bool WireInsideRect(int wire, std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom) {
    const SchematicWire& w = Sch().Wires[wire];
    if (!Present(w)) return false;
    return left <= std::min(w.X1, w.X2) && std::max(w.X1, w.X2) <= right && top <= std::min(w.Y1, w.Y2) &&
           std::max(w.Y1, w.Y2) <= bottom;
}

bool ClipToCanvas(std::int32_t& x1, std::int32_t& y1, std::int32_t& x2, std::int32_t& y2) {
    const IntRect& c = Sch().CanvasRect;
    // A rectangle is rejected only when it lies wholly outside the canvas; the overlap test reads
    // x1 and y1 as the low corner.
    if (x2 < c.x1 || x1 > c.x2 || y2 < c.y1 || y1 > c.y2) return false;
    x1 = std::clamp(x1, c.x1, c.x2);
    x2 = std::clamp(x2, c.x1, c.x2);
    y1 = std::clamp(y1, c.y1, c.y2);
    y2 = std::clamp(y2, c.y1, c.y2);
    return true;
}
