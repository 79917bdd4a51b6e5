#include "schematic/extraction.h"

#include "schematic/drawing.h"
#include "schematic/messages.h"
#include "schematic/symbol_kinds.h"
#include "schematic/tables.h"
#include "schematic/undo_naming.h"
#include "schematic/view.h"
#include "schematic/view_commands.h"
#include "util/ascii.h"
#include "util/minmax.h"
#include "util/path_names.h"
#include "util/rounding.h"

#include <algorithm>
#include <limits>
#include <map>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

using i64 = std::int64_t;

std::uint64_t PointKey(i64 x, i64 y) {
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(x)) << 32) |
           static_cast<std::uint32_t>(y);
}

bool Present(const SchematicWire& w) { return w.State != 0; }

// A symbol whose pins a coinciding pin joins: present and not a label marked lonely
// by the floating check. A highlight (net view, search, naming error) does not
// change what is connected.
bool JoinsCoincidingPins(const PlacedSymbol& p) { return p.Active == 1 || p.Active == 3; }

struct IntBox {
    i64 x1, y1, x2, y2;
};

IntBox WireBox(const SchematicWire& w) {
    return {std::min<i64>(w.X1, w.X2), std::min<i64>(w.Y1, w.Y2), std::max<i64>(w.X1, w.X2),
            std::max<i64>(w.Y1, w.Y2)};
}

bool PinOnWireGeometry(const SchematicWire& w, i64 px, i64 py, int& end) {
    end = 0;
    if (px == w.X1 && py == w.Y1) {
        end = 1;
        return true;
    }
    if (px == w.X2 && py == w.Y2) {
        end = 2;
        return true;
    }
    const IntBox b = WireBox(w);
    if (w.X1 == w.X2) return px == w.X1 && b.y1 <= py && py <= b.y2;
    if (w.Y1 == w.Y2) return py == w.Y1 && b.x1 <= px && px <= b.x2;
    if (!(b.x1 < px && px < b.x2 && b.y1 < py && py < b.y2)) return false;
    const long double d = static_cast<long double>((px - w.X1) * (static_cast<i64>(w.Y2) - w.Y1)) /
                          static_cast<long double>(static_cast<i64>(w.X2) - w.X1);
    const i64 yAt = w.Y1 + Round(d);
    return py - yAt <= 2 && yAt - py <= 2;
}

// The present wires by the line they lie on (a point counts as vertical), the
// slanted ones apart; each list in table order.
struct WireLines {
    explicit WireLines(const SchematicState& s) {
        for (int w = 1; w <= s.WireCount; ++w) {
            const SchematicWire& wire = s.Wires[w];
            if (!Present(wire)) continue;
            if (wire.X1 == wire.X2)
                vertical[wire.X1].push_back(w);
            else if (wire.Y1 == wire.Y2)
                horizontal[wire.Y1].push_back(w);
            else
                slanted.push_back(w);
        }
    }
    std::unordered_map<i64, std::vector<int>> vertical, horizontal;
    std::vector<int> slanted;
};

// The connection structure of the drawing, computed once per extraction. Pins are
// numbered flat: pin k of symbol s is FirstPin[s] + k - 1.
class Extractor {
public:
    Extractor() : s_(Sch()) {}

    void Run();

private:
    struct PinRef {
        int symbol, pin;
    };
    // A pair of wires joined through a contact.
    struct ContactJoin {
        int a, b, contact;
    };
    enum class ItemKind { Pin, Wire };
    struct Item {
        ItemKind kind;
        int index;  // flat pin number or wire index
    };

    SymbolPin& Pin(int flat) { return s_.Symbols[pins_[flat].symbol].Pins[pins_[flat].pin]; }

    void IndexPins();
    void IndexPinsOnWires();
    void IndexWireJoins();
    void IndexLabels();

    // Gives node n to a pin without one and queues it.
    void ReachPin(int flat, std::int32_t n);
    void ReachWire(int wire, std::int32_t n);
    // Spreads the node of every queued item to what touches it.
    void Spread(std::int32_t n);
    void SpreadFromPin(int flat, std::int32_t n);
    void SpreadFromWire(int wire, std::int32_t n);
    // Ground symbols: pin 1 on node 0, and every pin of another symbol on it.
    void NumberGround();
    void NumberPins();
    void NameContacts();

