/*
 * Main window of the schematic editor: the menus and the tool bar are built from one command
 * table, and the window hosts the drawing canvas. Mouse, key and paint events from the canvas pass
 * through a queue, so a handler never runs inside another. The constructor installs hooks so that
 * schematic, life-cycle, SPICE and simulation code can reach the window for its caption, the save
 * dialog, the print view, the printer and the symbol properties; the destructor empties them
 * again. The command handlers mostly set Sch().EditMode and press the matching tool button, or run
 * file, print and view operations. Every command and canvas event ends with SyncPrintView.
 */
#include "mainwindow/Frame.h"

#include "mainwindow/D_About.h"
#include "mainwindow/D_Manual.h"
#include "mainwindow/D_Palette.h"
#include "mainwindow/D_SchemaToSym.h"
#include "mainwindow/canvas_state.h"
#include "mainwindow/print_page.h"
#include "mainwindow/reference_manual.h"
#include "platform/application.h"
#include "platform/command_table.h"
#include "platform/control.h"
#include "platform/printer.h"
#include "platform/window_registry.h"
#include "platform/process.h"
#include "platform/shell.h"
#include "schematic/extraction.h"
#include "schematic/messages.h"
#include "schematic/rotate_flip.h"
#include "schematic/schematic_file.h"
#include "schematic/schematic_lifecycle.h"
#include "schematic/selection_edit.h"
#include "schematic/tables.h"
#include "schematic/technology.h"
#include "schematic/undo_naming.h"
#include "schematic/view.h"
#include "schematic/view_commands.h"
#include "schematic/wire_edit.h"
#include "schematic/wire_merge.h"
#include "spice/D_EditNetlist.h"
#include "spice/D_Spice.h"
#include "spice/run/simulation_command.h"
#include "spice/run/simulator.h"
#include "spice/run/simulator_config.h"
#include "spice/run/spice_globals.h"
#include "util/file_io.h"
#include "util/globals.h"
#include "util/ascii.h"
#include "util/path_names.h"
#include "util/text_words.h"

#include <QPrintDialog>
#include <QPrinter>

#include <functional>
#include <map>

namespace {

// The tool menu items that only the hidden mode shows.
const char* const kHiddenItems[] = {"mnuNearFieldImmunity", "mnuStackCoupling", "mnuEMR",     "mnuPolyFit",
                                    "mnuEyeDiag",           "mnuSub",           "mnuConvertBga"};

// A failed print, with why its PDF file was not written when it was one.
std::string NotPrintedMessage(const plat::Printer& printer) {
    // Builds the text of the error box sbprnClick shows when BeginDoc or EndDoc fails: the lead
    // sentence alone when the printer gives no reason, otherwise the lead, one space and the
    // printer's reason.
    const std::string lead = "The schematic could not be printed.";
    return printer.Why().empty() ? lead : lead + " " + printer.Why();
}

}  // namespace

// The menus and tool bar are built first. InstallServices comes last because its canvas port wraps
// the drawing surface of Canvas, so Canvas must already exist.
Tmdiframe::Tmdiframe() : Form(nullptr, "mdiframe") {
    KeyPreview = true;
    BuildMenuAndToolBar();

    // The status bar has two panels, 620 and 50 pixels wide, at the bottom of the window;
    // InstallServices passes it to plat::ConnectStatusBar.
    StatusBar1 = new plat::StatusBar(this, "StatusBar1");
    StatusBar1->SetHeight(22);
    StatusBar1->AddPanel(620);
    StatusBar1->AddPanel(50);
    StatusBar1->SetAlign(plat::Align::Bottom);

    // The paint box takes the rest of the client area and is the drawing surface; each mouse
    // handler forwards to a Form* method that runs its work through CanvasEvent.
    Canvas = new plat::PaintBox(this, "Canvas");
    Canvas->SetAlign(plat::Align::Client);
    Canvas->SetColor(plat::clBlack);
    Canvas->OnPaint = [this] { FormPaint(); };
    Canvas->OnMouseDown = [this](plat::MouseButton b, plat::ShiftState s, int x, int y) {
        FormMouseDown(b, s, x, y);
    };
    Canvas->OnMouseMove = [this](plat::ShiftState s, int x, int y) { FormMouseMove(s, x, y); };
    Canvas->OnMouseUp = [this](plat::MouseButton b, plat::ShiftState s, int x, int y) { FormMouseUp(b, s, x, y); };
    Canvas->OnDblClick = [this] { FormDblClick(); };
    plat::DropHandlers& drop = plat::DropTarget(Canvas);
    // A drag counts as coming from the symbol palette only when the source widget belongs to a
    // form named FormLoglib; CanvasDragOver and CanvasDragDrop get that as a flag together with
    // the drop point.
    auto fromPalette = [](QWidget* source) {
        plat::Form* f = plat::FormOf(source);
        return f && f->Name() == "FormLoglib";
    };
    drop.OnDragOver = [fromPalette](QWidget* source, int x, int y, bool& accept) {
        CanvasDragOver(fromPalette(source), x, y, accept);
    };
    drop.OnDragDrop = [fromPalette](QWidget* source, int x, int y) { CanvasDragDrop(fromPalette(source), x, y); };
    OnKeyDown = [this](int& key, plat::ShiftState s) { FormKeyDown(key, s); };

    // Filter entries are caption and pattern pairs, numbered from 1 by FilterIndex: the open
    // commands choose 1 (schematics) and the IBIS commands choose 3, the third pair.
    OpenDialog1.Filter =
        "Schematic Files (*.sch)|*.sch|Symbol Files  (*.sym)|*.sym|Ibis Files (*.ibs)|*.ibs|Scan files "
        "(*.izm)|*.izm|All files (*.*)|*.*";
    OpenDialog1.Options = plat::ofCreatePrompt;
    OpenDialog2.Filter = "Symbols (*.SYM)|*.sym|ALL FILE (*.*)|*.*";
    OpenDialog3.Filter = "Technology file (*.TEC)|*.tec|ALL FILE (*.*)|*.*";
    SaveDialog1.Filter = "SCH file (*.sch)|*.sch|All files (*.*)|*.*";
    SaveDialog1.Title = "Save as";

    // After QuitMe the schematic is already freed, so the save offer is not made a second time
    // when the window then closes.
    OnCloseQuery = [](bool& canClose) {
        if (Sch().SchematicFreed) return;
        // Only saAbandoned from AskSaveIfModified blocks the close; any other value left in answer
        // lets it go on.
        int answer = saNotSaved;
        AskSaveIfModified(answer);
        // A cancelled save offer, or a save asked for but not made, keeps the program open.
        if (answer == saAbandoned) canClose = false;
    };
    // Frees the schematic only when no earlier path such as QuitMe has done so, so it is freed
    // once.
    OnClose = [](plat::CloseAction&) {
        if (!Sch().SchematicFreed) FreeSchematic();
    };
    OnCreate = [this] { FormCreate(); };

    InstallServices();
}

