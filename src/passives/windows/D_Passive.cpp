// The passive modelling window itself: its frame with the three pages, the
// display panel and the plot, its opening and its closing. The pages live in
// D_Passive_input, _model and _export, the plot in D_Passive_plot, the hidden
// developer actions in D_Passive_test_actions.
#include "passives/windows/D_Passive.h"

#include "platform/form_builder.h"
#include "plot/Graph2D.h"
#include "plot/ui/D_Graph2D.h"
#include "util/eng_number.h"

// ---- construction ------------------------------------------------------------------

TFormPassiveModel::TFormPassiveModel() : Form(nullptr, "FormPassiveModel") {
    SetCaption("Passive component modeling");
    // Placed at the top, below the main window's menus.
    SetPosition(plat::FormPosition::BelowMainMenu);
    SetClientSize(1084, 661);
    SetFontName("Segoe UI");

    // The first status panel, 750 wide, is where ReadInputData writes its messages.
    plat::FormBuilder b(this);
    StatusPassiveModeling = b.AddAligned<plat::StatusBar>("StatusPassiveModeling", plat::Align::Bottom, 22);
    StatusPassiveModeling->AddPanel(750);
    StatusPassiveModeling->AddPanel(100);

    // The sheets become pages in the order they are created, so page index 0 is "Input Data", the
    // page UpdateOptions selects.
    PageControlModel = b.Add<plat::PageControl>("PageControlModel", {2, 2, 250, 600});
    PageControlModel->SetTabPosition(plat::TabPosition::Right);
    TabInput = new plat::TabSheet(PageControlModel, "TabInput", "Input Data");
    TabModel = new plat::TabSheet(PageControlModel, "TabModel", "Model");
    TabExport = new plat::TabSheet(PageControlModel, "TabExport", "Export");
    sbClose = b.AddSpeedButton("sbClose", "Close", {60, 608, 130, 26}, [this] { sbCloseClick(); });
    // Each page builder fills a sheet created above. The page-change handler is attached only
    // after all pages are built, so building cannot call it.
    BuildInputPage();
    BuildModelPage();
    BuildExportPage();
    BuildDisplayPanel();
    BuildAxisPanel();
    PageControlModel->OnChange = [this] { PageControlModelChange(); };

    OpenDialogInputData2term.Filter = ".s1p|*.s1p|.s2p|*.s2p|.snp (n=1,2)|*.s*p";
    OpenDialogInputData4term.Filter = ".s4p|*.s4p|.txt (Zcm,Zdm)|*.txt";
    SaveDialogModel.Filter = "Symbol file (.sym)|*.sym|Lib file (.lib)|*.lib";
    SaveDialogMeas.Filter = "Touchstone (.s1p)|*.s1p|Text (.txt)|*.txt";
    SaveDialogMeas.Title = "Save Z(f) profile in .s1p/.txt file";

    OnClose = [this](plat::CloseAction&) { ClosePassiveModel(); };
}

TFormPassiveModel::~TFormPassiveModel() {
    // The destructor body runs before any member is destroyed, so side_ lets go of plot_ while
    // plot_ still exists. plot_ is declared after side_, so it is destroyed first.
    if (side_) side_->Attach(nullptr);
}

// ---- refresh and closing -------------------------------------------------------

