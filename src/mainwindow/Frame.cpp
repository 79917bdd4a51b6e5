#include "mainwindow/Frame.h"

#include "mainwindow/D_About.h"
#include "mainwindow/D_CreateSub_FromLib.h"
#include "mainwindow/D_Palette.h"
#include "mainwindow/D_Properties.h"
#include "mainwindow/D_SchemaToSym.h"
#include "mainwindow/D_Symbols.h"
#include "mainwindow/FrameStartup.h"
#include "mainwindow/canvas_state.h"
#include "mainwindow/print_page.h"
#include "platform/application.h"
#include "platform/control.h"
#include "platform/printer.h"
#include "platform/process.h"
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
#include "spice/D_InsertAnalysis.h"
#include "spice/D_InsertNetlist.h"
#include "spice/D_Lib.h"
#include "spice/D_MultiFreq.h"
#include "spice/D_Parametric.h"
#include "spice/D_SimuConfig.h"
#include "spice/D_Spice.h"
#include "spice/run/simulation_command.h"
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

// The tool bar, left to right: name, caption, hint, member of the select group.
struct ToolSpec {
    const char* name;
    const char* caption;
    const char* hint;
    bool group;
};
const ToolSpec kTools[] = {
    {"sbfileopen", "Open", "Open File", false},
    {"sbfilesave", "Save", "Save File", false},
    {"sbselect", "Select", "Select", true},
    {"sbDelete", "Cut", "Cut", true},
    {"sbcopy", "Copy", "Copy", true},
    {"sbMove", "Move", "Move", true},
    {"sbgleft", "Rot L", "rotate to left", true},
    {"sbgright", "Rot R", "rotate to right", true},
    {"sbFlip", "Flip V", "Flip", true},
    {"sbFlipX", "Flip H", "Flip", true},
    {"sbword", "Text", "Text", true},
    {"sbline", "Line", "Add a line", true},
    {"sbViewNode", "Net", "View electrical net", true},
    {"sbshow", "Fit", "Actual Size", false},
    {"sbSimul", "Spice", "Generate Spice file", false},
    {"sbLibFile", "Lib", "Insert Lib File (.LIB)", false},
    {"sbSpectrum", "Emis", "Emission vs. Frequency", false},
    {"sbScan", "Scan", "Near field emission in 2D", false},
    {"sbImmunity", "Immun", "Susceptibility analysis", false},
    {"sbVofT", "V(t)", "Voltage vs. Time", false},
    {"sbImpedance", "Z(f)", "Impedance vs. Freq", false},
    {"sbParamS", "S(f)", "S Parameters vs. Freq", false},
    {"sbParametric", "Param", "Parametric analysis", false},
    {"sbAV", "AC", "AC simulation results", false},
    {"sbIbis", "[ibs]", "Ibis Interface", false},
    {"sbzoomin", "Zoom+", "Zoom In", true},
    {"sbzoomout", "Zoom-", "Zoom Out", false},
    {"sbloglib", "Symb", "Symbol Lib", false},
    {"sbLeft", "<", "See left layout", false},
    {"sbUp", "^", "See upper layout", false},
    {"sbDown", "v", "See lower layout", false},
    {"sbRight", ">", "See right layout", false},
};

// The tool menu items that only the hidden mode shows.
const char* const kHiddenItems[] = {"mnuNearFieldImmunity", "mnuStackCoupling", "mnuEMR",     "mnuPolyFit",
                                    "mnuEyeDiag",           "mnuSub",           "mnuConvertBga"};

// A tool window brought up to date from the global state, then shown modally.
template <class T>
void RefreshAndShow(T* window) {
    if (!window) return;
    window->UpdateOptions();
    window->ShowModal();
}

}  // namespace

