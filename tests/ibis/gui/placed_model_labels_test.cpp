// The models the IBIS and ICEM tools place into the schematic, drawn in the main
// window fitted to its size: no two texts (values, names, pin names, free texts)
// cover one another, and each lies inside the drawing. Each placement is pictured.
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

#include <filesystem>
#include <functional>
#include <sstream>
#include <gtest/gtest.h>

namespace {

struct TextBox {
    std::string Text;
    int X1, Y1, X2, Y2;
};

// The screen rectangles of every text the schematic draws, measured with the
// fonts of the window's own canvas.
std::vector<TextBox> DrawnTexts() {
    CanvasPort* real = DrawingCanvas();
    RecordingCanvas rec;
    {
        DrawingCanvasScope scope(&rec);
        DrawAllItems();
    }
    std::vector<TextBox> boxes;
    for (const CanvasCall& c : rec.Only("TextOut")) {
        if (c.Text.find_first_not_of(' ') == std::string::npos) continue;
        real->SetFontSize(c.FontSize);
        // Blanks that lead or trail a value take room but show nothing.
        const size_t first = c.Text.find_first_not_of(' ');
        const size_t last = c.Text.find_last_not_of(' ');
        const int x1 = c.X1 + real->TextWidth(c.Text.substr(0, first));
        const int x2 = x1 + real->TextWidth(c.Text.substr(first, last - first + 1));
        boxes.push_back({c.Text, x1, c.Y1, x2, c.Y1 + real->TextHeight(c.Text)});
    }
    return boxes;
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

TEST_F(PlacedModelLabels, NoTwoTextsOfAPlacedModelOverlap) {
    struct Case {
        const char* Picture;
        int Width, Height;
        int Symbols;
        std::function<void()> Place;
    };
    const Case cases[] = {
        {"icem_model_none_labels", 900, 600, 14, [] { PlaceIcem(isNone); }},
        {"icem_model_1ohm_labels", 900, 600, 19, [] { PlaceIcem(isOneOhm); }},
        {"icem_model_tem_labels", 900, 600, 22, [] { PlaceIcem(isTemCell); }},
        {"ibis_pin_with_buffer_devices", 700, 500, 13, PlaceIbisPinWithBuffer},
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
        const std::vector<TextBox> boxes = DrawnTexts();
        EXPECT_GT(boxes.size(), 10u);
        EXPECT_EQ(Overlaps(boxes), "");
        const IntRect& canvas = Sch().CanvasRect;
        for (const TextBox& b : boxes)
            EXPECT_TRUE(b.X1 >= canvas.x1 && b.Y1 >= canvas.y1 && b.X2 <= canvas.x2 && b.Y2 <= canvas.y2)
                << '"' << b.Text << "\" (" << b.X1 << ',' << b.Y1 << ") leaves the canvas";
        EXPECT_FALSE(testkit::GrabToPng(&frame, c.Picture).empty());
    }
}

}  // namespace