Tmdiframe::~Tmdiframe() {
    // The services this window provided go with it.
    if (DrawingCanvas() == canvasPort_.get()) SetDrawingCanvas(nullptr);
    SchHooks().SetCaption = nullptr;
    SchHooks().AskSaveFileName = nullptr;
    LifeHooks().ShowHiddenMenuItems = nullptr;
    // The frame and simulation hook sets are replaced by default-built ones, which drops every
    // hook that InstallServices and InstallSimulationServices stored in them.
    FrameHooks() = FrameHookSet{};
    SimulationHooks() = SimulationCommandHooks{};
}

// Publishes the window to the rest of the program through hook tables, so that schematic,
// life-cycle and SPICE code call back into it without knowing this class; the destructor takes the
// same hooks down.
void Tmdiframe::InstallServices() {
    // The port adapts the drawing surface of Canvas to the interface the schematic code paints on;
    // canvasPort_ owns it, and FormCreate also uses it to set the default font.
    canvasPort_ = std::make_unique<plat::CanvasPortAdapter>(Canvas->Canvas());
    SetDrawingCanvas(canvasPort_.get());
    plat::ConnectStatusBar(StatusBar1);
    SchHooks().SetCaption = [this](const std::string& c) { SetCaption(c); };
    // Sets up the save dialog with the given title, default extension and proposed name; an empty
    // string tells the caller that the dialog was cancelled.
    SchHooks().AskSaveFileName = [this](const std::string& title, const std::string& ext,
                                        const std::string& name) -> std::string {
        SaveDialog1.Title = title;
        SaveDialog1.DefaultExt = ext;
        SaveDialog1.FileName = name;
        return SaveDialog1.Execute() ? SaveDialog1.FileName : std::string();
    };
    LifeHooks().ShowHiddenMenuItems = [this] { ShowHiddenMenuItems(); };
    InstallCanvasServices();
    SpiceHooks().ResetToSelectMode = ResetToSelectMode;  // the SPICE tools end in select mode
    FrameHookSet& h = FrameHooks();
    h.SetToolButtonDown = [this](const std::string& name, bool down) { SetButtonDown(name, down); };
    h.InputQuery = [this](const std::string& caption, const std::string& prompt, std::string& text) {
        return InputQuery(caption, prompt, text);
    };
    // Undoes what sbprnClick changed for the print view: re-enables the palette button, shows the
    // tool bar again, reshows the palette only if it was visible when printing began, and makes
    // the canvas white in monochrome view and black otherwise.
    h.LeavePrintView = [this] {
        if (plat::SpeedButton* b = Tool("sbloglib")) b->SetEnabled(true);
        Panel1->Show();
        if (paletteBeforePrint_)
            if (auto* palette = plat::Registry().GetExisting<TFormLoglib>("FormLoglib")) palette->Show();
        // Cleared so that a later LeavePrintView without a new print does not reopen the palette.
        paletteBeforePrint_ = false;
        SetCanvasColor(Sch().MonochromeView ? plat::clWhite : plat::clBlack);
        Canvas->Invalidate();
    };
    h.SetCanvasColor = [this](TColor c) { SetCanvasColor(c); };
    h.FocusMainWindow = [this] { activateWindow(); };
    // Opening goes through the registry, which makes the window on first use and, as
    // RegisterMainWindowWindows registers it, refreshes it and shows it modally.
    h.ShowSymbolProperties = [] { plat::Registry().Open("FormSymProps"); };
    InstallSimulationServices();
}

// Installs the hooks the simulation commands use to reach the SPICE window, start the simulator
// process and ask the user for a printer.
void Tmdiframe::InstallSimulationServices() {
    SimulationCommandHooks& sim = SimulationHooks();
    // Refreshes the options with argument 0 on the SPICE window the registry gives or, when it
    // gives none, through RefreshSpiceOptions alone.
    sim.RefreshSpiceWindow = [] {
        if (auto* w = plat::Registry().Get<TFormSpice>("FormSpice"))
            w->UpdateOptions(0);
        else
            RefreshSpiceOptions(0);
    };
    // Does nothing when the registry gives no SPICE window. With a run result it first shows that
    // run, passing 0 when IsLTspiceName accepts the configured simulator name and 1 otherwise,
    // then shows the window.
    sim.ShowSpiceWindow = [](const NetlistResult* run) {
        TFormSpice* w = plat::Registry().Get<TFormSpice>("FormSpice");
        if (!w) return;
        if (run) w->ShowRun(*run, IsLTspiceName(SimSettings().SimulatorName) ? 0 : 1);
        w->Show();
    };
    sim.StartSimulator = LaunchSimulatorProcess;
    // The print dialog of the desktop: its printer, or its PDF file, becomes the
    // program's printer.
    PrintDialog1 = [this] {
        // The desktop dialog edits a local QPrinter and only its choices are copied to ThePrinter;
        // a cancelled dialog returns false, so sbprnClick stops before printing.
        QPrinter printer;
        QPrintDialog dialog(&printer, this);
        if (dialog.exec() != QDialog::Accepted) return false;
        plat::Printer& p = plat::ThePrinter();
        // A PDF output with a file name sends the print to that file. Otherwise the output file is
        // cleared so that an earlier PDF choice does not stick, and the named printer is used.
        if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty()) {
            p.SetOutputFile(printer.outputFileName().toStdString());
        } else {
            p.SetOutputFile({});
            p.SetPrinterName(printer.printerName().toStdString());
        }
        // Any orientation other than landscape is stored as portrait.
        p.SetOrientation(printer.pageLayout().orientation() == QPageLayout::Landscape
                             ? plat::PrinterOrientation::Landscape
                             : plat::PrinterOrientation::Portrait);
        return true;
    };
}

