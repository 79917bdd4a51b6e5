/*
 * Builds the two-loop inductance window in code and drives its two computations. Compute reads
 * both loops' fields through ReadLoop into one FieldReader and refuses bad geometry. It then runs
 * ComputeTwoLoops inside RunWithProgress, which disables the action buttons, shows Cancel and
 * turns a Cancel click into a false return from the progress callback. Plot does the same for
 * RunLoopSweep, keeps the result in sweep_ with the names that produced it, and redraws graph_
 * through side_; Save writes that kept table. Close releases the loop records and graph_, and
 * UpdateOptions restores them and resets the page before reuse.
 */
#include "nearfield/loops/D_LoopCalc.h"

#include "platform/application.h"
#include "platform/dialogs.h"
#include "platform/form_builder.h"
#include "plot/Graph2D.h"
#include "plot/ui/D_Graph2D.h"
#include "plot/ui/frequency_plot_kit.h"
#include "util/eng_number.h"
#include "util/field_reader.h"
#include "util/file_io.h"
#include "util/text_words.h"

#include <chrono>

namespace {

// Name of the single curve on graph_; LaunchParamAnalysis removes and recreates it on each sweep,
// so only the latest sweep is drawn.
constexpr const char* kSimu = "Simu";

// Applies the call to every control in the pack through a fold expression; callers write
// ::SetVisible and ::SetEnabled so these helpers are found and not the form's own member functions
// of the same name.
template <class... C>
void SetVisible(bool visible, C*... controls) {
    (controls->SetVisible(visible), ...);
}
template <class... C>
void SetEnabled(bool enabled, C*... controls) {
    (controls->SetEnabled(enabled), ...);
}

}  // namespace

