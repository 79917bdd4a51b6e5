#include "interconnect/planes/D_PGPlane.h"

#include "interconnect/planes/pg_plane_board_view.h"
#include "interconnect/planes/pg_plane_export.h"
#include "interconnect/planes/pg_plane_files.h"
#include "interconnect/planes/pg_plane_spice.h"
#include "platform/application.h"
#include "platform/form_builder.h"
#include "plot/Graph2D.h"
#include "plot/ui/D_Graph2D.h"
#include "plot/ui/frequency_plot_kit.h"
#include "util/clock.h"
#include "util/eng_number.h"
#include "util/file_io.h"
#include "util/text_words.h"

#include <chrono>
#include <cmath>

namespace {

constexpr const char* Simu = "Simu";
constexpr const char* Mem = "Mem";
constexpr const char* Gab = "Gab";
constexpr const char* OverwriteQuestion = "This file already exist. Will you overwrite it?";
constexpr unsigned WarningFlags = MB_OKCANCEL | MB_ICONQUESTION;

bool Enter(int key) { return key == plat::VK_RETURN; }

void FillGrid(plat::StringGrid* g, const PGGridRows& rows) {
    g->SetRowCount(static_cast<int>(rows.size()));
    for (std::size_t r = 0; r < rows.size(); ++r)
        for (std::size_t c = 0; c < rows[r].size(); ++c) g->SetCells(int(c), int(r), rows[r][c]);
}

// A titled field: the caption on the left, the edit on its right.
plat::Edit* Field(plat::FormBuilder& b, const std::string& name, const std::string& caption, int x, int y,
                  int labelWidth = 120, int editWidth = 90) {
    b.AddLabel("Label" + name.substr(4), caption, {x, y + 4, labelWidth, 18});
    return b.AddEdit(name, {x + labelWidth, y, editWidth, 22});
}

}  // namespace

plat::NotifyEvent TFormPGPlane::UserOnly(plat::NotifyEvent handler) {
    // Writing a control's state (a check box, a radio group) runs its click
    // handler; while the window fills its controls, that is not a user's click.
    return [this, handler = std::move(handler)] {
        if (!filling_) handler();
    };
}

TFormPGPlane::TFormPGPlane() : Form(nullptr, "FormPGPlane") {
    SetCaption("PCB Power-Ground Pair Rectangular Plane Model");
    SetPosition(plat::FormPosition::MainFormCenter);
    SetClientSize(1084, 665);
    plat::FormBuilder b(this);
    PanelGeneralButton = b.AddAligned<plat::Panel>("PanelGeneralButton", plat::Align::Bottom, 40);
    PageControlGUI = b.AddAligned<plat::PageControl>("PageControlGUI", plat::Align::Client);
    TabSheetGeometry = new plat::TabSheet(PageControlGUI, "TabSheetGeometry", "Plane and port definition");
    TabSheetLoading = new plat::TabSheet(PageControlGUI, "TabSheetLoading", "Port loading");
    TabSheetModelConfig = new plat::TabSheet(PageControlGUI, "TabSheetModelConfig", "Solver configuration");
    TabSheetResults = new plat::TabSheet(PageControlGUI, "TabSheetResults", "Results");

    b.On(PanelGeneralButton);
    sbClose = b.AddSpeedButton("sbClose", "Close", {8, 6, 100, 28}, [this] { sbCloseClick(); });
    sbExportConfig = b.AddSpeedButton("sbExportConfig", "Export Config", {120, 6, 110, 28}, [this] { sbExportConfigClick(); });
    sbImportConfig = b.AddSpeedButton("sbImportConfig", "Import Config", {240, 6, 110, 28}, [this] { sbImportConfigClick(); });
    SpeedButton6 = b.AddSpeedButton("SpeedButton6", "Launch SPICE simu", {360, 6, 130, 28});
    SpeedButton6->SetVisible(false);

    BuildGeometryPage();
    BuildLoadingPage();
    BuildSolverPage();
    BuildResultsPage();

    SaveTxtFile.Filter = OpenTxtFile.Filter = "Text file (*.txt)|*.txt";
    OpenDialogTouchstone.Filter = "Touchstone file (1 port)|*s1p|Touchstone file (2 ports)|*s2p";
    SaveDialogConfig.Filter = OpenDialogConfig.Filter = "Config. file (*.pgconf)|*.pgconf";
    SaveDialogTouchstone.Filter = "Toucstone file (.snp)|*.s*p";
    SaveDialogSPICE.Filter = "Text file .sym|*.sym";
    SaveDialogCurves.Filter = "Text file .txt|*txt";

    OnCloseQuery = [this](bool& canClose) {
        // A running computation is cancelled first; the window closes after it.
        if (!Computing) return;
        CancelRequested = closeAfterRun_ = true;
        canClose = false;
    };
    OnClose = [this](plat::CloseAction&) { ClosePGPlane(); };
    OnResize = [this] {
        if (ModelCreated) UpdatePaintBoxShowGeo();
        if (GraphCreated) ResultGraph->AdjustPaintBox();
    };
    move(x(), 5);
}

TFormPGPlane::~TFormPGPlane() { ClosePGPlane(); }

// ---- construction ---------------------------------------------------------

void TFormPGPlane::BuildGeometryPage() {
    plat::FormBuilder b(TabSheetGeometry);
    auto* geo = b.Add<plat::GroupBox>("GroupBoxGeometry", "PG Plane Geometry:", {8, 4, 250, 110});
    auto* elec = b.Add<plat::GroupBox>("GroupBoxElec", "PG Plane Electrical Parameters", {266, 4, 250, 110});
    b.On(geo);
    EditWidth = Field(b, "EditWidth", "Width (mm)", 8, 20);
    EditLength = Field(b, "EditLength", "Length (mm)", 8, 48);
    EditThick = Field(b, "EditThick", "Thickness (mm)", 8, 76);
    b.On(elec);
    EditEpsr = Field(b, "EditEpsr", "epsr", 8, 20);
    EditTanLoss = Field(b, "EditTanLoss", "Loss tangent", 8, 48);
    EditCond = Field(b, "EditCond", "Conductivity (S/m)", 8, 76);
    const std::pair<plat::Edit*, const char*> params[] = {{EditWidth, "Wpcb"}, {EditLength, "Lpcb"},
                                                          {EditThick, "Tpcb"}, {EditEpsr, "epsr"},
                                                          {EditTanLoss, "TanD"}, {EditCond, "Cond"}};
    // The bindings are captured through init-captures, which Clang 14 needs.
    for (const auto& [edit, key] : params) {
        const bool mm = edit == EditWidth || edit == EditLength || edit == EditThick;
        const bool redraw = edit == EditWidth || edit == EditLength;
        edit->OnKeyDown = [this, edit = edit, key = key, mm, redraw](int& k, plat::ShiftState) {
            if (!Enter(k) || !ModelCreated) return;
            PGPlaneModel->SetParamPGPlane(key, ParseEngValue(edit->Text()) * (mm ? 0.001 : 1.0));
            if (redraw) UpdatePaintBoxShowGeo();
        };
    }

    b.On(TabSheetGeometry);
    b.AddLabel("LabelPortPosition", "Port position:", {8, 122, 120, 18});
    StringGridPort = b.Add<plat::StringGrid>("StringGridPort", {8, 142, 360, 210});
    StringGridPort->SetColCount(5);
    StringGridPort->SetDefaultRowHeight(22);
    StringGridPort->SetOptions(StringGridPort->Options() | plat::goEditing);
    StringGridPort->OnSelectCell = [this](int c, int r, bool&) { StringGridPortSelectCell(c, r); };
    StringGridPort->OnKeyDown = [this](int& k, plat::ShiftState) {
        if (Enter(k)) StringGridPortEnter();
    };
    // Enter in a cell's editor ends the edit: the text is applied then.
    StringGridPort->OnSetEditText = [this](int c, int r, const std::string&) {
        SelectedGridColumn = c;
        SelectedPortRow = r;
        StringGridPortEnter();
    };
    PopupMenuPortObserv = new plat::PopupMenu(this, "PopupMenuPortObserv");
    const auto observ = [this](bool yes) {
        if (!ModelCreated) return;
        PGPlaneModel->SetPortObserv(SelectedPortRow, yes);
        if (SelectedPortRow >= 1 && SelectedPortRow < StringGridPort->RowCount())
            StringGridPort->SetCells(4, SelectedPortRow, yes ? "yes" : "no");
        UpdatePaintBoxShowGeo();
    };
    PopupMenuPortObserv->Add("yes", "SelYes", [observ] { observ(true); });
    PopupMenuPortObserv->Add("no", "SelNo", [observ] { observ(false); });

    b.AddLabel("LabelPortNb", "Port number", {376, 146, 90, 18});
    EditPortNb = b.AddEdit("EditPortNb", {376, 166, 60, 22});
    EditPortNb->SetReadOnly(true);
    UpDownPortNb = b.Add<plat::UpDown>("UpDownPortNb", {436, 166, 18, 22});
    UpDownPortNb->SetAssociate(EditPortNb);
    UpDownPortNb->OnClick = [this](plat::UpDownButton) { UpDownPortNbClick(); };
    LabelMaxPortNumber = b.AddLabel("LabelMaxPortNumber", "", {376, 194, 140, 18});
    const auto button = [&](plat::SpeedButton*& s, const char* name, const char* caption, int y,
                            std::function<void()> click) { s = b.AddSpeedButton(name, caption, {376, y, 140, 24}, click); };
    button(sbRemovePort, "sbRemovePort", "Remove port", 216, [this] { sbRemovePortClick(); });
    button(sbRemoveAllPort, "sbRemoveAllPort", "Remove all", 244, [this] { sbRemoveAllPortClick(); });
    button(sbSetAllObsPort, "sbSetAllObsPort", "All Observation", 272, [this] {
        if (!ModelCreated) return;
        PGPlaneModel->SetAllPortObserv();
        UpdateStringGridPort();
        UpdatePaintBoxShowGeo();
    });
    button(sbSetNonObsPort, "sbSetNonObsPort", "None Observation", 300, [this] {
        if (!ModelCreated) return;
        PGPlaneModel->SetNonePortObserv();
        UpdateStringGridPort();
        UpdatePaintBoxShowGeo();
    });
    button(sbImportPortCoord, "sbImportPortCoord", "Import Port coord.", 328, [this] { sbImportPortCoordClick(); });
    button(sbExportPortCoord, "sbExportPortCoord", "Export Port coord.", 356, [this] { sbExportPortCoordClick(); });

    PanelRandPos = b.Add<plat::Panel>("PanelRandPos", {8, 388, 508, 150});
    b.On(PanelRandPos);
    b.AddLabel("LabelRandTitle", "Place port randomly", {8, 6, 200, 18});
    b.AddLabel("LabelRandRange", "Place in the range:", {8, 28, 200, 18});
    EditXminRangeRand = Field(b, "EditXminRangeRand", "Xmin (mm)", 8, 50, 80, 80);
    EditXmaxRangeRand = Field(b, "EditXmaxRangeRand", "Xmax (mm)", 180, 50, 80, 80);
    EditYminRangeRand = Field(b, "EditYminRangeRand", "Ymin (mm)", 8, 80, 80, 80);
    EditYmaxRangeRand = Field(b, "EditYmaxRangeRand", "Ymax (mm)", 180, 80, 80, 80);
    RadioGroupPortRandomPlace = b.Add<plat::RadioGroup>("RadioGroupPortRandomPlace", "", {360, 40, 140, 60});
    RadioGroupPortRandomPlace->Items().Add("Selected port");
    RadioGroupPortRandomPlace->Items().Add("All ports");
    sbPlacePortRandom = b.AddSpeedButton("sbPlacePortRandom", "Place random", {360, 110, 140, 26},
                                         [this] { sbPlacePortRandomClick(); });

    b.On(TabSheetGeometry);
    PaintBoxShowGeo = new plat::PaintBox(TabSheetGeometry, "PaintBoxShowGeo");
    PaintBoxShowGeo->setGeometry(530, 4, 536, 490);
    boardPort_ = std::make_unique<plat::CanvasPortAdapter>(PaintBoxShowGeo->Canvas());
    PaintBoxShowGeo->OnPaint = [this] {
        if (!ModelCreated) return;
        BoardScale = DrawPGBoard(*boardPort_, *PGPlaneModel, PaintBoxShowGeo->width(), PaintBoxShowGeo->height(),
                                 {CheckBoxShowGeoAxis->Checked(), CheckBoxShowGeoPortName->Checked()});
    };
    PaintBoxShowGeo->OnMouseMove = [this](plat::ShiftState, int x, int y) { PaintBoxShowGeoMouseMove(x, y); };
    PaintBoxShowGeo->OnMouseDown = [this](plat::MouseButton, plat::ShiftState, int x, int y) {
        PaintBoxShowGeoMouseDown(x, y);
    };
    b.AddLabel("LabelCursor", "Cursor:", {530, 502, 60, 18});
    LabelCursorXPaintBoxGeo = b.AddLabel("LabelCursorXPaintBoxGeo", "X=0mm", {590, 502, 130, 18});
    LabelCursorYPaintBoxGeo = b.AddLabel("LabelCursorYPaintBoxGeo", "Y=0mm", {724, 502, 130, 18});
    b.AddLabel("LabelPick", "Select position (click board)", {530, 530, 190, 18});
    EditXpick = b.AddEdit("EditXpick", {724, 526, 90, 22}, "0");
    EditYpick = b.AddEdit("EditYpick", {820, 526, 90, 22}, "0");
    ButtonAddPickPort = b.AddSpeedButton("ButtonAddPickPort", "Add port", {916, 524, 90, 26},
                                         [this] { ButtonAddPickPortClick(); });
    CheckBoxShowGeoAxis = b.AddCheck("CheckBoxShowGeoAxis", "Show Axis", {530, 556, 120, 20});
    CheckBoxShowGeoPortName = b.AddCheck("CheckBoxShowGeoPortName", "Show Port Name", {660, 556, 140, 20});
    for (plat::CheckBox* c : {CheckBoxShowGeoAxis, CheckBoxShowGeoPortName}) {
        c->SetChecked(true);
        c->OnClick = [this] { UpdatePaintBoxShowGeo(); };
    }
}