    SchematicState& s_;
    std::vector<PinRef> pins_;
    std::vector<int> firstPin_;                           // per symbol
    std::unordered_map<std::uint64_t, std::vector<int>> pinsAt_;  // flat pins in table order
    std::vector<std::vector<int>> pinWires_;              // per flat pin
    std::vector<std::vector<int>> wirePins_;              // per wire
    std::vector<std::vector<int>> wireLinks_;             // per wire
    std::vector<ContactJoin> contactJoins_;
    std::map<std::string, std::vector<int>> labelGroups_;  // upper-cased name -> label symbols
    std::vector<const std::vector<int>*> labelGroupOf_;   // per symbol, nullptr unless a label
    std::vector<bool> labelGroupDone_;                    // per symbol: its group was joined
    std::vector<Item> work_;
};

void Extractor::IndexPins() {
    firstPin_.assign(static_cast<size_t>(s_.SymbolCount) + 1, 0);
    for (int i = 1; i <= s_.SymbolCount; ++i) {
        const PlacedSymbol& p = s_.Symbols[i];
        firstPin_[static_cast<size_t>(i)] = static_cast<int>(pins_.size());
        for (int k = 1; k <= p.PinCount; ++k) {
            pinsAt_[PointKey(p.Pins[k].X, p.Pins[k].Y)].push_back(static_cast<int>(pins_.size()));
            pins_.push_back({i, k});
        }
    }
}

// Test 1 for every pin and wire; straight wires are found by their line, slanted
// ones are tried one by one. Every pin at a wire end sets that end's bit.
void Extractor::IndexPinsOnWires() {
    const WireLines lines(s_);
    const auto& [vertical, horizontal, slanted] = lines;
    pinWires_.assign(pins_.size(), {});
    wirePins_.assign(static_cast<size_t>(s_.WireCount) + 1, {});
    auto test = [&](int flat, int w) {
        SchematicWire& wire = s_.Wires[w];
        const SymbolPin& pin = Pin(flat);
        int end = 0;
        if (!PinOnWireGeometry(wire, pin.X, pin.Y, end)) return;
        if (end == 1) wire.EndFlags |= 1;
        if (end == 2) wire.EndFlags |= 2;
        pinWires_[static_cast<size_t>(flat)].push_back(w);
        wirePins_[static_cast<size_t>(w)].push_back(flat);
    };
    for (int flat = 0; flat < static_cast<int>(pins_.size()); ++flat) {
        const SymbolPin& pin = Pin(flat);
        if (auto it = vertical.find(pin.X); it != vertical.end())
            for (int w : it->second) test(flat, w);
        if (auto it = horizontal.find(pin.Y); it != horizontal.end())
            for (int w : it->second) test(flat, w);
        for (int w : slanted) test(flat, w);
    }
}