void TFormPassiveModel::UpdateOptions() {
    // Each showing starts from nothing: the previous model and plot are released first, then the
    // controls go back to their defaults.
    ClosePassiveModel();
    SetBorderStyle(plat::BorderStyle::Dialog);
    RichEditDebug->Show();
    RichEditDebug->Lines().Clear();
    PageControlModel->SetActivePageIndex(0);
    ModelPageInitialised = false;
    // These match item 0 of the two lists set below: a 2-terminal device measured on 1 port.
    DeviceTerminalCount = 2;
    MeasConfig = 0;
    ComboBoxDeviceTerminal->SetItemIndex(0);
    ComboBoxMeasType->Items().Assign(std::vector<std::string>{"1 port", "2 ports-series", "2 ports-parallel"});
    ComboBoxMeasType->SetItemIndex(0);
    ComboBoxSelectMeas->Hide();
    LabelSelectMeas->Hide();
    OpenDialogInputData2term.FilterIndex = 3;
    EditInputData->SetText("");
    PanelFourPortDef->Hide();
    EditHeader->SetText("");
    EditNbFreq->SetText("");
    EditNbPorts->SetText("");
    RichEditTouchstone->Lines().Clear();
    CheckBoxSmoothMeas->blockSignals(true);
    CheckBoxSmoothMeas->SetChecked(false);
    CheckBoxSmoothMeas->blockSignals(false);

    // The pages "Model" and "Export".
    ComboBoxSelectComponent->SetItemIndex(1);
    // Every sheet's model list returns to its first model; the film sheet has no list and is
    // skipped.
    for (std::size_t s = 0; s < ModelLists.size(); ++s)
        if (ModelLists[s]) ModelLists[s]->SetItemIndex(0);
    sbFitModel->SetEnabled(false);
    LabelStatusFit->Hide();
    LabelErrorRMS->SetCaption("RMS error =");
    EditSubcircuitName->SetText("");
    RichEditDetailSubcircuit->Lines().Clear();
    CheckBoxAddToLib->SetChecked(false);
    // Cleared so that no text from an earlier showing is read back as an exact fitted value.
    shown_.clear();
    UpdateOngletModele();

    // The plot is rebuilt on every call and attached to the side panel before its default
    // parameters are set.
    plot_ = std::make_unique<Graph2D>(side_.get(), 2);
    side_->Attach(plot_.get());
    SetDefaultGraphParameters();
    const plat::MouseMoveEvent move = PaintBoxGraph->OnMouseMove;
    // The property marks a paint box whose handlers are already wrapped, so later calls do not
    // stack a wrapper on a wrapper. Each wrapper runs the earlier handler first. It checks plot_
    // because plot_ is null between ClosePassiveModel and the next UpdateOptions.
    if (!PaintBoxGraph->property("passiveHooked").toBool()) {
        PaintBoxGraph->setProperty("passiveHooked", true);
        PaintBoxGraph->OnMouseMove = [this, move](plat::ShiftState s, int x, int y) {
            move(s, x, y);
            if (!plot_) return;
            EditCursorX->SetText(plot_->Curseur.PositionTextX);
            EditCursorY->SetText(plot_->Curseur.PositionTextY);
        };
        // Mouse down and mouse up keep their earlier handler, then call UpdateEditBounds while a
        // plot exists.
        for (plat::MouseEvent* ev : {&PaintBoxGraph->OnMouseDown, &PaintBoxGraph->OnMouseUp}) {
            const plat::MouseEvent before = *ev;
            *ev = [this, before](plat::MouseButton mb, plat::ShiftState s, int x, int y) {
                before(mb, s, x, y);
                if (plot_) UpdateEditBounds();
            };
        }
    }

    // Default range: 100 kHz to 1 GHz on X, and 0.01 to 10000 on Y.
    EditXstart->SetText(FloatToStrDot(1e5));
    EditXstop->SetText(FloatToStrDot(1e9));
    EditYStart->SetText(FloatToStrDot(0.01));
    EditYStop->SetText(FloatToStrDot(10000));
    EditCursorX->SetText("");
    EditCursorY->SetText("");
    TabDisplayZdm->SetTabVisible(false);
    TabDisplayZ->SetCaption("Z(f)");
    StatusPassiveModeling->SetPanelText(0, "");
}

void TFormPassiveModel::ClosePassiveModel() {
    model_.reset();
    // side_ is detached before plot_ is reset, so it never points at a destroyed plot.
    if (side_) side_->Attach(nullptr);
    plot_.reset();
}

void TFormPassiveModel::sbCloseClick() {
    ClosePassiveModel();
    Close();
}

void TFormPassiveModel::EnsureModel() {
    // Only the first call creates the Passive; later calls keep the same model and its loaded
    // data.
    if (!model_) model_ = CreatePassive(true);
}