void TFormPGPlane::BuildLoadingPage() {
    plat::FormBuilder b(TabSheetLoading);
    b.AddLabel("LabelLoadList", "Load list", {8, 4, 120, 18});
    StringGridLoad = b.Add<plat::StringGrid>("StringGridLoad", {8, 24, 486, 220});
    StringGridLoad->SetColCount(7);
    StringGridLoad->SetDefaultRowHeight(22);
    StringGridLoad->OnSelectCell = [this](int c, int r, bool&) { StringGridLoadSelectCell(c, r); };
    PopupMenuLoad = new plat::PopupMenu(this, "PopupMenuLoad");
    const auto loaded = [this](bool yes) {
        if (!ModelCreated) return;
        PGPlaneModel->SetPortLoad(SelectedPortRow, yes);
        if (SelectedPortRow >= 1 && SelectedPortRow < StringGridLoad->RowCount())
            StringGridLoad->SetCells(2, SelectedPortRow, yes ? "yes" : "no");
        UpdateStringGridLoad();
    };
    PopupMenuLoad->Add("yes", "MenuItem1", [loaded] { loaded(true); });
    PopupMenuLoad->Add("no", "MenuItem2", [loaded] { loaded(false); });

    b.AddLabel("LabelSelPortLoad", "Selected port", {8, 256, 110, 18});
    EditSelPortLoad = b.AddEdit("EditSelPortLoad", {120, 252, 100, 22});
    EditSelPortLoad->SetReadOnly(true);
    b.AddLabel("LabelSelLoad", "Select load number", {232, 256, 130, 18});
    ComboBoxSelPortLoad = b.Add<plat::ComboBox>("ComboBoxSelPortLoad", {364, 252, 100, 24});
    ComboBoxSelPortLoad->SetStyle(plat::ComboStyle::DropDownList);
    ComboBoxSelPortLoad->OnChange = [this] { UpdatePageControlLoad(SelectedPortRow, ComboBoxSelPortLoad->ItemIndex() + 1); };
    sbAddLoadPort = b.AddSpeedButton("sbAddLoadPort", "Add Load", {8, 284, 110, 26}, [this] { sbAddLoadPortClick(); });
    sbRemoveLoadPort =
        b.AddSpeedButton("sbRemoveLoadPort", "Remove Load", {124, 284, 110, 26}, [this] { sbRemoveLoadPortClick(); });
    RemoveAllLoadsOnePort = b.AddSpeedButton("RemoveAllLoadsOnePort", "Remove All Load", {240, 284, 130, 26},
                                             [this] { RemoveAllLoadsOnePortClick(); });
    LabelMaxLoadPerPort = b.AddLabel("LabelMaxLoadPerPort", "", {8, 318, 240, 18});

    PageControlLoad = b.Add<plat::PageControl>("PageControlLoad", {8, 342, 486, 200});
    TabSheetLoadRLC = new plat::TabSheet(PageControlLoad, "TabSheetLoadRLC", "RLC load");
    TabSheetSparamLoad = new plat::TabSheet(PageControlLoad, "TabSheetSparamLoad", "S parameter");
    TabSheetNoLoad = new plat::TabSheet(PageControlLoad, "TabSheetNoLoad", "No Load");
    b.On(TabSheetLoadRLC);
    EditRs1 = Field(b, "EditRs1", "Rs (ohms)", 8, 10, 80, 100);
    EditLs1 = Field(b, "EditLs1", "Ls (nH)", 8, 40, 80, 100);
    EditCs1 = Field(b, "EditCs1", "Cs (nF)", 8, 70, 80, 100);
    // The series R-L-C of the load, drawn as boxes on a wire.
    auto* picture = b.Add<plat::Label>("ImageRsLsCs1", "o--[Rs]--[Ls]--||Cs--o", {220, 44, 240, 20});
    picture->SetAutoSize(false);
    ButtonSetRLCLoadVal = b.AddSpeedButton("ButtonSetRLCLoadVal", "Set Load", {8, 104, 100, 26}, [this] { SetLoadClick(0); });
    b.On(TabSheetSparamLoad);
    b.AddLabel("LabelLoadTouchstone", "Touchstone file (1 or 2 ports only)", {8, 10, 260, 18});
    EditLoadTouchstone = b.AddEdit("EditLoadTouchstone", {8, 32, 400, 22});
    sbLoadTouchstone = b.AddSpeedButton("sbLoadTouchstone", "...", {412, 32, 30, 22}, [this] { sbLoadTouchstoneClick(); });
    ButtonSetTouchstoneLoad =
        b.AddSpeedButton("ButtonSetTouchstoneLoad", "Set Load", {8, 64, 100, 26}, [this] { SetLoadClick(1); });
    b.On(TabSheetNoLoad);
    ButtonSetNoneLoad = b.AddSpeedButton("ButtonSetNoneLoad", "Set Load", {8, 10, 100, 26}, [this] { SetLoadClick(2); });

    b.On(TabSheetLoading);
    b.AddLabel("LabelLoadDetails", "Load details", {506, 4, 120, 18});
    RichEditLoadDetails = b.Add<plat::RichEdit>("RichEditLoadDetails", {506, 24, 560, 518});
    RichEditLoadDetails->SetReadOnly(true);
    RichEditLoadDetails->SetWordWrap(false);
    RichEditLoadDetails->SetScrollBars(plat::ScrollStyle::Both);
}

