/*
 * Draws the pin map of the current die as recorded canvas calls. MapDrawer reads the pin grid from
 * the shared IBIS state, and the colours and located pin from the package picture. It picks a
 * layout from the package type: full grid, two rows, four sides, or no pins. It lights the located
 * pin and the pins of the chosen family, counts them, and joins each lit pin to the package centre
 * with a line and writes its signal name. The remaining functions turn window texts into a grid
 * size or a package type, and a model table into summary lines.
 */
#include "ibis/reader/package_map.h"

#include "plot/pixel.h"
#include "schematic/messages.h"
#include "schematic/spice_names.h"
#include "util/field_reader.h"
#include "util/rounding.h"
#include "util/line_text.h"

#include <algorithm>
#include <cmath>

namespace {

using namespace plat;  // the colour names

bool StartsWithNoCase(const std::string& s, const std::string& prefix) {
    return SameFirstChars(s, prefix, static_cast<int>(prefix.size()));
}

// The pin kind an "all ..." family selects; -2 for another text.
int KindOfFamily(const std::string& f) {
    // The "all ..." texts must match whole and exactly, letter case included; -2 tells the caller
    // the text is no such family.
    const struct {
        const char* text;
        int kind;
    } kinds[] = {{"all power", pkPower}, {"all gnd", pkGround},   {"all input", pkInput},
                 {"all output", pkOutput}, {"all io", pkSignal}, {"all nc", pkNotConnected}};
    for (const auto& k : kinds)
        if (f == k.text) return k.kind;
    return -2;
}

// Whether a pin belongs to the chosen family: its signal name starts with the
// text, or "+" + model + "_" + signal does with a text beginning with "+", or
// it is of the kind an "all ..." text names. Letter case is ignored.
bool InFamily(const IbisPinCell& cell, const std::string& family) {
    // An empty family lights nothing, so only the located pin is marked.
    if (family.empty()) return false;
    const int kind = KindOfFamily(family);
    if (kind != -2) return cell.PinType == kind;
    if (StartsWithNoCase(cell.SignalName, family)) return true;
    // Example: family "+buf_D" matches a pin of model "buf" with signal "DQ3", since "+buf_DQ3"
    // starts with it.
    return family[0] == '+' && StartsWithNoCase("+" + cell.ModelName + "_" + cell.SignalName, family);
}

class MapDrawer {
public:
    MapDrawer(const PackageMapRequest& r, const IbisState& s, const IbisPackageView& v) : r_(r), s_(s), v_(v) {
        // The die and the grid sizes are held inside the table bounds before anything indexes with
        // them.
        die_ = std::clamp(s.CurrentDie, 1, IbisDies);
        C = std::clamp(s.GridMaxColumn[static_cast<size_t>(die_)], 1, IbisGridSize);
        R = std::clamp(s.GridMaxRow[static_cast<size_t>(die_)], 1, IbisGridSize);
        family_ = MapFamilyOf(s.PackageType);
        const bool four = family_ == PackageMapFamily::FourSided;
        // Four-sided packages get one extra column and row on each side for the ring of edge pins;
        // C = 8 gives xmax 100.
        xmax_ = 10.0 * (four ? C + 2 : C);
        ymax_ = 10.0 * (four ? R + 2 : R);
        // Pixels per drawing unit: the drawing spans 10..xmax plus 30 units of margin, and the
        // smaller ratio keeps squares square. A 20 × 20 grid in 560 × 346 gives 560/220 ≈ 2.55 and
        // 346/220 ≈ 1.57, so 1.57.
        scale_ = std::min(r.Width / std::fabs(xmax_ - 10 + 30), r.Height / std::fabs(ymax_ - 10 + 30));
    }

