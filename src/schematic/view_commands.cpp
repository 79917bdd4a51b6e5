/*
 * Carries out the view commands on the schematic in Sch(): setting, fitting and zooming the
 * visible window, and the queries that light up a net, find pins by name and report a symbol or a
 * resonance in the status line. Every window change goes through SetViewWindow, which clears the
 * canvas, recomputes the transform and widens the window to what the canvas really shows before
 * redrawing. Highlighting uses state 3 on pins, symbols, wires and contacts. ClearHighlights first
 * returns every present item to state 1, so only the latest query stays lit. ScanCommandTexts
 * marks the text items that hold simulator commands and records the analysis kind.
 */
#include "schematic/view_commands.h"

#include "schematic/drawing.h"
#include "schematic/extraction.h"
#include "schematic/messages.h"
#include "schematic/selection_edit.h"
#include "schematic/spice_names.h"
#include "schematic/tables.h"
#include "schematic/view.h"
#include "util/ascii.h"
#include "util/eng_number.h"
#include "util/minmax.h"
#include "util/text_words.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace {

using i64 = std::int64_t;

// A saturating narrow from 64 bits, used after margins have been added to 32-bit corners.
std::int32_t Clamp32(i64 v) {
    return static_cast<std::int32_t>(
        std::clamp<i64>(v, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

void SetViewWindow64(i64 x1, i64 y1, i64 x2, i64 y2) {
    SetViewWindow(Clamp32(x1), Clamp32(y1), Clamp32(x2), Clamp32(y2));
}

int CharacterCount(const std::string& text) {
    int n = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

bool StartsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

// Appends to a status text that is kept to 255 characters at every step.
void Append(std::string& text, const std::string& more) { text = ShortText(text + more); }

}  // namespace

// Only items whose state is not 0 are touched, so absent slots stay absent; each symbol from
// ActiveRecords also has every pin returned to state 1.
void ClearHighlights() {
    SchematicState& s = Sch();
    for (int i = 1; i <= s.ContactCount; ++i)
        if (s.Contacts[i].State != 0) s.Contacts[i].State = 1;
    for (int i = 1; i <= s.WireCount; ++i)
        if (s.Wires[i].State != 0) s.Wires[i].State = 1;
    for (const auto& [i, p] : ActiveRecords(s.Symbols, s.SymbolCount)) {
        p.Active = 1;
        for (int k = 1; k <= p.PinCount; ++k) p.Pins[k].State = 1;
    }
}


void ClearCanvas() {
    const IntRect& c = Sch().CanvasRect;
    // The fill starts one pixel left of and above the canvas; it is white when PrintColours()
    // holds and black otherwise.
    CanvasFillRect(c.x1 - 1, c.y1 - 1, c.x2, c.y2, PrintColours() ? plat::clWhite : plat::clBlack);
}

void SetViewWindow(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
    SchematicState& s = Sch();
    ClearCanvas();
    // The transform is computed from the requested window, then the window is rewritten from the
    // canvas corners, because the single scale fits the tighter axis and the other axis shows
    // more. Example: 0..200 by 0..100 on a 600 by 400 canvas gives scale 2.5, and the stored
    // window becomes about 0..240 by 0..160.
    s.ViewWindow = {x1, y1, x2, y2};
    ComputeViewTransform();
    const IntRect& c = s.CanvasRect;
    s.ViewWindow = {ScreenToWorldX(c.x1), ScreenToWorldY(c.y1), ScreenToWorldX(c.x2), ScreenToWorldY(c.y2)};
    DrawGrid();
    DrawAllItems();
}

void RedrawSchematic() {
    ClearCanvas();
    DrawGrid();
    DrawAllItems();
}

void ZoomToFit() {
    ComputeSchematicBox();
    const IntRect& b = Sch().SchematicBox;
    // Leaves a margin of 7 units before the drawing and 15 after it on each axis.
    SetViewWindow64(static_cast<i64>(b.x1) - 7, static_cast<i64>(b.y1) - 7, static_cast<i64>(b.x2) + 15,
                    static_cast<i64>(b.y2) + 15);
}

void ZoomView(int mode) {
    const SchematicState& s = Sch();
    if (mode == 1) {
        // PressPoint is used as world units, while ClickPoint is a canvas pixel and is converted.
        const i64 px = s.PressPoint.x, py = s.PressPoint.y;
        const i64 cx = ScreenToWorldX(s.ClickPoint.x), cy = ScreenToWorldY(s.ClickPoint.y);
        // A rectangle of 10 units or less in either direction is widened by 30 units
        // around both points; its corners are sorted so that the view is never mirrored.
        const i64 margin = (std::llabs(cx - px) > 10 && std::llabs(cy - py) > 10) ? 0 : 30;
        SetViewWindow64(std::min(px, cx) - margin, std::min(py, cy) - margin, std::max(px, cx) + margin,
                        std::max(py, cy) + margin);
        return;
    }
    const IntRect v = s.ViewWindow;
    // For modes other than 1, mode 2 moves each edge inward by a seventh of the size and any other
    // mode moves it outward; a window 700 wide becomes 500 or 900.
    const i64 l = (static_cast<i64>(v.x2) - v.x1) / 7;
    const i64 m = (static_cast<i64>(v.y2) - v.y1) / 7;
    const i64 sign = mode == 2 ? 1 : -1;
    SetViewWindow64(v.x1 + sign * l, v.y1 + sign * m, v.x2 - sign * l, v.y2 - sign * m);
}

void ShowNodeAt() {
    SchematicState& s = Sch();
    const i64 cx = ScreenToWorldX(s.ClickPoint.x), cy = ScreenToWorldY(s.ClickPoint.y);
    // The press and click points form a rectangle widened by 2 on every side; a plain click gives
    // a 4 by 4 box around it.
    const std::int32_t x1 = Clamp32(std::min<i64>(cx, s.PressPoint.x) - 2);
    const std::int32_t y1 = Clamp32(std::min<i64>(cy, s.PressPoint.y) - 2);
    const std::int32_t x2 = Clamp32(std::max<i64>(cx, s.PressPoint.x) + 2);
    const std::int32_t y2 = Clamp32(std::max<i64>(cy, s.PressPoint.y) + 2);
    ClearHighlights();

    // The net is sought in stages, each later match overriding earlier ones. First come wires
    // lying wholly inside the box, then wire ends within 2 units of the box's corner (x2, y2).
    bool found = false;
    std::int32_t n = 0;
    for (int w = 1; w <= s.WireCount; ++w) {
        if (WireInsideRect(w, x1, y1, x2, y2)) {
            n = s.Wires[w].Node;
            found = true;
        }
    }
    auto near = [&](std::int32_t x, std::int32_t y) {
        return std::llabs(static_cast<i64>(x) - x2) <= 2 && std::llabs(static_cast<i64>(y) - y2) <= 2;
    };
    for (int w = 1; w <= s.WireCount; ++w) {
        const SchematicWire& wire = s.Wires[w];
        if (wire.State != 0 && (near(wire.X1, wire.Y1) || near(wire.X2, wire.Y2))) {
            n = wire.Node;
            found = true;
        }
    }
    // A click anywhere along a wire, within the pick distance, picks that wire's
    // net, not only a click near its ends.
    if (!found) {
        for (int w = 1; w <= s.WireCount; ++w) {
            int part = 0;
            if (PointOnWire(w, Clamp32(cx), Clamp32(cy), part)) {
                n = s.Wires[w].Node;
                found = true;
            }
        }
    }
    if (!found) {
        int symbol = 0, node = -1, pin = 0;
        // FindPinAt takes world units, and it is given the corner (x2, y2) rather than the click
        // itself.
        if (FindPinAt(x2, y2, symbol, node, pin)) {
            n = node;
            found = true;
        }
    }
    if (!found) {
        ShowStatus("Error, no line at this location ...");
        UnselectAll();
        return;
    }
    // A node outside 0..NodeCount cannot be named or highlighted, so the command stops after
    // reporting it, with the highlights already cleared.
    if (n < 0 || n > s.NodeCount) {
        ShowStatus("Node " + std::to_string(n) + " invalid (" + std::to_string(s.NodeCount) + ")");
        return;
    }
    // A node without an entry in NodeNames is shown with an empty name.
    const NodeName* name = s.NodeNames.Get(n);
    const std::string nodeName = name ? name->Name : std::string();
    ShowStatus("Node: " + std::to_string(n) + ", name \"" + nodeName + "\"");
    CanvasText(s.ClickPoint.x, s.ClickPoint.y, nodeName, plat::clWhite, PrintColours());
    // Each symbol with a pin on the net is set to state 3 and redrawn once, after all its matching
    // pins have been marked.
    for (const auto& [i, p] : ActiveRecords(s.Symbols, s.SymbolCount)) {
        bool hit = false;
        for (int k = 1; k <= p.PinCount; ++k) {
            if (p.Pins[k].Node != n) continue;
            p.Pins[k].State = 3;
            hit = true;
        }
        if (hit) {
            p.Active = 3;
            DrawSymbol(i);
        }
    }
    for (int w = 1; w <= s.WireCount; ++w) {
        SchematicWire& wire = s.Wires[w];
        if (wire.State != 0 && wire.Node == n) {
            wire.State = 3;
            DrawWire(w);
        }
    }
    for (int c = 1; c <= s.ContactCount; ++c) {
        SchematicContact& k = s.Contacts[c];
        if (k.State != 0 && k.Node == n) {
            k.State = 3;
            DrawContact(c);
        }
    }
}

void SearchPin(const std::string& name) {
    SchematicState& s = Sch();
    ClearHighlights();
    RedrawSchematic();
    // Names are compared after trimming blanks and upper-casing ASCII, so " vcc" and "VCC" match.
    const std::string wanted = AsciiUpperCase(TrimBlanks(name));
    auto matches = [&](const SymbolPin& pin) { return AsciiUpperCase(TrimBlanks(pin.Name)) == wanted; };
    // The extraction purges the tables; it runs before the walk so that the walk
    // sees each symbol once.
    bool any = false;
    for (int i = 1; i <= s.SymbolCount && !any; ++i) {
        const PlacedSymbol& p = s.Symbols[i];
        for (int k = 1; k <= p.PinCount && !any; ++k) any = matches(p.Pins[k]);
    }
    if (!any) {
        ShowStatus(name + " not found");
        return;
    }
    ExtractCircuit();
    // Every matching pin overwrites the status line, so the last match in table order is the one
    // reported, and a symbol is redrawn once per matching pin.
    for (int i = 1; i <= s.SymbolCount; ++i) {
        PlacedSymbol& p = s.Symbols[i];
        for (int k = 1; k <= p.PinCount; ++k) {
            SymbolPin& pin = p.Pins[k];
            if (!matches(pin)) continue;
            pin.State = 3;
            p.Active = 3;
            DrawSymbol(i);
            ShowStatus("Name \"" + pin.Name + "\" at node " + std::to_string(pin.Node) + " in symbol " +
                       p.SymbolName + " (" + std::to_string(p.Rect.x1) + "," + std::to_string(p.Rect.y1) + ")");
        }
    }
}

void ShowSymbolInfo(int index) {
    const SchematicState& s = Sch();
    if (index < 1 || index > s.SymbolCount) return;
    const PlacedSymbol& p = s.Symbols[index];
    std::string props;
    for (int k = 1; k <= PropSlotCount; ++k)
        if (!p.Props[k].empty()) Append(props, " " + p.Props[k]);
    std::string nodes;
    // Node numbers are listed only after extraction, and only for symbols with fewer than 5 pins.
    if (p.PinCount < 5 && s.CircuitExtracted) {
        nodes = ", nodes";
        for (int k = 1; k <= p.PinCount; ++k) {
            std::string node(1, ' ');
            node += std::to_string(p.Pins[k].Node);
            Append(nodes, node);
        }
    }
    // Every piece goes through Append, so the status stays within ShortText's length however many
    // properties there are.
    std::string text = ShortText("Symbol \"" + p.SymbolName + "\" here, (");
    Append(text, props);
    Append(text, ")");
    Append(text, nodes);
    Append(text, ".");
    ShowStatus(text);
}

double ResonanceFromTexts(const std::string& inductance, const std::string& capacitance) {
    std::string l = inductance, c = capacitance;
    // A trailing H is blanked. A trailing F is blanked only when the character before it is not a
    // digit, so "10pF" loses it while "10F" keeps it.
    if (!l.empty() && l.back() == 'H') l.back() = ' ';
    if (c.size() >= 2 && c.back() == 'F' && !(c[c.size() - 2] >= '0' && c[c.size() - 2] <= '9')) c.back() = ' ';
    // Read without bounds: an inductance or capacitance is far below 1.
    constexpr double lowest = std::numeric_limits<double>::lowest(), highest = std::numeric_limits<double>::max();
    double lv = 0, cv = 0;
    bool ok = false;
    ParseSpiceReal(l, lv, ok, lowest, highest, 0.0);
    ParseSpiceReal(c, cv, ok, lowest, highest, 0.0);
    // Both values must be positive, otherwise 0 is returned. Example: L 1e-6 and C 1e-9 give
    // 1/(2π·√1e-15), about 5.03e6 Hz.
    if (!(lv > 0 && cv > 0)) return 0;
    return static_cast<double>(1.0L / (2.0L * std::numbers::pi_v<long double> *
                                       std::sqrt(static_cast<long double>(lv) * static_cast<long double>(cv))));
}

void ShowResonanceFrequency() {
    const SchematicState& s = Sch();
    std::string mhz = FormatFixed(ResonanceFromTexts(s.LastInductanceText, s.LastCapacitanceText) / 1e6, 1);
    // Left-pads the MHz figure to 5 characters; a 3-character figure gets 2 leading blanks.
    if (mhz.size() < 5) mhz.insert(0, 5 - mhz.size(), ' ');
    ShowStatus("Resonant Frequency : " + mhz + " MHz with L=" + s.LastInductanceText + ", C= " +
               s.LastCapacitanceText);
}

void ScanCommandTexts() {
    SchematicState& s = Sch();
    static const char* const plainCommands[] = {".scan", ".ibis", ".plot", ".fail"};
    static const char* const laterCommands[] = {".opt", ".vdd", ".lib", ".script", ".temp", ".para"};
    // Command is reset on every text first, so a text that no longer starts with a command loses
    // its mark. AnalysisKind is not reset here, and the last .tran, .ac or .dc text in table order
    // sets it.
    for (int i = 1; i <= s.TextCount; ++i) {
        SchematicText& t = s.Texts[i];
        t.Command = 0;
        // Texts of 5 characters or fewer are skipped, so a bare ".tran" or ".ac" is not marked.
        if (t.Active == 0 || CharacterCount(t.Text) <= 5) continue;
        const std::string& text = t.Text;
        // Matching is a case-sensitive prefix test: ".param" matches ".para", while ".TRAN"
        // matches nothing.
        if (std::any_of(std::begin(plainCommands), std::end(plainCommands),
                        [&](const char* p) { return StartsWith(text, p); })) {
            t.Command = 1;
        } else if (StartsWith(text, ".tran")) {
            t.Command = 1;
            s.AnalysisKind = akTransient;
        } else if (StartsWith(text, ".ac")) {
            t.Command = 1;
            s.AnalysisKind = akAC;
        } else if (StartsWith(text, ".dc")) {
            t.Command = 1;
            s.AnalysisKind = akDC;
        } else if (std::any_of(std::begin(laterCommands), std::end(laterCommands),
                               [&](const char* p) { return StartsWith(text, p); })) {
            t.Command = 1;
        }
    }
}