Tmdiframe::Tmdiframe() : Form(nullptr, "mdiframe") {
    KeyPreview = true;
    BuildMenu();
    BuildToolBar();

    StatusBar1 = new plat::StatusBar(this, "StatusBar1");
    StatusBar1->SetHeight(22);
    StatusBar1->AddPanel(620);
    StatusBar1->AddPanel(50);
    StatusBar1->SetAlign(plat::Align::Bottom);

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
    auto fromPalette = [](QWidget* source) {
        plat::Form* f = plat::FormOf(source);
        return f && f->Name() == "FormLoglib";
    };
    drop.OnDragOver = [fromPalette](QWidget* source, int x, int y, bool& accept) {
        CanvasDragOver(fromPalette(source), x, y, accept);
    };
    drop.OnDragDrop = [fromPalette](QWidget* source, int x, int y) { CanvasDragDrop(fromPalette(source), x, y); };
    OnKeyDown = [this](int& key, plat::ShiftState s) { FormKeyDown(key, s); };

    OpenDialog1.Filter =
        "Schematic Files (*.sch)|*.sch|Symbol Files  (*.sym)|*.sym|Ibis Files (*.ibs)|*.ibs|Scan files "
        "(*.izm)|*.izm|All files (*.*)|*.*";
    OpenDialog1.Options = plat::ofCreatePrompt;
    OpenDialog2.Filter = "Symbols (*.SYM)|*.sym|ALL FILE (*.*)|*.*";
    OpenDialog3.Filter = "Technology file (*.TEC)|*.tec|ALL FILE (*.*)|*.*";
    SaveDialog1.Filter = "SCH file (*.sch)|*.sch|All files (*.*)|*.*";
    SaveDialog1.Title = "Save as";

    OnCloseQuery = [](bool& canClose) {
        if (Sch().SchematicFreed) return;
        int answer = saNotSaved;
        AskSaveIfModified(answer);
        // A cancelled save offer, or a save asked for but not made, keeps the program open.
        if (answer == saAbandoned) canClose = false;
    };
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
    FrameHooks() = FrameHookSet{};
    SimulationHooks() = SimulationCommandHooks{};
}

void Tmdiframe::InstallServices() {
    canvasPort_ = std::make_unique<plat::CanvasPortAdapter>(Canvas->Canvas());
    SetDrawingCanvas(canvasPort_.get());
    plat::ConnectStatusBar(StatusBar1);
    SchHooks().SetCaption = [this](const std::string& c) { SetCaption(c); };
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
    h.LeavePrintView = [this] {
        if (plat::SpeedButton* b = Tool("sbloglib")) b->SetEnabled(true);
        Panel1->Show();
    };
    h.SetCanvasColor = [this](TColor c) { SetCanvasColor(c); };
    h.FocusMainWindow = [this] { activateWindow(); };
    h.ShowSymbolProperties = [] { RefreshAndShow(Windows().FormSymProps); };
    InstallSimulationServices();
}

void Tmdiframe::InstallSimulationServices() {
    SimulationCommandHooks& sim = SimulationHooks();
    sim.RefreshSpiceWindow = [] {
        if (TFormSpice* w = Windows().FormSpice)
            w->UpdateOptions(0);
        else
            RefreshSpiceOptions(0);
    };
    sim.ShowSpiceWindow = [](const NetlistResult* run) {
        TFormSpice* w = Windows().FormSpice;
        if (!w) return;
        if (run) w->ShowRun(*run, SimSettings().SimulatorName == SimLTSpice ? 0 : 1);
        w->Show();
    };
    sim.StartSimulator = LaunchSimulatorProcess;
    // The print dialog of the desktop: its printer, or its PDF file, becomes the
    // program's printer.
    PrintDialog1 = [this] {
        QPrinter printer;
        QPrintDialog dialog(&printer, this);
        if (dialog.exec() != QDialog::Accepted) return false;
        plat::Printer& p = plat::ThePrinter();
        if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty()) {
            p.SetOutputFile(printer.outputFileName().toStdString());
        } else {
            p.SetOutputFile({});
            p.SetPrinterName(printer.printerName().toStdString());
        }
        p.SetOrientation(printer.pageLayout().orientation() == QPageLayout::Landscape
                             ? plat::PrinterOrientation::Landscape
                             : plat::PrinterOrientation::Portrait);
        return true;
    };
}