TFormLoopCalc::TFormLoopCalc() : Form(nullptr, "FormLoopCalc") {
    SetCaption("Loop Calculator");
    SetPosition(plat::FormPosition::MainFormCenter);
    SetClientSize(960, 500);

    StatusBarLoop = new plat::StatusBar(this, "StatusBarLoop");
    StatusBarLoop->SetAlign(plat::Align::Bottom);
    StatusBarLoop->SetSimplePanel(true);

    plat::FormBuilder b(this);
    PageControlLoops = b.Add<plat::PageControl>("PageControlLoops", {8, 8, 456, 420});
    TabTwoLoops = new plat::TabSheet(PageControlLoops, "TabTwoLoops", "Two Loops with any shape");
    b.On(TabTwoLoops);
    b.AddLabel("LabelLoop1", "Loop 1", {112, 8, 100, 18})->SetFontStyle(true);
    b.AddLabel("LabelLoop2", "Loop 2", {334, 8, 100, 18})->SetFontStyle(true);
    // One column of fields per loop: its labels on the left of its edits.
    struct Column {
        // Each entry holds the address of a member pointer, so the shared loop below stores each
        // created control straight into that loop's member.
        plat::ComboBox** shape;
        plat::Label **w, **h;
        plat::Edit **ew, **eh, **wire, **xc, **yc, **zc, **theta, **phi;
        // Default Zc text: loop 2 starts 10 mm above loop 1, at the same Xc and Yc and the same 10
        // mm diameter, so the two loops do not start in the same place.
        const char* zDefault;
    } columns[2] = {{&ComboBoxShapeLoop1, &LabelWLoop1, &LabelHLoop1, &EditWLoop1, &EditHloop1, &EditWireDiamLoop1,
                     &EditXcLoop1, &EditYcLoop1, &EditZcLoop1, &EditThetaLoop1, &EditPhiLoop1, "0"},
                    {&ComboBoxShapeLoop2, &LabelWLoop2, &LabelHLoop2, &EditWLoop2, &EditHloop2, &EditWireDiamLoop2,
                     &EditXcLoop2, &EditYcLoop2, &EditZcLoop2, &EditThetaLoop2, &EditPhiLoop2, "10"}};
    for (int c = 0; c < 2; ++c) {
        const Column& col = columns[c];
        const std::string n = std::to_string(c + 1);
        // Column offsets: for c = 0 labels at x = 8 and edits at 112, for c = 1 labels at 230 and
        // edits at 334, under the "Loop 1" and "Loop 2" headings.
        const int lx = 8 + 222 * c, ex = lx + 104;
        // Rows run from y = 32 in steps of 30: shape 32, width 62, height 92 and so on to phi 272,
        // so the ground check box at 304 sits just below.
        int y = 32;
        // Adds one label and edit at the current y, then moves y down 30. keepLabel is given only
        // for the width and height rows, because ShapeChanged relabels or hides those labels and
        // ReadLoop uses their captions as field names.
        const auto row = [&](const std::string& label, const std::string& caption, const std::string& edit,
                             const std::string& text, plat::Label** keepLabel = nullptr) {
            plat::Label* l = b.AddLabel(label, caption, {lx, y + 4, 100, 18});
            if (keepLabel) *keepLabel = l;
            plat::Edit* e = b.AddEdit(edit, {ex, y, 100, 24}, text);
            y += 30;
            return e;
        };
        b.AddLabel("LabelShapeLoop" + n, "Shape", {lx, y + 4, 100, 18});
        *col.shape = b.Add<plat::ComboBox>("ComboBoxShapeLoop" + n, {ex, y, 100, 24});
        (*col.shape)->SetStyle(plat::ComboStyle::DropDownList);
        (*col.shape)->Items().Add("Circular");
        (*col.shape)->Items().Add("Rectangular");
        (*col.shape)->OnChange = [this, c] { ShapeChanged(c + 1); };
        y += 30;
        *col.ew = row("LabelWLoop" + n, "Loop diameter", "EditWLoop" + n, "10", col.w);
        *col.eh = row("LabelHLoop" + n, "Loop height", "EditHloop" + n, "10", col.h);
        *col.wire = row("LabelWireDiamLoop" + n, "Wire diam. (mm)", "EditWireDiamLoop" + n, "0.5");
        *col.xc = row("LabelXcLoop" + n, "Xc (mm)", "EditXcLoop" + n, "0");
        *col.yc = row("LabelYcLoop" + n, "Yc (mm)", "EditYcLoop" + n, "0");
        *col.zc = row("LabelZcLoop" + n, "Zc (mm)", "EditZcLoop" + n, col.zDefault);
        *col.theta = row("LabelThetaLoop" + n, "Theta (\u00b0)", "EditThetaLoop" + n, "0");
        *col.phi = row("LabelPhiLoop" + n, "Phi (\u00b0)", "EditPhiLoop" + n, "0");
    }
    CheckBoxGnd = b.AddCheck("CheckBoxGnd", "Ground Plane at z=0 ? (loops must be placed above gnd)",
                             {8, 304, 436, 22});
    LabelErrorGnd = b.AddLabel("LabelErrorGnd", "", {8, 330, 436, 18});
    LabelErrorGnd->SetFontColor(plat::clRed);
    LabelErrorGnd->SetFontStyle(true);
    EditTwoLoopMutual = b.AddLabelledEdit("LabelTwoLoopMutual", "M12 (nH)", 8, "EditTwoLoopMutual", {66, 356, 80, 24});
    EditL11 = b.AddLabelledEdit("LabelL11", "L11 (nH)", 154, "EditL11", {210, 356, 80, 24});
    EditL22 = b.AddLabelledEdit("LabelL22", "L22 (nH)", 298, "EditL22", {354, 356, 80, 24});
    // The three results are written only by LaunchComputeM12GeneralCase.
    for (plat::Edit* e : {EditTwoLoopMutual, EditL11, EditL22}) e->SetReadOnly(true);

    b.On(this);
    ButtonCompute = b.AddButton("ButtonCompute", "Compute", {8, 436, 100, 28}, [this] { ButtonComputeClick(); });
    ButtonClose = b.AddButton("ButtonClose", "Close", {116, 436, 100, 28}, [this] { ButtonCloseClick(); });
    // Only sets the flag: the progress callback in RunWithProgress returns false on its next
    // report, and the computation then throws LoopCancelled.
    sbCancel = b.AddSpeedButton("sbCancel", "Cancel", {224, 436, 80, 28}, [this] { cancelRequested_ = true; });
    sbCancel->SetVisible(false);

    PanelParam = b.Add<plat::Panel>("PanelParam", {472, 8, 480, 460});
    b.On(PanelParam);
    PaintBoxGraph = b.Add<plat::PaintBox>("PaintBoxGraph", {4, 4, 472, 300});
    PaintBoxGraph->SetColor(plat::clWhite);
    // side_ draws onto the paint box; graph_ is created and attached to it later, by
    // UpdateOptions.
    side_ = std::make_unique<D_Graph2D>(*PaintBoxGraph);
    LabelXgraph = b.AddLabel("LabelXgraph", "", {8, 310, 220, 18});
    LabelYgraph = b.AddLabel("LabelYgraph", "", {240, 310, 220, 18});
    // graph_ is fetched through the lambda at each use, since UpdateOptions replaces it and Close
    // resets it.
    ChainCursorReadouts(PaintBoxGraph, [this] { return graph_.get(); }, LabelXgraph, LabelYgraph);
    b.AddLabel("LabelParamIn", "In parameter", {8, 340, 90, 18});
    ComboBoxParamIn = b.Add<plat::ComboBox>("ComboBoxParamIn", {100, 336, 150, 24});
    ComboBoxParamIn->SetStyle(plat::ComboStyle::DropDownList);
    b.AddLabel("LabelParamOut", "Out parameter", {8, 370, 90, 18});
    ComboBoxParamOut = b.Add<plat::ComboBox>("ComboBoxParamOut", {100, 366, 150, 24});
    ComboBoxParamOut->SetStyle(plat::ComboStyle::DropDownList);
    for (const char* o : {"L11", "L22", "M12"}) ComboBoxParamOut->Items().Add(o);
    // Index 2 selects M12 as the default output.
    ComboBoxParamOut->SetItemIndex(2);
    EditParamMin = b.AddLabelledEdit("LabelParamMin", "Min. value", 264, "EditParamMin", {370, 336, 90, 24}, "5");
    EditParamMax = b.AddLabelledEdit("LabelParamMax", "Max. value", 264, "EditParamMax", {370, 366, 90, 24}, "15");
    EditParamNbPts =
        b.AddLabelledEdit("LabelParamNbPts", "Nb of pts (<100)", 264, "EditParamNbPts", {370, 396, 90, 24}, "11");
    sbPlotParamAnalysis =
        b.AddSpeedButton("sbPlotParamAnalysis", "Plot", {8, 400, 80, 26}, [this] { sbPlotParamAnalysisClick(); });
    sbSaveParamAnalysis =
        b.AddSpeedButton("sbSaveParamAnalysis", "Save", {96, 400, 80, 26}, [this] { sbSaveParamAnalysisClick(); });
    // Shown only when the last sweep reports Failed.
    LabelErrorParam = b.AddLabel("LabelErrorParam", kLoopSweepGroundError, {8, 434, 250, 18});
    LabelErrorParam->SetFontColor(plat::clRed);
    LabelErrorParam->SetFontStyle(true);

    SaveDialogLoop.Filter = "Text File (*.txt)|*.txt";
    SaveDialogLoop.DefaultExt = "*.txt";
    SaveDialogLoop.FileName = "*.txt";

    // UpdateOptions uses side_ and the combo boxes, so it must run after all of them are made
    // above.
    UpdateOptions();
    loop1_ = std::make_unique<Loop_Type>();
    loop2_ = std::make_unique<Loop_Type>();
}

