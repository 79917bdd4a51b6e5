// Every library symbol placed on one sheet and drawn to a picture
// (RUDEVI_TEST_OUTPUT/symbol_library.png) for a person to look at; each symbol
// must leave a drawing inside its box.
#include "schematic/schematic_fixture.h"

#include "platform/bitmap.h"
#include "platform/canvas_port_adapter.h"
#include "schematic/schematic_file.h"
#include "schematic/symbol_kinds.h"
#include "schematic/view.h"
#include "schematic/view_commands.h"
#include "util/file_io.h"

#include <QImage>

#include <vector>

namespace {

// The fixture adds nothing to SchematicTest; the test uses its tables, its message recorder (ui)
// and its working folder as they stand.
class LibrarySheet : public SchematicTest {};

TEST_F(LibrarySheet, EverySymbolIsDrawnInsideItsBox) {
    Sch().SymbolLibDir = JoinPath(RUDEVI_SOURCE_DIR, "data/IEEE");
    std::vector<std::int32_t> kinds;
    // Kinds 0 to 1100 are tried; a kind is kept only when it has a library name other than "?" and
    // that name's .sym file exists in the library folder.
    for (std::int32_t k = 0; k <= 1100; ++k) {
        const std::string name = SymbolKindToLibName(k);
        if (name != "?" && !FindExistingFile(JoinPath(Sch().SymbolLibDir, name + ".sym")).empty())
            kinds.push_back(k);
    }
    // Fewer than 45 readable symbols stops the test, so a wrong or empty library folder cannot
    // pass with a near-empty sheet.
    ASSERT_GE(kinds.size(), 45u);

    constexpr int Columns = 8, CellW = 90, CellH = 70;
    std::int32_t err = 0;
    for (size_t i = 0; i < kinds.size(); ++i) {
        // Eight 90-by-70 cells to a row: the ninth kind (i = 8) goes to column 0, row 1, so it is
        // inserted at (25, 95) and labelled at (5, 75).
        const int x = static_cast<int>(i % Columns) * CellW, y = static_cast<int>(i / Columns) * CellH;
        Sch().SymbolInsertPoint = {x + 25, y + 25};
        InsertSymbolOfKind(kinds[i], 3);
        AddText(x + 5, y + 5, SymbolKindToLibName(kinds[i]), err);
    }
    // Insertion must raise no message box; when one appears, its text is printed with the failure.
    EXPECT_TRUE(ui.boxes.empty()) << ui.boxes.front().text;
    ASSERT_EQ(Sch().SymbolCount, static_cast<int>(kinds.size()));

    plat::Bitmap picture(1800, 1300, plat::clBlack);
    plat::CanvasPortAdapter canvas(picture.Canvas());
    canvas.SetFontName("Arial");
    canvas.SetFontSize(10);
    canvas.SetFontColor(plat::clWhite);
    DrawingCanvasScope drawing(&canvas);
    // The drawing area is the bitmap less a one-pixel edge, and ZoomToFit fits the whole sheet
    // into it before the picture is saved and read back.
    Sch().CanvasRect = {1, 1, 1799, 1299};
    ZoomToFit();
    picture.SaveToFile(JoinPath(RUDEVI_TEST_OUTPUT, "symbol_library.png"), plat::ImageFormat::Png);

    const QImage& image = picture.Image();
    for (int i = 1; i <= Sch().SymbolCount; ++i) {
        const PlacedSymbol& p = Sch().Symbols[i];
        int drawn = 0;
        // Each box is mapped to screen pixels and scanned whole; the mask drops the alpha byte, so
        // black and pure blue compare as 0 and 0x0000FF, and more than 40 other pixels mean the
        // symbol drew something there.
        for (int py = WorldToScreenY(p.Box.y1); py <= WorldToScreenY(p.Box.y2); ++py)
            for (int px = WorldToScreenX(p.Box.x1); px <= WorldToScreenX(p.Box.x2); ++px) {
                const QRgb c = image.pixel(px, py) & 0xFFFFFF;
                if (c != 0 && c != 0x0000FF) ++drawn;  // neither background nor grid
            }
        EXPECT_GT(drawn, 40) << SymbolKindToLibName(p.Kind);
    }
}

}  // namespace