// Lays out every menu item and tool button as one table in display order, and BuildMenuAndToolBar
// turns it into widgets. Each id becomes the widget's name, which Item and Tool later look up.
plat::CommandTable Tmdiframe::CommandLayout() {
    using plat::Command;
    using plat::CommandKind;
    plat::CommandTable t;
    // An item with an action or a window is enabled; one without stays disabled
    // until the window or operation it opens is part of the program.
    auto entry = [&](CommandKind kind, const std::string& parent, const std::string& caption,
                     const std::string& id) -> Command& {
        Command c;
        c.kind = kind;
        c.parent = parent;
        c.caption = caption;
        c.id = id;
        return t.Add(std::move(c));
    };
    auto submenu = [&](const std::string& parent, const std::string& caption, const std::string& id) {
        entry(CommandKind::Submenu, parent, caption, id);
    };
    auto item = [&](const std::string& parent, const std::string& caption, const std::string& id,
                    std::function<void()> action = {}, const std::string& shortcut = {}) -> Command& {
        Command& c = entry(CommandKind::Item, parent, caption, id);
        c.action = std::move(action);
        c.shortcut = shortcut;
        return c;
    };
    // Makes an item without an action that opens the named registered window when chosen.
    auto open = [&](const std::string& parent, const std::string& caption, const std::string& id,
                    const std::string& window) -> Command& {
        Command& c = entry(CommandKind::Item, parent, caption, id);
        c.window = window;
        return c;
    };
    // Separators get "-" as caption; an id is given only to those looked up or hidden later, such
    // as mnuBar.
    auto sep = [&](const std::string& parent, const std::string& id = {}) -> Command& {
        return entry(CommandKind::Separator, parent, "-", id);
    };
    // The tool bar, left to right; group: a member of the select group.
    auto tool = [&](const std::string& id, const std::string& caption, const std::string& hint, bool group,
                    std::function<void()> action = {}, const std::string& window = {}) {
        // Tools have no parent; BuildMenuAndToolBar places them on the tool bar in the order they
        // are added here.
        Command& c = entry(CommandKind::Tool, {}, caption, id);
        c.hint = hint;
        c.group = group;
        c.action = std::move(action);
        c.window = window;
    };

    // A submenu must be added before its items: when the menus are built, an item whose parent id
    // has not been laid out yet is skipped.
    submenu("", "&File", "mnufile");
    item("mnufile", "&New", "mnunew", [this] { mnunewClick(); }, "Ctrl+N");
    item("mnufile", "&Open", "mnuread", [this] { mnureadClick(); }, "F3");
    item("mnufile", "Load Ibis file", "mnuLoadIbis", [this] { mnuLoadIbisClick(); }, "F4");
    item("mnufile", "&Save", "mnuwrite", [this] { mnuwriteClick(); }, "Ctrl+S");
    item("mnufile", "Save &As", "mnusave", [this] { mnusaveClick(); });
    item("mnufile", "Export", "mnuExport");
    item("mnufile", "Select Technology", "mnuTechnology", [this] { mnuTechnologyClick(); });
    sep("mnufile");
    // Receives the separator and the item of the last inserted symbol, which BuildMenuAndToolBar
    // fetches into mnuBar and mnuLastSymbol after the table is built.
    item("mnufile", "Generate Spice Subcircuit", "mnuSubCircuit",
         [this] { RunGenerateSubcircuit(mnuBar, mnuLastSymbol); });
    submenu("mnufile", "Simulator", "mnuSimulator");
    item("mnuSimulator", "Configurations", "mnuSimuConfig", [this] { mnuSimuConfigClick(); });
    // Each simulator item records its choice and re-ticks all three items through
    // ChooseSimulatorItem.
    item("mnuSimulator", "WinSPICE", "mnuWinSPICE", [this] { ChooseSimulatorItem(SimWinSpice); });
    item("mnuSimulator", "LTSPICE", "mnuLTSPICE", [this] { ChooseSimulatorItem(SimLTSpice); });
    item("mnuSimulator", "Ngspice", "mnuNgspice", [this] { ChooseSimulatorItem(SimNgspice); });
    item("mnufile", "&Properties", "mnuProps", [this] { mnuPropsClick(); });
    sep("mnufile");
    item("mnufile", "Black and White / Color", "mnuMonochrom", [this] { mnuMonochromClick(); }, "F5");
    item("mnufile", "&Print Schema", "mnuprn", [this] { sbprnClick(); });
    sep("mnufile");
    item("mnufile", "&Exit Rudevi", "mnuquit", [this] { QuitMe(); }, "Ctrl+Q");

    submenu("", "&Edit", "Menu1");
    item("Menu1", "&Undo", "mnuUndo", [] { UndoLastAction(); }, "Ctrl+Z");
    item("Menu1", "Cut", "mnuCut", [this] { mnuCutClick(); }, "Ctrl+X");
    item("Menu1", "Paste", "mnuPaste", [this] { mnuPasteClick(); }, "Ctrl+V");
    item("Menu1", "Copy", "mnuCopy", [this] { mnuCopyClick(); }, "Ctrl+C");
    item("Menu1", "Move", "mnuMove", [this] { mnuMoveClick(); }, "Ctrl+M");
    sep("Menu1");
    item("Menu1", "Rotate &Left", "mnuRotateLeft", [this] { RotateFlipCommand(emRotateLeft); }, "Ctrl+L");
    item("Menu1", "&Rotate Right", "mnuRotateRight", [this] { RotateFlipCommand(emRotateRight); }, "Ctrl+R");
    item("Menu1", "Flip Horizontal", "mnuFlipX", [this] { RotateFlipCommand(emFlipHorizontal); });
    item("Menu1", "&Flip Vertical", "mnuFlip", [this] { RotateFlipCommand(emFlipVertical); });
    sep("Menu1");
    item("Menu1", "&Line", "mnuLine", [this] { mnuLineClick(); });
    item("Menu1", "&Connect", "mnuConnect", [this] { mnuConnectClick(); });
    item("Menu1", "&Text", "mnuText", [this] { mnuTextClick(); });
    submenu("Menu1", "Symbol Color", "mnuSymbolColor");
    item("mnuSymbolColor", "Red", "mnuRed", [this] { SymbolColorClick(255); });
    item("mnuSymbolColor", "Yellow", "mnuYellow", [this] { SymbolColorClick(65535); });
    item("mnuSymbolColor", "Green", "mnuGreen", [this] { SymbolColorClick(32768); });
    item("mnuSymbolColor", "Blue", "mnuBlue", [this] { SymbolColorClick(16711680); });
    // These entries have no action, so besides being hidden they are also built disabled.
    sep("Menu1", "N9").visible = false;
    item("Menu1", "Search Node", "mnuSearchNode", {}, "Ctrl+N").visible = false;
    item("Menu1", "Search Pin", "mnuSearchPin", {}, "Ctrl+P").visible = false;

    submenu("", "&Insert", "mnuInsert");
    item("mnuInsert", "User &Symbol (.SYM)", "mnuInsertSymbol", [this] { sblibClick(); });
    item("mnuInsert", "Another Schema (.SCH)", "mnuInsertFile", [this] { mnuInsertFileClick(); });
    item("mnuInsert", "Insert Library (.LIB)", "mnuInsertLib", [this] { mnuInsertLibClick(); });
    open("mnuInsert", "Insert Subcircuit from Lib", "mnuInsertSubFromLib", "FormCreateSubFromLib");
    open("mnuInsert", "Insert Analysis Line", "mnuInsertAnalysis", "FormInsertAnalysis");
    // mnuBar and mnuLastSymbol stay hidden until sblibClick has inserted a symbol from a file.
    sep("mnuInsert", "mnuBar").visible = false;
    item("mnuInsert", "Last symbol", "mnuLastSymbol", [this] { mnuLastSymbolClick(); }).visible = false;
    item("mnuInsert", "Insert Package", "mnuGeneratePackage").visible = false;
    open("mnuInsert", "Insert Netlist", "mnuInsertNetlist", "FormInsertNetlist").visible = false;
    open("mnuInsert", "Create/Edit Netlist", "mnuEditNetlist", "FormEditNetlist");
    open("mnuInsert", "Create Multifreq. generator", "mnuMultiFreqGene", "FormMultiFreq");

    submenu("", "&View", "MNUVIEW");
    item("MNUVIEW", "&View All", "mnuViewAll", [this] { mnuViewAllClick(); }, "Ctrl+A");
    item("MNUVIEW", "View &Same", "mnuViewSame");
    item("MNUVIEW", "Zoom &In", "mnuZoomIn", [this] { mnuZoomInClick(); }, "Ctrl+I");
    item("MNUVIEW", "Zoom &Out", "mnuZoomOut", [this] { mnuZoomOutClick(); }, "Ctrl+O");
    sep("MNUVIEW");
    item("MNUVIEW", "View Electrical Net", "mnuViewInterconnect", [this] { DoViewNode(true); });
    item("MNUVIEW", "Check Floating lines/nodes", "mnuCheckFloating", [this] { CheckFloatinglinesnodes1Click(); });
    open("MNUVIEW", "Symbol Palette", "mnuViewLibrary", "FormLoglib");
    item("MNUVIEW", "RFI Control", "mnuViewRfi");
    sep("MNUVIEW");
    item("MNUVIEW", "Unselect All", "mnuUnselect", [] { UnselectAll(); });

    submenu("", "EMC", "mnuEmc");
    item("mnuEmc", "Generate Spice file", "mnuStartSpice", [this] { mnuStartSpiceClick(); }, "Ctrl+G");
    item("mnuEmc", "Ibis Interface", "mnuIbis", [this] { sbIbisClick(); });
    sep("mnuEmc");
    item("mnuEmc", "Emission vs. frequency", "mnuEmission");
    item("mnuEmc", "Near Field Scan", "mnuScan");
    item("mnuEmc", "Susceptibility analysis", "mnuSusceptibility");
    item("mnuEmc", "Voltage vs. time", "mnuVofT");
    item("mnuEmc", "Signal Analysis", "SignalAnalysis1").visible = false;
    item("mnuEmc", "Impedance vs . frequency", "mnuImpedance");
    item("mnuEmc", "S parameters", "mnuParamS");
    item("mnuEmc", "EMR", "mnuEMR");
    item("mnuEmc", "AC Analysis", "mnuACAnalysis");
    open("mnuEmc", "Parametric analysis", "mnuParametric", "FormParam");
    item("mnuEmc", "Spectrogram", "mnuSonagram");
    item("mnuEmc", "Eye Diagram", "mnuEyeDiag");

    submenu("", "Tools", "mnuTools");
    item("mnuTools", "ICEM Model Expert", "mnuExpert");
    item("mnuTools", "PWL Source Generator", "mnuPwl");
    item("mnuTools", "Mask Generator", "mnuMask");
    item("mnuTools", "Rapid Spectrum Analysis", "mnuSpectrEnvelop");
    item("mnuTools", "Polynomial Fit", "mnuPolyFit").visible = false;
    sep("mnuTools");
    item("mnuTools", "Advanced Spice and Ibis", "mnuAdvancedIbis");
    item("mnuTools", "3D Package Viewer", "mnu3dViewer");
    item("mnuTools", "Advanced Package Model", "AdvancedPackageModel1");
    sep("mnuTools");
    item("mnuTools", "Interconnect Parameters", "mnuInterco");
    item("mnuTools", "Cable Modeling", "mnuCableAttenuation");
    item("mnuTools", "PG Plane Model", "mnuCavity");
    item("mnuTools", "S Parameter Deembedding", "SParameterDeembedding1");
    item("mnuTools", "Radiated Emission", "mnuRE");
    item("mnuTools", "Radiated immunity", "mnuRI");
    sep("mnuTools");
    item("mnuTools", "Passive device modeling", "mnuPassiveModel");
    item("mnuTools", "Loop Calculator", "mnuLoopCalc");
    item("mnuTools", "LC Resonator and Filter", "LCResonantfrequency1");
    item("mnuTools", "dB/Linear Unit Converter", "mnuConverter");
    item("mnuTools", "Freq./Wavelength converter", "mnuFreqWave");
    item("mnuTools", "Cavity Resonant frequency", "mnuPatch");
    item("mnuTools", "Intermodulation products", "mnuFreqPlan");
    sep("mnuTools");
    item("mnuTools", "Convert BGA matrix to Ibis", "mnuConvertBga").visible = false;
    item("mnuTools", "Substrate Model", "mnuSub").visible = false;
    item("mnuTools", "Near field Coupling Generator", "mnuNearFieldImmunity");
    item("mnuTools", "IC stack Coupling Generator", "mnuStackCoupling").visible = false;
    item("mnuTools", "I-V(t)", "mnuIVt");

    submenu("", "&Help", "mnuhelp");
    item("mnuhelp", "About Rudevi", "mnuAbout", [this] { mnuAboutClick(); });
    item("mnuhelp", "Reference Manual", "mnuContents", [this] { mnuContentsClick(); });

    // Tools passed group=true get group index 1 in BuildMenuAndToolBar, and EnterMode presses the
    // button of the mode it enters.
    tool("sbfileopen", "Open", "Open File", false, [this] { sbfileopenClick(); });
    tool("sbfilesave", "Save", "Save File", false, [this] { mnuwriteClick(); });
    tool("sbselect", "Select", "Select", true, [this] { sbselectClick(); });
    tool("sbDelete", "Cut", "Cut", true, [this] { mnuCutClick(); });
    tool("sbcopy", "Copy", "Copy", true, [this] { mnuCopyClick(); });
    tool("sbMove", "Move", "Move", true, [this] { mnuMoveClick(); });
    tool("sbgleft", "Rot L", "rotate to left", true, [this] { RotateFlipCommand(emRotateLeft); });
    tool("sbgright", "Rot R", "rotate to right", true, [this] { RotateFlipCommand(emRotateRight); });
    tool("sbFlip", "Flip V", "Flip", true, [this] { sbFlipClick(emFlipVertical); });
    tool("sbFlipX", "Flip H", "Flip", true, [this] { sbFlipClick(emFlipHorizontal); });
    tool("sbword", "Text", "Text", true, [this] { mnuTextClick(); });
    tool("sbline", "Line", "Add a line", true, [this] { mnuLineClick(); });
    tool("sbViewNode", "Net", "View electrical net", true, [this] { DoViewNode(false); });
    tool("sbshow", "Fit", "Actual Size", false, [this] { mnuViewAllClick(); });
    tool("sbSimul", "Spice", "Generate Spice file", false, [this] { sbSimulClick(); });
    tool("sbLibFile", "Lib", "Insert Lib File (.LIB)", false, [this] { mnuInsertLibClick(); });
    tool("sbSpectrum", "Emis", "Emission vs. Frequency", false);
    tool("sbScan", "Scan", "Near field emission in 2D", false);
    tool("sbImmunity", "Immun", "Susceptibility analysis", false);
    tool("sbVofT", "V(t)", "Voltage vs. Time", false);
    tool("sbImpedance", "Z(f)", "Impedance vs. Freq", false);
    tool("sbParamS", "S(f)", "S Parameters vs. Freq", false);
    // Param and Symb have no action of their own: they open their registered window, and like
    // every action here they end with SyncPrintView.
    tool("sbParametric", "Param", "Parametric analysis", false, {}, "FormParam");
    tool("sbAV", "AC", "AC simulation results", false);
    tool("sbIbis", "[ibs]", "Ibis Interface", false, [this] { sbIbisClick(); });
    tool("sbzoomin", "Zoom+", "Zoom In", true, [this] { mnuZoomInClick(); });
    tool("sbzoomout", "Zoom-", "Zoom Out", false, [this] { mnuZoomOutClick(); });
    tool("sbloglib", "Symb", "Symbol Lib", false, {}, "FormLoglib");
    // The scroll tools pass 0 for left or up and 1 for right or down.
    tool("sbLeft", "<", "See left layout", false, [] { ScrollViewX(0); });
    tool("sbUp", "^", "See upper layout", false, [] { ScrollViewY(0); });
    tool("sbDown", "v", "See lower layout", false, [] { ScrollViewY(1); });
    tool("sbRight", ">", "See right layout", false, [] { ScrollViewX(1); });
    return t;
}

