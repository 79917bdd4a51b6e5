// Pictures of library symbols drawn through a scratch schematic: the schematic
// in force comes back exactly, and each readable symbol leaves drawn lines
// inside its picture.
#include "schematic_fixture.h"

#include "schematic/schematic_file.h"
#include "schematic/symbol_picture.h"
#include "schematic/view.h"
#include "util/recording_canvas.h"

#include <algorithm>

namespace {

class SymbolPicture : public SchematicTest {};

// Everything of the schematic in force that a picture could disturb.
struct Snapshot {
    std::string FileText;
    int Symbols, Wires, Texts, Contacts, Nodes;
    IntRect View, Canvas, Box;
    double Scale, OffsetX, OffsetY;
    std::string FileName;
    bool Modified, Extracted, Monochrome;
    std::int32_t EditMode;
    bool operator==(const Snapshot&) const = default;
};
Snapshot Take() {
    const SchematicState& s = Sch();
    return {SchematicFileText("now.sch"), s.SymbolCount, s.WireCount, s.TextCount, s.ContactCount, s.NodeCount,
            s.ViewWindow, s.CanvasRect, s.SchematicBox, s.ViewScaleX, s.ViewOffsetX, s.ViewOffsetY,
            s.CurrentFileName, s.SchematicModified, s.CircuitExtracted, s.MonochromeView, s.EditMode};
}

TEST_F(SymbolPicture, DrawsEachReadableSymbolAndLeavesTheSchematicAsItWas) {
    const std::string lib = JoinPath(RUDEVI_SOURCE_DIR, "data/IEEE");
    // A schematic in force: a resistor read from the library, a wire, a text, a view.
    Sch().SymbolInsertPoint = {40, 40};
    ParseSchematicFile(JoinPath(lib, "res.sym"), rmInsertAtPoint);
    std::int32_t err = 0;
    AddLine(0, 0, 40, 0, err);
    AddText(5, 5, ".tran 1n 1u", err);
    Sch().CurrentFileName = "mine.sch";
    Sch().SchematicModified = false;
    Sch().ViewWindow = {-100, -50, 300, 250};
    Sch().CanvasRect = {1, 20, 800, 600};
    ComputeViewTransform();
    const Snapshot before = Take();
    ASSERT_EQ(before.Symbols, 1);
    ui.Clear();

    const char* files[] = {"res.sym", "nmos.sym", "missing.sym", "capa.sym"};
    RecordingCanvas ports[4];
    std::vector<SymbolPictureRequest> requests;
    for (int i = 0; i < 4; ++i) requests.push_back({JoinPath(lib, files[i]), &ports[i]});
    RecordingCanvas inForce;  // the main window's canvas
    {
        DrawingCanvasScope scope(&inForce);
        EXPECT_EQ(DrawSymbolPictures(requests, 26, 26), 3);
    }
    EXPECT_TRUE(inForce.Calls.empty()) << inForce.Calls.size() << " drawing calls reached the canvas in force";

    EXPECT_TRUE(ui.boxes.empty());
    EXPECT_TRUE(ui.status[0].empty());
    EXPECT_TRUE(Take() == before);
    EXPECT_TRUE(ports[2].Calls.empty());
    for (int i : {0, 1, 3}) {
        SCOPED_TRACE(files[i]);
        const std::vector<CanvasCall> lines = ports[i].Only("LineTo");
        ASSERT_GE(lines.size(), 3u);
        EXPECT_TRUE(ports[i].Only("TextOut").empty());
        int left = 26, right = -1, top = 26, bottom = -1;
        for (const CanvasCall& c : lines) {
            EXPECT_GE(c.X1, 0);
            EXPECT_LE(c.X1, 25);
            EXPECT_GE(c.Y1, 0);
            EXPECT_LE(c.Y1, 25);
            left = std::min(left, c.X1);
            right = std::max(right, c.X1);
            top = std::min(top, c.Y1);
            bottom = std::max(bottom, c.Y1);
        }
        // Fitted: the figure spans most of the picture one way.
        EXPECT_GE(std::max(right - left, bottom - top), 12);
        EXPECT_EQ(lines.front().Pen, plat::clBlack);
    }
}

}  // namespace