void TFormPGPlane::BuildSolverPage() {
    plat::FormBuilder b(TabSheetModelConfig);
    auto* order = b.Add<plat::GroupBox>("GroupBoxOrder", "Model Order", {8, 4, 300, 110});
    b.On(order);
    EditOrderX = Field(b, "EditOrderX", "Order m (X axis)", 8, 20, 130);
    EditOrderY = Field(b, "EditOrderY", "Order n", 8, 48, 130);
    LabelMaxOrder = b.AddLabel("LabelMaxOrder", "", {8, 80, 200, 18});
    EditOrderX->OnKeyDown = [this](int& k, plat::ShiftState) {
        if (Enter(k) && ModelCreated) PGPlaneModel->SetModelOrderOnOneAxis("X", std::stoi(EditOrderX->Text()));
    };
    EditOrderY->OnKeyDown = [this](int& k, plat::ShiftState) {
        if (Enter(k) && ModelCreated) PGPlaneModel->SetModelOrderOnOneAxis("Y", std::stoi(EditOrderY->Text()));
    };

    b.On(TabSheetModelConfig);
    auto* range = b.Add<plat::GroupBox>("GroupBoxFreq", "Frequency range", {8, 120, 300, 250});
    b.On(range);
    RadioGroupFreqSweep = b.Add<plat::RadioGroup>("RadioGroupFreqSweep", "Frequency sweep type", {8, 20, 284, 90});
    for (const char* item : {"Linear sweep", "Logarithmic sweep", "Touchstone defined"})
        RadioGroupFreqSweep->Items().Add(item);
    RadioGroupFreqSweep->OnClick = UserOnly([this] { RadioGroupFreqSweepClick(); });
    PanelFreqLinLog = b.Add<plat::Panel>("PanelFreqLinLog", {8, 116, 284, 126});
    PanelFreqLinLog->SetBevelOuter(plat::BevelCut::None);
    b.On(PanelFreqLinLog);
    b.AddLabel("LabelFreqDef", "Frequency sweep definition", {4, 2, 220, 18});
    EditFmin = Field(b, "EditFmin", "Min freq (MHz)", 4, 24, 130);
    EditFmax = Field(b, "EditFmax", "Max freq (MHz)", 4, 52, 130);
    LabelFNb = b.AddLabel("LabelFNb", "Nb Freq/dec", {4, 84, 130, 18});
    LabelFNb->SetAutoSize(false);
    EditFNb = b.AddEdit("EditFNb", {134, 80, 90, 22});
    LabelMaxFreq = b.AddLabel("LabelMaxFreq", "", {4, 106, 220, 18});
    EditFmin->OnKeyDown = [this](int& k, plat::ShiftState) {
        if (Enter(k) && ModelCreated) PGPlaneModel->SetParamPGPlane("Fmin", ParseEngValue(EditFmin->Text()) * 1e6);
    };
    EditFmax->OnKeyDown = [this](int& k, plat::ShiftState) {
        if (Enter(k) && ModelCreated) PGPlaneModel->SetParamPGPlane("Fmax", ParseEngValue(EditFmax->Text()) * 1e6);
    };
    EditFNb->OnKeyDown = [this](int& k, plat::ShiftState) {
        if (!Enter(k) || !ModelCreated) return;
        const int item = RadioGroupFreqSweep->ItemIndex();
        if (item == 0) PGPlaneModel->SetParamPGPlane("NbF", ParseEngValue(EditFNb->Text()));
        if (item == 1) PGPlaneModel->SetParamPGPlane("NbFreqDec", ParseEngValue(EditFNb->Text()));
    };

    b.On(TabSheetModelConfig);
    auto* options = b.Add<plat::GroupBox>("GroupBoxOptions", "Options", {316, 4, 300, 200});
    b.On(options);
    CheckBoxIgnorePortLoads = b.AddCheck("CheckBoxIgnorePortLoads", "Ignore port loads", {8, 22, 200, 20});
    CheckBoxConsiderPortSize = b.AddCheck("CheckBoxConsiderPortSize", "Consider port size", {8, 48, 200, 20});
    EditPortSize = Field(b, "EditPortSize", "Port size (mm)", 28, 72, 110, 80);
    CheckBoxSimpleSum = b.AddCheck("CheckBoxSimpleSum", "Simple Sum", {8, 104, 200, 20});
    CheckBoxAdaptOrdreZ12 = b.AddCheck("CheckBoxAdaptOrdreZ12", "Adaptative Order (Z12 only)", {8, 130, 240, 20});
    CheckBox3 = b.AddCheck("CheckBox3", "Compute response with QUCS ???", {8, 156, 240, 20});
    CheckBox3->SetVisible(false);
    CheckBoxIgnorePortLoads->OnClick = UserOnly([this] { IgnoreLoads = CheckBoxIgnorePortLoads->Checked(); });
    const auto portSize = [this] {
        if (ModelCreated)
            PGPlaneModel->SetConsiderPortSize(CheckBoxConsiderPortSize->Checked(), ParseEngValue(EditPortSize->Text()) * 0.001);
    };
    CheckBoxConsiderPortSize->OnClick = UserOnly(portSize);
    EditPortSize->OnKeyDown = [portSize](int& k, plat::ShiftState) {
        if (Enter(k)) portSize();
    };
    CheckBoxSimpleSum->OnClick = UserOnly([this] {
        if (ModelCreated) PGPlaneModel->SimpleSum = CheckBoxSimpleSum->Checked();
    });
    CheckBoxAdaptOrdreZ12->OnClick = UserOnly([this] {
        if (ModelCreated) PGPlaneModel->SetAdaptativeOrderZ12(CheckBoxAdaptOrdreZ12->Checked());
    });

    b.On(TabSheetModelConfig);
    sbCompute = b.AddSpeedButton("sbCompute", "Compute Model", {316, 216, 140, 30}, [this] { sbComputeClick(); });
    sbCancelCompute = b.AddSpeedButton("sbCancelCompute", "Cancel", {466, 216, 80, 30}, [this] { CancelRequested = true; });
    sbCancelCompute->SetVisible(false);
    GaugeCompute = b.Add<plat::Gauge>("GaugeCompute", {316, 252, 300, 18});
    GaugeCompute->SetMaxValue(100);
    GaugeCompute->SetVisible(false);
    LabelSolverStatus = b.AddLabel("LabelSolverStatus", "", {316, 276, 300, 18});
    b.AddLabel("LabelDetails", "Simulation details", {316, 298, 200, 18});
    RichEditErrorDetail = b.Add<plat::RichEdit>("RichEditErrorDetail", {316, 318, 300, 130});
    RichEditErrorDetail->SetReadOnly(true);
    RichEditErrorDetail->SetScrollBars(plat::ScrollStyle::Vertical);

    auto* target = b.Add<plat::GroupBox>("PanelZtarget", "Define Target Impedance (Zt)", {628, 4, 330, 200});
    b.On(target);
    EditZt0 = Field(b, "EditZt0", "Zt0 (ohms)", 8, 22, 90);
    RadioGroupZt = b.Add<plat::RadioGroup>("RadioGroupZt", "Zt freq. profile", {8, 52, 314, 80});
    RadioGroupZt->Items().Add("Constant (Zt=Zt0 for all freq)");
    RadioGroupZt->Items().Add("With cut-off freq. ft (Zt=Zt0 if f < ft0)");
    LabelFt0 = b.AddLabel("LabelFt0", "ft0 (MHz)", {8, 146, 90, 18});
    EditFT0 = b.AddEdit("EditFT0", {98, 142, 90, 22});
    EditZt0->OnKeyDown = [this](int& k, plat::ShiftState) {
        if (!Enter(k) || !IsNumberText(EditZt0->Text())) return;
        TargetZt0 = ParseEngValue(EditZt0->Text());
        ComputeZtarget();
    };
    EditFT0->OnKeyDown = [this](int& k, plat::ShiftState) {
        if (!Enter(k) || !IsNumberText(EditFT0->Text())) return;
        TargetFt0 = ParseEngValue(EditFT0->Text()) * 1e6;
        ComputeZtarget();
    };
    RadioGroupZt->OnClick = UserOnly([this] {
        const bool cut = RadioGroupZt->ItemIndex() == 1;
        EditFT0->SetVisible(cut);
        LabelFt0->SetVisible(cut);
        if (GraphCreated) ComputeZtarget();
    });
}

