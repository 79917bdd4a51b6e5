/*
 * Runs the main window's canvas as a mode-driven state machine over two function-local singletons:
 * FrameGlobals() holds the drag state and FrameHooks() holds the window services. A press picks
 * what to act on from the mode and the item under the mouse. Each move erases the previous XOR
 * figure and draws the new one. A release commits the action through the schematic operations, and
 * Finish() then returns to select mode and redraws. ShapeErased records whether an XOR figure is
 * on the canvas now; every full redraw sets it, so the next move never erases a figure that is no
 * longer there.
 */
#include "mainwindow/canvas_state.h"

#include "schematic/extraction.h"
#include "schematic/messages.h"
#include "schematic/rotate_flip.h"
#include "schematic/schematic_file.h"
#include "schematic/selection_edit.h"
#include "schematic/symbol_kinds.h"
#include "schematic/view.h"
#include "schematic/view_commands.h"
#include "schematic/wire_edit.h"
#include "util/canvas_port.h"
#include "util/global_state.h"
#include "util/minmax.h"
#include "util/ui_port.h"

#include <string>

// Created on first use and shared by every canvas handler.
FrameState& FrameGlobals() {
    static FrameState state;
    return state;
}

// Assigning a default FrameState also puts CurrentSymbolFile back to "unknown.sym" and clears
// PrintViewShown without running LeavePrintView.
void ResetFrameGlobals() { FrameGlobals() = FrameState{}; }

namespace {
// The lambda restores the drag state and empties every hook, so afterwards no button, input box or
// dialog is reached until the hooks are set again.
const GlobalStateReset frameReset([] {
    ResetFrameGlobals();
    FrameHooks() = FrameHookSet{};
});
}  // namespace

FrameHookSet& FrameHooks() {
    static FrameHookSet hooks;
    return hooks;
}

void InstallCanvasServices() {
    SelHooks().ResetToSelectMode = ResetToSelectMode;
}

