// The power-ground plane window itself: its frame with the four pages and the
// button bar, its opening with a fresh model and plot, and its closing. The
// pages live in D_PGPlane_board, _loads, _solver and _results, the file
// dialogs in D_PGPlane_files.
#include "interconnect/planes/D_PGPlane.h"

#include "platform/form_builder.h"
#include "plot/Graph2D.h"
#include "plot/ui/D_Graph2D.h"
#include "util/eng_number.h"
#include "util/field_reader.h"

// The handler is moved into the returned closure, and filling_ is tested each time the closure
// runs, not when it is made, so one wrapper serves both user clicks and filled states.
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
    // This button gets no click handler and is hidden at once.
    SpeedButton6 = b.AddSpeedButton("SpeedButton6", "Launch SPICE simu", {360, 6, 130, 28});
    SpeedButton6->SetVisible(false);
    LabelStatus = b.AddLabel("LabelStatus", "", {500, 12, 576, 18});

    // The page builders assign the control pointers that UpdateOptions and the handlers use later,
    // so they must run before any opening.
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

    // When nothing is computing, canClose is left as the framework gave it, and the window closes.
    OnCloseQuery = [this](bool& canClose) {
        // A running computation is cancelled first; the window closes after it.
        if (!Computing) return;
        CancelRequested = closeAfterRun_ = true;
        canClose = false;
    };
    // The destructor calls ClosePGPlane as well; after a close, the cleared flags make that second
    // call do nothing.
    OnClose = [this](plat::CloseAction&) { ClosePGPlane(); };
    // Resizing can come before the first opening, when neither the model nor the plot exists, so
    // each is guarded by its flag.
    OnResize = [this] {
        if (ModelCreated) UpdatePaintBoxShowGeo();
        if (GraphCreated) ResultGraph->AdjustPaintBox();
    };
    // Keeps the horizontal position the centring gave and puts the top edge at 5.
    move(x(), 5);
}

TFormPGPlane::~TFormPGPlane() { ClosePGPlane(); }

// ---- opening and closing ----------------------------------------------------

void TFormPGPlane::UpdateOptions() {
    // The guard keeps filling_ true until the function returns, so the item index and position
    // writes below do not run user handlers; its destructor restores the earlier value, so nested
    // fills work.
    const Filling filling(*this);
    // Any earlier model and plot are destroyed before the fresh model replaces them.
    ClosePGPlane();
    PGPlaneModel = std::make_unique<PGPlane>(1);
    ModelCreated = true;
    // The name counter starts at the model's port count, so with one port the next added port is
    // named P2.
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
    // Board sizes are held in metres and the random range is shown in mm centred on the origin: a
    // width of 0.1 m gives Xmin -50 and Xmax 50.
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
    // The default inductance and capacitance are shown multiplied by 1e9; the resistance is shown
    // as stored.
    EditLs1->SetText(FloatToStrDot(m.ValDefaultL * 1e9));
    EditCs1->SetText(FloatToStrDot(m.ValDefaultC * 1e9));
    EditLoadTouchstone->SetText("");
    OpenSolverPage();
    OpenResultsPage();
    Status("");
}

// Each part is released only when its flag is set, so repeated calls are harmless.
void TFormPGPlane::ClosePGPlane() {
    if (ModelCreated) {
        PGPlaneModel.reset();
        ModelCreated = false;
    }
    if (GraphCreated) {
        // The plot's controls let go of it before it goes.
        graphBox_->Attach(nullptr);
        plotDown_ = nullptr;
        // The bound edits and zoom and axis buttons lose their handlers before ResultGraph is
        // reset, so none of them reaches the plot after it is gone.
        for (plat::Edit* e : {EditXstart, EditXstop, EditYStart, EditYStop}) e->OnKeyDown = nullptr;
        for (plat::SpeedButton* s : {sbzoomin, sbzoomout, sbZoomCustom, sbLinX, sbLogX, sbLinY, sbLogY, sbRedrawS})
            s->OnClick = nullptr;
        ResultGraph.reset();
        GraphCreated = false;
    }
}

// During a computation a press only asks for cancellation and records the close; the window is not
// closed here.
void TFormPGPlane::sbCloseClick() {
    if (Computing) {
        CancelRequested = closeAfterRun_ = true;
        return;
    }
    ClosePGPlane();
    // Close runs OnClose, which calls ClosePGPlane again; by then both flags are false, so nothing
    // is released twice.
    Close();
}

void TFormPGPlane::Status(const std::string& text) { LabelStatus->SetCaption(text); }

// A fresh FieldStatus is built on each call; its reports go to the status line under the pages.
FieldStatus TFormPGPlane::Fields() {
    return FieldStatus([this](const std::string& text) { Status(text); });
}

std::optional<double> TFormPGPlane::EnteredValue(plat::Edit* edit, double factor) {
    // Every field's label is named after it: "Label" and the name less its "Edit".
    const std::string name = edit->objectName().toStdString();
    // substr(4) drops the leading "Edit", so EditWidth is captioned by LabelWidth; the name must
    // be at least four characters long, and when no label matches, the edit's own name is used.
    const plat::Label* label = findChild<plat::Label*>(QString::fromStdString("Label" + name.substr(4)));
    const std::string caption = label ? label->Caption() : name;
    FieldReader read;
    const double v = read.Number(edit->Text(), caption);
    if (!read.Ok()) {
        // On a refusal, the reader's error is shown with " Nothing changed." and no value is
        // returned, so callers leave the model untouched.
        Fields().Refuse(read.Error() + " Nothing changed.");
        return std::nullopt;
    }
    Fields().Took(caption, edit->Text());
    // The factor converts units: "25" with factor 0.001 gives 0.025.
    return v * factor;
}

bool TFormPGPlane::HasResult() {
    if (ModelCreated && ResultAvailable && PGPlaneModel->ResultsValid()) return true;
    // A model with a result that ResultsValid rejects gets the stale-result message; no model or
    // no computation gets the message about computing first.
    Status(ModelCreated && ResultAvailable
               ? "The ports or loads changed after the computation: press \"Compute Model\" again."
               : "No result yet: press \"Compute Model\" on the page \"Solver configuration\" first.");
    return false;
}

void TFormPGPlane::Redraw() {
    // Without a plot, this does nothing.
    if (GraphCreated) ResultGraph->UpdateGraph();
}