// Test 3 for every pair of present wires. Through a contact: the two boxes meet in
// exactly one point and a present contact lies there; each end of either wire that
// lies on a contact is then joined. Otherwise at coinciding ends, each of which is
// joined. Wires that cross or touch elsewhere are not connected.
void Extractor::IndexWireJoins() {
    wireLinks_.assign(static_cast<size_t>(s_.WireCount) + 1, {});
    std::unordered_map<std::uint64_t, int> contactAt;
    for (int c = 1; c <= s_.ContactCount; ++c) {
        const SchematicContact& k = s_.Contacts[c];
        if (k.State != 0) contactAt[PointKey(k.X, k.Y)] = c;
    }
    auto link = [&](int a, int b) {
        wireLinks_[static_cast<size_t>(a)].push_back(b);
        wireLinks_[static_cast<size_t>(b)].push_back(a);
    };
    auto markEndsOnContacts = [&](int w) {
        SchematicWire& wire = s_.Wires[w];
        if (contactAt.count(PointKey(wire.X1, wire.Y1))) wire.EndFlags |= 1;
        if (contactAt.count(PointKey(wire.X2, wire.Y2))) wire.EndFlags |= 2;
    };

    // Pairs joined through a contact: the wires whose box holds the contact point.
    std::vector<std::pair<int, int>> viaContact;
    if (!contactAt.empty()) {
        const WireLines lines(s_);
        std::vector<int> holding;
        for (const auto& [key, c] : contactAt) {
            const SchematicContact& k = s_.Contacts[c];
            holding.clear();
            auto collect = [&](const std::vector<int>& wires) {
                for (int w : wires) {
                    const IntBox b = WireBox(s_.Wires[w]);
                    if (b.x1 <= k.X && k.X <= b.x2 && b.y1 <= k.Y && k.Y <= b.y2) holding.push_back(w);
                }
            };
            if (auto it = lines.vertical.find(k.X); it != lines.vertical.end()) collect(it->second);
            if (auto it = lines.horizontal.find(k.Y); it != lines.horizontal.end()) collect(it->second);
            collect(lines.slanted);
            std::sort(holding.begin(), holding.end());  // table order, as the pairs are formed
            for (size_t i = 0; i < holding.size(); ++i) {
                const IntBox a = WireBox(s_.Wires[holding[i]]);
                for (size_t j = i + 1; j < holding.size(); ++j) {
                    const IntBox b = WireBox(s_.Wires[holding[j]]);
                    const i64 x1 = std::max(a.x1, b.x1), x2 = std::min(a.x2, b.x2);
                    const i64 y1 = std::max(a.y1, b.y1), y2 = std::min(a.y2, b.y2);
                    if (x1 != x2 || y1 != y2) continue;  // the boxes meet in more than the contact point
                    viaContact.emplace_back(std::min(holding[i], holding[j]), std::max(holding[i], holding[j]));
                    contactJoins_.push_back({holding[i], holding[j], c});
                    link(holding[i], holding[j]);
                    markEndsOnContacts(holding[i]);
                    markEndsOnContacts(holding[j]);
                }
            }
        }
        std::sort(viaContact.begin(), viaContact.end());
    }

    // Pairs joined at coinciding ends (unless already joined through a contact).
    std::unordered_map<std::uint64_t, std::vector<std::pair<int, int>>> endsAt;  // wire, end
    for (int w = 1; w <= s_.WireCount; ++w) {
        const SchematicWire& wire = s_.Wires[w];
        if (!Present(wire)) continue;
        endsAt[PointKey(wire.X1, wire.Y1)].emplace_back(w, 1);
        endsAt[PointKey(wire.X2, wire.Y2)].emplace_back(w, 2);
    }
    std::vector<std::pair<int, int>> atEnds;
    for (const auto& [key, ends] : endsAt) {
        for (size_t i = 0; i < ends.size(); ++i) {
            for (size_t j = 0; j < ends.size(); ++j) {
                const auto [a, ea] = ends[i];
                const auto [b, eb] = ends[j];
                if (a == b) continue;
                const std::pair<int, int> pair{std::min(a, b), std::max(a, b)};
                if (std::binary_search(viaContact.begin(), viaContact.end(), pair)) continue;
                s_.Wires[a].EndFlags |= ea;
                s_.Wires[b].EndFlags |= eb;
                if (a < b) atEnds.push_back(pair);
            }
        }
    }
    std::sort(atEnds.begin(), atEnds.end());
    atEnds.erase(std::unique(atEnds.begin(), atEnds.end()), atEnds.end());
    for (const auto& [a, b] : atEnds) link(a, b);
}

void Extractor::IndexLabels() {
    labelGroupOf_.assign(static_cast<size_t>(s_.SymbolCount) + 1, nullptr);
    labelGroupDone_.assign(static_cast<size_t>(s_.SymbolCount) + 1, false);
    for (int i = 1; i <= s_.SymbolCount; ++i) {
        const PlacedSymbol& p = s_.Symbols[i];
        if (p.Kind == skNodeArrow) labelGroups_[AsciiUpperCase(p.Props[1])].push_back(i);
    }
    for (const auto& [name, group] : labelGroups_)
        for (int i : group) labelGroupOf_[static_cast<size_t>(i)] = &group;
}