void TFormPGPlane::BuildResultsPage() {
    plat::FormBuilder b(TabSheetResults);
    auto* select = b.Add<plat::GroupBox>("GroupBoxSelect", "Select Impedance curve", {4, 2, 304, 124});
    b.On(select);
    b.AddLabel("LabelPort1", "Port 1", {8, 22, 50, 18});
    ComboBoxChoosePort1 = b.Add<plat::ComboBox>("ComboBoxChoosePort1", {58, 18, 90, 24});
    b.AddLabel("LabelPort2", "Port 2", {156, 22, 50, 18});
    ComboBoxChoosePort2 = b.Add<plat::ComboBox>("ComboBoxChoosePort2", {206, 18, 90, 24});
    for (plat::ComboBox* c : {ComboBoxChoosePort1, ComboBoxChoosePort2}) c->SetStyle(plat::ComboStyle::DropDownList);
    CheckBoxPGEffectOnly = b.AddCheck("CheckBoxPGEffectOnly", "Plot PG effect only", {8, 48, 180, 20});
    CheckBoxGetAccessInduc = b.AddCheck("CheckBoxGetAccessInduc", "Get access inductance", {8, 70, 180, 20});
    sbAddResult = b.AddSpeedButton("sbAddResult", "Add Result", {196, 60, 100, 28}, [this] { sbAddResultClick(); });

    b.On(TabSheetResults);
    auto* charac = b.Add<plat::GroupBox>("GroupBoxCharac", "Basic characteristics of PG plane pair", {4, 128, 304, 92});
    b.On(charac);
    EditCplane = Field(b, "EditCplane", "C plane (pF)", 8, 18, 170, 110);
    EditLplane = Field(b, "EditLplane", "L plane (nH)", 8, 42, 170, 110);
    EditFantires = Field(b, "EditFantires", "1st antires. freq (MHz)", 8, 66, 170, 110);
    for (plat::Edit* e : {EditCplane, EditLplane, EditFantires}) e->SetReadOnly(true);

    b.On(TabSheetResults);
    b.AddLabel("LabelDisplayed", "Displayed curves", {4, 224, 200, 18});
    StringGridDisplay = b.Add<plat::StringGrid>("StringGridDisplay", {4, 242, 304, 104});
    StringGridDisplay->SetColCount(4);
    StringGridDisplay->SetDefaultRowHeight(20);
    StringGridDisplay->OnSelectCell = [this](int c, int r, bool&) { StringGridDisplaySelectCell(c, r); };
    PopupMenuDisplay = new plat::PopupMenu(this, "PopupMenuDisplay");
    PopupMenuDisplay->Add("yes", "MenuItem3", [this] { DisplayMenuClick(true); });
    PopupMenuDisplay->Add("no", "MenuItem4", [this] { DisplayMenuClick(false); });
    SpeedButtonClear = b.AddSpeedButton("SpeedButtonClear", "Clear", {4, 350, 96, 26}, [this] { ClearPlot(); });
    SpeedButtonClear->SetHint("Clear Spectral Data");
    sbMemo1 = b.AddSpeedButton("sbMemo1", "Memo", {108, 350, 96, 26}, [this] { sbMemo1Click(); });
    sbMemo1->SetHint("Memorize Spectrum");
    sbRemoveCurve = b.AddSpeedButton("sbRemoveCurve", "Remove", {212, 350, 96, 26}, [this] { sbRemoveCurveClick(); });
    sbRemoveCurve->SetHint("Remove curve");

    auto* show = b.Add<plat::GroupBox>("GroupDisplay", "Show:", {4, 380, 200, 70});
    b.On(show);
    CheckSimu = b.AddCheck("CheckSimu", "Simulation curves", {8, 18, 180, 16});
    CheckMemo1 = b.AddCheck("CheckMemo1", "Memo curve", {8, 34, 180, 16});
    CheckBoxZt = b.AddCheck("CheckBoxZt", "Ztarget", {8, 50, 180, 16});
    CheckSimu->OnClick = UserOnly([this] {
        if (!GraphCreated) return;
        ResultGraph->ShowOrHideAllCurve(CheckSimu->Checked() ? "show" : "hide", Simu);
        Redraw();
    });
    CheckMemo1->OnClick = UserOnly([this] {
        if (!GraphCreated) return;
        ResultGraph->ShowOrHideAllCurve(CheckMemo1->Checked() ? "show" : "hide", Mem);
        Redraw();
    });
    CheckBoxZt->OnClick = UserOnly([this] {
        if (!GraphCreated) return;
        ResultGraph->CourbesGabaritProperties(1).CurveVisible = CheckBoxZt->Checked();
        Redraw();
    });
    b.On(TabSheetResults);
    sbPrintMode = b.AddSpeedButton("sbPrintMode", "Print Mode", {212, 390, 96, 26}, [this] {
        if (!GraphCreated) return;
        if (ResultGraph->InPrintMode()) ResultGraph->ExitPrintMode();
        else ResultGraph->GoInPrintMode();
    });

    auto* exports = b.Add<plat::GroupBox>("GroupBoxExport", "Export (SPICE/Touchstone)", {4, 452, 304, 136});
    b.On(exports);
    sbSaveTouchstone =
        b.AddSpeedButton("sbSaveTouchstone", "Save Touchstone", {8, 22, 130, 26}, [this] { sbSaveTouchstoneClick(); });
    RadioGroupExportTouchstoneFormat =
        b.Add<plat::RadioGroup>("RadioGroupExportTouchstoneFormat", "Touchstone data format:", {146, 14, 152, 52});
    RadioGroupExportTouchstoneFormat->Items().Add("S");
    RadioGroupExportTouchstoneFormat->Items().Add("Z");
    RadioGroupExportTouchstoneFormat->SetColumns(2);
    CheckBoxExportTouchPGOnly = b.AddCheck("CheckBoxExportTouchPGOnly", "Export PG only in Touchstone", {8, 72, 240, 20});
    sbSaveSubSPICE =
        b.AddSpeedButton("sbSaveSubSPICE", "SPICE subcircuit", {8, 100, 130, 26}, [this] { sbSaveSubSPICEClick(); });
    sbSaveCurve = b.AddSpeedButton("sbSaveCurve", "Save Curves", {146, 100, 130, 26}, [this] { sbSaveCurveClick(); });

    // The plot with its axis bar above and its cursor and extraction bar below.
    b.On(TabSheetResults);
    const int x0 = 316;
    const auto tool = [&](plat::SpeedButton*& s, const char* name, const char* caption, const char* hint, int x, int w,
                          int group) {
        s = b.AddSpeedButton(name, caption, {x, 2, w, 26});
        s->SetHint(hint);
        if (group) s->SetGroupIndex(group);
    };
    tool(sbRedrawS, "sbRedrawS", "Redraw", "Redraw", x0, 64, 0);
    tool(sbzoomin, "sbzoomin", "+", "Zoom In (x2)", x0 + 70, 30, 3);
    tool(sbzoomout, "sbzoomout", "-", "Zoom Out (/2)", x0 + 102, 30, 3);
    tool(sbZoomCustom, "sbZoomCustom", "[ ]", "Zoom in custom", x0 + 134, 30, 3);
    tool(sbLinX, "sbLinX", "LinX", "X Axis Lin", x0 + 176, 44, 1);
    tool(sbLogX, "sbLogX", "LogX", "X Axis Log", x0 + 222, 44, 1);
    tool(sbLinY, "sbLinY", "LinY", "Y Axis Lin", x0 + 276, 44, 2);
    tool(sbLogY, "sbLogY", "LogY", "Y Axis Log", x0 + 322, 44, 2);
    for (plat::SpeedButton* z : {sbzoomin, sbzoomout, sbZoomCustom}) z->SetAllowAllUp(true);
    b.AddLabel("LabelAxis", "Axis settings", {x0 + 380, 8, 100, 18});
    const auto bound = [&](plat::Edit*& e, const char* name, const char* caption, int x) {
        b.AddLabel(std::string("Label") + name, caption, {x, 36, 90, 18});
        e = b.AddEdit(name, {x + 92, 32, 88, 22});
    };
    bound(EditXstart, "EditXstart", "Freq min (Hz):", x0);
    bound(EditXstop, "EditXstop", "Freq max (Hz):", x0 + 188);
    bound(EditYStart, "EditYStart", "Z min (ohm):", x0 + 376);
    bound(EditYStop, "EditYStop", "Z max (ohm):", x0 + 564);

    PaintBoxGraph = new plat::PaintBox(TabSheetResults, "PaintBoxGraph");
    PaintBoxGraph->setGeometry(x0, 60, 750, 484);
    PaintBoxGraph->SetColor(plat::clWhite);
    graphBox_ = std::make_unique<D_Graph2D>(*PaintBoxGraph);

    b.AddLabel("LabelCursorPlot", "Cursor :", {x0, 554, 60, 18});
    EditCursorX = b.AddEdit("EditCursorX", {x0 + 60, 550, 100, 22});
    b.AddLabel("LabelCursorUnitX", "Hz", {x0 + 164, 554, 24, 18});
    EditCursorY = b.AddEdit("EditCursorY", {x0 + 190, 550, 100, 22});
    b.AddLabel("LabelCursorUnitY", "Ohms", {x0 + 294, 554, 40, 18});
    sbGetCapa = b.AddSpeedButton("sbGetCapa", "Get C", {x0 + 346, 548, 56, 26});
    sbGetInduc = b.AddSpeedButton("sbGetInduc", "Get L", {x0 + 404, 548, 56, 26});
    for (plat::SpeedButton* s : {sbGetCapa, sbGetInduc}) s->SetGroupIndex(4);
    CheckBoxExtractLC = b.AddCheck("CheckBoxExtractLC", "Extract L/C", {x0 + 468, 552, 100, 20});
    EditExtractLC = b.AddEdit("EditExtractLC", {x0 + 572, 550, 100, 22});
    EditExtractLC->SetReadOnly(true);
    LabelExtractLC = b.AddLabel("LabelExtractLC", "F", {x0 + 676, 554, 30, 18});
    const auto extractKind = [this](bool capa) {
        sbGetCapa->SetDown(capa);
        sbGetInduc->SetDown(!capa);
        EditExtractLC->SetText("");
        LabelExtractLC->SetCaption(capa ? "F" : "H");
    };
    sbGetCapa->OnClick = [extractKind] { extractKind(true); };
    sbGetInduc->OnClick = [extractKind] { extractKind(false); };
    CheckBoxExtractLC->OnClick = UserOnly([this] {
        if (!GraphCreated) return;
        StopZoom(*ResultGraph, {sbzoomin, sbzoomout, sbZoomCustom});
        ResultGraph->CourbesGabaritProperties(2).CurveVisible = false;
        Redraw();
    });
}

// ---- opening and closing ----------------------------------------------------

void TFormPGPlane::UpdateOptions() {
    const Filling filling(*this);
    ClosePGPlane();
    PGPlaneModel = std::make_unique<PGPlane>(1);
    ModelCreated = true;
    PortNameCounter = PGPlaneModel->NbPort;
    SelectedPortRow = SelectedGridColumn = 0;
    PageControlGUI->SetActivePage(TabSheetGeometry);
    UpdatePCB_Geometry_ElecParams();
    LabelMaxPortNumber->SetCaption("Max port number = " + Str(PGPlane::NbPortMax));
    const int widths[] = {50, 70, 70, 70, 70};
    for (int c = 0; c < 5; ++c) StringGridPort->SetColWidths(c, widths[c]);
    UpdateStringGridPort();
    UpdatePaintBoxShowGeo();
    LabelCursorXPaintBoxGeo->SetCaption("X=0mm");
    LabelCursorYPaintBoxGeo->SetCaption("Y=0mm");
    EditXpick->SetText("0");
    EditYpick->SetText("0");
    RadioGroupPortRandomPlace->SetItemIndex(0);
    const PGPlane& m = *PGPlaneModel;
    EditXminRangeRand->SetText(FloatToStrDot(-m.Wpcb / 2 * 1000));
    EditYminRangeRand->SetText(FloatToStrDot(-m.Lpcb / 2 * 1000));
    EditXmaxRangeRand->SetText(FloatToStrDot(m.Wpcb / 2 * 1000));
    EditYmaxRangeRand->SetText(FloatToStrDot(m.Lpcb / 2 * 1000));
    // The random placement draws from the model's generator, seeded at start-up.
    StringGridLoad->SetColWidths(0, 50);
    for (int c = 1; c < 7; ++c) StringGridLoad->SetColWidths(c, 70);
    RichEditLoadDetails->SetText("");
    UpdateStringGridLoad();
    LabelMaxLoadPerPort->SetCaption("Max load number per port  = " + Str(PGPlane::NbLoadMaxPerPort));
    PageControlLoad->SetActivePage(TabSheetNoLoad);
    ComboBoxSelPortLoad->Items().Clear();
    ComboBoxSelPortLoad->SetItemIndex(-1);
    EditSelPortLoad->SetText("");
    EditRs1->SetText(FloatToStrDot(m.ValDefaultR));
    EditLs1->SetText(FloatToStrDot(m.ValDefaultL * 1e9));
    EditCs1->SetText(FloatToStrDot(m.ValDefaultC * 1e9));
    EditLoadTouchstone->SetText("");
    OpenSolverPage();
    OpenResultsPage();
}

void TFormPGPlane::ClosePGPlane() {
    if (ModelCreated) {
        PGPlaneModel.reset();
        ModelCreated = false;
    }
    if (GraphCreated) {
        // The plot's controls let go of it before it goes.
        graphBox_->Attach(nullptr);
        plotDown_ = nullptr;
        for (plat::Edit* e : {EditXstart, EditXstop, EditYStart, EditYStop}) e->OnKeyDown = nullptr;
        for (plat::SpeedButton* s : {sbzoomin, sbzoomout, sbZoomCustom, sbLinX, sbLogX, sbLinY, sbLogY, sbRedrawS})
            s->OnClick = nullptr;
        ResultGraph.reset();
        GraphCreated = false;
    }
}

void TFormPGPlane::sbCloseClick() {
    if (Computing) {
        CancelRequested = closeAfterRun_ = true;
        return;
    }
    ClosePGPlane();
    Close();
}

void TFormPGPlane::Redraw() {
    if (GraphCreated) ResultGraph->UpdateGraph();
}

// ---- board, ports and loads -------------------------------------------------

void TFormPGPlane::UpdatePCB_Geometry_ElecParams() {
    const PGPlane& m = *PGPlaneModel;
    EditWidth->SetText(FloatToStrDot(m.Wpcb * 1000));
    EditLength->SetText(FloatToStrDot(m.Lpcb * 1000));
    EditThick->SetText(FloatToStrDot(m.Tpcb * 1000));
    EditEpsr->SetText(FloatToStrDot(m.epsr));
    EditTanLoss->SetText(FloatToStrDot(m.TanD));
    EditCond->SetText(FloatToStrDot(m.cond));
    UpDownPortNb->SetMin(0);
    UpDownPortNb->SetMax(PGPlane::NbPortMax);
    UpDownPortNb->SetPosition(m.NbPort);
}