void Tmdiframe::BuildMenu() {
    using plat::MenuItem;
    MainMenu1 = new plat::MainMenu(this, "MainMenu1");
    // An item with a handler is enabled; one without stays disabled until the
    // window or operation it opens is part of the program.
    auto add = [](MenuItem* parent, const std::string& caption, const std::string& name,
                  std::function<void()> handler = {}, const std::string& shortcut = {}) {
        MenuItem* item = parent->Add(caption, name);
        if (!shortcut.empty()) item->SetShortCut(shortcut);
        if (handler)
            item->OnClick = std::move(handler);
        else if (caption != "-")
            item->SetEnabled(false);
        return item;
    };
    auto sep = [](MenuItem* parent, const std::string& name = {}) { return parent->AddSeparator(name); };

    MenuItem* file = MainMenu1->Add("&File", "mnufile");
    add(file, "&New", "mnunew", [this] { mnunewClick(); }, "Ctrl+N");
    add(file, "&Open", "mnuread", [this] { mnureadClick(); }, "F3");
    add(file, "Load Ibis file", "mnuLoadIbis", {}, "F4");
    add(file, "&Save", "mnuwrite", [this] { mnuwriteClick(); }, "Ctrl+S");
    add(file, "Save &As", "mnusave", [this] { mnusaveClick(); });
    add(file, "Export", "mnuExport");
    add(file, "Select Technology", "mnuTechnology", [this] { mnuTechnologyClick(); });
    sep(file);
    add(file, "Generate Spice Subcircuit", "mnuSubCircuit", [this] { RunGenerateSubcircuit(mnuBar, mnuLastSymbol); });
    MenuItem* simulator = file->Add("Simulator", "mnuSimulator");
    add(simulator, "Configurations", "mnuSimuConfig", [this] { mnuSimuConfigClick(); });
    mnuWinSPICE = add(simulator, "WinSPICE", "mnuWinSPICE", [this] { ChooseSimulatorItem(SimWinSpice); });
    mnuLTSPICE = add(simulator, "LTSPICE", "mnuLTSPICE", [this] { ChooseSimulatorItem(SimLTSpice); });
    mnuNgspice = add(simulator, "Ngspice", "mnuNgspice", [this] { ChooseSimulatorItem(SimNgspice); });
    add(file, "&Properties", "mnuProps", [this] { mnuPropsClick(); });
    sep(file);
    add(file, "Black and White / Color", "mnuMonochrom", [this] { mnuMonochromClick(); }, "F5");
    add(file, "&Print Schema", "mnuprn", [this] { sbprnClick(); });
    sep(file);
    add(file, "&Exit Rudevi", "mnuquit", [this] { QuitMe(); }, "Ctrl+Q");

    MenuItem* edit = MainMenu1->Add("&Edit", "Menu1");
    add(edit, "&Undo", "mnuUndo", [] { UndoLastAction(); }, "Ctrl+Z");
    add(edit, "Cut", "mnuCut", [this] { mnuCutClick(); }, "Ctrl+X");
    add(edit, "Paste", "mnuPaste", [this] { mnuPasteClick(); }, "Ctrl+V");
    add(edit, "Copy", "mnuCopy", [this] { mnuCopyClick(); }, "Ctrl+C");
    add(edit, "Move", "mnuMove", [this] { mnuMoveClick(); }, "Ctrl+M");
    sep(edit);
    add(edit, "Rotate &Left", "mnuRotateLeft", [this] { RotateFlipCommand(emRotateLeft); }, "Ctrl+L");
    add(edit, "&Rotate Right", "mnuRotateRight", [this] { RotateFlipCommand(emRotateRight); }, "Ctrl+R");
    add(edit, "Flip Horizontal", "mnuFlipX", [this] { RotateFlipCommand(emFlipHorizontal); });
    add(edit, "&Flip Vertical", "mnuFlip", [this] { RotateFlipCommand(emFlipVertical); });
    sep(edit);
    add(edit, "&Line", "mnuLine", [this] { mnuLineClick(); });
    add(edit, "&Connect", "mnuConnect", [this] { mnuConnectClick(); });
    add(edit, "&Text", "mnuText", [this] { mnuTextClick(); });
    MenuItem* colour = edit->Add("Symbol Color", "mnuSymbolColor");
    add(colour, "Red", "mnuRed", [this] { SymbolColorClick(255); });
    add(colour, "Yellow", "mnuYellow", [this] { SymbolColorClick(65535); });
    add(colour, "Green", "mnuGreen", [this] { SymbolColorClick(32768); });
    add(colour, "Blue", "mnuBlue", [this] { SymbolColorClick(16711680); });
    sep(edit, "N9")->SetVisible(false);
    add(edit, "Search Node", "mnuSearchNode", {}, "Ctrl+N")->SetVisible(false);
    add(edit, "Search Pin", "mnuSearchPin", {}, "Ctrl+P")->SetVisible(false);

    MenuItem* insert = MainMenu1->Add("&Insert", "mnuInsert");
    add(insert, "User &Symbol (.SYM)", "mnuInsertSymbol", [this] { sblibClick(); });
    add(insert, "Another Schema (.SCH)", "mnuInsertFile", [this] { mnuInsertFileClick(); });
    add(insert, "Insert Library (.LIB)", "mnuInsertLib", [this] { mnuInsertLibClick(); });
    add(insert, "Insert Subcircuit from Lib", "mnuInsertSubFromLib",
        [] { RefreshAndShow(Windows().FormCreateSubFromLib); });
    add(insert, "Insert Analysis Line", "mnuInsertAnalysis", [] { RefreshAndShow(Windows().FormInsertAnalysis); });
    mnuBar = sep(insert, "mnuBar");
    mnuBar->SetVisible(false);
    mnuLastSymbol = add(insert, "Last symbol", "mnuLastSymbol", [this] { mnuLastSymbolClick(); });
    mnuLastSymbol->SetVisible(false);
    add(insert, "Insert Package", "mnuGeneratePackage")->SetVisible(false);
    add(insert, "Insert Netlist", "mnuInsertNetlist", [] { RefreshAndShow(Windows().FormInsertNetlist); })
        ->SetVisible(false);
    add(insert, "Create/Edit Netlist", "mnuEditNetlist", [] {
        if (TFormEditNetlist* w = Windows().FormEditNetlist) w->ShowModal();
    });
    add(insert, "Create Multifreq. generator", "mnuMultiFreqGene", [] { RefreshAndShow(Windows().FormMultiFreq); });

    MenuItem* view = MainMenu1->Add("&View", "MNUVIEW");
    add(view, "&View All", "mnuViewAll", [this] { mnuViewAllClick(); }, "Ctrl+A");
    add(view, "View &Same", "mnuViewSame");
    add(view, "Zoom &In", "mnuZoomIn", [this] { mnuZoomInClick(); }, "Ctrl+I");
    add(view, "Zoom &Out", "mnuZoomOut", [this] { mnuZoomOutClick(); }, "Ctrl+O");
    sep(view);
    add(view, "View Electrical Net", "mnuViewInterconnect", [this] { DoViewNode(true); });
    add(view, "Check Floating lines/nodes", "mnuCheckFloating", [this] { CheckFloatinglinesnodes1Click(); });
    add(view, "Symbol Palette", "mnuViewLibrary", [] {
        if (TFormLoglib* p = Windows().FormLoglib) p->Show();
    });
    add(view, "RFI Control", "mnuViewRfi");
    sep(view);
    add(view, "Unselect All", "mnuUnselect", [] { UnselectAll(); });

    MenuItem* emc = MainMenu1->Add("EMC", "mnuEmc");
    add(emc, "Generate Spice file", "mnuStartSpice", [this] { mnuStartSpiceClick(); }, "Ctrl+G");
    add(emc, "Ibis Interface", "mnuIbis");
    sep(emc);
    add(emc, "Emission vs. frequency", "mnuEmission");
    add(emc, "Near Field Scan", "mnuScan");
    add(emc, "Susceptibility analysis", "mnuSusceptibility");
    add(emc, "Voltage vs. time", "mnuVofT");
    add(emc, "Signal Analysis", "SignalAnalysis1")->SetVisible(false);
    add(emc, "Impedance vs . frequency", "mnuImpedance");
    add(emc, "S parameters", "mnuParamS");
    add(emc, "EMR", "mnuEMR");
    add(emc, "AC Analysis", "mnuACAnalysis");
    add(emc, "Parametric analysis", "mnuParametric", [] { RefreshAndShow(Windows().FormParam); });
    add(emc, "Spectrogram", "mnuSonagram");
    add(emc, "Eye Diagram", "mnuEyeDiag");

    MenuItem* tools = MainMenu1->Add("Tools", "mnuTools");
    add(tools, "ICEM Model Expert", "mnuExpert");
    add(tools, "PWL Source Generator", "mnuPwl");
    add(tools, "Mask Generator", "mnuMask");
    add(tools, "Rapid Spectrum Analysis", "mnuSpectrEnvelop");
    add(tools, "Polynomial Fit", "mnuPolyFit")->SetVisible(false);
    sep(tools);
    add(tools, "Advanced Spice and Ibis", "mnuAdvancedIbis");
    add(tools, "3D Package Viewer", "mnu3dViewer");
    add(tools, "Advanced Package Model", "AdvancedPackageModel1");
    sep(tools);
    add(tools, "Interconnect Parameters", "mnuInterco");
    add(tools, "Cable Modeling", "mnuCableAttenuation");
    add(tools, "PG Plane Model", "mnuCavity");
    add(tools, "S Parameter Deembedding", "SParameterDeembedding1");
    add(tools, "Radiated Emission", "mnuRE");
    add(tools, "Radiated immunity", "mnuRI");
    sep(tools);
    add(tools, "Passive device modeling", "mnuPassiveModel");
    add(tools, "Loop Calculator", "mnuLoopCalc");
    add(tools, "LC Resonator and Filter", "LCResonantfrequency1");
    add(tools, "dB/Linear Unit Converter", "mnuConverter");
    add(tools, "Freq./Wavelength converter", "mnuFreqWave");
    add(tools, "Cavity Resonant frequency", "mnuPatch");
    add(tools, "Intermodulation products", "mnuFreqPlan");
    sep(tools);
    add(tools, "Convert BGA matrix to Ibis", "mnuConvertBga")->SetVisible(false);
    add(tools, "Substrate Model", "mnuSub")->SetVisible(false);
    add(tools, "Near field Coupling Generator", "mnuNearFieldImmunity");
    add(tools, "IC stack Coupling Generator", "mnuStackCoupling")->SetVisible(false);
    add(tools, "I-V(t)", "mnuIVt");

    MenuItem* help = MainMenu1->Add("&Help", "mnuhelp");
    add(help, "About Rudevi", "mnuAbout", [this] { mnuAboutClick(); });
    add(help, "Reference Manual", "mnuContents");
}