    PackageMap Draw() {
        PackageMap out;
        out.Columns = C;
        out.Rows = R;
        c_.SetBrushColor(v_.Colours.Back);
        c_.SetPenColor(v_.Colours.Back);
        c_.FillRect(0, 0, r_.Width, r_.Height);
        c_.SetPenColor(clRed);
        c_.SetFontSize(6);
        c_.Rectangle(P(10) - 5, P(10) - 5, P(xmax_) + 5, P(ymax_) + 5);
        // The diagonal marks the pin-1 corner: top left, or top right in the rear view.
        if (r_.RearView)
            Line(P(xmax_) + 5, P(10) + 5, P(xmax_) - 5, P(10) - 5);
        else
            Line(P(10) - 5, P(10) + 5, P(10) + 5, P(10) - 5);
        // The centre is where the lines to lit pins start.
        cx_ = P((10 + xmax_) / 2);
        cy_ = P((10 + ymax_) / 2);
        c_.SetPenColor(clGray);

        switch (family_) {
            case PackageMapFamily::Grid:
                for (int col = 1; col <= C; ++col)
                    for (int row = 1; row <= R; ++row) Pin(col, row, col, row, Located(col, row), true);
                break;
            case PackageMapFamily::TwoRow:
                for (int row = 1; row <= R; ++row) {
                    // Two-row packages keep every pin in column 1 at the row of its number. The
                    // right column shows pin PinCount + 1 - row, so numbering runs down the left
                    // and up the right. Family matching is off here; only the located pin lights.
                    const int second = s_.PinCount + 1 - row;
                    Pin(1, row, 1, row, Located(1, row), false);
                    Pin(2, row, 1, second, Located(1, second) || Located(2, row), false);
                }
                break;
            case PackageMapFamily::FourSided: {
                // Four-sided pins are read from column 1 at their number and placed
                // counter-clockwise: down the left, along the bottom, up the right, back along the
                // top. With R = C = 2: pins 1-2 left, 3-4 bottom, 5-6 right, 7-8 top.
                const auto side = [&](int col, int row, int pin) { Pin(col, row, 1, pin, Located(1, pin), true); };
                for (int m = 1; m <= R; ++m) side(1, m + 1, m);
                for (int m = 1; m <= C; ++m) side(m + 1, R + 2, R + m);
                // Up the right side: the numbering goes on counter-clockwise.
                for (int m = 1; m <= R; ++m) side(C + 2, R - m + 2, R + C + m);
                for (int m = C; m >= 1; --m) side(m + 1, 1, 2 * R + 2 * C - m + 1);
                break;
            }
            case PackageMapFamily::NoPins: break;
        }
        if (r_.ShowCoordinates) Labels();
        out.Matches = matches_;
        // The count text is given only for the layouts where family matching applies.
        if (family_ == PackageMapFamily::Grid || family_ == PackageMapFamily::FourSided)
            out.FoundText = std::to_string(matches_) + " pins match this name";
        out.Picture = std::move(c_.Calls);
        return out;
    }

private:
    // Drawing units to pixels.
    int P(double v) const { return Pixel(v * scale_) + 10; }
    // The rear view mirrors the columns, so column 1 is drawn at the right.
    int XOf(int col) const { return P(10.0 * (r_.RearView ? C + 1 - col : col)); }
    int YOf(int row) const { return P(10.0 * row); }
    bool Located(int col, int row) const {
        return v_.LocatedPinColumn == col && v_.LocatedPinRow == row;
    }
    void Line(int x1, int y1, int x2, int y2) {
        c_.MoveTo(x1, y1);
        c_.LineTo(x2, y2);
    }
    void Square(TColor colour, int x1, int y1, int x2, int y2) {
        c_.SetBrushColor(colour);
        c_.SetPenColor(colour);
        c_.Rectangle(x1, y1, x2, y2);
    }

    // The pin of cell (cellCol, cellRow) drawn at grid position (col, row).
    void Pin(int col, int row, int cellCol, int cellRow, bool located, bool byFamily) {
        // A cell index outside the grid, such as a second two-row pin when PinCount exceeds
        // IbisGridSize, draws nothing.
        if (cellCol < 1 || cellRow < 1 || cellCol > IbisGridSize || cellRow > IbisGridSize) return;
        const IbisPinCell* cell = s_.PinGrid.Find(cellCol, cellRow, die_);
        if (!cell || cell->Empty()) return;
        // matches_ counts located pins as well as family pins, once per drawn position.
        const bool lit = located || (byFamily && InFamily(*cell, r_.Family));
        if (lit) ++matches_;
        const int x = XOf(col), y = YOf(row);
        const int t = cell->PinType;
        if (lit) {
            c_.SetPenColor(clBlack);
            c_.SetPenWidth(1);
            Line(cx_, cy_, x, y);
        }
        // Monochrome tells kinds apart by shape instead of colour and draws neither the
        // enlargement nor the name of a lit pin.
        if (r_.Monochrome) {
            if (t == pkGround) {
                c_.SetBrushColor(clBlack);
                c_.SetPenColor(clBlack);
                c_.Ellipse(x - 4, y - 4, x + 4, y + 4);
                c_.SetPenColor(clWhite);
                Line(x - 2, y, x + 2, y);
            } else if (t == pkPower) {
                c_.SetBrushColor(clWhite);
                c_.SetPenColor(clSilver);
                c_.Rectangle(x - 3, y - 3, x + 4, y + 4);
                c_.SetPenColor(clBlack);
                Line(x - 3, y, x + 4, y);
                Line(x, y - 3, x, y + 4);
            } else {
                Square(t == pkSignal ? clSilver : clGray, x, y, x + 2, y + 2);
            }
            return;
        }
        TColor colour = clGray;
        PinKindColour(t, v_.Colours, colour);
        // Every tenth column or row gets an extra small square as a guide.
        if (col % 10 == 0 || row % 10 == 0) Square(colour, x - 1, y - 1, x + 2, y + 2);
        const int d = lit ? 4 : 2;
        // A not-connected pin's square runs down-right from the point instead of being centred on
        // it.
        if (t == pkNotConnected)
            Square(colour, x, y, x + d, y + d);
        else
            Square(colour, x - d, y - d, x + d, y + d);
        if (lit) {
            c_.SetBrushColor(v_.Colours.Back);
            c_.SetFontColor(ReadableTextColour(colour, v_.Colours.Back));
            c_.TextOut(x, y, cell->SignalName);
        }
    }