void TFormPGPlane::UpdateStringGridPort() { FillGrid(StringGridPort, PGPortTableRows(*PGPlaneModel)); }

void TFormPGPlane::UpdatePaintBoxShowGeo() {
    if (!ModelCreated) return;
    BoardScale = PGBoardScale(PaintBoxShowGeo->width(), PaintBoxShowGeo->height(), PGPlaneModel->Wpcb, PGPlaneModel->Lpcb);
    PaintBoxShowGeo->Repaint();
}

Point2DType TFormPGPlane::BoardPointToScreen(Point2DType p, double scale) const {
    return ::BoardPointToScreen(p, scale, PaintBoxShowGeo->width(), PaintBoxShowGeo->height());
}

void TFormPGPlane::UpdateStringGridLoad() {
    FillGrid(StringGridLoad, PGLoadTableRows(*PGPlaneModel));
    UpdateRichEditLoadDetails();
}

void TFormPGPlane::UpdateRichEditLoadDetails() {
    RichEditLoadDetails->Lines().Clear();
    for (const std::string& line : PGLoadDetailsLines(*PGPlaneModel)) RichEditLoadDetails->Lines().Add(line);
}

void TFormPGPlane::RefreshPorts() {
    UpdateStringGridPort();
    UpdateStringGridLoad();
    UpdatePaintBoxShowGeo();
}

void TFormPGPlane::StringGridPortSelectCell(int col, int row) {
    if (!ModelCreated || row < 1 || row > PGPlaneModel->NbPort) return;
    SelectedPortRow = row;
    SelectedGridColumn = col;
    if (col == 4) PopupMenuPortObserv->PopupAtMouse();
}

void TFormPGPlane::StringGridPortEnter() {
    if (!ModelCreated) return;
    PGPlane& m = *PGPlaneModel;
    const int r = SelectedPortRow;
    if (r < 1 || r > m.NbPort) return;
    const std::string text = StringGridPort->Cells(SelectedGridColumn, r);
    if (SelectedGridColumn == 1) {
        m.SetPortName(r, text);
        UpdateStringGridLoad();
        return;
    }
    if (SelectedGridColumn != 2 && SelectedGridColumn != 3) return;
    const bool xColumn = SelectedGridColumn == 2;
    Point2DType p = m.GetPortPos(r);
    (xColumn ? p.x : p.y) = ParseEngValue(text) * 0.001;
    if (m.IsPortPosOnBoard(p.x, p.y)) {
        m.SetPortPos(r, p.x, p.y);
        UpdatePaintBoxShowGeo();
        return;
    }
    plat::MessageBox(PGPortOffBoardMessage, "Warning", WarningFlags);
    const Point2DType now = m.GetPortPos(r);
    StringGridPort->SetCells(SelectedGridColumn, r, FloatToStrDot((xColumn ? now.x : now.y) * 1000));
}

void TFormPGPlane::AddPortAt(double x_mm, double y_mm) {
    ++PortNameCounter;
    const std::string message = PGPlaneModel->AddPort("P" + Str(PortNameCounter), x_mm, y_mm, true);
    if (!message.empty()) plat::MessageBox(message, "Warning", WarningFlags);
    RefreshPorts();
}

void TFormPGPlane::UpDownPortNbClick() {
    if (!ModelCreated) return;
    PGPlane& m = *PGPlaneModel;
    const int n = std::stoi(EditPortNb->Text());
    if (n > m.NbPort) {
        if (m.ReachNbMaxPort()) return;
        AddPortAt(0, 0);
    } else if (n < m.NbPort) {
        m.DeleteLastPort();
        RefreshPorts();
    }
}

void TFormPGPlane::sbRemovePortClick() {
    if (!ModelCreated) return;
    PGPlane& m = *PGPlaneModel;
    const int before = m.NbPort;
    m.DeleteOnePort(SelectedPortRow);
    SelectedPortRow = 0;
    // The count follows the model: a press with no port selected removes nothing.
    if (m.NbPort < before) UpDownPortNb->SetPosition(UpDownPortNb->Position() - 1);
    RefreshPorts();
}

void TFormPGPlane::sbRemoveAllPortClick() {
    if (!ModelCreated) return;
    PGPlaneModel->DeleteAllPorts();
    UpdateStringGridPort();
    PortNameCounter = 0;
    UpDownPortNb->SetPosition(0);
    UpdateStringGridLoad();
    UpdatePaintBoxShowGeo();
}

void TFormPGPlane::sbPlacePortRandomClick() {
    if (!ModelCreated || PGPlaneModel->NbPort < 1) return;
    const Point2DType lo{ParseEngValue(EditXminRangeRand->Text()) * 0.001, ParseEngValue(EditYminRangeRand->Text()) * 0.001};
    const Point2DType hi{ParseEngValue(EditXmaxRangeRand->Text()) * 0.001, ParseEngValue(EditYmaxRangeRand->Text()) * 0.001};
    if (RadioGroupPortRandomPlace->ItemIndex() == 1) PGPlaneModel->PlaceRandomlyAllPorts(lo, hi);
    else PGPlaneModel->PlaceRandomlyOnePort(SelectedPortRow, lo, hi);
    UpdateStringGridPort();
    UpdatePaintBoxShowGeo();
}

void TFormPGPlane::sbExportPortCoordClick() {
    if (!ModelCreated) return;
    const std::string file = ChooseFileToWrite(SaveTxtFile, PortCoordinateFileName);
    if (!file.empty()) ExportPortCoordinate(*PGPlaneModel, file);
}

void TFormPGPlane::sbImportPortCoordClick() {
    if (!ModelCreated || !OpenTxtFile.Execute()) return;
    if (FileExists(OpenTxtFile.FileName)) ImportPortCoordinate(*PGPlaneModel, OpenTxtFile.FileName);
    UpdateStringGridPort();
    UpdatePaintBoxShowGeo();
}

void TFormPGPlane::PaintBoxShowGeoMouseMove(int x, int y) {
    if (!ModelCreated || BoardScale <= 0) return;
    LabelCursorXPaintBoxGeo->SetCaption("X=" + PGBoardCursorText(x, PaintBoxShowGeo->width(), BoardScale, false) + "mm");
    LabelCursorYPaintBoxGeo->SetCaption("Y=" + PGBoardCursorText(y, PaintBoxShowGeo->height(), BoardScale, true) + "mm");
}

void TFormPGPlane::PaintBoxShowGeoMouseDown(int x, int y) {
    if (!ModelCreated || BoardScale <= 0) return;
    EditXpick->SetText(PGBoardCursorText(x, PaintBoxShowGeo->width(), BoardScale, false) + "mm");
    EditYpick->SetText(PGBoardCursorText(y, PaintBoxShowGeo->height(), BoardScale, true) + "mm");
}

void TFormPGPlane::ButtonAddPickPortClick() {
    if (!ModelCreated) return;
    const double x = PGPickedMillimetres(EditXpick->Text()), y = PGPickedMillimetres(EditYpick->Text());
    if (PGPlaneModel->ReachNbMaxPort() || !PGPlaneModel->IsPortPosOnBoard(x * 0.001, y * 0.001)) return;
    UpDownPortNb->SetPosition(UpDownPortNb->Position() + 1);
    AddPortAt(x, y);
}

void TFormPGPlane::FillLoadSelector(int count, int selected) {
    ComboBoxSelPortLoad->Items().Clear();
    for (int k = 1; k <= count; ++k) ComboBoxSelPortLoad->Items().Add("Load" + Str(k));
    ComboBoxSelPortLoad->SetItemIndex(count > 0 ? selected : -1);
}

void TFormPGPlane::StringGridLoadSelectCell(int col, int row) {
    if (!ModelCreated) return;
    if (row < 1 || row > PGPlaneModel->NbPort) {
        EditSelPortLoad->SetText("");
        FillLoadSelector(0, -1);
        return;
    }
    SelectedPortRow = row;
    SelectedGridColumn = col;
    if (col == 2) PopupMenuLoad->PopupAtMouse();
    EditSelPortLoad->SetText(PGPlaneModel->GetPortName(row));
    FillLoadSelector(PGPlaneModel->GetPortLoadNb(row), 0);
    UpdatePageControlLoad(row, ComboBoxSelPortLoad->ItemIndex() + 1);
}

void TFormPGPlane::UpdatePageControlLoad(int PortNb, int LoadNb) {
    if (!ModelCreated || PortNb < 1 || PortNb > PGPlaneModel->NbPort || LoadNb < 1 ||
        LoadNb > PGPlane::NbLoadMaxPerPort)
        return;
    const PGPlane& m = *PGPlaneModel;
    const LoadCaracType& e = m.PortCarac[std::size_t(PortNb - 1)].PortLoads.LoadCarac[std::size_t(LoadNb - 1)];
    if (e.LoadNature == "None") {
        PageControlLoad->SetActivePage(TabSheetNoLoad);
    } else if (e.LoadNature == "RLC") {
        PageControlLoad->SetActivePage(TabSheetLoadRLC);
        EditRs1->SetText(FloatToStrDot(e.R));
        EditLs1->SetText(FloatToStrDot(e.L * 1e9));
        EditCs1->SetText(FloatToStrDot(e.C * 1e9));
    } else if (e.LoadNature == "Touchstone") {
        PageControlLoad->SetActivePage(TabSheetSparamLoad);
        if (e.TouchFileModel >= 1 && e.TouchFileModel <= m.NbTouchstoneModel())
            EditLoadTouchstone->SetText(m.TouchstoneModel[std::size_t(e.TouchFileModel - 1)].FileName);
    }
}

void TFormPGPlane::ReadRLCEdits(double& R, double& L, double& C) const {
    R = ParseEngValue(EditRs1->Text());
    L = ParseEngValue(EditLs1->Text()) * 1e-9;
    C = ParseEngValue(EditCs1->Text()) * 1e-9;
}

int TFormPGPlane::ShownLoadPage() const {
    const plat::TabSheet* page = PageControlLoad->ActivePage();
    return page == TabSheetLoadRLC ? 0 : page == TabSheetSparamLoad ? 1 : 2;
}

void TFormPGPlane::SetLoadClick(int page) {
    if (!ModelCreated) return;
    PGPlane& m = *PGPlaneModel;
    const int p = SelectedPortRow, k = ComboBoxSelPortLoad->ItemIndex();
    if (p < 1 || p > m.NbPort || k < 0) return;
    ApplyLoadPage(page, p, k + 1);
    UpdateStringGridLoad();
}