namespace {

// Does nothing while the window has not set the hook.
void SetButton(const std::string& name, bool down) {
    if (FrameHooks().SetToolButtonDown) FrameHooks().SetToolButtonDown(name, down);
}

int Mode() { return Sch().EditMode; }
void SetMode(EditModeType m) { Sch().EditMode = m; }

IntPoint WorldOf(int x, int y) { return {ScreenToWorldX(x), ScreenToWorldY(y)}; }

// An unset hook counts as a cancelled box; the short-circuit keeps an empty std::function from
// being called.
bool InputText(const std::string& caption, const std::string& prompt, std::string& text) {
    return FrameHooks().InputQuery && FrameHooks().InputQuery(caption, prompt, text);
}

// Origin and MovePt both start at the press point, so the band begins with zero size. PressPoint
// keeps the same press in world units.
void StartRubberBand(int x, int y) {
    FrameState& f = FrameGlobals();
    f.RubberBandActive = true;
    if (CanvasPort* c = DrawingCanvas()) c->MoveTo(x, y);
    f.Origin = f.MovePt = {x, y};
    Sch().PressPoint = WorldOf(x, y);
}

// Draws the band once more, which takes it off the canvas.
void EraseBand() {
    const FrameState& f = FrameGlobals();
    DrawShape(f.Origin, f.MovePt, Mode());
}

// A full redraw wipes any XOR outline, so the next move must not XOR the old one again.
void Redraw() {
    FrameGlobals().ShapeErased = true;
    RedrawSchematic();
}

void Finish() {
    ResetToSelectMode();
    Redraw();
}

// The outline of a dragged object or of the symbol being placed, its lower-right
// corner DragOffset away from the mouse (less the given offset when dropped).
IntRect OutlineAt(int x, int y, IntPoint offset) {
    // For example, a size of (40,20), the mouse at (100,50) and an offset of (10,5) give
    // (68,33)-(112,57), which is two pixels of margin on every side.
    const IntPoint size = Sch().PlacingOutlineSize;
    return {x + offset.x - size.x - 2, y + offset.y - size.y - 2, x + offset.x + 2, y + offset.y + 2};
}

void XorOutline(const IntRect& r) { CanvasXorDotRect(r.x1, r.y1, r.x2, r.y2); }

// The dotted line of a dragged wire end, inverting what lies under it.
void XorWireLine(const IntRect& r) {
    if (CanvasPort* c = DrawingCanvas()) c->SetPenColor(plat::clBlack);
    CanvasNotXorDotLine(r.x1, r.y1, r.x2, r.y2);
}

// Moves the dragged symbol to the grid point under (x, y); the undo offset grows
// by exactly what the symbol moved, so that the undo puts it back where it was.
void DragSymbolStep(int x, int y) {
    // The grid points are taken before DragSymbolToGrid runs. DragLastPoint advances only when the
    // symbol really moved, so small moves inside one grid cell add up until the grid point
    // changes. A step from grid (10,4) to (12,4) adds 2 to UndoOffset.x.
    FrameState& f = FrameGlobals();
    SchematicState& s = Sch();
    const IntPoint from{ScreenToGridX(f.DragLastPoint.x), ScreenToGridY(f.DragLastPoint.y)};
    const IntPoint to{ScreenToGridX(x), ScreenToGridY(y)};
    bool moved = false;
    DragSymbolToGrid(f.SymbolPt, f.DragLastPoint.x, f.DragLastPoint.y, moved, y, x);
    if (!moved) return;
    f.SymbolMoved = true;
    f.DragLastPoint = {x, y};
    s.UndoOffset.x += to.x - from.x;
    s.UndoOffset.y += to.y - from.y;
}

// In select or move mode the symbol alone is marked as the group and its undo offset restarts at
// zero. DragOffset runs from the mouse to the symbol's lower-right corner on screen, and
// PlacingOutlineSize is the symbol's screen size. An inductor or capacitor also copies its
// Props[1] into the last value text before the resonance frequency is shown.
void PressOnSymbol(int symbol, int x, int y) {
    FrameState& f = FrameGlobals();
    SchematicState& s = Sch();
    ShowSymbolInfo(symbol);
    f.SymbolPt = symbol;
    f.SymbolMoved = false;
    s.DraggingSymbol = Mode() == emSelect || Mode() == emMove;
    if (s.DraggingSymbol) {
        // The drag is undone as a move of this symbol alone.
        s.UndoOffset = {0, 0};
        ClearGroupMarks();
        s.Symbols[symbol].GroupMark = 1;
        s.LastActionKind = ukGroupMoved;
    }
    if (Mode() == emSelect) {
        SetMode(emDragSymbol);
    } else if (Mode() != emText && Mode() != emPrint) {
        // Every band starts where the mouse was pressed, on a symbol as elsewhere.
        StartRubberBand(x, y);
    }
    PlacedSymbol& p = s.Symbols[symbol];
    f.DragLastPoint = {x, y};
    f.DragOffset = {WorldToScreenX(p.Rect.x2) - x, WorldToScreenY(p.Rect.y2) - y};
    s.PlacingOutlineSize = {WorldToScreenX(p.Rect.x2) - WorldToScreenX(p.Rect.x1),
                            WorldToScreenY(p.Rect.y2) - WorldToScreenY(p.Rect.y1)};
    if (p.Kind == skInductor || p.Kind == skCapacitor) {
        (p.Kind == skInductor ? s.LastInductanceText : s.LastCapacitanceText) = p.Props[1];
        ShowResonanceFrequency();
    }
}

void PressOnWire(int wire, int part, int x, int y) {
    FrameState& f = FrameGlobals();
    SchematicState& s = Sch();
    const SchematicWire& w = s.Wires[wire];
    f.MoveLinePt = wire;
    // The hit part becomes LineEndKind, which WireEndLine and CanvasMouseMove read to choose which
    // end follows the mouse.
    s.LineEndKind = part;
    f.DraggingLineEnd = true;
    SetMode(emDragLineEnd);
    f.DragLastPoint = {x, y};
    // The offset is measured to the wire's second end (X2, Y2).
    f.DragOffset = {WorldToScreenX(w.X2) - x, WorldToScreenY(w.Y2) - y};
    s.PlacingOutlineSize = {WorldToScreenX(w.X2) - WorldToScreenX(w.X1), WorldToScreenY(w.Y2) - WorldToScreenY(w.Y1)};
}

void PressOnText(int text, int x, int y) {
    FrameState& f = FrameGlobals();
    SchematicState& s = Sch();
    const SchematicText& t = s.Texts[text];
    f.MoveTextPt = text;
    f.DraggingText = true;
    SetMode(emDragText);
    f.DragLastPoint = {x, y};
    const int sx = WorldToScreenX(t.X), sy = WorldToScreenY(t.Y);
    f.DragOffset = {sx - x, sy - y};
    // The x term reduces to minus the text's character count and the y term to 3; a five-character
    // text gives {-5, 3}.
    s.PlacingOutlineSize = {sx - static_cast<int>(t.Text.size()) - sx, sy + 3 - sy};
}

// In monochrome view a press only turns monochrome off and the print mode stays. Otherwise the
// mode becomes select, so SyncPrintView leaves the print view. Either way the canvas turns black
// and is redrawn.
void PressInPrintView() {
    SchematicState& s = Sch();
    if (s.MonochromeView) {
        s.MonochromeView = false;
    } else {
        SetMode(emSelect);
        SyncPrintView();
    }
    if (FrameHooks().SetCanvasColor) FrameHooks().SetCanvasColor(plat::clBlack);
    RedrawSchematic();
}

// The line of a dragged wire end for the mouse at (x, y).
IntRect WireEndLine(int x, int y) {
    // first is the second point less the stored screen size. Kind 1 moves the first end against
    // the fixed second end. Kind 2 moves the second end against the fixed first end. Any other
    // kind moves the whole wire and keeps its screen size, e.g. size (30,0) and the mouse plus
    // DragOffset at (130,60) give (100,60)-(130,60).
    const FrameState& f = FrameGlobals();
    const SchematicState& s = Sch();
    const SchematicWire& w = s.Wires[f.MoveLinePt];
    const IntPoint size = s.PlacingOutlineSize;
    const IntPoint first{x - size.x + f.DragOffset.x, y - size.y + f.DragOffset.y};
    const IntPoint second{x + f.DragOffset.x, y + f.DragOffset.y};
    switch (s.LineEndKind) {
    case 1: return {first.x, first.y, WorldToScreenX(w.X2), WorldToScreenY(w.Y2)};
    case 2: return {WorldToScreenX(w.X1), WorldToScreenY(w.Y1), second.x, second.y};
    default: return {first.x, first.y, second.x, second.y};
    }
}

}  // namespace