// Merges the commands the subsystems add into the layout, then makes one widget per entry. Menu
// items and submenus hang under the entry named as their parent, and tools go on Panel1 from left
// to right.
void Tmdiframe::BuildMenuAndToolBar() {
    plat::CommandTable table = CommandLayout();
    table.Merge(plat::Commands());  // the entries the subsystems add
    MainMenu1 = new plat::MainMenu(this, "MainMenu1");
    Panel1 = new plat::Panel(this, "Panel1");
    Panel1->SetHeight(27);
    Panel1->SetAlign(plat::Align::Top);
    std::map<std::string, plat::MenuItem*> menus;
    int x = 2;
    for (const plat::Command& c : table.Entries()) {
        // A command with neither an action nor a window gets no click handler and, per Enabled(),
        // is built disabled.
        std::function<void()> run = c.action;
        if (!run && !c.window.empty()) run = [window = c.window] { plat::Registry().Open(window); };
        // A command that leaves the print view brings the tool bar back.
        if (run) run = [run = std::move(run)] {
            run();
            SyncPrintView();
        };
        if (c.kind == plat::CommandKind::Tool) {
            auto* b = new plat::SpeedButton(Panel1, c.id, c.caption);
            // The button width follows the caption at 10 pixels plus 6 per character: "Open" is 34
            // wide, so the next button starts at 2 + 34 + 1 = 37.
            const int width = 10 + 6 * static_cast<int>(c.caption.size());
            b->SetBounds(x, 2, width, 23);
            b->SetFlat(true);
            b->SetHint(c.hint);
            if (c.group) b->SetGroupIndex(1);
            if (run) b->OnClick = std::move(run);
            if (!c.Enabled()) b->SetEnabled(false);
            if (!c.visible) b->SetVisible(false);
            x += width + 1;
            continue;
        }
        plat::MenuItem* item = nullptr;
        if (c.parent.empty()) {
            item = MainMenu1->Add(c.caption, c.id);
        } else {
            const auto parent = menus.find(c.parent);
            if (parent == menus.end()) continue;  // a menu not laid out
            item = parent->second->Add(c.caption, c.id);
        }
        // Only submenus are remembered as parents, so an entry that names a plain item as its
        // parent is skipped.
        if (c.kind == plat::CommandKind::Submenu) menus[c.id] = item;
        if (!c.shortcut.empty()) item->SetShortCut(c.shortcut);
        if (run) item->OnClick = std::move(run);
        if (!c.Enabled()) item->SetEnabled(false);
        if (!c.visible) item->SetVisible(false);
    }
    // These lookups need the ids to be in the layout, because CheckSimulatorItems and sblibClick
    // use the results without a null check.
    mnuWinSPICE = Item("mnuWinSPICE");
    mnuLTSPICE = Item("mnuLTSPICE");
    mnuNgspice = Item("mnuNgspice");
    mnuBar = Item("mnuBar");
    mnuLastSymbol = Item("mnuLastSymbol");
    // The select tool can be released by the user and starts pressed.
    Tool("sbselect")->SetAllowAllUp(true);
    Tool("sbselect")->SetDown(true);
    // The Fast label sits 8 pixels to the right of the last tool button.
    LabelFast = new plat::Label(Panel1, "LabelFast", "Fast");
    LabelFast->SetBounds(x + 8, 6, 30, 16);
}

