/*
 * Draws the schematic's wires, contacts, texts and symbols on the drawing canvas, converting each
 * world coordinate with WorldToScreenX/Y, and reads and sets the per-symbol display bits in Vis.
 * DrawAllItems goes through the tables; DrawSymbol draws the figure lines, then the value texts
 * and pins, which are skipped while a symbol is dragged. Colours follow each item's state and the
 * symbol's colour letter, and PrintColours switches everything to black on white. DrawPin sizes
 * pin squares and places labels by the GridStep that DrawGrid last stored.
 */
#include "schematic/drawing.h"

#include "schematic/symbol_kinds.h"
#include "schematic/view.h"
#include "util/minmax.h"
#include "util/rounding.h"

#include <algorithm>
#include <string>

namespace {

using namespace plat;  // colour constants

// The light blue and purple of the symbol colour letters.
constexpr TColor LightBlue = RGBColor(0x60, 0x60, 0xFF);
constexpr TColor SymbolPurple = RGBColor(0xC0, 0x20, 0xC0);

// Bit values inside PlacedSymbol::Vis; other bits are left untouched by the setters below.
constexpr std::uint16_t VisPinNames = 1, VisPropertyText = 2, VisPinNumbers = 64;

void SetBit(PlacedSymbol& p, std::uint16_t bit, bool on) {
    // The cast is needed because | and & promote to int and ~bit has its high bits set. For
    // example, clearing bit 2 from Vis 67 (1+2+64) gives 65.
    p.Vis = static_cast<std::uint16_t>(on ? (p.Vis | bit) : (p.Vis & ~bit));
}

// Writes a text (cut to 255 characters) with the canvas's current font and brush.
void Out(CanvasPort& c, int x, int y, const std::string& text) { c.TextOut(x, y, ShortText(text)); }

// Pin numbers and node numbers are shown as "(n)"; for example, n = 3 gives "(3)" and an
// unnumbered node -1 gives "(-1)".
std::string Parenthesised(int n) {
    std::string text(1, '(');
    text.append(std::to_string(n));
    text.push_back(')');
    return text;
}

// These four kinds show W, L and a third property on three lines instead of one value text.
bool IsMos(std::int32_t kind) { return kind == skNmos || kind == skPmos || kind == skNmos4 || kind == skPmos4; }

// The value text of a voltage source: by the analysis, else by its waveform page.
std::string VoltageSourceText(const PlacedSymbol& p) {
    // In analysis kind 2, the source shows its Props[2] value whatever its waveform page. Props[9]
    // holds the page as text, and an unknown page gives an empty text.
    if (Sch().AnalysisKind == 2) return "vac=" + p.Props[2];
    const std::string& page = p.Props[9];
    if (page == "0") return "vdc=" + p.Props[1];
    if (page == "1") return "pulse " + p.Props[8] + "n";
    if (page == "2") return "Sin " + p.Props[6] + " MHz";
    if (page == "3") return "Pwl " + p.Props[4];
    return {};
}

std::string CurrentSourceText(const PlacedSymbol& p) {
    const std::string& page = p.Props[9];
    if (page == "0") return "idc=" + p.Props[1];
    if (page == "1") return p.Props[1];
    if (page == "2") return "pwl " + p.Props[4];
    return {};
}

// The one value text of the kinds that show one, at (tx, tv); false for other kinds.
bool ValueText(const PlacedSymbol& p, std::string& text) {
    const auto& P = p.Props;
    switch (p.Kind) {
    case skVoltageProbe: text = P[1] == "1" ? "dB" : "lin"; return true;
    case skTLine: text = "Z0=" + P[1] + " TD=" + P[2] + "n"; return true;
    case skRlc: text = "L=" + P[4] + "mm"; return true;
    case skInterco: text = "R=" + P[1] + "ohm  L=" + P[2] + "nH  C=" + P[3] + "pF"; return true;
    case skCapacitorHF: text = P[3]; return true;
    case skResistorHF: text = P[1]; return true;
    case skInductorHF: text = P[2]; return true;
    case skCapacitor:
    case skResistor:
    case skInductor:
    case skNodeArrow:
    case skVcvs:
    case skVcis:
    case skBElement: text = P[1]; return true;
    case skMutual: text = P[1] + " " + P[2] + " K=" + P[3]; return true;
    case skVoltageSource: text = VoltageSourceText(p); return true;
    case skCurrentSource: text = CurrentSourceText(p); return true;
    default: return false;
    }
}

// Pin states 2 and 3 override the pin kind letter. A pin kind with no colour of its own takes the
// symbol's colour.
TColor PinColour(const SymbolPin& pin, TColor symbolColour) {
    if (pin.State == 2) return clWhite;
    if (pin.State == 3) return clFuchsia;
    switch (pin.PinKind) {
    case '+': return clRed;
    case '-': return clBlue;
    case '?': return clGray;
    case 'O': return clYellow;
    default: return symbolColour;
    }
}

void DrawPin(CanvasPort& c, const PlacedSymbol& p, int index, TColor symbolColour) {
    const SchematicState& s = Sch();
    const SymbolPin& pin = p.Pins[index];
    const bool print = PrintColours();
    // In print colours every pin is gray, whatever its state or kind.
    const TColor pen = print ? clGray : PinColour(pin, symbolColour);
    c.SetPenColor(pen);
    if (print) {
        c.SetFontColor(clBlack);
        c.SetBrushColor(clWhite);
    } else {
        c.SetBrushColor(clBlack);
        c.SetFontColor(s.EditMode == EditModeViewNode ? clYellow : clWhite);
    }
    // A grid step above 9 (10 or 25) gives a 5×5 pixel square; a step of 1 or 5 gives a 7×7
    // square.
    const int half = s.GridStep > 9 ? 2 : 3;
    const int px = WorldToScreenX(pin.X), py = WorldToScreenY(pin.Y);
    std::int32_t x1 = px - half, y1 = py - half, x2 = px + half, y2 = py + half;
    // In node view the pin shows its node number instead of its name or index, in blue when it is
    // node 0.
    if (s.EditMode == EditModeViewNode) {
        if (pin.Node == 0) c.SetFontColor(clBlue);
        Out(c, px + 2, y1 + 5, Parenthesised(pin.Node));
    } else {
        std::string label;
        if (ShowsPinNames(p)) label = pin.Name;
        // With both flags set, the name and index are joined; for example, name "a" at index 2
        // gives "a(2)".
        if (ShowsPinNumbers(p)) label += Parenthesised(index);
        if (!label.empty()) Out(c, px + 2, s.GridStep > 9 ? y1 - 1 : y1 + 5, label);
    }
    // ClipToCanvas takes the corners by reference, and the square is drawn only when it returns
    // true.
    if (s.ShowPinRectangles && ClipToCanvas(x1, y1, x2, y2)) {
        CanvasSolidRect(x1, y1, x2, y2, pen);
        // The extra outline marks pin 1 of an inductor. It is drawn when the global option is on
        // or the inductor's Props[2] is "scan".
        if (index == 1 && p.Kind == skInductor && (s.ShowFirstInductorNode || p.Props[2] == "scan"))
            CanvasRectOutline(x1 - 2, y1 - 2, x2 + 1, y2 + 1);
    }
}

}  // namespace

