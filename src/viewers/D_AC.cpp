/*
 * Runs the AC analysis window: it loads a text or raw AC result into data_, turns chosen signals
 * or an input/output ratio into curves of a two-dimensional graph, and keeps the controls, the
 * curve list and the data grid in step with that graph. Plotted curves fall in families kept as
 * parallel lists: simu_ records match the graph's "Simu" curves and mem_ records its "Mem" copies,
 * both indexed from 1. OpenACWindow calls UpdateOptions before showing the window modally, so each
 * opening reloads the latest result; actions that change curves end in Redraw.
 */
#include "viewers/D_AC.h"

#include "viewers/D_DDP.h"

#include "platform/form_builder.h"
#include "platform/menus.h"
#include "platform/window_registry.h"
#include "plot/Graph2D.h"
#include "plot/ui/D_Graph2D.h"
#include "plot/ui/frequency_plot_kit.h"
#include "util/clock.h"
#include "util/eng_number.h"
#include "util/file_io.h"
#include "util/text_words.h"
#include "util/ui_port.h"
#include "schematic/tables.h"
#include "spice/run/simulation_command.h"
#include "spice/run/simulator.h"
#include "spice/run/simulator_config.h"

namespace {

// The graph names curve families by these texts; RowCurve hands out these very pointers and
// SetSelectedVisible compares the family by pointer, so a family must be taken from these
// constants.
constexpr const char* Simu = "Simu";
constexpr const char* Mem = "Mem";
constexpr const char* NoDataMessage = "No simulation data have been loaded !";

// Rebuilds a format list for a representation index (0 magnitude, any other phase) and selects its
// first entry, so a format chosen for the other representation never survives.
void FillFormats(plat::ComboBox* format, int representation) {
    format->Items().Clear();
    for (const std::string& s : AcFormatItems(representation == 0 ? AcRepresentation::Magnitude : AcRepresentation::Phase))
        format->Items().Add(s);
    format->SetItemIndex(0);
}

// A combo with no selection reads as format 0; a representation index other than 0 reads as phase.
AcCurveFormat FormatOf(const plat::ComboBox* representation, const plat::ComboBox* format) {
    return {representation->ItemIndex() == 0 ? AcRepresentation::Magnitude : AcRepresentation::Phase,
            std::max(0, format->ItemIndex())};
}

// The record flags of a curve drawn in this format.
AcCurveRecord RecordOf(AcCurveFormat f) {
    // Format index 1 sets dB on a magnitude curve and RadOrDegree on a phase curve; e.g. phase
    // with format 1 gives MagOrPhase false, dB false, RadOrDegree true.
    AcCurveRecord r;
    r.MagOrPhase = f.Representation == AcRepresentation::Magnitude;
    r.dB = r.MagOrPhase && f.Format == 1;
    r.RadOrDegree = !r.MagOrPhase && f.Format == 1;
    return r;
}

bool IsRawName(const std::string& name) {
    // Compares the last four characters case-blind by setting bit 0x20, which lowers ASCII letters
    // and leaves '.' as it is: "OUT.RAW" counts, a name under four characters never does.
    if (name.size() < 4) return false;
    std::string e = name.substr(name.size() - 4);
    for (char& c : e) c = static_cast<char>(c | 0x20);
    return e == ".raw";
}

std::string ColorText(TColor c) {
    char text[16];
    // At least four hex digits: clRed gives "0x00FF", clBlue "0xFF0000".
    std::snprintf(text, sizeof text, "0x%04X", static_cast<unsigned>(c));
    return text;
}

}  // namespace

