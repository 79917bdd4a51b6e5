#include "schematic/symbol_picture.h"

#include "schematic/drawing.h"
#include "schematic/schematic_file.h"
#include "schematic/tables.h"
#include "util/errors.h"
#include "util/file_io.h"
#include "util/ui_port.h"

#include <algorithm>
#include <climits>
#include <memory>
#include <utility>

namespace {

// The reader reports on the status line and in error boxes; a picture says nothing.
class SilentPort : public UserPort {
public:
    int MessageBox(const std::string&, const std::string&, unsigned) override { return IDOK; }
    void ShowStatus(int, const std::string&) override {}
    void ProcessMessages() override {}
};

// The world extent of the figure lines and pins of every symbol read; false when empty.
bool DrawingExtent(IntRect& box) {
    const SchematicState& s = Sch();
    box = {INT_MAX, INT_MAX, INT_MIN, INT_MIN};
    auto extend = [&](std::int32_t x, std::int32_t y, std::int32_t margin) {
        box.x1 = std::min(box.x1, x - margin);
        box.y1 = std::min(box.y1, y - margin);
        box.x2 = std::max(box.x2, x + margin);
        box.y2 = std::max(box.y2, y + margin);
    };
    for (int i = 1; i <= s.SymbolCount; ++i) {
        const PlacedSymbol* p = s.Symbols.Get(i);
        if (!p) continue;
        for (int k = 1; k <= p->FigureLineCount; ++k) {
            const SymbolFigureLine& f = p->FigureLines[k];
            const std::int32_t circle = f.X1 == f.X2 && f.Y1 == f.Y2 ? 2 : 0;  // a point is a circle of radius 2
            extend(f.X1, f.Y1, circle);
            extend(f.X2, f.Y2, circle);
        }
        for (int k = 1; k <= p->PinCount; ++k) extend(p->Pins[k].X, p->Pins[k].Y, 0);
    }
    return box.x1 <= box.x2;
}

// The view that shows box inside the picture, centred, one pixel of margin.
void FitView(const IntRect& box, int width, int height) {
    SchematicState& s = Sch();
    s.ViewWindow = box;
    s.CanvasRect = {0, 0, width - 1, height - 1};
    const double spanX = std::max(box.x2 - box.x1, 4), spanY = std::max(box.y2 - box.y1, 4);
    const double scale = std::min((width - 3) / spanX, (height - 3) / spanY);
    s.ViewScaleX = s.ViewScaleY = scale;
    s.ViewOffsetX = (width - (box.x2 - box.x1) * scale) / 2 - box.x1 * scale;
    s.ViewOffsetY = (height - (box.y2 - box.y1) * scale) / 2 - box.y1 * scale;
}

bool DrawOne(const SymbolPictureRequest& r, int width, int height) {
    SchematicState& s = Sch();
    InitSchematicTables();
    s.TextCount = 0;
    if (!r.Port || FindExistingFile(NormalizeSeparators(r.SymbolFile)).empty()) return false;
    {
        // The reader draws what it reads; before the view is fitted that goes
        // nowhere (least of all onto the main window's canvas).
        DrawingCanvasScope nowhere(nullptr);
        ParseSchematicFile(r.SymbolFile, rmOpen);
    }
    IntRect box;
    if (s.SymbolCount == 0 || !DrawingExtent(box)) return false;
    FitView(box, width, height);
    DrawingCanvasScope scope(r.Port);
    for (int i = 1; i <= s.SymbolCount; ++i) {
        PlacedSymbol* p = s.Symbols.Get(i);
        if (!p) continue;
        // A picture this small has no room for names and values.
        SetShowPropertyText(*p, false);
        SetShowPinNames(*p, false);
        SetShowPinNumbers(*p, false);
        DrawSymbol(i);
    }
    return true;
}

}  // namespace

int DrawSymbolPictures(const std::vector<SymbolPictureRequest>& requests, int width, int height) {
    if (width < 4 || height < 4) return 0;
    // The schematic in force waits aside while a scratch one reads and draws; it
    // comes back whatever happens.
    struct Aside {
        std::unique_ptr<SchematicState> State = std::make_unique<SchematicState>();
        SilentPort Silent;
        UserPort* PreviousUi = nullptr;
        Aside() {
            State->LetterChars = Sch().LetterChars;
            State->SymbolLibDir = Sch().SymbolLibDir;
            State->UserSymbolDir = Sch().UserSymbolDir;
            State->MonochromeView = true;
            std::swap(Sch(), *State);
            PreviousUi = SetUi(&Silent);
        }
        ~Aside() {
            SetUi(PreviousUi);
            std::swap(Sch(), *State);
        }
        Aside(const Aside&) = delete;
        Aside& operator=(const Aside&) = delete;
    } aside;
    int drawn = 0;
    for (const SymbolPictureRequest& r : requests) {
        try {
            if (DrawOne(r, width, height)) ++drawn;
        } catch (const RudeviError&) {
            // An unreadable file leaves its picture as it was.
        }
    }
    return drawn;
}