bool PrintColours() { return Sch().EditMode == EditModePrint || Sch().MonochromeView; }

// Lower-case letters give the same colours as upper-case ones.
TColor SymbolColour(char letter) {
    switch (letter) {
    case 'B': case 'b': return LightBlue;
    case 'P': case 'p': return SymbolPurple;
    case 'R': case 'r': return clRed;
    case 'Y': case 'y': return clYellow;
    default: return clLime;
    }
}

bool ShowsPinNames(const PlacedSymbol& p) { return (p.Vis & VisPinNames) != 0; }
bool ShowsPropertyText(const PlacedSymbol& p) { return (p.Vis & VisPropertyText) != 0; }
bool ShowsPinNumbers(const PlacedSymbol& p) { return (p.Vis & VisPinNumbers) != 0; }
void SetShowPinNames(PlacedSymbol& p, bool on) { SetBit(p, VisPinNames, on); }
void SetShowPropertyText(PlacedSymbol& p, bool on) { SetBit(p, VisPropertyText, on); }
void SetShowPinNumbers(PlacedSymbol& p, bool on) { SetBit(p, VisPinNumbers, on); }

void AddOutlineSegment(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
    std::vector<IntRect>& outline = Sch().GroupOutline;
    const IntRect segment{x1, y1, x2, y2};
    // The cap is checked before the linear duplicate search. Once MaxGroupOutline segments are
    // listed, new ones are dropped silently.
    if (outline.size() >= static_cast<size_t>(MaxGroupOutline)) return;
    if (std::find(outline.begin(), outline.end(), segment) != outline.end()) return;
    outline.push_back(segment);
}

void DrawWire(int wire) { DrawWireMode(wire, true); }
void EraseWire(int wire) { DrawWireMode(wire, false); }