TFormAC::TFormAC() : Form(nullptr, "FormAC") {
    SetCaption("AC Simulation Analysis");
    SetPosition(plat::FormPosition::MainFormCenter);
    SetClientSize(1100, 680);

    StatusAC = new plat::StatusBar(this, "StatusAC");
    StatusAC->SetAlign(plat::Align::Bottom);
    StatusAC->SetHeight(22);
    StatusAC->AddPanel(750);
    StatusAC->AddPanel(100);

    // The controls scroll in a window too short to show them whole beside the status.
    auto* command = new plat::ScrollBox(this, "PanelACcommand");
    command->SetWidth(360);
    command->SetAlign(plat::Align::Right);
    auto* plotPanel = new plat::Panel(this, "PanelAC");
    plotPanel->SetAlign(plat::Align::Client);
    PaintBoxAC = new plat::PaintBox(plotPanel, "PaintBoxAC");
    PaintBoxAC->SetColor(plat::clWhite);
    PaintBoxAC->SetAlign(plat::Align::Client);
    // The view is made first because the graph takes its pointer; the view then attaches the graph
    // back, and the destructor undoes that link.
    side_ = std::make_unique<D_Graph2D>(*PaintBoxAC);
    graph_ = std::make_unique<Graph2D>(side_.get(), 2);
    side_->Attach(graph_.get());
    // The Y title is recomputed before each paint since it is derived from the current simulation
    // records.
    PaintBoxAC->OnPaint = [this] {
        UpdateYAxisTitle();
        graph_->UpdateGraph();
    };
    // The first callback refreshes the four bound edits, the second the cursor read-out.
    ConnectPlotMouse(PaintBoxAC, *graph_, [this] { UpdateEditBounds(); }, [this] { PaintBoxACMouseMove(); });
    // Closing by the window frame frees the data too, unless sbCloseClick already did;
    // buffersFreed_ keeps CloseAC from running twice.
    OnClose = [this](plat::CloseAction&) {
        if (!buffersFreed_) CloseAC();
    };

    plat::FormBuilder b(command);
    b.AddSpeedButton("sbClose", "Close", {290, 6, 64, 28}, [this] { sbCloseClick(); });
    PageControlAC = new plat::PageControl(command, "PageControlAC");
    PageControlAC->SetBounds(4, 40, 352, 610);
    BuildInputTab(new plat::TabSheet(PageControlAC, "TabInput", "Input Data"));
    BuildDisplayTab(new plat::TabSheet(PageControlAC, "TabDisplay", "Display"));
    BuildTransferTab(new plat::TabSheet(PageControlAC, "TabTF", "Transfer Function"));
    auto* data = new plat::TabSheet(PageControlAC, "TabSimuData", "Simu Data");
    StringSimuData = new plat::StringGrid(data, "StringSimuData");
    StringSimuData->SetBounds(4, 4, 336, 560);
    StringSimuData->SetDefaultRowHeight(20);
    command->SetVerticalOnly();

    // Filter index 1 is .txt and 2 is .raw; sbDataSimuClick picks the reader from that index.
    OpenDialogDataFile.Filter = ".txt|*.txt|.raw|*.raw";
    SaveDialogAC.Filter = "Text file (*.txt)|*.txt";
    // Runs last, once graph_ exists, to give the empty plot its Y label and number format.
    SetDefaultGraphACParameters();
}

// Detaches the graph so the view holds no pointer to it while the members are destroyed.
TFormAC::~TFormAC() { side_->Attach(nullptr); }

void TFormAC::BuildInputTab(plat::TabSheet* tab) {
    plat::FormBuilder b(tab);
    b.AddLabel("LabelFile", "Simulation file", {6, 8});
    b.AddBrowseRow("EditDataSimu", {6, 26, 290, 24}, "sbDataSimu", {300, 26, 30, 24}, [this] { sbDataSimuClick(); });
    // The browse row's edit and button are found again by the names given to them above.
    EditDataSimu = static_cast<plat::Edit*>(tab->findChild<QWidget*>("EditDataSimu"));
    sbDataSimu = static_cast<plat::SpeedButton*>(tab->findChild<QWidget*>("sbDataSimu"));
    const struct {
        const char *label, *caption, *name;
        int top;
        plat::ComboBox** box;
    } boxes[] = {{"LabelSignal", "Signal", "ComboBoxChooseSignal", 60, &ComboBoxChooseSignal},
                 {"LabelRepr", "Representation", "ComboBoxRepresentationSimu", 92, &ComboBoxRepresentationSimu},
                 {"LabelFormat", "Format", "ComboBoxFormatSimu", 124, &ComboBoxFormatSimu}};
    for (const auto& c : boxes) {
        // Each combo is created and stored through the member's address held in the table, so the
        // three members are set once the loop ends.
        b.AddLabel(c.label, c.caption, {6, c.top + 4});
        *c.box = new plat::ComboBox(tab, c.name, plat::ComboStyle::DropDownList);
        (*c.box)->SetBounds(110, c.top, 200, 26);
    }
    ComboBoxRepresentationSimu->Items().Add("Magnitude");
    ComboBoxRepresentationSimu->Items().Add("Phase");
    ComboBoxRepresentationSimu->SetItemIndex(0);
    ComboBoxRepresentationSimu->OnChange = [this] { ComboBoxRepresentationSimuChange(); };
    // Fills the formats for magnitude, the representation just selected.
    FillFormats(ComboBoxFormatSimu, 0);
    b.AddSpeedButton("sbAddSimu", "Add Simu", {6, 162, 100, 28}, [this] { AddSimu(); });
    b.AddSpeedButton("sbSaveSimu", "Save Simu", {112, 162, 100, 28}, [this] { SaveSimu(); });
}