void Tmdiframe::BuildToolBar() {
    Panel1 = new plat::Panel(this, "Panel1");
    Panel1->SetHeight(27);
    Panel1->SetAlign(plat::Align::Top);
    const std::map<std::string, std::function<void()>> handlers = {
        {"sbfileopen", [this] { sbfileopenClick(); }},
        {"sbfilesave", [this] { mnuwriteClick(); }},
        {"sbselect", [this] { sbselectClick(); }},
        {"sbDelete", [this] { mnuCutClick(); }},
        {"sbcopy", [this] { mnuCopyClick(); }},
        {"sbMove", [this] { mnuMoveClick(); }},
        {"sbgleft", [this] { RotateFlipCommand(emRotateLeft); }},
        {"sbgright", [this] { RotateFlipCommand(emRotateRight); }},
        {"sbFlip", [this] { sbFlipClick(emFlipVertical); }},
        {"sbFlipX", [this] { sbFlipClick(emFlipHorizontal); }},
        {"sbword", [this] { mnuTextClick(); }},
        {"sbline", [this] { mnuLineClick(); }},
        {"sbViewNode", [this] { DoViewNode(false); }},
        {"sbshow", [this] { mnuViewAllClick(); }},
        {"sbSimul", [this] { sbSimulClick(); }},
        {"sbLibFile", [this] { mnuInsertLibClick(); }},
        {"sbParametric", [] { RefreshAndShow(Windows().FormParam); }},
        {"sbloglib", [] {
             if (TFormLoglib* p = Windows().FormLoglib) p->Show();
         }},
        {"sbzoomin", [this] { mnuZoomInClick(); }},
        {"sbzoomout", [this] { mnuZoomOutClick(); }},
        {"sbLeft", [] { ScrollViewX(0); }},
        {"sbUp", [] { ScrollViewY(0); }},
        {"sbDown", [] { ScrollViewY(1); }},
        {"sbRight", [] { ScrollViewX(1); }},
    };
    int x = 2;
    for (const ToolSpec& t : kTools) {
        auto* b = new plat::SpeedButton(Panel1, t.name, t.caption);
        const int width = 10 + 6 * static_cast<int>(std::string(t.caption).size());
        b->SetBounds(x, 2, width, 23);
        b->SetFlat(true);
        b->SetHint(t.hint);
        if (t.group) b->SetGroupIndex(1);
        const auto h = handlers.find(t.name);
        if (h != handlers.end())
            b->OnClick = h->second;
        else
            b->SetEnabled(false);
        x += width + 1;
    }
    Tool("sbselect")->SetAllowAllUp(true);
    Tool("sbselect")->SetDown(true);
    LabelFast = new plat::Label(Panel1, "LabelFast", "Fast");
    LabelFast->SetBounds(x + 8, 6, 30, 16);
}

