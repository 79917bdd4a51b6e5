/*
 * Turns the current schematic into a sub-circuit and packs it into a user symbol file.
 * BuildSubcircuitText fills the shared line buffer, and FillIoPinRows gives the I/O grid rows,
 * which SortPinRows may renumber. BuildSymbolLayout turns the rows into a box, a body and pin
 * coordinates. WriteSubcircuitSymbolFile writes that layout together with the buffer through
 * SubcircuitSymbolFileText, and DrawSymbolPreview draws the same layout scaled to a canvas. All
 * state lives in one function-local static, which the global-state reset clears except for the
 * installed body writer.
 */
#include "mainwindow/schematic_to_symbol.h"

#include "schematic/messages.h"
#include "schematic/spice_names.h"
#include "schematic/symbol_kinds.h"
#include "schematic/tables.h"
#include "util/line_text.h"
#include "util/ascii.h"
#include "util/clock.h"
#include "util/errors.h"
#include "util/file_io.h"
#include "util/global_state.h"
#include "util/rounding.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <unistd.h>

SymbolToolState& SymbolTools() {
    // A function-local static, built on first use, so every caller shares the one buffer.
    static SymbolToolState state;
    return state;
}

void ResetSymbolTools() {
    SymbolToolState& t = SymbolTools();
    // The writer is moved out before the default assignment and back after it, because assigning
    // SymbolToolState{} would otherwise empty the function.
    auto writer = std::move(t.WriteSubcircuitBody);  // installed once by the program
    t = SymbolToolState{};
    t.WriteSubcircuitBody = std::move(writer);
}

namespace {
const GlobalStateReset symbolToolsReset([] { ResetSymbolTools(); });
}  // namespace

bool AddSpiTextLine(const std::string& text) {
    SymbolToolState& t = SymbolTools();
    if (t.SubcircuitLineCount >= MaxSubcircuitLines) return false;
    // The count, not the vector size, is the line count: the resize drops any lines past a count
    // that was lowered elsewhere before the new line is appended.
    t.SubcircuitLines.resize(static_cast<size_t>(t.SubcircuitLineCount));
    t.SubcircuitLines.push_back(ShortText(NetlistLineText(text)));
    ++t.SubcircuitLineCount;
    return true;
}

namespace {

// The input and output connector symbols in table order.
template <class F>
void ForEachTerminal(F&& f) {
    const SchematicState& st = Sch();
    for (const auto& [i, s] : ActiveRecords(st.Symbols, st.SymbolCount))
        if (s.PinCount >= 1 && (IsInputSymbolKind(s.Kind) || IsOutputSymbolKind(s.Kind))) f(s);
}

// A file name of the system's temporary folder that no other run uses.
std::string TemporaryNetlistName() {
    static std::atomic<int> counter{0};
    std::error_code ec;
    std::filesystem::path dir = std::filesystem::temp_directory_path(ec);
    // Without a system temporary folder the name falls back to /tmp. The process id separates
    // runs, and the counter separates the calls of one run.
    if (ec) dir = "/tmp";
    return (dir / ("rudevi_subckt_" + std::to_string(::getpid()) + "_" + std::to_string(++counter) + ".cir"))
        .string();
}

int ReadPosition(const std::string& text) {
    double v = 1;
    bool ok = false;
    // v starts at 1 and ok is not checked, so the position is whatever value ParseSpiceReal leaves
    // in v, rounded to an int.
    ParseSpiceReal(text, v, ok, 0, 1000, 1);
    return RoundToInt(v);
}

std::string Num(std::int32_t v) { return std::to_string(v); }

std::string Lig(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
    return "LIG(" + Num(x1) + "," + Num(y1) + "," + Num(x2) + "," + Num(y2) + ")";
}

// Where a pin lies against the body, tested in this order.
enum class PinPlace { Left, Right, Below, Above, Inside };
PinPlace PlaceOf(const LayoutPin& p, const IntBox& b) {
    // The sides are tested before top and bottom, so a pin beyond a corner, say left of and below
    // the body, counts as Left. Y grows downward, so Below means a Y greater than Bottom.
    if (p.X < b.Left) return PinPlace::Left;
    if (b.Right < p.X) return PinPlace::Right;
    if (b.Bottom < p.Y) return PinPlace::Below;
    if (p.Y < b.Top) return PinPlace::Above;
    return PinPlace::Inside;
}

}  // namespace