void TFormAC::BuildTransferTab(plat::TabSheet* tab) {
    plat::FormBuilder b(tab);
    b.AddLabel("LabelInTF", "Input signal", {6, 10});
    ComboBoxInTF = new plat::ComboBox(tab, "ComboBoxInTF", plat::ComboStyle::DropDownList);
    ComboBoxInTF->SetBounds(110, 6, 200, 26);
    CheckBoxInConstant = b.AddCheck("CheckBoxInConstant", "Input signal constant ?", {6, 40, 200, 22});
    CheckBoxInConstant->OnClick = [this] { CheckBoxInConstantClick(); };
    LabelInConstant = b.AddLabel("LabelInConstant", "Input constant\nlevel", {6, 66, 100, 34});
    EditInConstant = b.AddEdit("EditInConstant", {110, 70, 80, 24}, "1");
    b.AddLabel("LabelOutTF", "Output signal", {6, 110});
    ComboBoxOutTF = new plat::ComboBox(tab, "ComboBoxOutTF", plat::ComboStyle::DropDownList);
    ComboBoxOutTF->SetBounds(110, 106, 200, 26);
    RadioGroupAttenDef = b.Add<plat::RadioGroup>("RadioGroupAttenDef", "Attenuation def.", {6, 140, 150, 70});
    RadioGroupAttenDef->Items().Add("out/in");
    RadioGroupAttenDef->Items().Add("in/out");
    RadioGroupAttenDef->SetItemIndex(0);
    b.AddLabel("LabelReprTF", "Representation", {6, 226});
    ComboBoxReprTF = new plat::ComboBox(tab, "ComboBoxReprTF", plat::ComboStyle::DropDownList);
    ComboBoxReprTF->SetBounds(110, 222, 200, 26);
    ComboBoxReprTF->Items().Add("Magnitude");
    ComboBoxReprTF->Items().Add("Phase");
    ComboBoxReprTF->SetItemIndex(0);
    ComboBoxReprTF->OnChange = [this] { ComboBoxReprTFChange(); };
    b.AddLabel("LabelFormatTF", "Format", {6, 258});
    ComboBoxFormatTF = new plat::ComboBox(tab, "ComboBoxFormatTF", plat::ComboStyle::DropDownList);
    ComboBoxFormatTF->SetBounds(110, 254, 200, 26);
    FillFormats(ComboBoxFormatTF, 0);
    b.AddSpeedButton("sbAddTF", "Add TF", {6, 292, 100, 28}, [this] { sbAddTFClick(); });
    b.AddSpeedButton("sbSaveTF", "Save TF", {112, 292, 100, 28}, [this] { SaveSimu(); });
    // Shows or hides the constant level's label and edit to match the box's starting state.
    CheckBoxInConstantClick();
}