// SyncPrintView comes last, because only after the mode is select does it see that the print view
// should be left.
void ResetToSelectMode() {
    for (const char* b : {"sbfileopen", "sbfilesave", "sbViewNode", "sbzoomin"}) SetButton(b, false);
    SetButton("sbselect", true);
    FrameState& f = FrameGlobals();
    Sch().DraggingSymbol = false;
    f.DraggingLineEnd = false;
    f.DraggingText = false;
    f.RubberBandActive = false;
    SetMode(emSelect);
    SyncPrintView();
}

// The flag is cleared before the hook runs, so LeavePrintView runs once per print view even if the
// hook resets the mode again.
void SyncPrintView() {
    FrameState& f = FrameGlobals();
    if (!f.PrintViewShown || Mode() == emPrint) return;
    f.PrintViewShown = false;
    if (FrameHooks().LeavePrintView) FrameHooks().LeavePrintView();
}

// The mode argument is ignored and the present mode is read instead. A white pen in XOR inverts
// what it crosses, so drawing the same figure twice restores the canvas. Copy mode and a solid pen
// are restored afterwards, so later normal drawing is not XORed.
void DrawShape(IntPoint startPt, IntPoint movePt, int /*mode*/) {
    CanvasPort* c = DrawingCanvas();
    if (!c) return;
    const int mode = Mode();
    c->SetPenMode(PortPenMode::Xor);
    c->SetPenColor(plat::clWhite);
    c->SetBrushColor(plat::clWhite);
    switch (mode) {
    case emLine: CanvasLine(startPt.x, startPt.y, movePt.x, movePt.y); break;
    case emDelete:
    case emRotateRight:
    case emRotateLeft:
    case emFlipVertical:
    case emFlipHorizontal:
    case emCopy:
    case emMove:
    case emZoomIn:
    case emPlaceSymbol:
    case emSymbolColor:
        CanvasXorDotRect(startPt.x, startPt.y, movePt.x, movePt.y);
        c->SetPenColor(plat::clWhite);
        break;
    case emCopyMoving:
    // GroupOutline is kept in world units; each segment is converted to screen units and then
    // shifted by how far the mouse has gone from MoveOrigin.
    case emMoveMoving: {
        const IntPoint origin = FrameGlobals().MoveOrigin;
        const int dx = movePt.x - origin.x, dy = movePt.y - origin.y;
        for (const IntRect& seg : Sch().GroupOutline)
            CanvasLine(WorldToScreenX(seg.x1) + dx, WorldToScreenY(seg.y1) + dy, WorldToScreenX(seg.x2) + dx,
                       WorldToScreenY(seg.y2) + dy);
        break;
    }
    default: break;
    }
    c->SetPenMode(PortPenMode::Copy);
    c->SetPenStyle(PortPenStyle::Solid);
}