plat::MenuItem* Tmdiframe::Item(const std::string& name) const { return MainMenu1->Find(name); }

// Tool buttons are named by their command id, so this finds any tool by its id and gives nullptr
// for an unknown one.
plat::SpeedButton* Tmdiframe::Tool(const std::string& name) const {
    return findChild<plat::SpeedButton*>(plat::ToQ(name));
}

void Tmdiframe::SetButtonDown(const std::string& name, bool down) {
    if (plat::SpeedButton* b = Tool(name)) b->SetDown(down);
}

void Tmdiframe::SetCanvasColor(TColor c) {
    // The canvas is the window's client area; the tool bar and the status bar
    // keep the desktop's colours.
    Canvas->SetColor(c);
}

// Runs once when the window is created. It gives the schematic the placeholder name, so the first
// Save asks for a name, sets the canvas port's default font, clears the drag flags and the editor
// state, and then opens any files given on the command line.
void Tmdiframe::FormCreate() {
    SetCurrentFileName(PlaceholderFileName);
    SetBounds(0, 0, 640, 480);
    SetWindowState(plat::WindowState::Maximized);
    canvasPort_->SetFontStyle(0);
    canvasPort_->SetFontColor(plat::clWhite);
    canvasPort_->SetFontSize(10);
    canvasPort_->SetFontName("Arial");
    FrameState& f = FrameGlobals();
    f.ShapeErased = true;
    Sch().DraggingSymbol = false;
    f.DraggingLineEnd = false;
    f.DraggingText = false;
    ResetEditorState();
    OpenCommandLineFiles();
    ShowStatus(WelcomeText);
    StatusBar1->SetHint(VersionHint);
    // The simulator configuration is loaded before the menu ticks are set, so the ticks show the
    // configured simulator.
    LoadSimulatorConfig();
    CheckSimulatorItems();
}

// Ticks the item of the chosen simulator; with no simulator chosen, all three items are unticked.
void Tmdiframe::CheckSimulatorItems() {
    const Simulator* chosen = ChosenSimulator();
    const auto is = [chosen](SimulatorId id) { return chosen && chosen->Id == id; };
    mnuWinSPICE->SetChecked(is(SimulatorId::WinSPICE));
    mnuLTSPICE->SetChecked(is(SimulatorId::LTspice));
    mnuNgspice->SetChecked(is(SimulatorId::Ngspice));
}

// Ids in kHiddenItems that the menu does not hold are passed over.
void Tmdiframe::ShowHiddenMenuItems() {
    for (const char* name : kHiddenItems)
        if (plat::MenuItem* item = Item(name)) item->SetVisible(true);
}

// ---- Canvas ----------------------------------------------------------------

void Tmdiframe::CanvasEvent(const std::function<void()>& event) {
    // An event that arrives while another is being handled is queued instead of run inside it, and
    // the outer call runs it afterwards.
    if (inCanvasEvent_) {
        pendingCanvasEvents_.push_back(event);
        return;
    }
    // Leave clears the flag on every exit from this function, so later events are not queued for
    // ever.
    struct Leave {
        bool& flag;
        ~Leave() { flag = false; }
    } leave{inCanvasEvent_};
    inCanvasEvent_ = true;
    plat::Guard(event);
    // Queued events run in arrival order; events queued while these run are appended and handled
    // by the same loop.
    while (!pendingCanvasEvents_.empty()) {
        const std::function<void()> next = std::move(pendingCanvasEvents_.front());
        pendingCanvasEvents_.pop_front();
        plat::Guard(next);
    }
    // Each outer canvas event, queued ones included, ends with a single SyncPrintView.
    SyncPrintView();
}