void TFormAC::BuildDisplayTab(plat::TabSheet* tab) {
    plat::FormBuilder b(tab);
    b.AddLabel("LabelDisplayed", "Displayed curves", {6, 8});
    StringGridDisplay = new plat::StringGrid(tab, "StringGridDisplay");
    StringGridDisplay->SetBounds(4, 26, 336, 180);
    StringGridDisplay->SetDefaultRowHeight(20);
    StringGridDisplay->OnSelectCell = [this](int col, int row, bool&) { StringGridDisplaySelectCell(col, row); };
    PopupMenuDisplay = new plat::PopupMenu(tab, "PopupMenuDisplay");
    PopupMenuDisplay->Add("yes", "SelYes", [this] { SelYesClick(); });
    PopupMenuDisplay->Add("no", "SelNo", [this] { SelNoClick(); });
    b.AddSpeedButton("sbRemoveCurve", "Remove", {4, 212, 80, 26}, [this] { sbRemoveCurveClick(); });
    b.AddSpeedButton("sbMemo1", "Memo", {88, 212, 80, 26}, [this] { sbMemo1Click(); });
    b.AddSpeedButton("sbClear", "Clear", {172, 212, 80, 26}, [this] { ClearAC(); });

    b.AddLabel("LabelShow", "Show", {6, 250});
    CheckSimu = b.AddCheck("CheckSimu", "Simulation curves", {6, 268, 160, 22});
    CheckMeasure = b.AddCheck("CheckMeasure", "Measurement curves", {6, 290, 160, 22});
    CheckMemo1 = b.AddCheck("CheckMemo1", "Memo curve", {6, 312, 160, 22});
    const std::pair<plat::CheckBox*, const char*> shows[] = {{CheckSimu, Simu}, {CheckMeasure, "Meas"}, {CheckMemo1, Mem}};
    for (const auto& [check, family] : shows) {
        check->SetChecked(true);
        // The init-captures copy the check and the family, since a structured binding cannot
        // itself be captured before C++20.
        check->OnClick = [this, check = check, family = family] { ShowFamily(family, check->Checked()); };
    }

    const struct {
        const char *name, *caption;
        int x, y;
        bool xAxis, lin;
    } axes[] = {{"sbLinX", "X Axis Lin", 180, 268, true, true}, {"sbLogX", "X Axis Log", 260, 268, true, false},
                {"sbLinY", "Y Axis Lin", 180, 298, false, true}, {"sbLogY", "Y Axis Log", 260, 298, false, false}};
    // One button of each axis stays down: logarithmic frequencies, linear values at first.
    for (const auto& a : axes) {
        plat::SpeedButton* button =
            b.AddSpeedButton(a.name, a.caption, {a.x, a.y, 76, 26}, [this, x = a.xAxis, lin = a.lin] { SwitchAxis(x, lin); });
        // Group 2 holds the X buttons and group 3 the Y ones, so pressing one releases its
        // partner.
        button->SetGroupIndex(a.xAxis ? 2 : 3);
        // Down when xAxis differs from lin, so sbLogX (true, false) and sbLinY (false, true) start
        // down.
        button->SetDown(a.xAxis != a.lin);
    }
    b.AddSpeedButton("sbRedrawS", "Redraw", {180, 328, 76, 26}, [this] {
        // The bound edits are read back after the redraw, and any zoom mode is ended.
        graph_->RedrawWithDefaultOptions();
        UpdateEditBounds();
        StopZoom();
        PaintBoxAC->Invalidate();
    });
    b.AddSpeedButton("sbPrintMode", "Print Mode", {260, 328, 76, 26}, [this] {
        if (graph_->InPrintMode())
            graph_->ExitPrintMode();
        else
            graph_->GoInPrintMode();
        PaintBoxAC->Invalidate();
    });

    // The bounds: Enter sets one and shows the bound now in force.
    const struct {
        const char *label, *caption, *name;
        int x, y;
        bool xAxis, min;
        plat::Edit** edit;
        plat::Label** labelSlot;
    } bounds[] = {{"LabelXstart", "Freq min (Hz):", "EditXstart", 6, 366, true, true, &EditXstart, nullptr},
                  {"LabelXstop", "Freq max (Hz):", "EditXstop", 176, 366, true, false, &EditXstop, nullptr},
                  {"LabelYStart", "Ampl min (V)", "EditYStart", 6, 412, false, true, &EditYStart, &LabelYStart},
                  {"LabelYStop", "Ampl max (V)", "EditYStop", 176, 412, false, false, &EditYStop, &LabelYStop}};
    for (const auto& e : bounds) {
        plat::Label* label = b.AddLabel(e.label, e.caption, {e.x, e.y});
        // Only the Y labels are kept: UpdateOptions rewrites their captions.
        if (e.labelSlot) *e.labelSlot = label;
        *e.edit = b.AddEdit(e.name, {e.x, e.y + 18, 150, 24});
        // The field's messages go to the left status panel; a bound that is set repaints the plot.
        BindAxisBoundEdit(*e.edit, *graph_, e.xAxis, e.min ? "Min" : "Max", e.caption, [this] { PaintBoxAC->Invalidate(); },
                          FieldStatus([this](const std::string& line) { StatusAC->SetPanelText(0, line); }));
    }

    // The axis sizes: "+" steps the axis maximum up, "-" down.
    const struct {
        const char *name, *caption, *hint;
        int x;
        bool xAxis, enlarge;
    } scales[] = {{"sbFScaleLarge", "X max +", "Larger X Scale", 4, true, true},
                  {"sbFScaleSmall", "X max -", "Smaller X scale", 88, true, false},
                  {"sbScaleBig", "Y max +", "Smaller Y Scale", 172, false, true},
                  {"sbScaleSmall", "Y max -", "Larger Y Scale", 256, false, false}};
    for (const auto& c : scales)
        b.AddSpeedButton(c.name, c.caption, {c.x, 460, 80, 26}, [this, x = c.xAxis, enlarge = c.enlarge] {
             ScaleAxis(x, enlarge);
         })->SetHint(c.hint);

    const struct {
        const char *name, *caption, *hint, *operation;
        int x;
        plat::SpeedButton** button;
    } zooms[] = {{"sbzoomin", "Zoom in", "Zoom In (x2)", "ZoomIn", 4, &sbzoomin},
                 {"sbzoomout", "Zoom out", "Zoom Out (/2)", "ZoomOut", 88, &sbzoomout},
                 {"sbZoomCustom", "Zoom area", "Zoom in custom", "ZoomInCustom", 172, &sbZoomCustom}};
    for (const auto& z : zooms) {
        *z.button = b.AddSpeedButton(z.name, z.caption, {z.x, 492, 80, 26}, nullptr);
        (*z.button)->SetHint(z.hint);
        // The zoom action comes from BindZoomButton, hence no click handler at creation; StopZoom
        // later gets these three buttons.
        BindZoomButton(*z.button, *graph_, z.operation);
    }

    // The cursor's read-out.
    b.AddLabel("LabelCursor", "Cursor", {6, 530});
    EditCursorX = b.AddEdit("EditCursorX", {6, 548, 110, 24});
    LabelCursorUnitX = b.AddLabel("LabelCursorUnitX", "Hz", {120, 552});
    EditCursorY = b.AddEdit("EditCursorY", {176, 548, 110, 24});
    LabelCursorUnitY = b.AddLabel("LabelCursorUnitY", "V", {290, 552});
    // The cursor edits only show the position the graph reports on mouse moves.
    for (plat::Edit* e : {EditCursorX, EditCursorY}) e->SetReadOnly(true);
}