void DrawWireMode(int wire, bool draw) {
    CanvasPort* c = DrawingCanvas();
    const SchematicState& s = Sch();
    const SchematicWire* w = s.Wires.Get(wire);
    // State 0 marks an absent wire, and it is not drawn.
    if (!c || !w || w->State == 0) return;
    const IntRect& v = s.ViewWindow;
    // Skips a wire whose box lies wholly outside ViewWindow. A wire that only touches the window's
    // edge is also skipped.
    if (std::min(w->X1, w->X2) >= v.x2 || std::min(w->Y1, w->Y2) >= v.y2 || std::max(w->X1, w->X2) <= v.x1 ||
        std::max(w->Y1, w->Y2) <= v.y1)
        return;
    // Erasing draws in MaskNotPen mode, which removes the pen colour's bits from the pixels
    // instead of painting black.
    c->SetPenMode(draw ? PortPenMode::Copy : PortPenMode::MaskNotPen);
    // State 2 is the highlight that CheckFloatingLines sets, shown in white; state 3 is red, and
    // any other present state is aqua.
    TColor colour = w->State == 2 ? clWhite : w->State == 3 ? clRed : clAqua;
    if (PrintColours()) colour = clBlack;
    c->SetPenColor(colour);
    const int x1 = WorldToScreenX(w->X1), y1 = WorldToScreenY(w->Y1);
    const int x2 = WorldToScreenX(w->X2), y2 = WorldToScreenY(w->Y2);
    CanvasLine(x1, y1, x2, y2);
    if (w->State == 3 && s.MonochromeView) {  // thicker, so the error shows without colour
        CanvasLine(x1 + 1, y1, x2 + 1, y2);
        CanvasLine(x1, y1 + 1, x2, y2 + 1);
    }
}

// Unlike the wire test, the window bounds here are inclusive. The contact is drawn as a 5×5 pixel
// square.
void DrawContact(int contact) {
    const SchematicState& s = Sch();
    const SchematicContact* k = s.Contacts.Get(contact);
    if (!DrawingCanvas() || !k || k->State == 0) return;
    const IntRect& v = s.ViewWindow;
    if (k->X < v.x1 || k->X > v.x2 || k->Y < v.y1 || k->Y > v.y2) return;
    TColor colour = k->State == 2 ? clWhite : k->State == 3 ? clRed : clLime;
    if (PrintColours()) colour = clBlack;
    const int x = WorldToScreenX(k->X), y = WorldToScreenY(k->Y);
    CanvasSolidRect(x - 2, y - 2, x + 2, y + 2, colour);
}

void DrawText(int text) {
    const SchematicText* t = Sch().Texts.Get(text);
    if (!DrawingCanvas() || !t || t->Active == 0) return;
    const bool print = PrintColours();
    const int x = WorldToScreenX(t->X), y = WorldToScreenY(t->Y);
    CanvasText(x, y, t->Text, clWhite, print);
    // A text with Command 1 is drawn three times, each shifted one pixel further. The last copy is
    // yellow on screen and black in print.
    if (t->Command == 1) {
        CanvasText(x + 1, y + 1, t->Text, clWhite, print);
        CanvasText(x + 2, y + 2, t->Text, print ? clBlack : clYellow, print);
    }
}

void DrawSymbol(int symbol) {
    CanvasPort* c = DrawingCanvas();
    const SchematicState& s = Sch();
    const PlacedSymbol* p = s.Symbols.Get(symbol);
    if (!c || !p || p->Active == 0) return;
    c->SetPenMode(PortPenMode::Copy);
    c->SetPenStyle(PortPenStyle::Solid);
    c->SetBrushColor(clBlack);
    c->SetFontColor(clWhite);
    const int size = ZoomTextSize();
    // An enlarged font is 1.4 times the zoom size, rounded; for example, 10 becomes 14.
    c->SetFontSize(s.EnlargeSymbolText ? RoundToInt(size * 1.4L) : size);

    const bool print = PrintColours();
    const TColor colour = SymbolColour(p->Colour);
    // Active 3 draws the figure gray on screen; print colours always use black.
    c->SetPenColor(print ? clBlack : p->Active == 3 ? clGray : colour);
    // FigureLines and Pins are indexed from 1 up to their counts.
    for (int i = 1; i <= p->FigureLineCount; ++i) {
        const SymbolFigureLine& f = p->FigureLines[i];
        // A zero-length figure line is drawn as a circle. Its radius is 2 world units in pixels,
        // so it scales with zoom; at 3 pixels per unit the radius is 6.
        if (f.X1 == f.X2 && f.Y1 == f.Y2) {
            c->SetBrushColor(print ? clWhite : clBlack);
            const int r = WorldToScreenX(f.X1 + 2) - WorldToScreenX(f.X1);
            CanvasCircle(WorldToScreenX(f.X1), WorldToScreenY(f.Y1), r);
        } else {
            CanvasLine(WorldToScreenX(f.X1), WorldToScreenY(f.Y1), WorldToScreenX(f.X2), WorldToScreenY(f.Y2));
        }
    }
    // During a drag only the figure lines are drawn, with no values and no pins.
    if (s.DraggingSymbol) return;
    if (ShowsPropertyText(*p)) DrawSymbolValues(symbol);
    for (int i = 1; i <= p->PinCount; ++i) DrawPin(*c, *p, i, colour);
}