// graph_ is declared after side_ and is therefore destroyed first; detaching here keeps side_ from
// pointing at a destroyed graph.
TFormLoopCalc::~TFormLoopCalc() { side_->Attach(nullptr); }

void TFormLoopCalc::UpdateOptions() {
    PageControlLoops->SetActivePage(TabTwoLoops);
    // Index 0 is Circular, so both loops start round, with their height rows hidden.
    for (plat::ComboBox* c : {ComboBoxShapeLoop1, ComboBoxShapeLoop2}) c->SetItemIndex(0);
    for (plat::Label* l : {LabelWLoop1, LabelWLoop2}) l->SetCaption("Loop diameter");
    ::SetVisible(false, LabelHLoop1, LabelHLoop2, EditHloop1, EditHloop2, LabelErrorGnd, LabelErrorParam);
    UpdateComboBoxParamAnalysis();
    // The loop records come back after "Close" released them.
    if (!loop1_) loop1_ = std::make_unique<Loop_Type>();
    if (!loop2_) loop2_ = std::make_unique<Loop_Type>();
    // The old graph is detached before make_unique replaces it, because that assignment destroys
    // the old Graph2D while side_ would still point at it; the new graph is attached after.
    side_->Attach(nullptr);
    graph_ = std::make_unique<Graph2D>(side_.get(), 1);
    side_->Attach(graph_.get());
    SetToolPlotDefaults(*graph_, "suffix_1", "suffix_2");
    graph_->UpdateGraph();
    LabelXgraph->SetCaption("");
    LabelYgraph->SetCaption("");
}