void Extractor::ReachPin(int flat, std::int32_t n) {
    SymbolPin& pin = Pin(flat);
    if (pin.Node != -1) return;
    pin.Node = n;
    work_.push_back({ItemKind::Pin, flat});
}

void Extractor::ReachWire(int wire, std::int32_t n) {
    SchematicWire& w = s_.Wires[wire];
    if (w.Node != -1) return;
    w.Node = n;
    work_.push_back({ItemKind::Wire, wire});
}

// A pin passes its node to every wire it lies on, to the last pin of every other
// symbol that lies at the same point, and, on a node label, to pin 1 of every
// other label of the same name.
void Extractor::SpreadFromPin(int flat, std::int32_t n) {
    for (int w : pinWires_[static_cast<size_t>(flat)]) ReachWire(w, n);
    const int symbol = pins_[static_cast<size_t>(flat)].symbol;
    const SymbolPin& pin = Pin(flat);
    const std::vector<int>& here = pinsAt_[PointKey(pin.X, pin.Y)];
    for (size_t i = 0; i < here.size(); ++i) {
        const int t = pins_[static_cast<size_t>(here[i])].symbol;
        const bool lastOfSymbol = i + 1 == here.size() || pins_[static_cast<size_t>(here[i + 1])].symbol != t;
        if (t != symbol && lastOfSymbol && JoinsCoincidingPins(s_.Symbols[t])) ReachPin(here[i], n);
    }
    const std::vector<int>* group = labelGroupOf_[static_cast<size_t>(symbol)];
    if (group && !labelGroupDone_[static_cast<size_t>(symbol)]) {
        for (int label : *group) {
            labelGroupDone_[static_cast<size_t>(label)] = true;
            if (label != symbol && s_.Symbols[label].PinCount >= 1)
                ReachPin(firstPin_[static_cast<size_t>(label)], n);
        }
    }
}

void Extractor::SpreadFromWire(int wire, std::int32_t n) {
    for (int flat : wirePins_[static_cast<size_t>(wire)]) ReachPin(flat, n);
    for (int v : wireLinks_[static_cast<size_t>(wire)]) ReachWire(v, n);
}

void Extractor::Spread(std::int32_t n) {
    while (!work_.empty()) {
        const Item item = work_.back();
        work_.pop_back();
        if (item.kind == ItemKind::Pin)
            SpreadFromPin(item.index, n);
        else
            SpreadFromWire(item.index, n);
    }
}

void Extractor::NumberGround() {
    for (int g = 1; g <= s_.SymbolCount; ++g) {
        const PlacedSymbol& p = s_.Symbols[g];
        if (p.Kind != skGround || p.PinCount < 1) continue;
        const int flat = firstPin_[static_cast<size_t>(g)];
        SymbolPin& pin = Pin(flat);
        if (pin.Node == 0) continue;  // already on the ground net
        pin.Node = 0;
        for (int w : pinWires_[static_cast<size_t>(flat)]) ReachWire(w, 0);
        for (int other : pinsAt_[PointKey(pin.X, pin.Y)])
            if (pins_[static_cast<size_t>(other)].symbol != g) ReachPin(other, 0);
        Spread(0);
    }
}

void Extractor::NumberPins() {
    for (int flat = 0; flat < static_cast<int>(pins_.size()); ++flat) {
        const auto [symbol, k] = pins_[static_cast<size_t>(flat)];
        SymbolPin& pin = Pin(flat);
        if (s_.CoreErrorCode == 0 && pin.Node == -1) {
            ++s_.WireNodeCounter;
            AddNode(NumberedName("w", s_.WireNodeCounter), s_.CoreErrorCode);
            if (s_.CoreErrorCode == 0) {
                pin.Node = s_.NodeCount;
                work_.push_back({ItemKind::Pin, flat});
                Spread(s_.NodeCount);
            }
        }
        // An input or output port names its node after its pin, a node label after
        // its own name (node 0 stays "vss").
        const PlacedSymbol& p = s_.Symbols[symbol];
        if (pin.Node < 1 || pin.Node > s_.NodeCount) continue;
        if (IsInputSymbolKind(p.Kind) || IsOutputSymbolKind(p.Kind))
            s_.NodeNames[pin.Node].Name = pin.Name;
        else if (p.Kind == skNodeArrow && k == 1 && !p.Props[1].empty())
            s_.NodeNames[pin.Node].Name = p.Props[1];
    }
}