// The order of the tests decides what a press does. The right button always starts a wire band.
// Copy mode always bands, even over a symbol. A symbol is hit-tested in every other mode unless a
// double-click was just handled. Wire ends and texts are picked only in select mode. A text-mode
// press on a symbol shows its info without asking for a text.
void CanvasMouseDown(plat::MouseButton button, plat::ShiftState /*shift*/, int x, int y) {
    FrameState& f = FrameGlobals();
    SchematicState& s = Sch();
    ShowStatus("Click at " + std::to_string(ScreenToWorldX(x)) + "," + std::to_string(ScreenToWorldY(y)));
    s.ClickPoint = {x, y};
    int symbol = 0, wire = 0, part = 0, text = 0;
    if (button == plat::MouseButton::Right) {
        SetMode(emLine);
        SetButton("sbline", true);
        StartRubberBand(x, y);
    } else if (Mode() == emCopy) {
        StartRubberBand(x, y);
    } else if (!f.DoubleClickHandled && FindSymbolAt(x, y, symbol)) {
        PressOnSymbol(symbol, x, y);
    } else if (Mode() == emSelect && !f.DoubleClickHandled && FindLineEndAt(x, y, wire, part)) {
        PressOnWire(wire, part, x, y);
    } else if (Mode() == emSelect && !f.DoubleClickHandled && FindTextAt(x, y, text)) {
        PressOnText(text, x, y);
    } else if (Mode() == emText) {
        std::string label;
        if (InputText("Enter label", "Text:", label) && !label.empty()) AddTextAtClick(x, y, label);
        ResetToSelectMode();
    } else if (Mode() == emPrint) {
        PressInPrintView();
    } else {
        StartRubberBand(x, y);
    }
    // Cleared on every press, so only the one press right after a handled double-click is passed
    // over.
    f.DoubleClickHandled = false;
}