void TFormLoopCalc::ShapeChanged(int loop) {
    // Index 1 is Rectangular: the first field becomes the width and the height row shows. Index 0
    // gives the diameter caption and hides the height.
    const bool rect = (loop == 1 ? ComboBoxShapeLoop1 : ComboBoxShapeLoop2)->ItemIndex() == 1;
    (loop == 1 ? LabelWLoop1 : LabelWLoop2)->SetCaption(rect ? "Loop width" : "Loop diameter");
    (loop == 1 ? LabelHLoop1 : LabelHLoop2)->SetVisible(rect);
    (loop == 1 ? EditHloop1 : EditHloop2)->SetVisible(rect);
    // The sweepable parameters depend on both shapes, so the In list is rebuilt, which also resets
    // its selection.
    UpdateComboBoxParamAnalysis();
}

void TFormLoopCalc::ComboBoxShapeLoop1Change() { ShapeChanged(1); }
void TFormLoopCalc::ComboBoxShapeLoop2Change() { ShapeChanged(2); }

LoopGeometry TFormLoopCalc::ReadLoop(int loop, FieldReader& fields) const {
    const bool one = loop == 1;
    // Each field is named as the sweep names the parameters: "Loop1 Xc (mm)".
    const std::string prefix = one ? "Loop1 " : "Loop2 ";
    const auto read = [&](const std::string& caption, const plat::Edit* edit) {
        return fields.Number(edit->Text(), prefix + caption);
    };
    LoopGeometry g;
    // Positions are typed in mm and stored in metres: Xc "5" gives 0.005.
    g.Centre = {read("Xc (mm)", one ? EditXcLoop1 : EditXcLoop2) * 0.001,
                read("Yc (mm)", one ? EditYcLoop1 : EditYcLoop2) * 0.001,
                read("Zc (mm)", one ? EditZcLoop1 : EditZcLoop2) * 0.001};
    g.Theta = read("Theta (\u00b0)", one ? EditThetaLoop1 : EditThetaLoop2) * kLoopDegToRad;
    g.Phi = read("Phi (\u00b0)", one ? EditPhiLoop1 : EditPhiLoop2) * kLoopDegToRad;
    g.Rectangular = (one ? ComboBoxShapeLoop1 : ComboBoxShapeLoop2)->ItemIndex() == 1;
    // The width or diameter is named by its label's current caption, so a refusal reads "Loop1
    // Loop width" for a rectangle and "Loop1 Loop diameter" for a circle.
    g.W_mm = read((one ? LabelWLoop1 : LabelWLoop2)->Caption(), one ? EditWLoop1 : EditWLoop2);
    // The height is read only for a rectangle, so a hidden height field of a circular loop is
    // never refused.
    if (g.Rectangular) g.H_mm = read((one ? LabelHLoop1 : LabelHLoop2)->Caption(), one ? EditHloop1 : EditHloop2);
    g.Dw_mm = read("Wire diam. (mm)", one ? EditWireDiamLoop1 : EditWireDiamLoop2);
    return g;
}