void Tmdiframe::FormMouseDown(plat::MouseButton button, plat::ShiftState shift, int x, int y) {
    CanvasEvent([=] { CanvasMouseDown(button, shift, x, y); });
}

void Tmdiframe::FormMouseMove(plat::ShiftState shift, int x, int y) {
    CanvasEvent([=] { CanvasMouseMove(shift, x, y); });
}

void Tmdiframe::FormMouseUp(plat::MouseButton button, plat::ShiftState shift, int x, int y) {
    CanvasEvent([=] { CanvasMouseUp(button, shift, x, y); });
}

void Tmdiframe::FormDblClick() {
    CanvasEvent([] { CanvasDblClick(); });
}

void Tmdiframe::FormKeyDown(int& key, plat::ShiftState shift) {
    // The keys the canvas uses go no further (an arrow would move the focus too).
    if (!CanvasUsesKey(key)) return;
    // Zeroing key stops further handling of the key, so k keeps the original code for the queued
    // event.
    const int k = key;
    key = 0;
    CanvasEvent([=] { CanvasKeyDown(k, shift); });
}

void Tmdiframe::FormPaint() {
    // The canvas is the client area: a new size is the window's resize.
    if (Canvas->Width() != paintedWidth_ || Canvas->Height() != paintedHeight_) {
        // The size is remembered so that CanvasResize runs only when it changes, not on every
        // paint.
        paintedWidth_ = Canvas->Width();
        paintedHeight_ = Canvas->Height();
        CanvasResize(paintedWidth_, paintedHeight_);
    }
    CanvasPaint();
}

// ---- Commands --------------------------------------------------------------

void Tmdiframe::mnunewClick() {
    ResetToSelectMode();
    ShowStatus("Create a new file");
    NewSchematic();
}

// Unlike the Open tool, the menu item does not reset to select mode first, and it unselects all
// after opening.
void Tmdiframe::mnureadClick() {
    OpenDialog1.FilterIndex = 1;
    DoOpenFile();
    UnselectAll();
}

void Tmdiframe::sbfileopenClick() {
    OpenDialog1.FilterIndex = 1;
    ResetToSelectMode();
    DoOpenFile();
}

// Shared by the open and IBIS commands, which set the dialog's filter before calling it.
void Tmdiframe::DoOpenFile() {
    OpenDialog1.FileName.clear();
    // Opening an IBIS file renames the schematic, so unsaved edits are offered
    // for saving whatever the kind of file.
    int answer = saNotSaved;
    AskSaveIfModified(answer);
    if (answer == saAbandoned) return;  // cancelled, or not saved: the drawing stays
    if (!OpenDialog1.Execute()) return;
    currentfile = OpenDialog1.FileName;
    // The kind is the last three characters in upper case, taken only from names longer than four
    // characters: "a.sch" gives "SCH", while "b.ib" gives an empty kind.
    const std::string kind =
        currentfile.size() > 4 ? AsciiUpperCase(currentfile.substr(currentfile.size() - 3)) : std::string();
    // IBIS (".ibs") and scan (".izm") files open in their own windows, which are
    // not part of the program yet, and a name too short to tell its kind is not
    // read: the schematic is left empty.
    if (kind == "IBS" && IbisEntries().Import) {
        if (!ImportIbisFile(currentfile)) return;
        if (IbisEntries().Show) IbisEntries().Show();
        ZoomToFit();
        return;
    }
    if (kind == "IZM" && ScanFileOpener()) {
        ScanFileOpener()(currentfile);
        return;
    }
    // IBS and IZM reach this point only when their opener is not set; any other non-empty kind,
    // such as SYM, goes on to the schematic reader.
    if (kind.empty() || kind == "IBS" || kind == "IZM") {
        ClearSchematic();
        return;
    }
    // A schematic naming an IBIS file in a ".ibis" text has it read.
    if (OpenSchematicFile(currentfile) && IbisEntries().FromSchematic) IbisEntries().FromSchematic();
}

// A function-local static that stays empty until some module stores an opener; DoOpenFile checks
// it before calling.
std::function<void(const std::string&)>& ScanFileOpener() {
    static std::function<void(const std::string&)> opener;
    return opener;
}

// A single shared table of IBIS entry points; any member may be unset, and callers test each one
// before calling it.
IbisEntryPoints& IbisEntries() {
    static IbisEntryPoints entries;
    return entries;
}

// Returns false without changing the name when no importer is set or the import fails.
bool Tmdiframe::ImportIbisFile(const std::string& path) {
    if (!IbisEntries().Import || !IbisEntries().Import(path)) return false;
    // The next save writes the schematic beside the IBIS file: the title says so.
    SetCurrentFileName(ReplaceExtension(path, ".SCH"));
    return true;
}

// Reset, when set, clears the IBIS state before the dialog opens on the third filter, the IBIS
// files.
void Tmdiframe::mnuLoadIbisClick() {
    if (IbisEntries().Reset) IbisEntries().Reset();
    OpenDialog1.FilterIndex = 3;
    DoOpenFile();
}

// Without Show nothing happens. When HasFile says no file is loaded, a file is imported first, and
// a cancel or a failed import leaves the window unshown; when HasFile is unset, the window is
// shown at once.
void Tmdiframe::sbIbisClick() {
    IbisEntryPoints& ibis = IbisEntries();
    if (!ibis.Show) return;
    if (ibis.HasFile && !ibis.HasFile()) {
        // As "Load Ibis file": the file renames the schematic, so unsaved
        // edits are offered for saving first.
        int answer = saNotSaved;
        AskSaveIfModified(answer);
        if (answer == saAbandoned) return;
        OpenDialog1.FileName.clear();
        OpenDialog1.FilterIndex = 3;
        if (!OpenDialog1.Execute()) return;
        if (!ImportIbisFile(OpenDialog1.FileName)) return;
    }
    ibis.Show();
}

void Tmdiframe::mnuwriteClick() {
    SchematicState& s = Sch();
    UnselectAll();
    ShowStatus("Start saving \"" + s.CurrentFileName + "\"...");
    // A schematic never opened or saved is named by the user first.
    if (IsPlaceholderFileName(s.CurrentFileName)) {
        SaveSchematicAs();
        return;
    }
    // The current name ends in ".sch" in the case it was opened with; the whole
    // path is kept, however long.
    const std::string target = s.CurrentFileName;
    // With backups on, an existing file is moved to the same name with .bak; a failed move is only
    // reported in the status line, and the save goes on.
    if (s.CreateBackupFile && FileExists(target) &&
        !MoveFileReplace(target, ReplaceExtension(target, ".bak")))
        ShowStatus("Error when writing .BAK file");
    // Overlapping lines are merged and the wiring is tidied before writing, so the file holds the
    // tidied drawing.
    std::int32_t merged = 0;
    MergeOverlappingLines(merged);
    SmartEditLines();
    WriteSchematicFile(target);
    if (s.CoreErrorCode != 0) return;  // the writer reported the failure
    ShowStatus("Saved \"" + s.CurrentFileName + "\"");
}