void DrawSymbolValues(int symbol) {
    CanvasPort* c = DrawingCanvas();
    const PlacedSymbol* p = Sch().Symbols.Get(symbol);
    if (!c || !p) return;
    const bool print = PrintColours();
    c->SetPenColor(print ? clBlack : clWhite);
    c->SetFontColor(print ? clBlack : clWhite);
    c->SetBrushColor(print ? clWhite : clBlack);
    const int z = ZoomTextSize();
    // tx8 is the title point shifted 8 world units right. tv is two text heights below the title.
    const int tx = WorldToScreenX(p->TitleX), tx8 = WorldToScreenX(p->TitleX + 8);
    const int ty = WorldToScreenY(p->TitleY), tv = ty + 2 * z;
    const auto& P = p->Props;
    std::string text;
    if (IsMos(p->Kind)) {
        // A MOS symbol stacks three texts ending at the title: W at 30 pixels above it, L at 15
        // above, and Props[3] at the title itself.
        Out(*c, tx8, ty - 30, "W=" + P[1]);
        Out(*c, tx8, ty - 15, "L=" + P[2]);
        Out(*c, tx8, ty, P[3]);
    } else if (p->Kind == skInverter) {
        Out(*c, tx, ty - 15, "Wp=" + P[1]);
        Out(*c, tx, ty, "Wn=" + P[4]);
    } else if (ValueText(*p, text)) {
        Out(*c, tx, tv, text);
    }
    // The symbol name goes one line below the value, except for MOS symbols and node labels.
    if (!IsMos(p->Kind) && p->Kind != skNodeArrow) Out(*c, tx, tv + 2 * z, p->SymbolName);
}

void DrawAllItems() {
    const SchematicState& s = Sch();
    // Texts are drawn first, so contacts, symbols and wires are painted over them.
    for (int i = 1; i <= s.TextCount; ++i) DrawText(i);
    for (int i = 1; i <= s.ContactCount; ++i) DrawContact(i);
    for (int i = 1; i <= s.SymbolCount; ++i) DrawSymbol(i);
    for (int i = 1; i <= s.WireCount; ++i) DrawWire(i);
}

void DrawGrid() {
    SchematicState& s = Sch();
    CanvasPort* c = DrawingCanvas();
    if (!c || s.MonochromeView) return;
    // d is the number of pixels per 10 world units. It is widened before the subtraction so the
    // difference cannot overflow.
    const long long d = static_cast<long long>(WorldToScreenX(10)) - WorldToScreenX(0);
    // The step is chosen from d: d = 60 gives step 1, d = 20 gives 5, d = 8 gives 10, and d = 5
    // gives 25.
    int step = d > 50 ? 1 : d > 15 ? 5 : d > 7 ? 10 : 25;
    // A step of 1 is kept only when any angle is allowed; otherwise it becomes 5.
    if (step == 1 && !s.AnyAngleAllowed) step = 5;
    CanvasSolidRect(WorldToScreenX(0) - 2, WorldToScreenY(0) - 2, WorldToScreenX(0) + 2, WorldToScreenY(0) + 2, clBlue);
    const IntRect& r = s.CanvasRect;
    const long long xEnd = ScreenToWorldX(r.x2), yEnd = ScreenToWorldY(r.y2);
    // Integer division truncates toward zero, so the start stays on a multiple of the step; for
    // example, -13 with step 5 gives -10.
    const long long xStart = ScreenToWorldX(r.x1) / step * step, yStart = ScreenToWorldY(r.y1) / step * step;
    auto plot = [&](long long px, long long py) {
        // Only pixels strictly inside CanvasRect are set, so the dots never touch its border.
        if (px > r.x1 && px < r.x2 && py > r.y1 && py < r.y2) c->SetPixel(int(px), int(py), clBlue);
    };
    for (long long x = xStart; x < xEnd; x += step) {
        const long long px = Round(x * static_cast<long double>(s.ViewScaleX) + s.ViewOffsetX);
        for (long long y = yStart; y < yEnd; y += step) {
            const long long py = Round(y * static_cast<long double>(s.ViewScaleY) + s.ViewOffsetY);
            plot(px, py);
            // A dot whose world x and y are both multiples of ten steps is drawn as a five-pixel
            // plus; with step 5 that is every 50 units.
            if (x % (10 * step) == 0 && y % (10 * step) == 0) {
                plot(px - 1, py);
                plot(px + 1, py);
                plot(px, py - 1);
                plot(px, py + 1);
            }
        }
    }
    // GridStep is stored so that DrawPin can size pin squares and place labels to match this
    // spacing.
    s.GridStep = step;
}