bool TFormLoopCalc::RunWithProgress(const std::string& what,
                                    const std::function<void(const LoopProgress&)>& run) {
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    // Cleared at each start so a Cancel left from an earlier run does not stop this one.
    cancelRequested_ = false;
    // running_ makes the Launch and Save handlers return at once if ProcessMessages below delivers
    // their clicks mid-run.
    running_ = true;
    // Its destructor re-enables the buttons and hides Cancel on every exit: the normal return, the
    // cancelled return, and any other exception leaving run.
    struct Restore {
        TFormLoopCalc& w;
        ~Restore() {
            w.running_ = false;
            w.sbCancel->SetVisible(false);
            ::SetEnabled(true, w.ButtonCompute, w.ButtonClose, w.sbPlotParamAnalysis, w.sbSaveParamAnalysis);
        }
    } restore{*this};
    ::SetEnabled(false, ButtonCompute, ButtonClose, sbPlotParamAnalysis, sbSaveParamAnalysis);
    sbCancel->SetVisible(true);
    StatusBarLoop->SetSimpleText(what);
    const LoopProgress progress = [&](double done) {
        const auto now = Clock::now();
        // Reports at most every 50 ms. ProcessMessages is what lets a Cancel click reach sbCancel
        // during the computation.
        if (now - last >= std::chrono::milliseconds(50)) {
            last = now;
            // done is a fraction; 0.437 shows "43 % done." because the cast truncates.
            StatusBarLoop->SetSimpleText(what + " " + std::to_string(static_cast<int>(done * 100)) + " % done.");
            plat::ProcessMessages();
        }
        // Returned on every call, throttled or not, so a cancel is seen at the computation's next
        // report.
        return !cancelRequested_;
    };
    try {
        run(progress);
    } catch (const LoopCancelled&) {
        StatusBarLoop->SetSimpleText(what + " cancelled.");
        // Callers return without touching their results when this is false.
        return false;
    }
    StatusBarLoop->SetSimpleText("");
    return true;
}

void TFormLoopCalc::ButtonComputeClick() { LaunchComputeM12GeneralCase(); }

void TFormLoopCalc::LaunchComputeM12GeneralCase() {
    if (running_) return;
    FieldReader fields;
    const LoopGeometry g1 = ReadLoop(1, fields), g2 = ReadLoop(2, fields);
    // Unreadable fields go to the status bar, and nothing is meshed.
    if (!fields.Ok()) {
        StatusBarLoop->SetSimpleText(fields.Error());
        return;
    }
    // A geometry refusal shows a message box for the first bad loop only, before the loop records
    // are meshed.
    for (int n : {1, 2}) {
        const std::string refusal = LoopGeometryError(n == 1 ? g1 : g2, n);
        if (refusal.empty()) continue;
        plat::MessageBox(refusal, "Error", MB_OK | MB_ICONERROR);
        return;
    }
    TwoLoopResult r;
    // ComputeTwoLoops meshes into loop1_ and loop2_ and splits the progress into thirds (M12, L11,
    // L22), so the status counts from 0 to 100 % once over all three sums.
    if (!RunWithProgress("Computing the inductances:", [&](const LoopProgress& p) {
            r = ComputeTwoLoops(*loop1_, *loop2_, g1, g2, CheckBoxGnd->Checked(), p);
        }))
        return;
    // A placement refusal comes back in r.Error (loops connected, or a loop not above the ground
    // plane) and is shown in red.
    LabelErrorGnd->SetVisible(!r.Error.empty());
    LabelErrorGnd->SetCaption(r.Error);
    EditTwoLoopMutual->SetText(FormatFixed(r.M12, 3));
    EditL11->SetText(FormatFixed(r.L11, 3));
    EditL22->SetText(FormatFixed(r.L22, 3));
}

void TFormLoopCalc::ButtonCloseClick() {
    // After this, LoopsAllocated is false and Graph returns null until UpdateOptions runs;
    // LaunchParamAnalysis checks graph_ for this case.
    loop1_.reset();
    loop2_.reset();
    side_->Attach(nullptr);
    graph_.reset();
    Close();
}

void TFormLoopCalc::UpdateComboBoxParamAnalysis() {
    ComboBoxParamIn->Items().Clear();
    for (const std::string& s :
         LoopSweepParameters(ComboBoxShapeLoop1->ItemIndex() == 1, ComboBoxShapeLoop2->ItemIndex() == 1))
        ComboBoxParamIn->Items().Add(s);
    // The selection returns to kLoopSweepDefaultParameter whenever the list is rebuilt.
    ComboBoxParamIn->SetItemIndex(kLoopSweepDefaultParameter);
}