// Branches are tried in priority order: symbol or text drag and symbol placing, then a wire end,
// then the moving modes, then a plain band. Each erases its last figure when one is shown, updates
// it, and draws it again.
void CanvasMouseMove(plat::ShiftState /*shift*/, int x, int y) {
    FrameState& f = FrameGlobals();
    SchematicState& s = Sch();
    if (s.DraggingSymbol || f.DraggingText || Mode() == emPlaceSymbol) {
        if (!f.ShapeErased) XorOutline(f.OutlineRect);
        // During a drag the symbol itself is moved, not only its outline, and only when the mouse
        // position has changed.
        if (s.DraggingSymbol && (x != f.DragLastPoint.x || y != f.DragLastPoint.y)) DragSymbolStep(x, y);
        f.OutlineRect = OutlineAt(x, y, f.DragOffset);
        XorOutline(f.OutlineRect);
        f.ShapeErased = false;
    } else if (f.DraggingLineEnd) {
        if (!f.ShapeErased) XorWireLine(f.OutlineRect);
        if (s.LineEndKind >= 1 && s.LineEndKind <= 4) {
            f.OutlineRect = WireEndLine(x, y);
            XorWireLine(f.OutlineRect);
            f.ShapeErased = false;
        } else {
            f.ShapeErased = true;  // a slanted wire has no end to follow the mouse
        }
    } else if (Mode() == emPaste || Mode() == emCopyMoving || Mode() == emMoveMoving) {
        if (!f.ShapeErased) DrawShape(f.Origin, f.MovePt, Mode());
        f.MovePt = {x, y};
        DrawShape(f.Origin, f.MovePt, Mode());
        f.ShapeErased = false;
    } else if (f.RubberBandActive) {
        // Unlike the other branches, the band is erased without looking at ShapeErased.
        DrawShape(f.Origin, f.MovePt, Mode());
        f.MovePt = {x, y};
        DrawShape(f.Origin, f.MovePt, Mode());
    }
    // ClickPoint follows the mouse; the double-click and Delete-key handlers read it as the mouse
    // position.
    s.ClickPoint = {x, y};
}