// Each step changes the axis maximum in the graph; the edits are refreshed to show the new bound.
void TFormAC::ScaleAxis(bool x, bool enlarge) {
    if (enlarge)
        graph_->EnlargeAxisSize(x);
    else
        graph_->ReduceAxisSize(x);
    UpdateEditBounds();
    PaintBoxAC->Invalidate();
}

void TFormAC::PaintBoxACMouseMove() {
    EditCursorX->SetText(graph_->Curseur.PositionTextX);
    EditCursorY->SetText(graph_->Curseur.PositionTextY);
}

// ClearAC removes the Simu and Meas curves first; memo curves remain in the graph.
void TFormAC::CloseAC() {
    ClearAC();
    // The loaded signals go with their buffers: nothing can be added from them any more.
    data_ = AcResult();
    loaded_ = false;
    buffersFreed_ = true;
}

void TFormAC::sbCloseClick() {
    if (!buffersFreed_) CloseAC();
    Close();
}

bool TFormAC::RowCurve(int row, const char*& family, int& k) const {
    // Grid rows list simulation curves first, then memo curves; row 0 is the heading. With 3
    // simulation and 2 memo curves, row 2 gives Simu 2, row 5 gives Mem 2, row 6 false.
    if (row >= 1 && row <= simu_.Count()) {
        family = Simu;
        k = row;
        return true;
    }
    if (row > simu_.Count() && row <= simu_.Count() + mem_.Count()) {
        family = Mem;
        k = row - simu_.Count();
        return true;
    }
    return false;
}

void TFormAC::StringGridDisplaySelectCell(int col, int row) {
    const char* family = nullptr;
    int k = 0;
    // Rows outside the curves are ignored and leave the last selection in place.
    if (!RowCurve(row, family, k)) return;
    SelectedRowAC = row;
    SelectedColAC = col;
    // The Visible column pops the yes/no menu at the mouse; SetSelectedVisible works on the row
    // and column stored above.
    if (col == 2) {
        int x = 0, y = 0;
        plat::MouseCursorPos(x, y);
        PopupMenuDisplay->Popup(x, y);
        return;
    }
    if (col != 3) return;
    plat::ColorDialog dialog;
    // The colour column opens a colour dialog seeded with the curve's colour; cancelling changes
    // nothing.
    dialog.Color = graph_->ReturnCurveColor(family, k);
    if (!dialog.Execute()) return;
    StringGridDisplay->SetCells(3, row, ColorText(dialog.Color));
    graph_->ChangeCurveColor(family, k, dialog.Color);
    PaintBoxAC->Invalidate();
}

void TFormAC::SetSelectedVisible(bool visible) {
    const char* family = nullptr;
    int k = 0;
    // Acts only when the last selected cell was in the Visible column, keeping the grid, the
    // record and the graph curve in agreement; the redraw runs either way.
    if (SelectedColAC == 2 && RowCurve(SelectedRowAC, family, k)) {
        StringGridDisplay->SetCells(2, SelectedRowAC, visible ? "yes" : "no");
        (family == Simu ? simu_ : mem_)[k].Visible = visible;
        graph_->ShowOrHideCurve(visible ? "show" : "hide", family, k);
    }
    graph_->RedrawWithDefaultOptions();
    PaintBoxAC->Invalidate();
}

void TFormAC::SwitchAxis(bool x, bool lin) {
    graph_->SwitchLinLogAxis(lin ? "Lin" : "Log", x ? "X" : "Y");
    UpdateEditBounds();
    PaintBoxAC->Invalidate();
}

void TFormAC::ShowFamily(const char* family, bool show) {
    // Family is Simu, Meas or Mem; this toggles a whole family in the graph and leaves each
    // record's Visible flag and the grid's yes/no as they are.
    graph_->ShowOrHideAllCurve(show ? "show" : "hide", family);
    UpdateYAxisTitle();
    graph_->RedrawWithDefaultOptions();
    PaintBoxAC->Invalidate();
}

void TFormAC::UpdateEditBounds() { ShowAxisBounds(*graph_, EditXstart, EditXstop, EditYStart, EditYStop); }

void TFormAC::SetDefaultGraphACParameters() { SetFrequencyPlotDefaults(*graph_, "Voltage (dBV)", "%.3f"); }