void TFormLoopCalc::sbPlotParamAnalysisClick() { LaunchParamAnalysis(); }

void TFormLoopCalc::LaunchParamAnalysis() {
    if (running_ || !graph_) return;
    // A field that cannot be read stops the sweep before anything changes: the
    // plot keeps its curve and "Save" the table it was drawn from.
    FieldReader fields;
    const LoopGeometry g1 = ReadLoop(1, fields), g2 = ReadLoop(2, fields);
    const std::string name = ComboBoxParamIn->Text(), output = ComboBoxParamOut->Text();
    const double min = fields.Number(EditParamMin->Text(), "Min. value");
    const double max = fields.Number(EditParamMax->Text(), "Max. value");
    // Compares min with max; a refusal is collected in fields like an unreadable number.
    fields.Ordered(min, max, "Min. value", "Max. value");
    // Parses the point count into np; its refusal is also collected in fields.
    const int np = LoopSweepCount(EditParamNbPts->Text(), fields);
    if (!fields.Ok()) {
        StatusBarLoop->SetSimpleText(fields.Error());
        return;
    }
    LoopSweepResult r;
    if (!RunWithProgress("Sweep:", [&](const LoopProgress& p) {
            r = RunLoopSweep(g1, g2, CheckBoxGnd->Checked(), name, output, min, max, np, p);
        }))
        return;
    // The result and both names are kept together, so Save writes the names that produced the
    // table even if the combo boxes change afterwards.
    sweep_ = std::move(r);
    sweepName_ = name;
    sweepOutput_ = output;
    LabelErrorParam->SetVisible(sweep_.Failed);
    // On failure sweep_ holds the failed result, so Save refuses, while the graph still shows the
    // previous curve.
    if (sweep_.Failed) return;
    graph_->RemoveCourbe(kSimu, 1);
    graph_->CreateCourbe(kSimu);
    // Each point is (Shown[i], Results[i]) for i below Np.
    for (int i = 0; i < sweep_.Np; ++i)
        graph_->AddPointSource({sweep_.Shown[static_cast<std::size_t>(i)], sweep_.Results[static_cast<std::size_t>(i)]},
                               kSimu, 1);
    UpdataSweepParamAnalysisUnit();
    graph_->SetWindowBornes();
    graph_->FillGraphVTSimu(1);
    graph_->RedrawWithDefaultOptions();
    PaintBoxGraph->Invalidate();
}

void TFormLoopCalc::UpdataSweepParamAnalysisUnit() {
    if (!graph_) return;
    // The X axis takes the parameter name, such as "Loop1 Xc (mm)"; the Y axis takes the output
    // with its unit, such as "M12 (nH)".
    graph_->LabelXAxis = sweepName_;
    graph_->LabelYAxis = sweepOutput_ + " (nH)";
}

void TFormLoopCalc::sbSaveParamAnalysisClick() {
    if (running_) return;
    // Np == 0 means no sweep has run yet.
    if (sweep_.Failed || sweep_.Np == 0) {
        StatusBarLoop->SetSimpleText(sweep_.Failed ? "Nothing to save: the last sweep stopped on a loop below the ground plane."
                                                   : "Nothing to save: press \"Plot\" to sweep first.");
        return;
    }
    const std::string file = plat::ChooseFileToWrite(SaveDialogLoop, [](const std::string& chosen) {
        // A name that exists is kept as chosen; any other name has its extension replaced by .txt.
        return FileExists(chosen) ? chosen : StripExtension(chosen) + ".txt";
    });
    // An empty name writes nothing.
    if (!file.empty()) SaveParamAnalysisResult(file);
}

void TFormLoopCalc::SaveParamAnalysisResult(const std::string& FileName) {
    // The kept sweep names take priority; the combo texts are used only when no sweep has set
    // them.
    const std::string name = sweepName_.empty() ? ComboBoxParamIn->Text() : sweepName_;
    const std::string output = sweepOutput_.empty() ? ComboBoxParamOut->Text() : sweepOutput_;
    WriteTextFileAtomic(FileName, LoopSweepTable(name, output, sweep_));
}