// The release commits the present mode's action. Line and connect modes end with a plain redraw,
// so their mode stays and the next press starts another wire or contact. Most other modes end
// through Finish.
void CanvasMouseUp(plat::MouseButton /*button*/, plat::ShiftState /*shift*/, int x, int y) {
    FrameState& f = FrameGlobals();
    SchematicState& s = Sch();
    s.ClickPoint = {x, y};
    switch (Mode()) {
    case emSelect: Finish(); break;
    case emLine:
        EraseBand();
        AddLineAtMouse(f.Origin.x, f.Origin.y, f.MovePt.x, f.MovePt.y);
        f.RubberBandActive = false;
        Redraw();
        break;
    case emDelete:
        EraseBand();
        f.RubberBandActive = false;
        SelectInRect(true);
        s.DraggingSymbol = false;
        Finish();
        break;
    case emConnect:
        ConnectAtClick();
        Redraw();
        break;
    case emRotateRight:
    case emRotateLeft:
        EraseBand();
        s.LastActionKind = ukNone;
        if (Mode() == emRotateRight)
            RotateSelectionRight();
        else
            RotateSelectionLeft();
        s.DraggingSymbol = false;
        Finish();
        break;
    case emFlipVertical:
    case emFlipHorizontal:
        EraseBand();
        s.LastActionKind = ukNone;
        // FlipSelection takes 0 for a vertical flip and 1 for a horizontal one.
        FlipSelection(Mode() == emFlipVertical ? 0 : 1);
        Finish();
        break;
    // The band's items are picked and duplicated. Only when a duplicate was made does it follow
    // the mouse from the release point; otherwise the mode returns to select.
    case emCopy: {
        EraseBand();
        SelectInRect(false);
        bool copied = false;
        PasteSelection(copied);
        s.LastActionKind = ukGroupCopied;
        if (copied) {
            f.MoveOrigin = {x, y};
            SetMode(emCopyMoving);
            ShowStatus("Copy beginning...");
            Redraw();
        } else {
            Finish();
        }
        break;
    }
    case emCopyMoving:
    case emMoveMoving: {
        bool moved = false;
        // The shift is the world distance between the release and MoveOrigin, for a moved group
        // and for a copied one alike.
        MoveSelection(ScreenToWorldX(x) - ScreenToWorldX(f.MoveOrigin.x),
                      ScreenToWorldY(y) - ScreenToWorldY(f.MoveOrigin.y), moved);
        Finish();
        break;
    }
    case emMove: {
        // A press on a symbol dragged it: once it has moved, the release ends
        // the drag as in select mode; otherwise the band picks as usual.
        const bool pressedOnSymbol = s.DraggingSymbol;
        if (pressedOnSymbol) {
            DragSymbolStep(x, y);
            if (f.SymbolMoved) {
                SplitLineUnderSymbol(f.SymbolPt);
                Finish();
                break;
            }
            s.DraggingSymbol = false;  // the drawing shows every label again
        }
        // ResetToSelectMode runs before SetMode because it sets select mode itself. The outline is
        // first drawn with zero shift, since MoveOrigin is also the point passed in.
        SelectInRect(false);
        if (s.GroupCount > 0) {
            ResetToSelectMode();
            s.UndoOffset = {0, 0};
            s.LastActionKind = ukGroupMoved;
            ShowStatus("Move beginning...");
            f.MoveOrigin = {x, y};
            SetMode(emMoveMoving);
            DrawShape(f.Origin, f.MoveOrigin, Mode());
        } else if (!pressedOnSymbol) {
            ResetToSelectMode();
            ShowSchematicError(ecNothingInArea);
        }
        Redraw();
        break;
    }
    case emDragLineEnd:
        // The wire end is moved from the press point to the release position.
        MoveLineEnd(f.MoveLinePt, f.DragLastPoint.x, f.DragLastPoint.y, y, x);
        Finish();
        break;
    case emZoomIn:
        EraseBand();
        ZoomView(1);
        Finish();
        break;
    case emViewNode:
        ShowNodeAt();
        Redraw();
        break;
    case emPlaceSymbol:
        // The symbol file is inserted at ClickPoint, which was set from the release above.
        ParseSchematicFile(f.CurrentSymbolFile, rmInsertAtClick);
        Finish();
        break;
    case emSymbolColor:
        // The colour applies to the symbols between the band's origin and the release point.
        ColorSymbolsInRect(f.Origin.x, f.Origin.y, x, y);
        Finish();
        break;
    case emDragText:
        MoveText(f.MoveTextPt, f.DragLastPoint.x, f.DragLastPoint.y, y, x);
        Finish();
        break;
    case emDragSymbol:
        DragSymbolStep(x, y);
        SplitLineUnderSymbol(f.SymbolPt);
        Finish();
        break;
    default: Redraw(); break;
    }
}

// The double-click acts at ClickPoint, the last mouse position. A text is tried first, then a
// symbol box, and only in select mode the node under the mouse.
void CanvasDblClick() {
    FrameState& f = FrameGlobals();
    SchematicState& s = Sch();
    const int mode = Mode();
    // Modes 6 to 10 are rotate right, rotate left, both flips and paste.
    if ((mode >= emRotateRight && mode <= emPaste) || mode == emMove || mode == emMoveMoving) return;
    const IntPoint click = s.ClickPoint;
    int text = 0, symbol = 0;
    if (FindTextAt(click.x, click.y, text)) {
        // While the box is open the mode is idle and the select button is up; a cancelled or empty
        // answer leaves the text as it was.
        SetMode(emIdle);
        SetButton("sbselect", false);
        std::string label = s.Texts[text].Text;
        if (InputText("Enter label", "Text:", label) && !label.empty()) {
            s.Texts[text].Text = ShortText(label);
            // An edited text is a change like any other: it is offered for saving.
            s.SchematicModified = true;
            s.CircuitExtracted = false;
            ScanCommandTexts();
            Redraw();
        }
    } else if (FindSymbolBoxAt(click.x, click.y, symbol)) {
        ResetToSelectMode();
        ExtractCircuit();
        if (FindSymbolBoxAt(click.x, click.y, symbol)) {
            f.EditedSymbolIndex = symbol;
            f.DoubleClickHandled = true;
            if (FrameHooks().ShowSymbolProperties) FrameHooks().ShowSymbolProperties();
        }
        Ui().ProcessMessages();
        ResetToSelectMode();
        Redraw();
    } else if (mode == emSelect) {
        s.PressPoint = WorldOf(click.x, click.y);
        ExtractCircuit();
        ShowNodeAt();
    }
}