// Switches to the print view (tool bar and palette hidden, palette button disabled, white canvas,
// print mode), asks for a printer and draws the schematic on the page; the LeavePrintView hook
// undoes these view changes.
void Tmdiframe::sbprnClick() {
    ResetToSelectMode();
    ShowStatus("printing...");
    Panel1->Hide();
    auto* palette = plat::Registry().GetExisting<TFormLoglib>("FormLoglib");
    // Remembered so that LeavePrintView reshows the palette only when it was open.
    paletteBeforePrint_ = palette && palette->Visible();
    if (paletteBeforePrint_) palette->Hide();
    if (plat::SpeedButton* b = Tool("sbloglib")) b->SetEnabled(false);
    Sch().EditMode = emPrint;
    FrameGlobals().PrintViewShown = true;
    SetCanvasColor(plat::clWhite);
    RedrawSchematic();
    if (!PrintDialog1 || !PrintDialog1()) return;
    plat::Printer& printer = plat::ThePrinter();
    if (!printer.BeginDoc(Caption())) {
        ErrorBox(NotPrintedMessage(printer));
        return;
    }
    // The page is drawn in units of the screen's pixels, so that names, values
    // and pins stand as they do on the screen, while lines, circles and letters
    // are rasterised at the printer's resolution.
    const plat::Canvas& screen = Canvas->Canvas();
    plat::Canvas& page = printer.Canvas();
    // Example: a 600 dpi printer and a 96 dpi screen give a scale of 6.25, so 96 screen units
    // cover one inch of paper.
    page.SetScale(static_cast<double>(printer.PixelsPerInch()) / screen.PixelsPerInch());
    page.SetPixelsPerInch(screen.PixelsPerInch());
    page.Font = screen.Font;
    // A port over the page lets the same drawing code that paints the screen paint the page.
    plat::CanvasPortAdapter port(page);
    DrawSchematicOnPage(port, page.Width(), page.Height());
    if (!printer.EndDoc()) ErrorBox(NotPrintedMessage(printer));
}

namespace {

// Simulating and checking tidy the wiring before they extract; the drawing is
// not modified by them.
template <class Command>
void LookingOnly(Command command) {
    // The command runs while keep is alive, so the construction and destruction of keep bracket
    // the whole command.
    KeepModifiedState keep;
    command();
}

}  // namespace

// These four commands tidy and extract the wiring, so each of them runs inside LookingOnly.
void Tmdiframe::mnuSpiceClick() { LookingOnly(RunSimulationCommand); }

void Tmdiframe::sbSimulClick() { LookingOnly(StartOrdinarySimulation); }

void Tmdiframe::mnuStartSpiceClick() { LookingOnly(StartOrdinarySimulation); }

void Tmdiframe::CheckFloatinglinesnodes1Click() { LookingOnly(CheckFloatingCommand); }

void Tmdiframe::mnusaveClick() {
    SaveSchematicAs();
    UnselectAll();
}

// The folder that was current before loading becomes the dialog's starting folder next time,
// whatever folder the load leaves current.
void Tmdiframe::mnuTechnologyClick() {
    OpenDialog3.Title = "Select technology file";
    if (!OpenDialog3.Execute()) return;
    const std::string remembered = CurrentDir();
    LoadTechnologyFile(OpenDialog3.FileName);
    OpenDialog3.InitialDir = remembered;
}

void Tmdiframe::mnuSimuConfigClick() { plat::Registry().Open("FormSimuConfig"); }

void Tmdiframe::mnuInsertLibClick() { plat::Registry().Open("FormLib"); }

// Re-ticks the items after each choice, so only the item of the simulator now chosen is checked.
void Tmdiframe::ChooseSimulatorItem(const std::string& name) {
    ChooseSimulator(name);
    CheckSimulatorItems();
}

void Tmdiframe::mnuPropsClick() { plat::Registry().Open("FormProperties"); }

// Toggles the view and makes the canvas white in monochrome and black in colour, the same rule
// LeavePrintView uses.
void Tmdiframe::mnuMonochromClick() {
    SchematicState& s = Sch();
    ShowStatus("Switch monochrom/color");
    s.MonochromeView = !s.MonochromeView;
    SetCanvasColor(s.MonochromeView ? plat::clWhite : plat::clBlack);
    RedrawSchematic();
}

// The save offer comes first, then the confirmation. The schematic is freed before Close, so
// OnCloseQuery and OnClose pass over it.
void Tmdiframe::QuitMe() {
    int answer = saNotSaved;
    AskSaveIfModified(answer);
    if (answer == saAbandoned) return;  // cancelled, or the drawing could not be saved: stay
    if (!AskConfirm("Do you really want to leave me?", "")) return;
    FreeSchematic();
    Close();
}

// Every mode command starts from select mode, so the previous mode's button is released first;
// button and status may be null to skip them.
void Tmdiframe::EnterMode(int mode, const char* button, const char* status) {
    ResetToSelectMode();
    if (button) SetButtonDown(button, true);
    Sch().EditMode = mode;
    if (status) ShowStatus(status);
}

void Tmdiframe::mnuCutClick() { EnterMode(emDelete, "sbDelete", "Please select a part to delete"); }

void Tmdiframe::mnuPasteClick() { EnterMode(emPaste, nullptr, "paste beginning..."); }

// The group box is cleared to all zeros before copy mode starts.
void Tmdiframe::mnuCopyClick() {
    Sch().GroupBox = {0, 0, 0, 0};
    EnterMode(emCopy, "sbcopy", "Please select a part to copy (<Esc> to stop)");
}

// The move origin is the last click point on the canvas.
void Tmdiframe::mnuMoveClick() {
    FrameGlobals().Origin = Sch().ClickPoint;
    EnterMode(emMove, "sbMove", "Please select a part to move...");
}

// Acts at once on a symbol whose box holds the last click point; with none there, it presses the
// tool, shows the prompt and waits in that mode. A mode not in the table only resets to select
// mode.
void Tmdiframe::RotateFlipCommand(int mode) {
    struct Spec {
        int mode;
        const char* button;
        const char* status;
        std::function<void()> apply;
    };
    static const Spec specs[] = {
        {emRotateLeft, "sbgleft", "Please selete a part to rotate to left", [] { RotateSelectionLeft(); }},
        {emRotateRight, "sbgright", "Please select a part to rotate to right", [] { RotateSelectionRight(); }},
        {emFlipHorizontal, "sbFlipX", "Please select a part to flip in X", [] { FlipSelection(1); }},
        {emFlipVertical, "sbFlip", "Please select a part to flip in Y", [] { FlipSelection(0); }},
    };
    ResetToSelectMode();
    SchematicState& s = Sch();
    for (const Spec& spec : specs) {
        if (spec.mode != mode) continue;
        int symbol = 0;
        if (FindSymbolBoxAt(s.ClickPoint.x, s.ClickPoint.y, symbol)) {
            // The click point is converted to world coordinates as the press point the rotate and
            // flip functions work from.
            s.PressPoint = {ScreenToWorldX(s.ClickPoint.x), ScreenToWorldY(s.ClickPoint.y)};
            spec.apply();
            RedrawSchematic();
            s.DraggingSymbol = false;
        } else {
            SetButtonDown(spec.button, true);
            ShowStatus(spec.status);
            s.EditMode = static_cast<std::int32_t>(mode);
        }
    }
}