void Extractor::NameContacts() {
    for (const ContactJoin& j : contactJoins_) {
        const std::int32_t n = s_.Wires[j.a].Node;
        if (n != -1) s_.Contacts[j.contact].Node = n;
    }
}

void Extractor::Run() {
    for (int w = 1; w <= s_.WireCount; ++w) {
        SchematicWire& wire = s_.Wires[w];
        if (wire.State == 2) {
            EraseWire(w);
            wire.State = 1;
            DrawWire(w);
        }
        wire.Node = -1;
        wire.EndFlags = 0;
    }
    for (int c = 1; c <= s_.ContactCount; ++c) s_.Contacts[c].Node = -1;
    for (int i = 1; i <= s_.SymbolCount; ++i) {
        PlacedSymbol& p = s_.Symbols[i];
        const std::int32_t start = p.Kind == skInfo ? 0 : -1;  // information texts are never numbered
        for (int k = 1; k <= p.PinCount; ++k) p.Pins[k].Node = start;
    }
    IndexPins();
    IndexPinsOnWires();
    IndexWireJoins();
    IndexLabels();
    if (s_.SymbolCount > 0) {
        s_.CoreErrorCode = 0;
        NumberGround();
        NumberPins();
        NameContacts();
        s_.CircuitExtracted = true;
        if (s_.CoreErrorCode != 0) ShowSchematicError(s_.CoreErrorCode);
    }
}

// The extent of an item with the margin the floating checks show around it.
void ShowAround(i64 x1, i64 y1, i64 x2, i64 y2, const char* text) {
    const auto clamp32 = [](i64 v) {
        return static_cast<std::int32_t>(std::clamp<i64>(v, std::numeric_limits<std::int32_t>::min(),
                                                         std::numeric_limits<std::int32_t>::max()));
    };
    const i64 lx = std::min(x1, x2), hx = std::max(x1, x2), ly = std::min(y1, y2), hy = std::max(y1, y2);
    SetViewWindow(clamp32(lx - 80), clamp32(ly - 50), clamp32(hx + 80), clamp32(hy + 50));
    CanvasPort* c = DrawingCanvas();
    if (!c) return;
    const int cx = static_cast<int>((static_cast<i64>(WorldToScreenX(clamp32(lx))) + WorldToScreenX(clamp32(hx))) / 2);
    const int cy = static_cast<int>((static_cast<i64>(WorldToScreenY(clamp32(ly))) + WorldToScreenY(clamp32(hy))) / 2);
    c->SetPenMode(PortPenMode::Copy);
    c->SetPenColor(plat::clRed);
    CanvasLine(cx, cy, cx + 20, cy + 20);
    CanvasText(cx + 20, cy + 20, text, plat::clRed, PrintColours());
}

// Whether pin 1 of the node label shares its node with a present wire or with a
// pin of another present symbol (after an extraction).
bool LabelJoined(int label) {
    const SchematicState& s = Sch();
    const PlacedSymbol& p = s.Symbols[label];
    if (p.PinCount < 1) return false;
    const std::int32_t n = p.Pins[1].Node;
    if (n < 0) return false;
    for (int w = 1; w <= s.WireCount; ++w)
        if (Present(s.Wires[w]) && s.Wires[w].Node == n) return true;
    for (int i = 1; i <= s.SymbolCount; ++i) {
        const PlacedSymbol& other = s.Symbols[i];
        if (i == label || other.Active == 0) continue;
        for (int k = 1; k <= other.PinCount; ++k)
            if (other.Pins[k].Node == n) return true;
    }
    return false;
}

}  // namespace

