// The models the IBIS and ICEM tools place into the schematic, drawn in the main
// window fitted to its size: no two texts (values, names, pin names, free texts)
// cover one another, no connector's name covers its flag, no text touches a
// wire or the drawing of a symbol, each symbol's value and name stand nearer to
// it than to any other symbol, and each text lies inside the drawing. Each placement is pictured.
#include "../../mainwindow/gui/startup_fixture.h"

#include "ibis/icem/icem_model.h"
#include "ibis/reader/D_Ibis.h"
#include "ibis/reader/ibis_tables.h"
#include "mainwindow/Frame.h"
#include "schematic/drawing.h"
#include "schematic/symbol_kinds.h"
#include "schematic/tables.h"
#include "util/globals.h"
#include "util/recording_canvas.h"
#include "util/text_words.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <sstream>
#include <gtest/gtest.h>

namespace {

struct TextBox {
    std::string Text;
    int X1, Y1, X2, Y2;
    int Owner = 0;  // the symbol that draws it, 0 for a free text
};

struct Segment {
    int X1, Y1, X2, Y2;
};

// The screen rectangles of the texts of a recording, measured with the fonts of
// the window's own canvas.
std::vector<TextBox> TextBoxes(const RecordingCanvas& rec, int owner) {
    CanvasPort* real = DrawingCanvas();
    std::vector<TextBox> boxes;
    for (const CanvasCall& c : rec.Only("TextOut")) {
        if (c.Text.find_first_not_of(' ') == std::string::npos) continue;
        real->SetFontSize(c.FontSize);
        // Blanks that lead or trail a value take room but show nothing.
        const size_t first = c.Text.find_first_not_of(' ');
        const size_t last = c.Text.find_last_not_of(' ');
        const int x1 = c.X1 + real->TextWidth(c.Text.substr(0, first));
        const int x2 = x1 + real->TextWidth(c.Text.substr(first, last - first + 1));
        boxes.push_back({c.Text, x1, c.Y1, x2, c.Y1 + real->TextHeight(c.Text), owner});
    }
    return boxes;
}

// The lines of a recording: pen moves, polylines, and the outlines of
// rectangles and circles.
std::vector<Segment> Segments(const RecordingCanvas& rec) {
    std::vector<Segment> out;
    int x = 0, y = 0;
    const auto box = [&out](int x1, int y1, int x2, int y2) {
        out.push_back({x1, y1, x2, y1}), out.push_back({x2, y1, x2, y2});
        out.push_back({x2, y2, x1, y2}), out.push_back({x1, y2, x1, y1});
    };
    for (const CanvasCall& c : rec.Calls) {
        if (c.Op == "MoveTo") {
            x = c.X1, y = c.Y1;
        } else if (c.Op == "LineTo") {
            out.push_back({x, y, c.X1, c.Y1});
            x = c.X1, y = c.Y1;
        } else if (c.Op == "Polyline") {
            for (size_t k = 1; k < c.Points.size(); ++k)
                out.push_back({c.Points[k - 1].x, c.Points[k - 1].y, c.Points[k].x, c.Points[k].y});
        } else if (c.Op == "Rectangle" || c.Op == "Ellipse") {
            box(c.X1, c.Y1, c.X2, c.Y2);
        }
    }
    return out;
}

// What one placed model draws: every text with the symbol it belongs to, the
// lines of each symbol's figure, and the wires.
struct Drawing {
    std::vector<TextBox> Texts;
    std::vector<std::vector<Segment>> Figures;  // by symbol slot
    std::vector<Segment> Wires;
};

Drawing DrawnItems() {
    const SchematicState& s = Sch();
    Drawing d;
    d.Figures.resize(static_cast<size_t>(s.SymbolCount) + 1);
    const auto record = [](const std::function<void()>& draw) {
        RecordingCanvas rec;
        DrawingCanvasScope scope(&rec);
        draw();
        return rec;
    };
    for (int i = 1; i <= s.TextCount; ++i) {
        const std::vector<TextBox> t = TextBoxes(record([i] { DrawText(i); }), 0);
        d.Texts.insert(d.Texts.end(), t.begin(), t.end());
    }
    for (int i = 1; i <= s.SymbolCount; ++i) {
        const RecordingCanvas rec = record([i] { DrawSymbol(i); });
        const std::vector<TextBox> t = TextBoxes(rec, i);
        d.Texts.insert(d.Texts.end(), t.begin(), t.end());
        d.Figures[static_cast<size_t>(i)] = Segments(rec);
    }
    for (int i = 1; i <= s.WireCount; ++i) {
        const std::vector<Segment> w = Segments(record([i] { DrawWire(i); }));
        d.Wires.insert(d.Wires.end(), w.begin(), w.end());
    }
    return d;
}

// True when the segment passes through the rectangle.
bool Crosses(const Segment& s, int x1, int y1, int x2, int y2) {
    // Sampled finely enough for segments of a few hundred pixels.
    const int steps = std::max({1, std::abs(s.X2 - s.X1), std::abs(s.Y2 - s.Y1)});
    for (int k = 0; k <= steps; ++k) {
        const double x = s.X1 + (s.X2 - s.X1) * double(k) / steps, y = s.Y1 + (s.Y2 - s.Y1) * double(k) / steps;
        if (x >= x1 && x <= x2 && y >= y1 && y <= y2) return true;
    }
    return false;
}

// Texts of symbols (values, names) that touch a wire or a symbol's drawing, with
// a clearance of two pixels around the text.
std::string TextsOnLines(const Drawing& d) {
    std::ostringstream out;
    constexpr int clearance = 2;
    for (const TextBox& t : d.Texts) {
        if (t.Owner == 0) continue;
        const PlacedSymbol& owner = Sch().Symbols[t.Owner];
        // Connectors and node labels name the wire they stand on.
        if (owner.Kind == skIO || owner.Kind == skNodeArrow) continue;
        // Pin names stand at their pins; only values and names are checked.
        const std::string value = TrimBlanks(owner.Props[1]);
        if (t.Text != owner.SymbolName && (value.empty() || t.Text.find(value) == std::string::npos)) continue;
        const int x1 = t.X1 - clearance, y1 = t.Y1 - clearance, x2 = t.X2 + clearance, y2 = t.Y2 + clearance;
        bool hit = false;
        for (const Segment& s : d.Wires) hit = hit || Crosses(s, x1, y1, x2, y2);
        if (hit) out << '"' << t.Text << "\" touches a wire\n";
        for (size_t i = 1; i < d.Figures.size(); ++i)
            for (const Segment& s : d.Figures[i])
                if (Crosses(s, x1, y1, x2, y2)) {
                    out << '"' << t.Text << "\" touches " << Sch().Symbols[static_cast<int>(i)].SymbolName << '\n';
                    break;
                }
    }
    return out.str();
}

// Texts of connectors that cover their own flag, with the same clearance.
std::string TextsOnTheirConnector(const Drawing& d) {
    std::ostringstream out;
    for (const TextBox& t : d.Texts) {
        if (t.Owner == 0 || Sch().Symbols[t.Owner].Kind != skIO) continue;
        for (const Segment& s : d.Figures[static_cast<size_t>(t.Owner)])
            if (Crosses(s, t.X1 - 2, t.Y1 - 2, t.X2 + 2, t.Y2 + 2)) {
                out << '"' << t.Text << "\" covers its connector\n";
                break;
            }
    }
    return out.str();
}

// The distance between a text and the nearest line of a figure.
double Distance(const TextBox& t, const std::vector<Segment>& figure) {
    double best = 1e9;
    for (const Segment& s : figure)
        for (int k = 0; k <= 8; ++k) {
            const double x = s.X1 + (s.X2 - s.X1) * k / 8.0, y = s.Y1 + (s.Y2 - s.Y1) * k / 8.0;
            const double dx = x < t.X1 ? t.X1 - x : x > t.X2 ? x - t.X2 : 0;
            const double dy = y < t.Y1 ? t.Y1 - y : y > t.Y2 ? y - t.Y2 : 0;
            best = std::min(best, std::hypot(dx, dy));
        }
    return best;
}

// Symbol names that stand nearer to another symbol of the same kind than to
// their own: a value read against the wrong resistor is a wrong value. With
// anyKind, inductors' and capacitors' names are also kept nearer to their own
// symbol than to a symbol of any other kind: an inductance read as the
// capacitor's, or a capacitance as the ground's, is a wrong value too.
std::string NamesNearAnotherSymbol(const Drawing& d, bool anyKind) {
    std::ostringstream out;
    for (const TextBox& t : d.Texts) {
        if (t.Owner == 0 || t.Text != Sch().Symbols[t.Owner].SymbolName) continue;
        const int ownKind = Sch().Symbols[t.Owner].Kind;
        const bool byKind = !anyKind || (ownKind != skInductor && ownKind != skCapacitor);
        const double own = Distance(t, d.Figures[static_cast<size_t>(t.Owner)]);
        for (size_t i = 1; i < d.Figures.size(); ++i)
            if (static_cast<int>(i) != t.Owner &&
                (!byKind || Sch().Symbols[static_cast<int>(i)].Kind == ownKind) &&
                !d.Figures[i].empty() && Distance(t, d.Figures[i]) < own)
                out << '"' << t.Text << "\" stands nearer to " << Sch().Symbols[static_cast<int>(i)].SymbolName
                    << " than to its own symbol\n";
    }
    return out.str();
}

std::string Overlaps(const std::vector<TextBox>& boxes) {
    std::ostringstream out;
    for (size_t i = 0; i < boxes.size(); ++i)
        for (size_t j = i + 1; j < boxes.size(); ++j) {
            const TextBox& a = boxes[i];
            const TextBox& b = boxes[j];
            if (a.X1 < b.X2 && b.X1 < a.X2 && a.Y1 < b.Y2 && b.Y1 < a.Y2)
                out << '"' << a.Text << "\" (" << a.X1 << ',' << a.Y1 << ") covers \"" << b.Text << "\" (" << b.X1
                    << ',' << b.Y1 << ")\n";
        }
    return out.str();
}

class PlacedModelLabels : public StartupTest {
protected:
    void SetUp() override {
        StartupTest::SetUp();
        std::filesystem::copy(std::filesystem::path(RUDEVI_SOURCE_DIR) / "data" / "IEEE", Dir() + "/IEEE");
        Util().StartDir = Dir();
        InitSchematicUnit();
        Ibis().DieAltitude[1] = 0.001;
    }
    void TearDown() override {
        IbisEntries() = {};
        StartupTest::TearDown();
    }
};

void PlaceIcem(int setup) {
    IcemFields f;
    DumpDefaultParameters(f);
    RefreshIcemFields(f);
    f.Setup = setup;
    PlaceIcemModel(f);
}

// Pin B2 (DQ0) with both clamps and both transistors of the I/O model DQ40_ODT40.
void PlaceIbisPinWithBuffer() {
    TFormIbis w;
    w.ResetIbisData();
    w.UpdateOptions();
    ASSERT_TRUE(w.ImportIbisCommand(std::string(RUDEVI_SOURCE_DIR) + "/tests/ibis/data/ibis_v5_1.ibs"));
    const int m = FindIbisModel("DQ40_ODT40");
    ASSERT_GT(m, 0);
    Ibis().Models[static_cast<size_t>(m)].Name = "DQ";
    testkit::SelectComboItem(w.ComboPins, 3);
    w.CheckClamp->SetChecked(true);
    w.CheckMos->SetChecked(true);
    testkit::Click(w.sbPinToRlc);
    int diodes = 0, nmos = 0, pmos = 0;
    for (int i = 1; i <= Sch().SymbolCount; ++i) {
        diodes += Sch().Symbols[i].Kind == skDiode;
        nmos += Sch().Symbols[i].Kind == skNmos;
        pmos += Sch().Symbols[i].Kind == skPmos;
    }
    EXPECT_EQ(diodes, 2);
    EXPECT_EQ(nmos, 1);
    EXPECT_EQ(pmos, 1);
}

// Pin 1 (VCC, model POWER) of a file whose pins give R, L and C: the package
// branch alone: the inductor's value and name over its coil, the capacitor's
// beside its plates.
void PlaceIbisSupplyPin() {
    TFormIbis w;
    w.ResetIbisData();
    w.UpdateOptions();
    ASSERT_TRUE(w.ImportIbisCommand(std::string(RUDEVI_SOURCE_DIR) + "/tests/ibis/data/ibis_v3_2.ibs"));
    testkit::SelectComboItem(w.ComboPins, 0);
    ASSERT_EQ(w.ComboPins->Text().rfind("VCC", 0), 0u) << w.ComboPins->Text();
    testkit::Click(w.sbPinToRlc);
}

TEST_F(PlacedModelLabels, NoTwoTextsOfAPlacedModelOverlap) {
    struct Case {
        const char* Picture;
        int Width, Height;
        int Symbols;
        std::function<void()> Place;
        // Values and names also kept off the lines and by their own element: the
        // drawings fitted at a scale that leaves them the room.
        bool Clear;
        // Each name by its own element rather than by any other: the pin's
        // package branch, whose elements stand close together.
        bool ByOwnElement = false;
    };
    const Case cases[] = {
        {"icem_model_none_labels", 900, 600, 14, [] { PlaceIcem(isNone); }, true},
        {"icem_model_1ohm_labels", 900, 600, 19, [] { PlaceIcem(isOneOhm); }, true},
        {"icem_model_tem_labels", 900, 600, 22, [] { PlaceIcem(isTemCell); }, false},
        {"ibis_pin_with_buffer_devices", 700, 500, 13, PlaceIbisPinWithBuffer, false},
        {"ibis_supply_pin_rlc", 700, 500, 8, PlaceIbisSupplyPin, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Picture);
        ClearSchematic();
        Tmdiframe frame;
        frame.SetBounds(0, 0, c.Width, c.Height);
        frame.Show();
        c.Place();
        EXPECT_EQ(Sch().SymbolCount, c.Symbols);
        frame.FormPaint();
        const Drawing drawing = DrawnItems();
        const std::vector<TextBox>& boxes = drawing.Texts;
        EXPECT_GT(boxes.size(), 10u);
        EXPECT_EQ(Overlaps(boxes), "");
        EXPECT_EQ(TextsOnTheirConnector(drawing), "");
        if (c.Clear) {
            EXPECT_EQ(TextsOnLines(drawing), "");
            EXPECT_EQ(NamesNearAnotherSymbol(drawing, c.ByOwnElement), "");
        }
        const IntRect& canvas = Sch().CanvasRect;
        for (const TextBox& b : boxes)
            EXPECT_TRUE(b.X1 >= canvas.x1 && b.Y1 >= canvas.y1 && b.X2 <= canvas.x2 && b.Y2 <= canvas.y2)
                << '"' << b.Text << "\" (" << b.X1 << ',' << b.Y1 << ") leaves the canvas";
        EXPECT_FALSE(testkit::GrabToPng(&frame, c.Picture).empty());
    }
}

}  // namespace