// Unlike the rotate and flip menu items, the flip tools always enter the mode and never act on the
// symbol at the last click.
void Tmdiframe::sbFlipClick(int mode) {
    EnterMode(mode, mode == emFlipVertical ? "sbFlip" : "sbFlipX", "Please select a part to flip");
}

void Tmdiframe::mnuLineClick() { EnterMode(emLine, "sbline", "Draw line"); }

void Tmdiframe::mnuConnectClick() { EnterMode(emConnect, nullptr, "Draw Connect"); }

void Tmdiframe::mnuTextClick() { EnterMode(emText, "sbword", nullptr); }

void Tmdiframe::SymbolColorClick(TColor colour) {
    Sch().ChosenSymbolColour = colour;
    Sch().EditMode = emSymbolColor;
    ShowStatus("Select a symbol...");
}

// Remembers the file, reads the symbol's box from it and enters place-symbol mode with the shape
// marked as erased and a zero drag offset.
void Tmdiframe::StartPlacingSymbol(const std::string& file) {
    FrameState& f = FrameGlobals();
    f.CurrentSymbolFile = file;
    ReadSymbolBox(file);
    Sch().EditMode = emPlaceSymbol;
    f.ShapeErased = true;
    f.DragOffset = {0, 0};
}

// The dialog starts in the user symbol folder. After a choice the file becomes the last symbol,
// and the hidden separator and Last symbol item appear with the file name as caption.
void Tmdiframe::sblibClick() {
    ResetToSelectMode();
    ChangeCurrentDir(Sch().UserSymbolDir);
    ShowStatus("Insert symbol...");
    OpenDialog2.Title = "Insert user symbol";
    if (!OpenDialog2.Execute()) return;
    StartPlacingSymbol(OpenDialog2.FileName);
    FrameState& f = FrameGlobals();
    f.LastSymbolFile = f.CurrentSymbolFile;
    mnuBar->SetVisible(true);
    mnuLastSymbol->SetVisible(true);
    mnuLastSymbol->SetCaption(f.LastSymbolFile);
}

// Places the last symbol again without a dialog; the item is visible only after sblibClick has set
// LastSymbolFile.
void Tmdiframe::mnuLastSymbolClick() {
    ResetToSelectMode();
    StartPlacingSymbol(FrameGlobals().LastSymbolFile);
    ShowStatus("Insert \"" + FrameGlobals().CurrentSymbolFile + "\" symbol...");
}

// The box of the present drawing is computed before the file is read in rmInsertRight mode, then
// the view zooms to show everything.
void Tmdiframe::mnuInsertFileClick() {
    ShowStatus("Insert schema ...");
    ComputeSchematicBox();
    OpenDialog1.FilterIndex = 1;
    if (!OpenDialog1.Execute()) return;
    ParseSchematicFile(OpenDialog1.FileName, rmInsertRight);
    ZoomToFit();
}

void Tmdiframe::mnuViewAllClick() {
    ResetToSelectMode();
    ShowStatus("View all the schema");
    ZoomToFit();
}

void Tmdiframe::mnuZoomInClick() {
    // A second press while already in zoom-in mode zooms at once with ZoomView(2) instead of
    // entering the mode again.
    if (Sch().EditMode == emZoomIn) {
        ZoomView(2);
        return;
    }
    EnterMode(emZoomIn, "sbzoomin", "Please select a part to zoom In");
}

void Tmdiframe::mnuZoomOutClick() {
    ShowStatus("Zoom out the schema");
    // Zooms out at once, with no selection step, and then returns to select mode.
    ZoomView(0);
    ResetToSelectMode();
}

// The menu always enters view-node mode. The tool toggles: while it is pressed down the circuit is
// extracted and the mode entered, and when it is released the editor returns to select mode.
void Tmdiframe::DoViewNode(bool fromMenu) {
    plat::SpeedButton* b = Tool("sbViewNode");
    if (fromMenu || (b && b->Down())) {
        ExtractCircuit();
        Sch().EditMode = emViewNode;
        RedrawSchematic();
        ShowStatus("Select a line or pin in the drawing to see its electrical network...");
    } else {
        ResetToSelectMode();
        RedrawSchematic();
    }
}

void Tmdiframe::sbselectClick() {
    // Leaving view-node mode unselects everything before the reset.
    if (Sch().EditMode == emViewNode) UnselectAll();
    ResetToSelectMode();
}

void Tmdiframe::mnuAboutClick() {
    ShowStatus("Welcome to Rudevi 2.9, version 30 October 2026");
    if (auto* about = plat::Registry().Get<TFormAbout>("FormAbout")) about->Show();
    UnselectAll();
}

// The desktop's handler for the manual file is tried first. Only when it fails is the built-in
// manual window made, once, and kept for later calls.
void Tmdiframe::mnuContentsClick() {
    const std::vector<std::string> places = ReferenceManualPlaces();
    const std::string manual = FindReferenceManual(places);
    if (manual.empty()) {
        Ui().MessageBox(ManualMissingText(places), "Reference Manual", MB_OK | MB_ICONINFORMATION);
        return;
    }
    if (plat::ShellOpen(manual)) return;
    if (!manualWindow_) manualWindow_ = std::make_unique<TFormManual>();
    if (!manualWindow_->ShowManual(manual))
        Ui().MessageBox("The reference manual \"" + manual + "\" could not be read.", "Reference Manual",
                        MB_OK | MB_ICONINFORMATION);
}

// Builds a modal box on the stack at each call; text changes only when OK closes the box, and
// typing is limited to 255 characters.
bool Tmdiframe::InputQuery(const std::string& caption, const std::string& prompt, std::string& text) {
    plat::Form box(nullptr, "FormInputQuery");
    box.SetCaption(caption);
    box.SetBorderStyle(plat::BorderStyle::Dialog);
    box.SetPosition(plat::FormPosition::MainFormCenter);
    box.SetClientSize(300, 96);
    auto* label = new plat::Label(&box, "LabelPrompt", prompt);
    label->SetBounds(8, 8, 284, 16);
    auto* edit = new plat::Edit(&box, "EditText", text);
    edit->SetBounds(8, 28, 284, 22);
    edit->SetMaxLength(255);
    auto* ok = new plat::Button(&box, "btnOk", "OK");
    ok->SetBounds(132, 60, 76, 26);
    ok->SetDefault(true);
    ok->ModalResult = plat::mrOk;
    auto* cancel = new plat::Button(&box, "btnCancel", "Cancel");
    cancel->SetBounds(216, 60, 76, 26);
    cancel->Cancel = true;
    cancel->ModalResult = plat::mrCancel;
    // The text is selected when the box shows, so typing replaces the proposed value.
    box.OnShow = [edit] {
        edit->SetFocus();
        edit->SelectAll();
    };
    // Any result other than OK, such as Cancel, returns false and leaves text as it was.
    if (box.ShowModal() != plat::mrOk) return false;
    text = edit->Text();
    return true;
}