bool PinOnWire(std::int32_t px, std::int32_t py, int wire, int& end) {
    end = 0;
    const SchematicWire& w = Sch().Wires[wire];
    return Present(w) && PinOnWireGeometry(w, px, py, end);
}

void ExtractCircuit() {
    SchematicState& s = Sch();
    ShowStatus("Extraction..");
    s.WireNodeCounter = 0;
    PurgeDeletedItems();
    s.WireMark = s.WireCount;
    s.NodeCount = 0;
    Extractor().Run();
    ShowStatus("Circuit extracted, " + std::to_string(s.NodeCount) + " nodes, " + std::to_string(s.SymbolCount) +
               " symbols");
    s.CircuitName = PathBaseName(s.CurrentFileName);
    if (s.CircuitName == "example") s.CircuitName = NumberedName("sym", ++s.CircuitNameNumber);
    ScanCommandTexts();
    ShowStatusRight("Circuit OK");
}

void CheckFloatingLines(std::int32_t& err, std::int32_t& count) {
    SchematicState& s = Sch();
    count = 0;
    i64 last[4] = {0, 0, 0, 0};
    for (int w = 1; w <= s.WireCount; ++w) {
        SchematicWire& wire = s.Wires[w];
        if (!Present(wire) || (wire.Node != -1 && wire.EndFlags == 3)) continue;
        wire.State = 2;
        DrawWire(w);
        ++count;
        last[0] = wire.X1, last[1] = wire.Y1, last[2] = wire.X2, last[3] = wire.Y2;
    }
    for (int i = 1; i <= s.SymbolCount && err == 0; ++i) {
        PlacedSymbol& label = s.Symbols[i];
        if (label.Active == 0 || label.Kind != skNodeArrow) continue;
        // A label whose pin is joined to a wire or to another symbol names that
        // node, alone or not; only a label joined to nothing floats.
        if (LabelJoined(i)) continue;
        bool shared = false;
        for (int j = 1; j <= s.SymbolCount && !shared; ++j) {
            const PlacedSymbol& other = s.Symbols[j];
            shared = j != i && other.Active != 0 && other.Kind == skNodeArrow &&
                     SameTextNoCase(other.Props[1], label.Props[1]);
        }
        if (shared) continue;
        err = ecFoundryFile;  // 14: a lonely node label
        label.Active = 2;
        ++count;
        last[0] = label.Box.x1, last[1] = label.Box.y1, last[2] = label.Box.x2, last[3] = label.Box.y2;
    }
    if (count > 0) {
        ShowAround(last[0], last[1], last[2], last[3], "Floating line here");
        err = ecLineFloating;
    }
}

void CheckFloatingNodes(bool& found, bool& noGround, std::int32_t& count) {
    SchematicState& s = Sch();
    count = 0;
    found = false;
    // Per node: the first symbol with a pin on it, and whether another symbol has one.
    std::unordered_map<std::int32_t, std::pair<int, bool>> users;
    int groundPins = 0;
    for (int i = 1; i <= s.SymbolCount; ++i) {
        const PlacedSymbol& p = s.Symbols[i];
        if (p.Active == 0) continue;
        for (int k = 1; k <= p.PinCount; ++k) {
            const std::int32_t n = p.Pins[k].Node;
            if (n == 0 && p.Kind != skInfo) ++groundPins;
            auto [it, inserted] = users.try_emplace(n, i, false);
            if (!inserted && it->second.first != i) it->second.second = true;
        }
    }
    noGround = groundPins == 0;
    int lastSymbol = 0;
    for (int i = 1; i <= s.SymbolCount; ++i) {
        const PlacedSymbol& p = s.Symbols[i];
        if (p.Active == 0) continue;
        for (int k = 1; k <= p.PinCount; ++k) {
            const std::int32_t n = p.Pins[k].Node;
            if (n == 0 || users[n].second) continue;
            ++count;
            found = true;
            lastSymbol = i;
        }
    }
    // Each floating pin in turn would move the view; only the last one stays shown.
    if (lastSymbol != 0) {
        const IntRect& b = s.Symbols[lastSymbol].Box;
        ShowAround(b.x1, b.y1, b.x2, b.y2, "Floating node here");
    }
}