bool BuildSubcircuitText() {
    SymbolToolState& t = SymbolTools();
    t.SubcircuitLines.clear();
    t.SubcircuitLineCount = 0;
    AddSpiTextLine("* Subcircuit terminals:");
    std::string header = ".subckt " + Sch().CircuitName + " ";
    ForEachTerminal([&](const PlacedSymbol& s) {
        // Each terminal adds its pin 1 node to a comment line and to the header. With nodes 4 and
        // 7 the header becomes ".subckt NAME  4 7", with a double blank because the header already
        // ends in one.
        const std::string node = std::to_string(s.Pins[1].Node);
        AddSpiTextLine("* " + s.Pins[1].Name + " --> node number " + node);
        header += " " + node;
    });
    // The header is added only after the loop, once the node list is complete.
    AddSpiTextLine(header);

    // The body goes through a temporary file: NetlistName keeps naming the
    // netlist of the last simulation, which stays as it was.
    bool written = false;
    if (t.WriteSubcircuitBody) {
        const std::string temp = TemporaryNetlistName();
        // The temporary file is removed when remover leaves scope: after its lines are read, on
        // failure, or on an exception.
        struct Remover {
            std::string file;
            ~Remover() { std::remove(file.c_str()); }
        } remover{temp};
        written = t.WriteSubcircuitBody(temp);
        if (written)
            for (const std::string& l : ReadTextLines(temp)) AddSpiTextLine(l);
    }
    // .ends is appended even when no body was written, so the buffer always ends the sub-circuit
    // unless the limit was already reached.
    AddSpiTextLine(".ends");
    return written;
}

std::vector<IoPinRow> FillIoPinRows() {
    std::vector<IoPinRow> rows;
    const IntRect& v = Sch().ViewWindow;
    // Pins left of the view's middle column go to side L, the rest to R, and each side numbers
    // from 1 in table order. With the middle at 50, pins at x = 10, 90 and 20 get L1, R1 and L2.
    const std::int32_t middle = (v.x1 + v.x2) / 2;
    int left = 0, right = 0;
    ForEachTerminal([&](const PlacedSymbol& s) {
        const bool isLeft = s.Pins[1].X < middle;
        rows.push_back({s.Pins[1].Name, std::to_string(isLeft ? ++left : ++right), isLeft ? "L" : "R"});
    });
    return rows;
}

void SortPinRows(std::vector<IoPinRow>& rows, int order) {
    // Position texts that are not numbers read as 0 through atoll.
    std::vector<long long> pos(rows.size());
    for (size_t i = 0; i < rows.size(); ++i) pos[i] = std::atoll(rows[i].Position.c_str());
    // Rows from both sides are compared together. For each out-of-order pair, the earlier row
    // moves one place later and the later row one place earlier. Positions change but the vector
    // keeps its order. With C@1, A@2, B@3 and order 0, the result is C3, A1, B2. Equal names never
    // shift.
    for (size_t i = 0; i < rows.size(); ++i) {
        for (size_t j = i + 1; j < rows.size(); ++j) {
            const std::string a = AsciiUpperCase(rows[i].Name), b = AsciiUpperCase(rows[j].Name);
            if ((order == 0 && a > b) || (order == 1 && a < b)) {
                ++pos[i];
                --pos[j];
            }
        }
    }
    for (size_t i = 0; i < rows.size(); ++i) rows[i].Position = std::to_string(pos[i]);
}

PinSide ReadPinSide(const std::string& side) {
    // An empty text maps to a blank and so to None. Only the first letter counts, so "Left" and
    // "l" both give Left, and "Up" and "Down" give Top and Bottom.
    switch (side.empty() ? ' ' : AsciiUpper(side[0])) {
    case 'L': return PinSide::Left;
    case 'R': return PinSide::Right;
    case 'T':
    case 'U': return PinSide::Top;
    case 'B':
    case 'D': return PinSide::Bottom;
    default: return PinSide::None;
    }
}