void TFormAC::UpdateOptions(const std::string& resultFile) {
    // Resets the loaded data, the lists, the status, the Simu curves and the axis defaults before
    // reading; memo curves and their records are kept.
    data_ = AcResult();
    loaded_ = false;
    EditDataSimu->SetText("");
    ComboBoxInTF->Items().Clear();
    ComboBoxOutTF->Items().Clear();
    ComboBoxChooseSignal->Items().Clear();
    StatusAC->SetPanelText(0, "");
    StatusAC->SetPanelText(1, "Wait for curve selection.");
    PageControlAC->SetActivePageIndex(0);
    SelectedRowAC = 0;
    graph_->RemoveAllCourbe(Simu);
    simu_.Clear();
    SetDefaultGraphACParameters();
    LabelYStart->SetCaption("Ampl min (V)");
    LabelYStop->SetCaption("Ampl max (V)");
    LabelCursorUnitX->SetCaption("Hz");
    LabelCursorUnitY->SetCaption("V");
    UpdateEditBounds();
    StopZoom();
    // The window holds buffers again, so a later close frees them.
    buffersFreed_ = false;
    // A non-empty text from ResultStillWritten stops the read.
    const std::string busy = ResultStillWritten(resultFile);
    if (!busy.empty()) StatusAC->SetPanelText(0, busy);
    if (busy.empty() && !resultFile.empty() && FileExists(resultFile)) {
        EditDataSimu->SetText(resultFile);
        // Here the reader is chosen by the file's extension, not by a dialog filter.
        const bool raw = IsRawName(resultFile);
        if (Read(resultFile, raw)) {
            StatusAC->SetPanelText(0, resultFile + " read: " + Str(data_.NbSignal()) + " signals found, " +
                                          Str(data_.NbPoint()) + " points found.");
            FillSignalLists();
            // Plots every signal in the current representation and format; AddCurve stops adding
            // silently once simu_ is full.
            for (int i = 0; i < data_.NbSignal(); ++i) {
                ComboBoxChooseSignal->SetItemIndex(i);
                AddSimu();
            }
            ComboBoxChooseSignal->SetItemIndex(0);
        } else {
            StatusAC->SetPanelText(0, resultFile + " not valid. No input data loaded !");
        }
    } else {
        StatusAC->SetPanelText(0, ResultFileProblem(resultFile));
    }
    // Redraws even when nothing was read, so the emptied lists and grid show.
    Redraw();
}

bool TFormAC::Read(const std::string& file, bool raw) {
    AcResult r = raw ? ReadACRawSimuFile(file) : ReadACTxtSimuFile(file);
    // A refused file is an error with OK alone; an AC file without signals a warning.
    if (!r.Message.empty())
        plat::MessageBox(r.Message, r.Caption, r.Caption == "Error" ? MB_OK | MB_ICONERROR : MB_OKCANCEL | MB_ICONQUESTION);
    // loaded_ mirrors the reader's Ok flag; the add and save actions check it.
    loaded_ = r.Ok;
    // A refused file leaves nothing of itself or of the previous file behind.
    data_ = r.Ok ? std::move(r) : AcResult();
    return loaded_;
}

void TFormAC::FillSignalLists() {
    // All three lists get the signal names in file order, so an item index equals the signal's
    // index in data_.Signals.
    for (plat::ComboBox* c : {ComboBoxChooseSignal, ComboBoxInTF, ComboBoxOutTF}) {
        c->Items().Clear();
        for (const AcSignal& s : data_.Signals) c->Items().Add(s.Name);
    }
    ComboBoxChooseSignal->SetItemIndex(0);
    ComboBoxInTF->SetItemIndex(0);
    // Defaults: first signal as input, last as output; with 3 signals the output is index 2.
    ComboBoxOutTF->SetItemIndex(data_.NbSignal() - 1);
}

void TFormAC::sbDataSimuClick() {
    if (!OpenDialogDataFile.Execute()) {
        // The curves and the data already loaded stay as they are.
        StatusAC->SetPanelText(0, EditDataSimu->Text() + " not valid. No input data loaded !");
        return;
    }
    EditDataSimu->SetText(OpenDialogDataFile.FileName);
    // A failed read has already emptied data_ and cleared loaded_ in Read, though the curves
    // already drawn stay.
    if (!Read(OpenDialogDataFile.FileName, OpenDialogDataFile.FilterIndex == 2)) {
        StatusAC->SetPanelText(0, "Error reading simulation data. No input data loaded !");
        return;
    }
    FillSignalLists();
    // Simulation curves of the old file go, since their points came from it; memo curves stay.
    graph_->RemoveAllCourbe(Simu);
    simu_.Clear();
    StatusAC->SetPanelText(0, OpenDialogDataFile.FileName + " read: " + Str(data_.NbSignal()) + " signals found, " +
                                  Str(data_.NbPoint()) + " points found.");
    Redraw();
}

void TFormAC::AddCurve(const std::string& name, const std::string& kind, const std::vector<complexe>& values,
                       AcCurveFormat format, AcCurveRecord record) {
    // A full list drops the curve without notice.
    if (simu_.Full()) return;
    graph_->CreateCourbe(Simu);
    // The new curve is the last of its family, so its number equals the family's count, matching
    // the record simu_.Add appends below.
    const int k = graph_->ReturnNbCourbesSource(Simu);
    graph_->CourbesSimuProperties(k).Name = name;
    graph_->CourbesSimuProperties(k).TypeData = kind;
    const std::vector<double> y = AcCurveValues(values, format);
    // Points pair data_.Freq[i] with the i-th converted value, so the values must follow the
    // frequency axis of the loaded data.
    for (std::size_t i = 0; i < y.size(); ++i) graph_->AddPointSource({data_.Freq[i], y[i]}, Simu, k);
    graph_->FillGraphVT(Simu, k);
    simu_.Add(record);
    Redraw();
}