// The list must stay equal to the keys CanvasKeyDown handles.
bool CanvasUsesKey(int key) {
    switch (key) {
    case plat::VK_UP:
    case plat::VK_DOWN:
    case plat::VK_LEFT:
    case plat::VK_RIGHT:
    case plat::VK_ESCAPE:
    case plat::VK_DELETE: return true;
    default: return false;
    }
}

bool CanvasKeyDown(int key, plat::ShiftState /*shift*/) {
    SchematicState& s = Sch();
    switch (key) {
    case plat::VK_UP: ScrollViewY(0); return true;
    case plat::VK_DOWN: ScrollViewY(1); return true;
    case plat::VK_LEFT: ScrollViewX(0); return true;
    case plat::VK_RIGHT: ScrollViewX(1); return true;
    case plat::VK_ESCAPE: UnselectAll(); return true;
    case plat::VK_DELETE:
        // The deletion is aimed at the mouse position, so PressPoint is taken from ClickPoint.
        s.PressPoint = WorldOf(s.ClickPoint.x, s.ClickPoint.y);
        SelectInRect(true);
        ResetToSelectMode();
        return true;
    default: return false;
    }
}

// Every drag is accepted. An outline is drawn only for a palette drag whose symbol file was found,
// with zero offset, so its lower-right corner sits two pixels past the mouse.
void CanvasDragOver(bool fromPalette, int x, int y, bool& accept) {
    FrameState& f = FrameGlobals();
    accept = true;
    Sch().ClickPoint = {x, y};
    if (!fromPalette || !f.PaletteDragging) return;
    if (!f.ShapeErased) XorOutline(f.OutlineRect);
    f.OutlineRect = OutlineAt(x, y, {0, 0});
    XorOutline(f.OutlineRect);
    f.ShapeErased = false;
}

void CanvasDragDrop(bool fromPalette, int x, int y) {
    FrameState& f = FrameGlobals();
    SchematicState& s = Sch();
    f.OutlineRect = OutlineAt(x, y, {0, 0});
    XorOutline(f.OutlineRect);
    if (fromPalette && f.PaletteDragging) {
        f.PaletteDragging = false;
        if (FrameHooks().FocusMainWindow) FrameHooks().FocusMainWindow();
        // The new symbol is taken to be at index SymbolCount, and a wire under it is split only if
        // the count grew.
        const std::int32_t before = s.SymbolCount;
        InsertSymbolOfKind(f.PaletteSymbolKind, 0);
        if (s.SymbolCount > before) SplitLineUnderSymbol(s.SymbolCount);
        ResetToSelectMode();
    }
    RedrawSchematic();
    // The redraw above removed the outline, so nothing is left to erase.
    f.ShapeErased = true;
    s.ClickPoint = {x, y};
}

void CanvasPaint() {
    RedrawSchematic();
    // A full redraw leaves no outline on the canvas, whatever the mode.
    FrameGlobals().ShapeErased = true;
}

void CanvasResize(int width, int height) {
    SchematicState& s = Sch();
    // The canvas is the whole paint box, below the tool bar: its top rows are
    // cleared and drawn like its left columns (one pixel in), so nothing drawn
    // there can stay behind after a redraw.
    s.CanvasRect.y1 = s.CanvasRect.x1;
    s.CanvasRect.x2 = width;
    s.CanvasRect.y2 = height;
    // The drawing is fitted only while a schematic is loaded.
    if (!s.SchematicFreed) ZoomToFit();
}