void TFormPGPlane::ApplyLoadPage(int page, int port, int load) {
    PGPlane& m = *PGPlaneModel;
    if (page == 0) {
        double R, L, C;
        ReadRLCEdits(R, L, C);
        m.SetRLCLoad(port, load, R, L, C);
    } else if (page == 1) {
        m.SetTouchstoneLoad(port, load, EditLoadTouchstone->Text());
    } else {
        m.SetLoadToNone(port, load);
    }
}

void TFormPGPlane::sbAddLoadPortClick() {
    if (!ModelCreated) return;
    PGPlane& m = *PGPlaneModel;
    const int p = SelectedPortRow;
    const int n = m.GetPortLoadNb(p);
    if (n == 0) ComboBoxSelPortLoad->Items().Clear();
    if (p >= 1 && p <= m.NbPort && n < PGPlane::NbLoadMaxPerPort) {
        ComboBoxSelPortLoad->Items().Add("Load" + Str(n + 1));
        ComboBoxSelPortLoad->SetItemIndex(n);
        m.AddLoad(p, true);
        ApplyLoadPage(ShownLoadPage(), p, n + 1);
    }
    UpdateStringGridLoad();
}

void TFormPGPlane::sbRemoveLoadPortClick() {
    if (!ModelCreated) return;
    PGPlane& m = *PGPlaneModel;
    const int p = SelectedPortRow, k = ComboBoxSelPortLoad->ItemIndex();
    if (p < 1 || p > m.NbPort || k <= 0) return;
    m.DeleteOneLoadOnePort(p, k + 1);
    FillLoadSelector(m.GetPortLoadNb(p), 0);
    UpdateStringGridLoad();
    if (m.GetPortLoadNb(p) > 0) UpdatePageControlLoad(p, 1);
}

void TFormPGPlane::RemoveAllLoadsOnePortClick() {
    if (!ModelCreated) return;
    PGPlane& m = *PGPlaneModel;
    const int p = SelectedPortRow;
    if (p < 1 || p > m.NbPort) return;
    m.EraseAllLoadPort(p);
    FillLoadSelector(m.GetPortLoadNb(p), 0);
    UpdateStringGridLoad();
}

void TFormPGPlane::sbLoadTouchstoneClick() {
    if (!OpenDialogTouchstone.Execute()) return;
    if (FileExists(OpenDialogTouchstone.FileName)) EditLoadTouchstone->SetText(OpenDialogTouchstone.FileName);
}

// ---- solver settings and computation ----------------------------------------

void TFormPGPlane::ShowSweep(int item, const char* countLabel) {
    RadioGroupFreqSweep->SetItemIndex(item);
    PanelFreqLinLog->SetVisible(item != 2);
    if (countLabel) LabelFNb->SetCaption(countLabel);
}

void TFormPGPlane::OpenSolverPage() {
    const PGPlane& m = *PGPlaneModel;
    if (m.SweepFreqType == "Log") ShowSweep(1, "Nb Freq/Dec");
    else if (m.SweepFreqType == "Lin") ShowSweep(0, "Nb Freq. Total");
    else if (m.SweepFreqType == "Touchstone") ShowSweep(2, nullptr);
    EditFmin->SetText(FloatToStrDot(m.Fmin * 1e-6));
    EditFmax->SetText(FloatToStrDot(m.Fmax * 1e-6));
    if (m.SweepFreqType == "Lin") EditFNb->SetText(Str(m.NbFreq));
    if (m.SweepFreqType == "Log") EditFNb->SetText(Str(m.NbFreqPerDec));
    LabelMaxFreq->SetCaption("Max freq. number = " + Str(PGPlane::NbFreqMax));
    LabelMaxOrder->SetCaption("Max order = " + Str(PGPlane::OrderMax));
    EditOrderX->SetText(Str(m.OrderX));
    EditOrderY->SetText(Str(m.OrderY));
    LabelSolverStatus->SetCaption("");
    LabelSolverStatus->setStyleSheet("color: rgb(0, 128, 0)");
    RichEditErrorDetail->SetText("");
    CheckBoxSimpleSum->SetChecked(m.SimpleSum);
    CheckBoxConsiderPortSize->SetChecked(m.ConsiderPortSize);
    CheckBoxAdaptOrdreZ12->SetChecked(m.AdaptativeOrderZ12);
    EditPortSize->SetText(FloatToStrDot(m.PortSize * 1000));
    IgnoreLoads = false;
    CheckBoxIgnorePortLoads->SetChecked(false);
}

void TFormPGPlane::UpdateSolverConfig() {
    const Filling filling(*this);
    const PGPlane& m = *PGPlaneModel;
    EditOrderX->SetText(Str(std::min(m.OrderX, PGPlane::OrderMax)));
    EditOrderY->SetText(Str(std::min(m.OrderY, PGPlane::OrderMax)));
    if (m.SweepFreqType == "Lin") {
        ShowSweep(0, "Nb Freq Total");
        EditFNb->SetText(Str(std::min(m.NbFreq, PGPlane::NbFreqMax)));
    } else if (m.SweepFreqType == "Log") {
        ShowSweep(1, "Nb Freq/Dec");
        EditFNb->SetText(Str(m.NbFreqPerDec));
    } else {
        ShowSweep(2, nullptr);
    }
    EditFmin->SetText(FloatToStrDot(m.Fmin * 1e-6));
    EditFmax->SetText(FloatToStrDot(m.Fmax * 1e-6));
    EditPortSize->SetText(FloatToStrDot(m.PortSize * 1000));
    CheckBoxConsiderPortSize->SetChecked(m.ConsiderPortSize);
    CheckBoxSimpleSum->SetChecked(m.SimpleSum);
    CheckBoxAdaptOrdreZ12->SetChecked(m.AdaptativeOrderZ12);
}

void TFormPGPlane::RadioGroupFreqSweepClick() {
    if (!ModelCreated) return;
    const int item = RadioGroupFreqSweep->ItemIndex();
    const char* types[] = {"Lin", "Log", "Touchstone"};
    if (item < 0 || item > 2) return;
    PGPlaneModel->SetFreqSweepType(types[item]);
    PanelFreqLinLog->SetVisible(item != 2);
    if (item == 0) LabelFNb->SetCaption("Nb Freq Total");
    if (item == 1) LabelFNb->SetCaption("Nb Freq/Dec");
}

void TFormPGPlane::ShowComputing(bool on) {
    Computing = on;
    for (QWidget* w : std::initializer_list<QWidget*>{TabSheetGeometry, TabSheetLoading, TabSheetResults, sbCompute,
                                                      sbExportConfig, sbImportConfig})
        w->setEnabled(!on);
    GaugeCompute->SetProgress(0);
    GaugeCompute->SetVisible(on);
    sbCancelCompute->SetVisible(on);
}

void TFormPGPlane::sbComputeClick() {
    if (!ModelCreated || Computing) return;
    PGPlane& m = *PGPlaneModel;
    const std::pair<plat::Edit*, const char*> board[] = {{EditWidth, "Wpcb"}, {EditLength, "Lpcb"},
                                                         {EditThick, "Tpcb"}, {EditEpsr, "epsr"},
                                                         {EditTanLoss, "TanD"}, {EditCond, "Cond"}};
    for (const auto& [edit, key] : board) {
        const bool mm = edit == EditWidth || edit == EditLength || edit == EditThick;
        m.SetParamPGPlane(key, ParseEngValue(edit->Text()) * (mm ? 0.001 : 1.0));
    }
    m.SetModelOrderOnOneAxis("X", std::stoi(EditOrderX->Text()));
    m.SetModelOrderOnOneAxis("Y", std::stoi(EditOrderY->Text()));
    m.SetParamPGPlane("Fmin", ParseEngValue(EditFmin->Text()) * 1e6);
    m.SetParamPGPlane("Fmax", ParseEngValue(EditFmax->Text()) * 1e6);
    const int sweep = RadioGroupFreqSweep->ItemIndex();
    if (sweep == 0) m.SetParamPGPlane("NbF", ParseEngValue(EditFNb->Text()));
    if (sweep == 1) m.SetParamPGPlane("NbFreqDec", ParseEngValue(EditFNb->Text()));
    m.SetConsiderPortSize(CheckBoxConsiderPortSize->Checked(), ParseEngValue(EditPortSize->Text()) * 0.001);
    for (int i = 1; i <= m.NbPort; ++i) {
        m.SetPortName(i, StringGridPort->Cells(1, i));
        m.SetPortPos(i, ParseEngValue(StringGridPort->Cells(2, i)) * 0.001,
                     ParseEngValue(StringGridPort->Cells(3, i)) * 0.001);
    }
    if (m.GetNbPortObserv() < 1) {
        RichEditErrorDetail->SetText("");
        RichEditErrorDetail->Lines().Add("There is no active observation port !");
        LabelSolverStatus->SetCaption("No result !");
        LabelSolverStatus->setStyleSheet("color: rgb(255, 0, 0)");
        return;
    }
    ResultAvailable = false;
    bool ok = m.InitPGResponseComputation();
    if (ok) {
        EditCplane->SetText(FormatFixed(m.Cplane * 1e12, 3));
        EditLplane->SetText(FormatFixed(m.Lplane * 1e9, 3));
        EditFantires->SetText(FormatFixed(m.Fantires * 1e-6, 3));
    }
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    // The sums show their progress and serve the events, "Cancel" among them,
    // at most every 50 ms.
    CancelRequested = false;
    ShowComputing(true);
    auto lastShown = start;
    m.Progress = [this, &lastShown](double done) {
        const auto now = Clock::now();
        if (now - lastShown >= std::chrono::milliseconds(50)) {
            lastShown = now;
            GaugeCompute->SetProgress(static_cast<int>(done * 100));
            plat::ProcessMessages();
        }
        return !CancelRequested;
    };
    struct Restore {
        TFormPGPlane& w;
        ~Restore() {
            w.ShowComputing(false);
            if (w.ModelCreated) w.PGPlaneModel->Progress = nullptr;
            if (w.closeAfterRun_) {
                w.closeAfterRun_ = false;
                w.ClosePGPlane();
                w.Close();
            }
        }
    } restore{*this};
    if (ok) ok = CheckBoxSimpleSum->Checked() ? m.ComputePGPlaneResponse_SimpleSum() : m.ComputePGPlaneResponse_DoubleSum();
    if (ok && !IgnoreLoads) ok = m.ComputePGPlaneLoadResponse();
    ResultAvailable = ok;
    const auto end = Clock::now();
    if (!ok) {
        // A refused input or a cancelled run says why; the earlier outcome is replaced.
        RichEditErrorDetail->SetText("");
        RichEditErrorDetail->Lines().Add(m.MessageError);
        LabelSolverStatus->SetCaption("No result !");
        LabelSolverStatus->setStyleSheet("color: rgb(255, 0, 0)");
        return;
    }
    RichEditErrorDetail->SetText("");
    LabelSolverStatus->SetCaption("Finish with success !");
    LabelSolverStatus->setStyleSheet("color: rgb(0, 128, 0)");
    const double ms = std::chrono::duration<double, std::milli>(end - start).count();
    RichEditErrorDetail->Lines().Add("Exec. Time = " + Str(static_cast<int>(ms)) + " ms.");
    RichEditErrorDetail->Lines().Add("Exec. Time = " + FormatFixed(ms, 4) + " ms.");
    ComboBoxChoosePort1->Items().Clear();
    ComboBoxChoosePort2->Items().Clear();
    for (int k = 1; k <= m.GetNbPortObserv(); ++k) {
        const std::string name = m.GetPortName(m.ListPortObs[std::size_t(k - 1)]);
        ComboBoxChoosePort1->Items().Add(name);
        ComboBoxChoosePort2->Items().Add(name);
    }
    ComboBoxChoosePort1->SetItemIndex(0);
    ComboBoxChoosePort2->SetItemIndex(0);
}