    void Label(int x, int y, const std::string& text) { c_.TextOut(x, y, text); }

    void Labels() {
        c_.SetFontColor(clGray);
        c_.SetFontSize(7);
        c_.SetBrushColor(v_.Colours.Back);
        // Four-sided labels appear only at the first, the last and every tenth position.
        const auto every10 = [](int k, int last) { return k == 1 || k == last || k % 10 == 0; };
        switch (family_) {
            case PackageMapFamily::Grid:
                for (int col = 1; col <= C; ++col) Label(XOf(col), 3, std::to_string(col));
                for (int row = 1; row <= R; ++row) Label(5, YOf(row), GridRowLabel(row));
                break;
            case PackageMapFamily::NoPins:
                for (int row = 1; row <= R; ++row) Label(5, YOf(row), GridRowLabel(row));
                break;
            case PackageMapFamily::TwoRow:
                for (int row = 1; row <= R; ++row) {
                    Label(5, YOf(row), std::to_string(row));
                    Label(P(30), YOf(row), std::to_string(s_.PinCount + 1 - row));
                }
                break;
            case PackageMapFamily::FourSided:
                for (int col = 1; col <= C; ++col)
                    if (every10(col, C)) Label(XOf(col + 1) , 3, std::to_string(s_.PinCount - col + 1));
                for (int row = 1; row <= R; ++row)
                    if (every10(row, R)) Label(5, YOf(row + 1), std::to_string(row));
                break;
        }
    }

    const PackageMapRequest& r_;
    const IbisState& s_;
    const IbisPackageView& v_;
    RecordingCanvas c_;
    int die_ = 1, C = 1, R = 1;
    PackageMapFamily family_ = PackageMapFamily::Grid;
    double xmax_ = 10, ymax_ = 10, scale_ = 1;
    int cx_ = 0, cy_ = 0, matches_ = 0;
};

}  // namespace

PackageMap DrawPackageMap(const PackageMapRequest& r) {
    return MapDrawer(r, Ibis(), IbisPackagePicture()).Draw();
}

int PackageGridSizeOf(const std::string& text, const std::string& caption, FieldReader& fields) {
    const double v = fields.Positive(text, caption, 1);
    // Capping at 5000 keeps the rounding within int range before the size is held to
    // 1..IbisGridSize; "12.4" gives 12.
    return std::clamp(RoundToInt(std::min(v, 5000.0)), 1, IbisGridSize);
}

int PackageTypeOfItem(const std::string& item) {
    const struct {
        const char* text;
        int type;
    } items[] = {{"BGA", pfBga}, {"PGA", pfPga},     {"QFP", pfQfp}, {"CSP", pfCsp},  {"SOP", pfSop},
                 {"TSSOP", pfTssop}, {"DIL", pfDil}, {"QFN", pfQfn}, {"SOIC", pfSoic}};
    // An exact, case-sensitive match; any other item gives -1.
    for (const auto& i : items)
        if (item == i.text) return i.type;
    return -1;
}

std::vector<std::string> ModelSummaryLines(const std::vector<std::vector<std::string>>& grid, IbisCurveKind shown) {
    std::vector<std::string> lines{"| Model table"};
    for (const auto& row : grid) {
        std::string line = "|";
        // Each cell is followed by a tab, so every row line ends with one.
        for (const std::string& cell : row) line += NetlistLineText(cell) + "\t";
        lines.push_back(line);
    }
    // The last line names the section of the table shown.
    switch (shown) {
        case IbisCurveKind::Pulldown: lines.push_back("[Pulldown]"); break;
        case IbisCurveKind::GndClamp: lines.push_back("[GND_Clamp]"); break;
        case IbisCurveKind::PowerClamp: lines.push_back("[Power_Clamp]"); break;
        case IbisCurveKind::Rising: lines.push_back("[Rising Waveform]"); break;
        case IbisCurveKind::Falling: lines.push_back("[Falling Waveform]"); break;
        case IbisCurveKind::Pullup: lines.push_back("[Pullup]"); break;
    }
    return lines;
}
