/*
 * Draws the schematic onto a page canvas by fitting the shared view state to the page and then
 * running the screen's own clear-and-draw routines. A local guard copies the view fields and
 * writes them back in its destructor. The canvas scope is declared after the guard, so the canvas
 * is released first and the view is restored last.
 */
#include "mainwindow/print_page.h"

#include "mainwindow/canvas_state.h"
#include "schematic/drawing.h"
#include "schematic/tables.h"
#include "schematic/view.h"
#include "schematic/view_commands.h"

#include <algorithm>

void DrawSchematicOnPage(CanvasPort& page, int width, int height) {
    // A page under 2 units either way is left alone, and this happens before any state is saved.
    if (width < 2 || height < 2) return;
    SchematicState& s = Sch();
    // What the page changes of the screen's view, put back whatever happens.
    struct ViewKept {
        SchematicState& s;
        const IntRect window = s.ViewWindow, canvas = s.CanvasRect, box = s.SchematicBox;
        const double scaleX = s.ViewScaleX, scaleY = s.ViewScaleY, offsetX = s.ViewOffsetX, offsetY = s.ViewOffsetY;
        const std::int32_t mode = s.EditMode;
        ~ViewKept() {
            s.ViewWindow = window;
            s.CanvasRect = canvas;
            s.SchematicBox = box;
            s.ViewScaleX = scaleX;
            s.ViewScaleY = scaleY;
            s.ViewOffsetX = offsetX;
            s.ViewOffsetY = offsetY;
            s.EditMode = mode;
        }
    } kept{s};
    DrawingCanvasScope onPage(&page);
    s.EditMode = emPrint;

    // The extent of the drawing with the margins of the view's fit.
    ComputeSchematicBox();
    const IntRect& b = s.SchematicBox;
    const long double x1 = b.x1 - 7.0L, y1 = b.y1 - 7.0L;
    const long double spanX = b.x2 + 15.0L - x1, spanY = b.y2 + 15.0L - y1;
    // For example, a box (0,0,100,50) on a 1000 x 500 page gives spans 122 and 72 and a scale of
    // min(8.20, 6.94) = 6.94. That makes offsetX 125, which centres the width, and offsetY 48.6.
    const long double scale = std::min(width / spanX, height / spanY);
    s.ViewScaleX = s.ViewScaleY = static_cast<double>(scale);
    s.ViewOffsetX = static_cast<double>((width - spanX * scale) / 2 - x1 * scale);
    s.ViewOffsetY = static_cast<double>((height - spanY * scale) / 2 - y1 * scale);
    s.CanvasRect = {0, 0, width, height};
    // ScreenToWorldX and ScreenToWorldY read the scale and offsets just set, so the window can
    // only be computed after them.
    s.ViewWindow = {ScreenToWorldX(0), ScreenToWorldY(0), ScreenToWorldX(width), ScreenToWorldY(height)};

    ClearCanvas();
    DrawAllItems();
}