void TFormPGPlane::sbExportConfigClick() {
    if (!ModelCreated) return;
    const std::string file = ChooseFileToWrite(SaveDialogConfig, PGConfigFileName);
    if (!file.empty()) ExportPortConfig(*PGPlaneModel, file);
}

void TFormPGPlane::sbImportConfigClick() {
    if (!ModelCreated || !OpenDialogConfig.Execute() || !FileExists(OpenDialogConfig.FileName)) return;
    if (!ImportConfig(*PGPlaneModel, OpenDialogConfig.FileName)) {
        // The model is left as it was; the reader says why.
        plat::MessageBox(PGPlaneModel->MessageError, "Warning", WarningFlags);
        return;
    }
    UpdateStringGridPort();
    UpdatePaintBoxShowGeo();
    UpdateStringGridLoad();
    UpdatePCB_Geometry_ElecParams();
    UpdateSolverConfig();
}

// ---- result plot ------------------------------------------------------------

void TFormPGPlane::OpenResultsPage() {
    TargetZt0 = 0.1;
    TargetFt0 = 1e8;
    EditZt0->SetText("0.1");
    EditFT0->SetText("100");
    RadioGroupZt->SetItemIndex(1);
    EditFT0->SetVisible(true);
    LabelFt0->SetVisible(true);
    ResultAvailable = false;
    for (plat::ComboBox* c : {ComboBoxChoosePort1, ComboBoxChoosePort2}) {
        c->Items().Clear();
        c->SetItemIndex(-1);
    }
    ResultGraph = std::make_unique<Graph2D>(graphBox_.get(), 2);
    graphBox_->Attach(ResultGraph.get());
    GraphCreated = true;
    // The plot's mouse: the cursor read-out after a move, the bounds after a
    // press or a release, and a press while "Extract L/C" is checked reads the
    // cursor instead.
    plotDown_ = PaintBoxGraph->OnMouseDown;
    PaintBoxGraph->OnMouseDown = [this](plat::MouseButton mb, plat::ShiftState, int x, int y) {
        if (mb == plat::MouseButton::Left) PaintBoxGraphMouseDown(x, y);
    };
    const plat::MouseMoveEvent move = PaintBoxGraph->OnMouseMove;
    PaintBoxGraph->OnMouseMove = [this, move](plat::ShiftState s, int x, int y) {
        move(s, x, y);
        if (!GraphCreated) return;
        EditCursorX->SetText(ResultGraph->Curseur.PositionTextX);
        EditCursorY->SetText(ResultGraph->Curseur.PositionTextY);
    };
    const plat::MouseEvent up = PaintBoxGraph->OnMouseUp;
    PaintBoxGraph->OnMouseUp = [this, up](plat::MouseButton mb, plat::ShiftState s, int x, int y) {
        up(mb, s, x, y);
        if (GraphCreated) UpdateEditBounds();
    };
    Graph2D& g = *ResultGraph;
    BindZoomButton(sbzoomin, g, "ZoomIn");
    BindZoomButton(sbzoomout, g, "ZoomOut");
    BindZoomButton(sbZoomCustom, g, "ZoomInCustom");
    for (plat::SpeedButton* z : {sbzoomin, sbzoomout, sbZoomCustom}) z->SetGroupIndex(3);
    BindAxisBoundEdit(EditXstart, g, true, "Min", {});
    BindAxisBoundEdit(EditXstop, g, true, "Max", {});
    BindAxisBoundEdit(EditYStart, g, false, "Min", {});
    BindAxisBoundEdit(EditYStop, g, false, "Max", {});
    const auto axis = [this](plat::SpeedButton* lin, plat::SpeedButton* log, const char* mode, const char* which) {
        lin->SetDown(std::string(mode) == "Lin");
        log->SetDown(std::string(mode) == "Log");
        ResultGraph->SwitchLinLogAxis(mode, which);
        UpdateEditBounds();
    };
    sbLinX->OnClick = [axis, this] { axis(sbLinX, sbLogX, "Lin", "X"); };
    sbLogX->OnClick = [axis, this] { axis(sbLinX, sbLogX, "Log", "X"); };
    sbLinY->OnClick = [axis, this] { axis(sbLinY, sbLogY, "Lin", "Y"); };
    sbLogY->OnClick = [axis, this] { axis(sbLinY, sbLogY, "Log", "Y"); };
    sbRedrawS->OnClick = [this] {
        ResultGraph->RedrawWithDefaultOptions();
        UpdateEditBounds();
        for (plat::SpeedButton* z : {sbzoomin, sbzoomout, sbZoomCustom}) z->SetDown(false);
    };
    SetDefaultGraphParameters();

    g.CreateCourbe(Gab);
    g.CreateCourbe(Gab);
    const plat::TColor colors[] = {plat::clBlack, plat::clRed};
    for (int k = 1; k <= 2; ++k) {
        CourbeProperties& c = g.CourbesGabaritProperties(k);
        c.CurveVisible = false;
        c.Color = colors[k - 1];
        c.CurveWidth = 2;
        c.CurveForm = "psDash";
    }
    g.AddPointSource(g.Window_min_default_Log_Freq, Gab, 2);
    g.AddPointSource(g.Window_max_default_Log_Freq, Gab, 2);
    g.FillGraphVT(Gab, 2);
    ComputeZtarget();
    UpdateEditBounds();

    CheckSimu->SetChecked(true);
    CheckMemo1->SetChecked(true);
    CheckBoxZt->SetChecked(false);
    CheckBoxExtractLC->SetChecked(false);
    EditExtractLC->SetText("");
    sbGetCapa->SetDown(true);
    sbGetInduc->SetDown(false);
    LabelExtractLC->SetCaption("F");
    RadioGroupExportTouchstoneFormat->SetItemIndex(0);
    CheckBoxExportTouchPGOnly->SetChecked(true);

    StringGridDisplay->SetColCount(4);
    StringGridDisplay->SetRowCount(2);
    SelectedCurveRow = 0;
    // Wide enough for the names of memorised curves and six-digit colours.
    const int widths[] = {110, 50, 50, 80};
    for (int c = 0; c < 4; ++c) StringGridDisplay->SetColWidths(c, widths[c]);
    const char* titles[] = {"Curves", "Type", "Visible", "Color"};
    for (int c = 0; c < 4; ++c) {
        StringGridDisplay->SetCells(c, 0, titles[c]);
        StringGridDisplay->SetCells(c, 1, "");
    }
    for (int k = 1; k <= 5; ++k) SimuCurveTable[k] = MemCurveTable[k] = CourbeProperties{};
}

void TFormPGPlane::SetDefaultGraphParameters() {
    Graph2D& g = *ResultGraph;
    SetFrequencyPlotDefaults(g, "Impedance (ohms)", "%.2f");
    g.Y_axis_Lin = false;
    g.PositionCurveLegend = HautGauche;
    for (int k = 1; k <= 5; ++k)
        for (CourbeProperties* c : {&g.CourbesSimuProperties(k), &g.CourbesMeasProperties(k)}) {
            c->CurveWidth = 2;
            c->RayonPoint = 2;
        }
    Curseur2D& c = g.Curseur;
    c.CursorCouleur = plat::clBlack;
    c.CursorForm = "Ellipse";
    c.CursorRayon = 2;
    c.CursorVisible = true;
    c.ArrowForm = "Dot";
    c.ArrowCouleur = plat::clRed;
    c.ArrowWidth = 1;
    c.ZoomMode = c.ZoomModeMem = "None";
    c.ZoomInRatio = 2.0;
    c.ZoomOutRatio = 0.5;
    const PGPlane& m = *PGPlaneModel;
    g.Window_min_default_Lin_Freq = {0, 0};
    g.Window_max_default_Lin_Freq = {m.Fmax, 1000};
    g.delta_X_default_Freq = m.ValDefaultFmax / 10;
    g.delta_Y_default_Freq = 200;
    g.Window_min_default_Log_Freq = {m.Fmin, 0.1};
    g.Window_max_default_Log_Freq = {m.Fmax, 1000};
    sbLogX->SetDown(true);
    sbLogY->SetDown(true);
    for (plat::SpeedButton* z : {sbzoomin, sbzoomout, sbZoomCustom}) z->SetDown(false);
    g.RedrawWithDefaultOptions();
}

void TFormPGPlane::ComputeZtarget() {
    TargetProfile = PGComputeTargetProfile(RadioGroupZt->ItemIndex() == 1, ParseEngValue(EditFmin->Text()) * 1e6,
                                           ParseEngValue(EditFmax->Text()) * 1e6, TargetZt0, TargetFt0);
    FillGraphZtarget();
}

void TFormPGPlane::FillGraphZtarget() {
    if (!GraphCreated) return;
    Graph2D& g = *ResultGraph;
    g.RemovePointSource(Gab, 1);
    for (int k = 0; k < TargetProfile.count; ++k)
        g.AddPointSource({TargetProfile.F[std::size_t(k)], TargetProfile.Z[std::size_t(k)]}, Gab, 1);
    g.CourbesGabaritProperties(1).Name = "Ztarget";
    g.CourbesGabaritProperties(1).TypeData = "Impedance (ohms)";
    g.FillGraphVT(Gab, 1);
    Redraw();
    UpdateEditBounds();
}

void TFormPGPlane::UpdateEditBounds() {
    if (GraphCreated) ShowAxisBounds(*ResultGraph, EditXstart, EditXstop, EditYStart, EditYStop);
}