void TFormAC::AddSimu() {
    if (!loaded_) {
        StatusAC->SetPanelText(0, NoDataMessage);
        return;
    }
    const int s = ComboBoxChooseSignal->ItemIndex();
    if (s < 0 || s >= data_.NbSignal()) return;
    const AcSignal& signal = data_.Signals[static_cast<std::size_t>(s)];
    const AcCurveFormat format = FormatOf(ComboBoxRepresentationSimu, ComboBoxFormatSimu);
    AcCurveRecord r = RecordOf(format);
    r.Name = signal.Name;
    // Value holds the signal's one-based number.
    r.Value = s + 1;
    r.TypeData = signal.Kind;
    AddCurve(signal.Name, signal.Kind, signal.Values, format, r);
}

void TFormAC::sbAddTFClick() {
    if (!loaded_) {
        StatusAC->SetPanelText(0, NoDataMessage);
        return;
    }
    // Attenuation is out/in unless the second item is chosen; with no selection it stays out/in.
    AcTransferChoice choice{std::max(0, ComboBoxInTF->ItemIndex()), std::max(0, ComboBoxOutTF->ItemIndex()),
                            CheckBoxInConstant->Checked(), EditInConstant->Text(), RadioGroupAttenDef->ItemIndex() != 1};
    const std::vector<complexe> ratio = AcTransferFunction(data_, choice);
    // The constant edit shows back the text the choice holds after the computation.
    EditInConstant->SetText(choice.ConstantText);
    const AcCurveFormat format = FormatOf(ComboBoxReprTF, ComboBoxFormatTF);
    AcCurveRecord r = RecordOf(format);
    r.Name = AcTransferName(data_, choice);
    r.TypeData = "Ratio";
    AddCurve(r.Name, "Ratio", ratio, format, r);
}

void TFormAC::sbRemoveCurveClick() {
    const int r = SelectedRowAC;
    // Graph curve, look and record go at the same index so the lists stay parallel; for a memo row
    // the index is the row less the simulation count.
    if (r >= 1 && r <= simu_.Count()) {
        graph_->RemoveCourbe(Simu, r);
        MoveLooksDown(graph_->CourbesSimuProperties, r);
        simu_.Remove(r);
    } else if (r > simu_.Count() && r <= simu_.Count() + mem_.Count()) {
        graph_->RemoveCourbe(Mem, r - simu_.Count());
        MoveLooksDown(graph_->CourbesMemProperties, r - simu_.Count());
        mem_.Remove(r - simu_.Count());
    } else {
        return;
    }
    Redraw();
}

void TFormAC::sbMemo1Click() {
    const int r = SelectedRowAC;
    // Only simulation rows can be memorised, and only while the memo list has room.
    if (r < 1 || r > simu_.Count() || mem_.Full()) return;
    graph_->CreateCourbe(Mem);
    const int m = graph_->ReturnNbCourbesSource(Mem);
    const int n = graph_->ReturnNbPtCourbesSource(Simu, r);
    // The points are copied one by one from the graph, so the memo keeps the curve as drawn even
    // after the simulation curve goes.
    for (int i = 1; i <= n; ++i) graph_->AddPointSource(graph_->ReturnPointSource(Simu, r, i), Mem, m);
    graph_->FillGraphVT(Mem, m);
    const std::string name = StringGridDisplay->Cells(0, r);
    graph_->CourbesMemProperties(m).Name = "Mem-" + name;
    // The memo record copies the simulation record's format flags; Value becomes its memo number
    // and the name comes from the grid's first column.
    AcCurveRecord rec = simu_[r];
    rec.Name = name;
    rec.Value = m;
    rec.Visible = true;
    mem_.Add(rec);
    Redraw();
}

void TFormAC::StopZoom() { ::StopZoom(*graph_, {sbzoomin, sbzoomout, sbZoomCustom}); }

void TFormAC::ClearAC() {
    // Removes simulation and measurement curves; memo curves and the loaded data stay, so signals
    // can be added again.
    graph_->RemoveAllCourbe(Simu);
    graph_->RemoveAllCourbe("Meas");
    simu_.Clear();
    StopZoom();
    Redraw();
}

