#pragma once
// The main window: the main menu, the tool bar of speed buttons, the schematic
// canvas as its client area and a two-panel status bar. Mouse, keys and drops on
// the canvas go to the canvas state machine (canvas_state.h); menu items and
// tool buttons set an editing mode, run an editing or file operation, or show a
// tool window. Items whose operation or window is not part of the program yet
// are present and disabled.
#include "platform/canvas_port_adapter.h"
#include "platform/command_table.h"
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/forms.h"
#include "platform/menus.h"
#include "platform/paintbox.h"

#include <deque>
#include <functional>
#include <memory>
#include <string>

// The welcome line of the status bar and the version text of its hint.
constexpr const char* WelcomeText = "Welcome to Rudevi 2.9 version 30 October 2026";
constexpr const char* VersionHint = "Rudevi 2.9 version 30 October 2026";

// The IBIS window's entry points, installed by the IBIS tools when they register.
struct IbisEntryPoints {
    std::function<void()> Reset;                        // back to no component
    std::function<bool(const std::string&)> Import;     // I/O tab, refresh, read the file; false (said) when unread
    std::function<void()> Show;                         // the window, modally
    std::function<bool()> HasFile;                      // a file was named since the last reset
    std::function<void()> FromSchematic;                // the file a ".ibis" text names
};
IbisEntryPoints& IbisEntries();
// The scan window's reading of a measured scan file (".izm") that the open
// command chose: refresh, read, draw and show. Empty until that window exists.
std::function<void(const std::string&)>& ScanFileOpener();

class TFormManual;

class Tmdiframe : public plat::Form {
public:
    Tmdiframe();
    ~Tmdiframe() override;

    // The creation handler: caption and status, place and size, canvas font,
    // editor state, command line and technology, welcome text, simulator settings.
    void FormCreate();

    // A menu item or a tool button by name (nullptr when none).
    plat::MenuItem* Item(const std::string& name) const;
    plat::SpeedButton* Tool(const std::string& name) const;

    // Canvas events as the window receives them. An event that arrives while a
    // canvas handler pumps messages (every press writes the status line) runs
    // right after that handler, in order, so that a release never overtakes the
    // press it ends.
    void FormMouseDown(plat::MouseButton button, plat::ShiftState shift, int x, int y);
    void FormMouseMove(plat::ShiftState shift, int x, int y);
    void FormMouseUp(plat::MouseButton button, plat::ShiftState shift, int x, int y);
    void FormDblClick();
    void FormKeyDown(int& key, plat::ShiftState shift);
    void FormPaint();

    // Commands.
    void mnunewClick();
    // "&Open" and the open button: the open dialog on schematics, then DoOpenFile.
    void mnureadClick();
    void sbfileopenClick();
    // Offers to save unsaved edits, asks for a file and opens it by its type; an
    // IBIS file is read into the IBIS window, which is shown.
    void DoOpenFile();
    // Reads an IBIS file into the IBIS window; the schematic takes its name
    // (".SCH" beside it), title bar included. False when it was not read.
    bool ImportIbisFile(const std::string& path);
    // "Load Ibis file": no component, then the open dialog on IBIS files.
    void mnuLoadIbisClick();
    // "Ibis Interface" and the "[ibs]" button: asks for a file only while none is
    // loaded, then shows the IBIS window.
    void sbIbisClick();
    // Save: the current ".sch" file, with a backup when the option is on; a
    // schematic never saved goes through Save As.
    void mnuwriteClick();
    void mnusaveClick();
    // Print view, then the print dialog; on OK the schematic is drawn on the
    // page at the printer's resolution, fitted to it.
    void sbprnClick();
    // The simulation command and its two ordinary callers.
    void mnuSpiceClick();
    void sbSimulClick();
    void mnuStartSpiceClick();
    void CheckFloatinglinesnodes1Click();
    void mnuTechnologyClick();
    void mnuSimuConfigClick();
    void mnuInsertLibClick();
    void ChooseSimulatorItem(const std::string& name);
    void mnuPropsClick();
    void mnuMonochromClick();
    void QuitMe();
    void mnuCutClick();
    void mnuPasteClick();
    void mnuCopyClick();
    void mnuMoveClick();
    // The rotations and flips of the Edit menu: at once for the symbol under the
    // last mouse point, else the rectangle mode of that operation.
    void RotateFlipCommand(int mode);
    void sbFlipClick(int mode);
    void mnuLineClick();
    void mnuConnectClick();
    void mnuTextClick();
    void SymbolColorClick(TColor colour);
    void sblibClick();
    void mnuLastSymbolClick();
    void mnuInsertFileClick();
    void mnuViewAllClick();
    void mnuZoomInClick();
    void mnuZoomOutClick();
    void DoViewNode(bool fromMenu);
    void sbselectClick();
    void mnuAboutClick();
    // Opens the reference manual (the first found of the places it is looked
    // for) with the desktop's viewer, or in a window of its own when no viewer
    // opens it; says where it was looked for when it is nowhere.
    void mnuContentsClick();
    // That window, once the manual was shown in it (nullptr before).
    TFormManual* ManualWindow() const { return manualWindow_.get(); }
    // Makes the tool menu items of the hidden mode visible.
    void ShowHiddenMenuItems();
    // The simulator menu items checked from SimulatorName (none for another name).
    void CheckSimulatorItems();
    // The main window's own commands: its menus, their items and the tool bar in
    // their order, each with its action or the window it opens.
    plat::CommandTable CommandLayout();
    // The input box of the text commands: true on OK.
    bool InputQuery(const std::string& caption, const std::string& prompt, std::string& text);

    plat::MainMenu* MainMenu1;
    plat::MenuItem* mnuWinSPICE;
    plat::MenuItem* mnuLTSPICE;
    plat::MenuItem* mnuNgspice;
    plat::MenuItem* mnuBar;
    plat::MenuItem* mnuLastSymbol;
    plat::Panel* Panel1;  // the tool bar
    plat::Label* LabelFast;
    plat::PaintBox* Canvas;
    plat::StatusBar* StatusBar1;
    plat::OpenDialog OpenDialog1;
    plat::OpenDialog OpenDialog2;
    plat::OpenDialog OpenDialog3;
    plat::SaveDialog SaveDialog1;
    // The print dialog: true when confirmed (the printer's settings are then in
    // plat::ThePrinter()). A test replaces it.
    std::function<bool()> PrintDialog1;
    // The file chosen in the open dialog.
    std::string currentfile;

private:
    // The menus and the tool bar from the command layout and the subsystems' entries.
    void BuildMenuAndToolBar();
    void InstallServices();
    // The simulation command's window services and the print dialog.
    void InstallSimulationServices();
    void SetButtonDown(const std::string& name, bool down);
    // ResetToSelectMode, then the mode with its button down and its status text.
    void EnterMode(int mode, const char* button, const char* status);
    // Place-symbol mode for a symbol file: its outline size read, no outline shown.
    void StartPlacingSymbol(const std::string& file);
    void SetCanvasColor(TColor c);

    void CanvasEvent(const std::function<void()>& event);

    std::unique_ptr<plat::CanvasPortAdapter> canvasPort_;
    std::unique_ptr<TFormManual> manualWindow_;
    bool inCanvasEvent_ = false;
    std::deque<std::function<void()>> pendingCanvasEvents_;
    int paintedWidth_ = -1, paintedHeight_ = -1;
    bool paletteBeforePrint_ = false;  // the palette was shown when the print view began
};