plat::MenuItem* Tmdiframe::Item(const std::string& name) const { return MainMenu1->Find(name); }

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
    LoadSimulatorConfig();
    CheckSimulatorItems();
}

void Tmdiframe::CheckSimulatorItems() {
    const std::string& name = SimSettings().SimulatorName;
    mnuWinSPICE->SetChecked(name == SimWinSpice);
    mnuLTSPICE->SetChecked(name == SimLTSpice);
    mnuNgspice->SetChecked(name == SimNgspice);
}

void Tmdiframe::ShowHiddenMenuItems() {
    for (const char* name : kHiddenItems)
        if (plat::MenuItem* item = Item(name)) item->SetVisible(true);
}

// ---- Canvas ----------------------------------------------------------------

void Tmdiframe::CanvasEvent(const std::function<void()>& event) {
    if (inCanvasEvent_) {
        pendingCanvasEvents_.push_back(event);
        return;
    }
    struct Leave {
        bool& flag;
        ~Leave() { flag = false; }
    } leave{inCanvasEvent_};
    inCanvasEvent_ = true;
    plat::Guard(event);
    while (!pendingCanvasEvents_.empty()) {
        const std::function<void()> next = std::move(pendingCanvasEvents_.front());
        pendingCanvasEvents_.pop_front();
        plat::Guard(next);
    }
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
    const int k = key;
    key = 0;
    CanvasEvent([=] { CanvasKeyDown(k, shift); });
}