SymbolLayout BuildSymbolLayout(const std::vector<IoPinRow>& rows, int minWidth) {
    SymbolLayout l;
    int nT = 0, nB = 0, nL = 0, nR = 0;
    std::vector<std::pair<PinSide, int>> place;
    for (const IoPinRow& r : rows) {
        PinSide side = ReadPinSide(r.Side);
        if (side == PinSide::None) side = PinSide::Left;  // a pin always gets a place
        place.emplace_back(side, ReadPosition(r.Position));
        switch (side) {
        case PinSide::Top: ++nT; break;
        case PinSide::Bottom: ++nB; break;
        case PinSide::Right: ++nR; break;
        default: ++nL; break;
        }
    }
    IntBox& box = l.Box;
    // For example, 3 left, 2 right and 1 top pin with minWidth 40 give a right edge of max(40, 20)
    // + 10 + 10 = 60 and a bottom of 40 + 10 = 50, so the body is (5,5,55,45). With no top or
    // bottom pins the width stays minWidth. With no side pins the height stays 30.
    box = {0, 0, minWidth, 30};
    if (nT > 0 || nB > 0) {
        box.Right = std::max(minWidth, 10 * std::max(nT, nB) + 10);
        if (nL > 0) box.Right += 10;
        if (nR > 0) box.Right += 10;
    }
    if (nL > 0 || nR > 0) {
        box.Bottom = 10 * std::max(nL, nR) + 10;
        if (nT > 0) box.Bottom += 10;
        if (nB > 0) box.Bottom += 10;
    }
    IntBox& body = l.Body;
    body = {box.Left + 5, box.Top + 5, box.Right - 5, box.Bottom - 5};
    // A box only 10 wide or high would leave a body of zero size, so that body is widened by 10.
    if (body.Left == body.Right) body.Right += 10;
    if (body.Top == body.Bottom) body.Bottom += 10;
    for (size_t i = 0; i < rows.size(); ++i) {
        const int p = place[i].second;
        LayoutPin pin{rows[i].Name, 0, 0};
        switch (place[i].first) {
        // Side pins take y = 10 × position from the box top at 0. Top and bottom pins start from
        // body.Left instead, so in the example above a top pin at position 1 sits at x = 15.
        case PinSide::Right: pin.X = box.Right, pin.Y = 10 * p; break;
        case PinSide::Top: pin.X = body.Left + 10 * p, pin.Y = box.Top; break;
        case PinSide::Bottom: pin.X = body.Left + 10 * p, pin.Y = box.Bottom; break;
        default: pin.X = box.Left, pin.Y = 10 * p; break;
        }
        l.Pins.push_back(pin);
    }
    return l;
}

std::string SubcircuitSymbolFileText(const SymbolLayout& l, const std::string& name,
                                     const std::vector<std::string>& spiceLines) {
    std::string out;
    auto line = [&out](const std::string& s) { out += s + '\n'; };
    const IntBox& b = l.Body;
    line("USER SYMBOL by Rudevi 2.9");
    line("DATE " + NowDateTimeText());
    line("SYM  #" + name);
    line("BB(" + Num(l.Box.Left) + "," + Num(l.Box.Top) + "," + Num(l.Box.Right) + "," + Num(l.Box.Bottom) + ")");
    line("TITLE " + Num(l.TitleX) + " " + Num(l.TitleY) + "  #" + name);
    line("MODEL " + Num(l.Kind));
    // REC takes the body's corner followed by its width and height, unlike BB, which takes two
    // corners.
    line("REC(" + Num(b.Left) + "," + Num(b.Top) + "," + Num(b.Right - b.Left) + "," + Num(b.Bottom - b.Top) + ")");
    line("VIS 3");
    for (const LayoutPin& p : l.Pins) line("PIN(" + Num(p.X) + "," + Num(p.Y) + ",1.0,1.0)" + p.Name);
    for (const LayoutPin& p : l.Pins) {
        // Each pin gets a lead line from the pin to the body edge on its side. A pin inside the
        // body gets none.
        switch (PlaceOf(p, b)) {
        case PinPlace::Left: line(Lig(p.X, p.Y, b.Left, p.Y)); break;
        case PinPlace::Right: line(Lig(b.Right, p.Y, p.X, p.Y)); break;
        case PinPlace::Below: line(Lig(p.X, b.Bottom, p.X, p.Y)); break;
        case PinPlace::Above: line(Lig(p.X, p.Y, p.X, b.Top)); break;
        case PinPlace::Inside: break;
        }
    }
    line(Lig(b.Left, b.Top, b.Left, b.Bottom));
    line(Lig(b.Left, b.Top, b.Right, b.Top));
    line(Lig(b.Right, b.Top, b.Right, b.Bottom));
    line(Lig(b.Right, b.Bottom, b.Left, b.Bottom));
    for (const std::string& s : spiceLines) line("SPI " + s);
    line("FSYM");
    return out;
}

