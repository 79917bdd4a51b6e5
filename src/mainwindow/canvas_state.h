#pragma once
// The main window's canvas as a state machine: one editing mode decides what a
// press, a move, a release and a double-click of the mouse, a key, and a drop
// from the symbol palette do; the editing operations of the schematic core do
// the work. While the mouse moves, rubber bands and the outlines of dragged
// objects are drawn on the drawing canvas in XOR, once to show them and once
// more to erase them, so the drawing underneath is left as it was.
//
// Plain C++: the window translates its events into the Canvas* calls below and
// provides the few window services through FrameHooks().
#include "util/types.h"
#include "schematic/tables.h"

#include <cstdint>
#include <functional>
#include <string>

// The editing modes (the value of Sch().EditMode).
using EditModeType = std::uint8_t;
constexpr EditModeType emIdle = 0;            // start of the run; a press draws a band, picks nothing
constexpr EditModeType emSelect = 1;          // press on a symbol, wire end or text starts its drag
constexpr EditModeType emText = 2;            // a press asks for a text and places it
constexpr EditModeType emLine = 3;            // a band is a wire; the mode stays
constexpr EditModeType emDelete = 4;          // the band's items are deleted
constexpr EditModeType emConnect = 5;         // a release places a contact; the mode stays
constexpr EditModeType emRotateRight = 6;
constexpr EditModeType emRotateLeft = 7;
constexpr EditModeType emFlipVertical = 8;    // mirrors in x
constexpr EditModeType emFlipHorizontal = 9;  // mirrors in y
constexpr EditModeType emPaste = 10;          // a band, no effect
constexpr EditModeType emCopy = 11;           // the band's items are picked and duplicated
constexpr EditModeType emCopyMoving = 12;     // the duplicated group follows the mouse
constexpr EditModeType emMove = 13;           // the band's items are picked
constexpr EditModeType emMoveMoving = 14;     // the picked group follows the mouse
constexpr EditModeType emDragLineEnd = 15;
constexpr EditModeType emZoomIn = 16;
constexpr EditModeType emViewNode = 18;       // (17 is never used)
constexpr EditModeType emPrint = 19;
constexpr EditModeType emPlaceSymbol = 20;
constexpr EditModeType emSymbolColor = 21;
constexpr EditModeType emDragText = 22;
constexpr EditModeType emDragSymbol = 23;

// The drag state of the canvas (EditMode and DraggingSymbol live in Sch(), where
// the drawing reads them).
struct FrameState {
    bool DraggingLineEnd = false;
    bool DraggingText = false;
    bool RubberBandActive = false;
    bool ShapeErased = true;          // no XOR outline is on the canvas now
    bool DoubleClickHandled = false;  // the press that follows a double-click drags nothing
    IntPoint DragLastPoint{};         // canvas point of the last drag step
    IntPoint DragOffset{};            // canvas offset from the mouse to the outline's lower-right corner
    IntRect OutlineRect{};            // canvas rectangle (or line) of the outline last drawn
    IntPoint MoveOrigin{};            // canvas point where a group move or copy started
    IntPoint Origin{}, MovePt{};      // canvas points of the rubber band
    int SymbolPt = 0;                 // the symbol under the mouse at the last press
    bool SymbolMoved = false;         // the symbol pressed on has moved since the press
    int MoveLinePt = 0;               // the wire whose end is dragged
    int MoveTextPt = 0;               // the text being dragged
    std::string CurrentSymbolFile = "unknown.sym";  // what a click in place-symbol mode inserts
    std::string LastSymbolFile;                     // the user symbol last inserted
    // Set by the symbol palette: the kind of the button last pressed and whether
    // its symbol file was found, so that a drag may insert it.
    std::int32_t PaletteSymbolKind = 0;
    bool PaletteDragging = false;
    int EditedSymbolIndex = 0;  // the symbol the properties dialog edits
    // "Print Schema" hid the tool bar and the palette; they come back as soon as
    // the editing mode is no longer the print view.
    bool PrintViewShown = false;
};
FrameState& FrameGlobals();
void ResetFrameGlobals();

// Window services the state machine calls. Unset hooks do nothing (an unset
// input box is cancelled).
struct FrameHookSet {
    // A tool button of the main window goes down or up.
    std::function<void(const std::string& button, bool down)> SetToolButtonDown;
    // The input box: caption, prompt and the text, changed in place; true on OK.
    std::function<bool(const std::string& caption, const std::string& prompt, std::string& text)> InputQuery;
    // Print view left: the tool bar, the palette button and the palette as they
    // were before it, and the canvas in its colour.
    std::function<void()> LeavePrintView;
    // The canvas's background colour.
    std::function<void(plat::TColor)> SetCanvasColor;
    // Refreshes the symbol properties dialog for EditedSymbolIndex and shows it modally.
    std::function<void()> ShowSymbolProperties;
    // The main window takes the keyboard focus.
    std::function<void()> FocusMainWindow;
};
FrameHookSet& FrameHooks();

// Installs ResetToSelectMode as the service the group operations and the netlist
// tools call.
void InstallCanvasServices();

// Back to select mode: the select button down (open, save, net view and zoom-in
// buttons up), nothing dragged, no rubber band; a print view is left.
void ResetToSelectMode();
// The print view is left once the editing mode is another (whatever command or
// click changed it): LeavePrintView runs once. Nothing while it is still shown.
void SyncPrintView();
// The XOR figure of the present mode between two canvas points: a line (line
// mode), a dotted rectangle (band modes), or the picked group's outline shifted
// by movePt - MoveOrigin (moving modes); nothing in other modes.
void DrawShape(IntPoint startPt, IntPoint movePt, int mode);

// The canvas events, in canvas pixels.
void CanvasMouseDown(plat::MouseButton button, plat::ShiftState shift, int x, int y);
void CanvasMouseMove(plat::ShiftState shift, int x, int y);
void CanvasMouseUp(plat::MouseButton button, plat::ShiftState shift, int x, int y);
void CanvasDblClick();
// Arrows scroll, Esc unselects, Delete deletes at the mouse. Returns true for those.
bool CanvasKeyDown(int key, plat::ShiftState shift);
// The keys CanvasKeyDown acts on.
bool CanvasUsesKey(int key);
// A drag over the canvas; fromPalette when its source is a palette button.
void CanvasDragOver(bool fromPalette, int x, int y, bool& accept);
void CanvasDragDrop(bool fromPalette, int x, int y);
// The canvas needs a fresh picture.
void CanvasPaint();
// The canvas got a new size in pixels: the canvas rectangle covers it whole
// and the drawing is fitted to it.
void CanvasResize(int width, int height);