void TFormPGPlane::sbAddResultClick() {
    // The model forgets its results when a port, a mark or a load changes after
    // the computation: nothing is read from it then.
    if (!ModelCreated || !GraphCreated || !ResultAvailable || !PGPlaneModel->ResultsValid()) return;
    PGPlane& m = *PGPlaneModel;
    Graph2D& g = *ResultGraph;
    const int i1 = ComboBoxChoosePort1->ItemIndex(), i2 = ComboBoxChoosePort2->ItemIndex();
    if (m.GetNbPortObserv() < 1 || i1 < 0 || i2 < 0 || g.ReturnNbCourbesSource(Simu) >= 5) return;
    const int p1 = i1 + 1, p2 = i2 + 1;
    g.CreateCourbe(Simu);
    const int n = g.ReturnNbCourbesSource(Simu);
    g.RemovePointSource(Simu, n);
    const bool pgOnly = CheckBoxPGEffectOnly->Checked();
    const bool access = CheckBoxGetAccessInduc->Checked() && p1 != p2;
    for (int k = 1; k <= m.GetFreqNb(); ++k) {
        const double y = access ? m.GetZAccess_Obs_Module(p1, p2, k, pgOnly) : m.GetZPG_Obs_Module(p1, p2, k, pgOnly);
        g.AddPointSource({m.GetFreq(k), y}, Simu, n);
    }
    const std::string name = "Z" + ComboBoxChoosePort1->Items()[i1] + "-" + ComboBoxChoosePort2->Items()[i2];
    g.CourbesSimuProperties(n).Name = name;
    g.CourbesSimuProperties(n).TypeData = "Impedance (ohms)";
    g.FillGraphVT(Simu, n);
    CourbeProperties& t = SimuCurveTable[n];
    t.Name = name;
    t.TypeData = "Impedance";
    t.CurveVisible = true;
    t.Color = g.ReturnCurveColor(Simu, n);
    Redraw();
    UpdateStringGridDisplay();
}

void TFormPGPlane::UpdateStringGridDisplay() {
    if (!GraphCreated) return;
    Graph2D& g = *ResultGraph;
    for (int r = 1; r < StringGridDisplay->RowCount(); ++r)
        for (int c = 0; c < 4; ++c) StringGridDisplay->SetCells(c, r, "");
    StringGridDisplay->SetRowCount(2);
    const int a = g.ReturnNbCourbesSource(Simu), b2 = g.ReturnNbCourbesSource(Mem);
    const auto row = [&](int r, const char* family, int k, const CourbeProperties& t) {
        if (r >= StringGridDisplay->RowCount()) StringGridDisplay->SetRowCount(r + 1);
        const CourbeProperties* look = g.Properties(family == std::string(Simu) ? CurveFamily::Simu : CurveFamily::Mem, k);
        StringGridDisplay->SetCells(0, r, look ? look->Name : "");
        StringGridDisplay->SetCells(1, r, family);
        StringGridDisplay->SetCells(2, r, t.CurveVisible ? "yes" : "no");
        StringGridDisplay->SetCells(3, r, PGCurveColorText(g.ReturnCurveColor(family, k)));
    };
    for (int i = 1; i <= a; ++i) row(i, Simu, i, SimuCurveTable[i]);
    for (int j = 1; j <= b2; ++j) row(a + j, Mem, j, MemCurveTable[j]);
    if (SelectedCurveRow == 0 && a + b2 > 0) SelectedCurveRow = 1;
}

void TFormPGPlane::ClearPlot() {
    if (!GraphCreated) return;
    ResultGraph->RemoveAllCourbe(Simu);
    ResultGraph->inhib_zoom_action();
    Redraw();
    UpdateStringGridDisplay();
}

void TFormPGPlane::StringGridDisplaySelectCell(int col, int row) {
    if (!GraphCreated) return;
    Graph2D& g = *ResultGraph;
    const int a = g.ReturnNbCourbesSource(Simu), b2 = g.ReturnNbCourbesSource(Mem);
    if (row < 1 || row > a + b2) return;
    SelectedCurveRow = row;
    SelectedCurveColumn = col;
    if (col == 2) {
        PopupMenuDisplay->PopupAtMouse();
        return;
    }
    if (col != 3) return;
    const char* family = row <= a ? Simu : Mem;
    const int k = row <= a ? row : row - a;
    plat::ColorDialog dialog;
    dialog.Color = g.ReturnCurveColor(family, k);
    if (!dialog.Execute()) return;
    StringGridDisplay->SetCells(3, row, PGCurveColorText(dialog.Color));
    g.ChangeCurveColor(family, k, dialog.Color);
    Redraw();
}

void TFormPGPlane::DisplayMenuClick(bool yes) {
    if (!GraphCreated) return;
    Graph2D& g = *ResultGraph;
    const int r = SelectedCurveRow;
    if (r >= 1 && r < StringGridDisplay->RowCount() && SelectedCurveColumn >= 0 && SelectedCurveColumn < 4)
        StringGridDisplay->SetCells(SelectedCurveColumn, r, yes ? "yes" : "no");
    const int a = g.ReturnNbCourbesSource(Simu), b2 = g.ReturnNbCourbesSource(Mem);
    if (SelectedCurveColumn == 2 && r >= 1 && r <= a + b2) {
        const bool simu = r <= a;
        const int k = simu ? r : r - a;
        (simu ? SimuCurveTable : MemCurveTable)[k].CurveVisible = yes;
        g.ShowOrHideCurve(yes ? "show" : "hide", simu ? Simu : Mem, k);
    }
    Redraw();
}

void TFormPGPlane::sbMemo1Click() {
    if (!GraphCreated) return;
    Graph2D& g = *ResultGraph;
    const int s = SelectedCurveRow;
    if (s < 1 || s > g.ReturnNbCourbesSource(Simu) || g.ReturnNbCourbesSource(Mem) >= 5) return;
    g.CreateCourbe(Mem);
    const int m = g.ReturnNbCourbesSource(Mem);
    for (int k = 1; k <= g.ReturnNbPtCourbesSource(Simu, s); ++k) g.AddPointSource(g.ReturnPointSource(Simu, s, k), Mem, m);
    const std::string name = StringGridDisplay->Cells(0, s);
    g.CourbesMemProperties(m).Name = "Mem-" + name;
    g.FillGraphVT(Mem, m);
    CourbeProperties& t = MemCurveTable[m];
    t.Name = name;
    t.TypeData = "Impedance";
    t.CurveVisible = true;
    t.Color = g.ReturnCurveColor(Mem, m);
    Redraw();
    UpdateStringGridDisplay();
}

void TFormPGPlane::sbRemoveCurveClick() {
    if (!GraphCreated) return;
    Graph2D& g = *ResultGraph;
    const int r = SelectedCurveRow, a = g.ReturnNbCourbesSource(Simu), b2 = g.ReturnNbCourbesSource(Mem);
    if (r >= 1 && r <= a) g.RemoveCourbe(Simu, r);
    else if (r > a && r <= a + b2) g.RemoveCourbe(Mem, r - a);
    Redraw();
    UpdateStringGridDisplay();
}

void TFormPGPlane::PaintBoxGraphMouseDown(int x, int y) {
    if (!GraphCreated) return;
    if (!CheckBoxExtractLC->Checked()) {
        plotDown_(plat::MouseButton::Left, 0, x, y);
        UpdateEditBounds();
        return;
    }
    ExtractLC();
}

void TFormPGPlane::ExtractLC() {
    Graph2D& g = *ResultGraph;
    const double f = ParseEngValue(g.Curseur.PositionTextX), z = ParseEngValue(g.Curseur.PositionTextY);
    g.CourbesGabaritProperties(2).CurveVisible = false;
    g.RemovePointSource(Gab, 2);
    const bool capa = sbGetCapa->Down();
    const PGExtraction e = PGExtractLC(capa, f, z, g.Borne_min.x, g.Borne_max.x);
    EditExtractLC->SetText(FormatEngValue(e.Value, 3));
    for (const Point2DType& p : e.Trend) g.AddPointSource(p, Gab, 2);
    g.CourbesGabaritProperties(2).Name = capa ? "Capa. trend" : "Induc. trend";
    g.FillGraphVT(Gab, 1);
    g.FillGraphVT(Gab, 2);
    g.CourbesGabaritProperties(2).CurveVisible = true;
    Redraw();
}

// ---- exports ----------------------------------------------------------------

std::string TFormPGPlane::ChooseFileToWrite(plat::SaveDialog& dialog,
                                            const std::function<std::string(const std::string&)>& written) {
    if (!dialog.Execute()) return {};
    // The question concerns the file that will be written, which may differ
    // from the chosen name (another extension).
    const std::string file = written(dialog.FileName);
    if (FileExists(file) && plat::MessageBox(OverwriteQuestion, "Warning", WarningFlags) != IDOK) return {};
    return file;
}

void TFormPGPlane::sbSaveTouchstoneClick() {
    if (!ModelCreated || !ResultAvailable || !PGPlaneModel->ResultsValid()) return;
    const bool pgOnly = CheckBoxExportTouchPGOnly->Checked();
    const bool sFormat = RadioGroupExportTouchstoneFormat->ItemIndex() != 1;
    Sparam set(2);
    PGFillTouchstoneSet(*PGPlaneModel, pgOnly, sFormat, NowDateTimeText(), set);
    const std::string file =
        ChooseFileToWrite(SaveDialogTouchstone, [&](const std::string& chosen) { return TouchstoneFileName(chosen, set.NbPort); });
    if (!file.empty()) set.WriteTouchstone(file);
}

void TFormPGPlane::sbSaveSubSPICEClick() {
    const std::string file = ChooseFileToWrite(SaveDialogSPICE, PGSubcircuitFileName);
    if (file.empty() || !ModelCreated || !ResultAvailable) return;
    const PGSubcircuitExport r = ExportSPICESubcircuit(*PGPlaneModel, file);
    // An export refused by the model (a board it cannot model, a circuit too
    // large for a symbol) says why.
    if (!r.Written) plat::MessageBox(r.Message, "Warning", WarningFlags);
}

void TFormPGPlane::sbSaveCurveClick() {
    const std::string file = ChooseFileToWrite(SaveDialogCurves, [](const std::string& chosen) {
        return StripExtension(chosen) + ".txt";
    });
    if (file.empty() || !ModelCreated || !GraphCreated || !ResultAvailable) return;
    const Graph2D& g = *ResultGraph;
    const int n = g.ReturnNbCourbesSource(Simu);
    if (n < 1) return;
    std::vector<PGCurveColumn> curves;
    for (int k = 1; k <= n; ++k) {
        PGCurveColumn c{g.Properties(CurveFamily::Simu, k)->Name, {}};
        for (int i = 1; i <= g.ReturnNbPtCourbesSource(Simu, k); ++i) c.Values.push_back(g.ReturnPointSource(Simu, k, i).y);
        curves.push_back(std::move(c));
    }
    WriteTextFileAtomic(file, PGCurveFileText(*PGPlaneModel, curves));
}