bool WriteSubcircuitSymbolFile(const std::string& fileName, const SymbolLayout& layout, const std::string& name) {
    const SymbolToolState& t = SymbolTools();
    // Only the first SubcircuitLineCount entries form the SPICE text, matching AddSpiTextLine's
    // count.
    const std::vector<std::string> lines(t.SubcircuitLines.begin(),
                                         t.SubcircuitLines.begin() + t.SubcircuitLineCount);
    SchematicState& st = Sch();
    std::string why;
    // Cleared first, so a successful write leaves no stale error code behind.
    st.CoreErrorCode = 0;
    try {
        WriteTextFileAtomic(fileName, SubcircuitSymbolFileText(layout, name, lines));
    } catch (const InOutError& e) {
        why = WhyNotSaved(e);
    }
    st.SchematicModified = false;
    if (!why.empty()) {
        st.CoreErrorCode = ecWriteError;
        st.ErrorSubject = fileName;
        ShowSchematicError(ecWriteError, ": " + why);
    }
    return why.empty();
}

void DrawSymbolPreview(CanvasPort& c, const SymbolLayout& l, int width, int height) {
    c.SetPenMode(PortPenMode::Copy);
    c.SetPenStyle(PortPenStyle::Solid);
    c.SetPenWidth(1);
    c.SetBrushColor(plat::clWhite);
    c.SetBrushStyle(PortBrushStyle::Solid);
    c.FillRect(0, 0, width, height);
    // The layout box plus 20 units is stretched over the canvas, and 10 pixels are added after
    // scaling. A 60 x 50 box on a 160 x 140 canvas gives fx = fy = 2, so x = 60 maps to 130.
    const double fx = width / std::abs(double(l.Box.Right - l.Box.Left + 20));
    const double fy = height / std::abs(double(l.Box.Bottom - l.Box.Top + 20));
    auto px = [fx](std::int32_t x) { return RoundToInt(x * fx) + 10; };
    auto py = [fy](std::int32_t y) { return RoundToInt(y * fy) + 10; };
    const IntBox& b = l.Body;
    c.SetPenColor(plat::clGreen);
    c.Rectangle(px(b.Left), py(b.Top), px(b.Right), py(b.Bottom));
    c.SetFontColor(plat::clBlack);
    for (const LayoutPin& p : l.Pins) {
        const int x = px(p.X), y = py(p.Y);
        PinPlace where = PlaceOf(p, b);
        // Pins inside the body are drawn as if they sat above it.
        if (where == PinPlace::Inside) where = PinPlace::Above;
        c.SetBrushColor(plat::clMaroon);
        int tx = x, ty = y, ex = x, ey = y;
        switch (where) {
        case PinPlace::Left: c.FillRect(x, y - 2, x + 4, y + 2), tx = x + 10, ex = px(b.Left); break;
        // The label of a right-side pin starts 40 pixels to the pin's left. The label of a pin
        // below the body sits 15 pixels above the pin.
        case PinPlace::Right: c.FillRect(x - 4, y - 2, x, y + 2), tx = x - 40, ex = px(b.Right); break;
        case PinPlace::Below: c.FillRect(x - 2, y, x + 2, y + 4), ty = y - 15, ey = py(b.Bottom); break;
        default: c.FillRect(x - 2, y - 4, x + 2, y), tx = x + 2, ty = y + 10, ey = py(b.Top); break;
        }
        c.SetBrushStyle(PortBrushStyle::Clear);
        c.TextOut(tx, ty, p.Name);
        c.SetPenColor(plat::clBlack);
        c.MoveTo(x, y);
        c.LineTo(ex, ey);
    }
}