void TFormAC::SaveSimu() {
    if (!loaded_) {
        StatusAC->SetPanelText(0, NoDataMessage);
        return;
    }
    if (!SaveDialogAC.Execute()) return;
    const std::string chosen = SaveDialogAC.FileName;
    // The overwrite question concerns the name chosen; the file written always ends in .txt.
    if (FileExists(chosen) &&
        plat::MessageBox("This file already exist. Will you overwrite it?", "Warning", MB_OKCANCEL | MB_ICONQUESTION) !=
            IDOK) {
        StatusAC->SetPanelText(0, "Warning: Simulation data cannot be saved !");
        return;
    }
    std::vector<AcSavedCurve> curves;
    // Saves the simulation curves' points as held by the graph, in their plotted format, under
    // each record's name; memo curves are not saved.
    for (int k = 1; k <= simu_.Count(); ++k) {
        AcSavedCurve c{simu_[k].Name, {}, {}};
        const int n = graph_->ReturnNbPtCourbesSource(Simu, k);
        for (int i = 1; i <= n; ++i) {
            const Point2DType p = graph_->ReturnPointSource(Simu, k, i);
            c.Freq.push_back(p.x);
            c.Values.push_back(p.y);
        }
        curves.push_back(std::move(c));
    }
    WriteTextFileAtomic(StripExtension(chosen) + ".txt", AcSaveText(NowDateTimeText(), EditDataSimu->Text(), curves));
}

void TFormAC::ComboBoxRepresentationSimuChange() {
    FillFormats(ComboBoxFormatSimu, ComboBoxRepresentationSimu->ItemIndex());
}
void TFormAC::ComboBoxReprTFChange() { FillFormats(ComboBoxFormatTF, ComboBoxReprTF->ItemIndex()); }

void TFormAC::CheckBoxInConstantClick() {
    const bool on = CheckBoxInConstant->Checked();
    LabelInConstant->SetVisible(on);
    EditInConstant->SetVisible(on);
}

void TFormAC::UpdateYAxisTitle() { graph_->LabelYAxis = AcYAxisTitle(simu_.Records()); }

void TFormAC::UpdateStringGridDisplay() {
    plat::StringGrid& g = *StringGridDisplay;
    // Columns: name, family, Visible yes/no and colour in hex; each width in the table is doubled.
    g.ClearCells();
    g.SetColCount(4);
    g.SetRowCount(2);
    const int widths[4] = {40, 30, 35, 55};
    const char* headings[4] = {"Curves", "Type", "Visible", "Color"};
    for (int c = 0; c < 4; ++c) {
        g.SetColWidths(c, widths[c] * 2);
        g.SetCells(c, 0, headings[c]);
    }
    int row = 0;
    const auto add = [&](const char* family, const std::string& name, bool visible, int k) {
        ++row;
        // The row count stays one past the last curve, so the grid keeps a blank row below it.
        g.SetRowCount(row + 2);
        g.SetCells(0, row, name);
        g.SetCells(1, row, family);
        g.SetCells(2, row, visible ? "yes" : "no");
        g.SetCells(3, row, ColorText(graph_->ReturnCurveColor(family, k)));
    };
    for (int k = 1; k <= simu_.Count(); ++k) add(Simu, simu_[k].Name, simu_[k].Visible, k);
    for (int k = 1; k <= mem_.Count(); ++k) add(Mem, graph_->CourbesMemProperties(k).Name, mem_[k].Visible, k);
    // The first curve becomes the selection once the grid has any curve and nothing was selected.
    if (SelectedRowAC == 0 && row > 0) SelectedRowAC = 1;
}

void TFormAC::UpdateStringSimuData() {
    plat::StringGrid& g = *StringSimuData;
    g.ClearCells();
    // The row count follows the first curve; other columns are cut to it. With 100 points in curve
    // 1 and 120 in curve 2, the grid has 101 rows and curve 2 shows its first 100.
    const int n = simu_.Count() > 0 ? graph_->ReturnNbPtCourbesSource(Simu, 1) : 0;
    g.SetColCount(simu_.Count() + 1);
    g.SetRowCount(n + 1);
    g.SetCells(0, 0, "Freq (Hz)");
    for (int k = 1; k <= simu_.Count(); ++k) {
        g.SetCells(k, 0, AcDataHeading(simu_[k]));
        const int nk = std::min(n, graph_->ReturnNbPtCourbesSource(Simu, k));
        for (int i = 1; i <= nk; ++i) {
            const Point2DType p = graph_->ReturnPointSource(Simu, k, i);
            // Frequencies are taken from the first curve alone.
            if (k == 1) g.SetCells(0, i, FormatEngValue(p.x, 3));
            g.SetCells(k, i, FormatEngValue(p.y, 3));
        }
    }
}

void TFormAC::Redraw() {
    // The title and graph go first; the grids then read the graph, and the bound edits show the
    // ranges the redraw left.
    UpdateYAxisTitle();
    graph_->RedrawWithDefaultOptions();
    UpdateStringSimuData();
    UpdateStringGridDisplay();
    UpdateEditBounds();
    PaintBoxAC->Invalidate();
}

void OpenACWindow() {
    // Does nothing when the registry holds no window of this name.
    TFormAC* w = plat::Registry().Get<TFormAC>("FormAC");
    if (!w) return;
    // Reloads the latest result file each time before the modal window shows.
    w->UpdateOptions(TransientResultFile());
    w->ShowModal();
}