void Tmdiframe::FormPaint() {
    // The canvas is the client area: a new size is the window's resize.
    if (Canvas->Width() != paintedWidth_ || Canvas->Height() != paintedHeight_) {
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

void Tmdiframe::DoOpenFile() {
    OpenDialog1.FileName.clear();
    if (OpenDialog1.FilterIndex != 3) {
        int answer = saNotSaved;
        AskSaveIfModified(answer);
        if (answer == saAbandoned) return;  // cancelled, or not saved: the drawing stays
    }
    if (!OpenDialog1.Execute()) return;
    currentfile = OpenDialog1.FileName;
    const std::string kind =
        currentfile.size() > 4 ? AsciiUpperCase(currentfile.substr(currentfile.size() - 3)) : std::string();
    // IBIS (".ibs") and scan (".izm") files open in their own windows, which are
    // not part of the program yet, and a name too short to tell its kind is not
    // read: the schematic is left empty.
    if (kind.empty() || kind == "IBS" || kind == "IZM") {
        ClearSchematic();
        return;
    }
    OpenSchematicFile(currentfile);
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
    if (s.CreateBackupFile && FileExists(target) &&
        !MoveFileReplace(target, ReplaceExtension(target, ".bak")))
        ShowStatus("Error when writing .BAK file");
    std::int32_t merged = 0;
    MergeOverlappingLines(merged);
    SmartEditLines();
    WriteSchematicFile(target);
    if (s.CoreErrorCode != 0) return;  // the writer reported the failure
    ShowStatus("Saved \"" + s.CurrentFileName + "\"");
}

void Tmdiframe::sbprnClick() {
    ResetToSelectMode();
    ShowStatus("printing...");
    Panel1->Hide();
    if (TFormLoglib* palette = Windows().FormLoglib; palette && palette->Visible()) palette->Hide();
    if (plat::SpeedButton* b = Tool("sbloglib")) b->SetEnabled(false);
    Sch().EditMode = emPrint;
    SetCanvasColor(plat::clWhite);
    RedrawSchematic();
    if (!PrintDialog1 || !PrintDialog1()) return;
    plat::Printer& printer = plat::ThePrinter();
    if (!printer.BeginDoc(Caption())) {
        ErrorBox("The schematic could not be printed.");
        return;
    }
    // The page is drawn in units of the screen's pixels, so that names, values
    // and pins stand as they do on the screen, while lines, circles and letters
    // are rasterised at the printer's resolution.
    const plat::Canvas& screen = Canvas->Canvas();
    plat::Canvas& page = printer.Canvas();
    page.SetScale(static_cast<double>(printer.PixelsPerInch()) / screen.PixelsPerInch());
    page.SetPixelsPerInch(screen.PixelsPerInch());
    page.Font = screen.Font;
    plat::CanvasPortAdapter port(page);
    DrawSchematicOnPage(port, page.Width(), page.Height());
    if (!printer.EndDoc()) ErrorBox("The schematic could not be printed.");
}

namespace {

// Simulating and checking tidy the wiring before they extract; the drawing is
// not modified by them.
template <class Command>
void LookingOnly(Command command) {
    KeepModifiedState keep;
    command();
}

}  // namespace

void Tmdiframe::mnuSpiceClick() { LookingOnly(RunSimulationCommand); }

void Tmdiframe::sbSimulClick() { LookingOnly(StartOrdinarySimulation); }

void Tmdiframe::mnuStartSpiceClick() { LookingOnly(StartOrdinarySimulation); }

void Tmdiframe::CheckFloatinglinesnodes1Click() { LookingOnly(CheckFloatingCommand); }

void Tmdiframe::mnusaveClick() {
    SaveSchematicAs();
    UnselectAll();
}

void Tmdiframe::mnuTechnologyClick() {
    OpenDialog3.Title = "Select technology file";
    if (!OpenDialog3.Execute()) return;
    const std::string remembered = CurrentDir();
    LoadTechnologyFile(OpenDialog3.FileName);
    OpenDialog3.InitialDir = remembered;
}

void Tmdiframe::mnuSimuConfigClick() { RefreshAndShow(Windows().FormSimuConfig); }

void Tmdiframe::mnuInsertLibClick() { RefreshAndShow(Windows().FormLib); }

void Tmdiframe::ChooseSimulatorItem(const std::string& name) {
    ChooseSimulator(name);
    CheckSimulatorItems();
}

void Tmdiframe::mnuPropsClick() { RefreshAndShow(Windows().FormProperties); }

void Tmdiframe::mnuMonochromClick() {
    SchematicState& s = Sch();
    ShowStatus("Switch monochrom/color");
    s.MonochromeView = !s.MonochromeView;
    SetCanvasColor(s.MonochromeView ? plat::clWhite : plat::clBlack);
    RedrawSchematic();
}

void Tmdiframe::QuitMe() {
    int answer = saNotSaved;
    AskSaveIfModified(answer);
    if (answer == saAbandoned) return;  // cancelled, or the drawing could not be saved: stay
    if (!AskConfirm("Do you really want to leave me?", "")) return;
    FreeSchematic();
    Close();
}

void Tmdiframe::EnterMode(int mode, const char* button, const char* status) {
    ResetToSelectMode();
    if (button) SetButtonDown(button, true);
    Sch().EditMode = mode;
    if (status) ShowStatus(status);
}

void Tmdiframe::mnuCutClick() { EnterMode(emDelete, "sbDelete", "Please select a part to delete"); }

void Tmdiframe::mnuPasteClick() { EnterMode(emPaste, nullptr, "paste beginning..."); }

void Tmdiframe::mnuCopyClick() {
    Sch().GroupBox = {0, 0, 0, 0};
    EnterMode(emCopy, "sbcopy", "Please select a part to copy (<Esc> to stop)");
}

void Tmdiframe::mnuMoveClick() {
    FrameGlobals().Origin = Sch().ClickPoint;
    EnterMode(emMove, "sbMove", "Please select a part to move...");
}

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

void Tmdiframe::StartPlacingSymbol(const std::string& file) {
    FrameState& f = FrameGlobals();
    f.CurrentSymbolFile = file;
    ReadSymbolBox(file);
    Sch().EditMode = emPlaceSymbol;
    f.ShapeErased = true;
    f.DragOffset = {0, 0};
}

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

void Tmdiframe::mnuLastSymbolClick() {
    ResetToSelectMode();
    StartPlacingSymbol(FrameGlobals().LastSymbolFile);
    ShowStatus("Insert \"" + FrameGlobals().CurrentSymbolFile + "\" symbol...");
}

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
    if (Sch().EditMode == emZoomIn) {
        ZoomView(2);
        return;
    }
    EnterMode(emZoomIn, "sbzoomin", "Please select a part to zoom In");
}

void Tmdiframe::mnuZoomOutClick() {
    ShowStatus("Zoom out the schema");
    ZoomView(0);
    ResetToSelectMode();
}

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
    if (Sch().EditMode == emViewNode) UnselectAll();
    ResetToSelectMode();
}

void Tmdiframe::mnuAboutClick() {
    ShowStatus("Welcome to Rudevi 2.9, version 30 October 2026");
    if (TFormAbout* about = Windows().FormAbout) about->Show();
    UnselectAll();
}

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
    box.OnShow = [edit] {
        edit->SetFocus();
        edit->SelectAll();
    };
    if (box.ShowModal() != plat::mrOk) return false;
    text = edit->Text();
    return true;
}
