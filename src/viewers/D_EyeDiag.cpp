/*
 * Builds the eye diagram window's controls in code, reads the eye probe's data and clock signals
 * from a simulator result file, folds the data on the recovered clock and draws the folded points
 * as a single curve on the window's own-canvas plot. The read signals sit in samples_ and
 * samplesFile_, while clock_, fold_, indicators_ and eyePresent_ hold the generated eye. frame_
 * and grid_ describe the plot window: FitWindow, UserWindow and the OwnCanvasControls callbacks
 * rewrite them, and UpdateGraph draws from them. UpdateOptions must run first, because it resets
 * all of this, picks the probe and reads the file. "Eye" then folds the signal, Clear drops only
 * the eye, and Close drops both the samples and the eye.
 */
#include "viewers/D_EyeDiag.h"

#include "platform/form_builder.h"
#include "platform/window_registry.h"
#include "plot/number_format.h"
#include "plot/own_canvas_interaction.h"
#include "schematic/extraction.h"
#include "schematic/symbol_kinds.h"
#include "schematic/tables.h"
#include "spice/netlist/netlist_writer.h"
#include "spice/run/simulation_command.h"
#include "spice/run/simulator_config.h"
#include "util/eng_number.h"
#include "util/file_io.h"
#include "viewers/D_DDP.h"

#include <QTimer>

namespace {

// The enabled eye probes of the schematic (second property "1"), in slot order,
// with the nodes of their pins after a fresh extraction.
std::vector<EyeProbe> SchematicEyeProbes() {
    // The extraction runs before any pin is read, so the node names taken below belong to the
    // current schematic.
    ExtractCircuit();
    std::vector<EyeProbe> probes;
    SchematicState& st = Sch();
    // Only eye-diagram symbols whose Props[2] is "1" are kept. A symbol with fewer than three pins
    // gets node "0" as its third node.
    for (const auto& [i, s] : ActiveRecords(st.Symbols, st.SymbolCount))
        if (s.Kind == skEyeDiagram && s.Props[2] == "1")
            probes.push_back({NetlistRun::Node(s, 1), NetlistRun::Node(s, 2),
                              s.PinCount >= 3 ? NetlistRun::Node(s, 3) : std::string("0")});
    return probes;
}

}  // namespace

TFormEyeDiag::TFormEyeDiag() : Form(nullptr, "FormEyeDiag") {
    SetCaption("Eye Diagram");
    SetPosition(plat::FormPosition::MainFormCenter);
    SetClientSize(1180, 713);

    StatusEyeDiag = new plat::StatusBar(this, "StatusEyeDiag");
    StatusEyeDiag->SetAlign(plat::Align::Bottom);
    StatusEyeDiag->SetHeight(22);
    StatusEyeDiag->SetSimplePanel(true);
    StatusEyeDiag->SetSimpleText("Hello");

    PanelCommand = new plat::Panel(this, "PanelCommand");
    PanelCommand->SetWidth(400);
    PanelCommand->SetAlign(plat::Align::Right);
    PanelEye = new plat::Panel(this, "PanelEye");
    PanelEye->SetAlign(plat::Align::Client);
    PaintBoxEyeDiag = new plat::PaintBox(PanelEye, "PaintBoxEyeDiag");
    PaintBoxEyeDiag->SetColor(plat::clWhite);
    PaintBoxEyeDiag->SetAlign(plat::Align::Client);
    // Every repaint goes through UpdateGraph, which also takes the frame size from the paint box.
    PaintBoxEyeDiag->OnPaint = [this] { UpdateGraph(); };
    // All drawing in UpdateGraph goes through this adapter on the paint box's canvas.
    port_ = std::make_unique<plat::CanvasPortAdapter>(PaintBoxEyeDiag->Canvas());

    plat::FormBuilder b(PanelCommand);
    GroupSource = b.Add<plat::GroupBox>("GroupSource", "Simulation Data Source", {4, 4, 392, 150});
    // The builder calls that follow place their controls inside GroupSource, until another On call
    // changes the parent.
    b.On(GroupSource);
    EditDataSimu = b.AddEdit("EditDataSimu", {8, 22, 340, 24});
    sbDataSimu = b.AddSpeedButton("sbDataSimu", "...", {352, 22, 30, 24}, [this] { sbDataSimuClick(); });
    b.AddLabel("LabelSignal", "Input Signal", {8, 58});
    ComboBoxChooseSignal = new plat::ComboBox(GroupSource, "ComboBoxChooseSignal", plat::ComboStyle::DropDownList);
    ComboBoxChooseSignal->SetBounds(110, 54, 150, 26);
    b.AddLabel("LabelClk", "Clock Freq. (MHz):", {8, 90});
    EditClk = b.AddEdit("EditClk", {130, 86, 80, 24});
    // The field only shows the clock frequency found by "Eye". Pressing Enter in it only redraws
    // the plot.
    EditClk->SetReadOnly(true);
    EditClk->OnKeyDown = [this](int& key, plat::ShiftState) {
        if (key == 13) UpdateGraph();
    };
    sbGenerateEye = b.AddSpeedButton("sbGenerateEye", "Eye", {8, 116, 80, 28}, [this] { sbGenerateEyeClick(); });
    SpeedButtonClear = b.AddSpeedButton("SpeedButtonClear", "Clear", {94, 116, 80, 28}, [this] { sbClearClick(); });
    SpeedButtonClear->setToolTip("Clear Spectral Data");
    sbSave = b.AddSpeedButton("sbSave", "Save", {180, 116, 80, 28}, [this] { sbSaveSimuClick(); });

    // The two axis groups, each with its two bound edits.
    struct AxisGroup {
        const char *name, *caption;
        int left;
        const char* labels[2][2];
        const char* editNames[2];
        plat::Edit** edits[2];
        const char* texts[2];
    };
    // The lefts 4 and 202 put the two groups side by side. Row i of a group has its label at y =
    // 26 + 30·i, so the second row's label sits at 56.
    const AxisGroup groups[] = {
        {"GroupX", "X axis", 4, {{"LabelXmin", "From (s) :"}, {"LabelXmax", "To (s) :"}}, {"EditXmin", "EditXmax"},
         {&EditXmin, &EditXmax}, {"0", "1.0"}},
        {"GroupY", "Y Axis", 202, {{"LabelYmax", "Max (V) :"}, {"LabelYmin", "Min (V) :"}}, {"EditYmax", "EditYmin"},
         {&EditYmax, &EditYmin}, {"1.0", "0"}},
    };
    for (const AxisGroup& g : groups) {
        // The parent is reset to the panel before each group is added, so the second group is not
        // nested inside the first.
        b.On(PanelCommand);
        b.On(b.Add<plat::GroupBox>(g.name, g.caption, {g.left, 160, 194, 84}));
        for (int i = 0; i < 2; ++i) {
            b.AddLabel(g.labels[i][0], g.labels[i][1], {8, 26 + 30 * i});
            *g.edits[i] = b.AddEdit(g.editNames[i], {90, 22 + 30 * i, 96, 24}, g.texts[i]);
        }
    }
    // The ladder, zoom and close controls that follow belong to the panel itself, not to the last
    // axis group.
    b.On(PanelCommand);
    // Scale ladder and shift buttons under each axis group.
    struct Button {
        plat::SpeedButton** button;
        const char *name, *caption, *hint;
        int left;
    };
    const Button buttons[] = {
        {&sbTimeSmall, "sbTimeSmall", "X -", "Larger X Scale", 4},
        {&sbTimeLarge, "sbTimeLarge", "X +", "Smaller X scale", 52},
        {&sbShiftLeft, "sbShiftLeft", "<", "Shift left", 100},
        {&sbShiftRight, "sbShiftRight", ">", "Shift right", 148},
        {&sbVoltLarge, "sbVoltLarge", "Y +", "Larger Y Scale", 202},
        {&sbVoltSmall, "sbVoltSmall", "Y -", "Smaller Y Scale", 250},
        {&sbShiftUp, "sbShiftUp", "Up", "Shift up", 298},
        {&sbShiftDown, "sbShiftDown", "Down", "Shift bottom", 346},
    };
    // y = 248 puts the buttons just under the groups, which span 160 to 244.
    for (const Button& bt : buttons) {
        *bt.button = b.AddSpeedButton(bt.name, bt.caption, {bt.left, 248, 46, 26});
        (*bt.button)->setToolTip(bt.hint);
    }
    b.AddLabel("LabelZoom", "Zoom:", {6, 288});
    sbzoomin = b.AddSpeedButton("sbzoomin", "Zoom In (x2)", {50, 282, 90, 26});
    sbzoomout = b.AddSpeedButton("sbzoomout", "Zoom Out (/2)", {144, 282, 90, 26});
    sbZoomCustom = b.AddSpeedButton("sbZoomCustom", "Zoom in custom", {238, 282, 100, 26});
    sbAutoFit = b.AddSpeedButton("sbAutoFit", "Auto Fit", {342, 282, 54, 26}, [this] { sbAutoFitClick(); });

    // The plot's edits, buttons and mouse on the frame and ladder steps held here.
    OwnCanvasControls::Setup s;
    s.Box = PaintBoxEyeDiag;
    // The controls change scaleStepX_ and scaleStepY_ through these pointers. This window sets
    // both back to 1 on refresh, on auto fit and after a failed drawing.
    s.X = {EditXmin, EditXmax, sbTimeLarge, sbTimeSmall, sbShiftLeft, sbShiftRight, &scaleStepX_, "Invalid time.",
           "From (s)", "To (s)"};
    s.Y = {EditYmin, EditYmax, sbVoltLarge, sbVoltSmall, sbShiftDown, sbShiftUp, &scaleStepY_,
           "Invalid amplitude.", "Min (V)", "Max (V)"};
    s.Zoom = {sbzoomin, sbzoomout, sbZoomCustom};
    // The getter and setter share frame_ with the controls, so zooms and typed bounds change the
    // same frame that UpdateGraph draws.
    s.Frame = [this] { return frame_; };
    s.SetFrame = [this](const OwnCanvasFrame& f) { frame_ = f; };
    s.Redraw = [this] { UpdateGraph(); };
    // The two axis flags are ignored: the grid steps of both axes are recomputed from the new
    // window.
    s.UserWindow = [this](bool, bool) { UserWindow(); };
    s.Status = OwnCanvasStatusLine(StatusEyeDiag);
    s.ReportZoomOut = false;
    // The controls learn from eyePresent_ whether an eye curve is on the plot.
    s.HasCurves = [this] { return eyePresent_; };
    s.RedrawBeforeMeasure = true;
    s.PointText = OwnCanvasPointText;
    s.ReadOutRightOffset = 10;
    controls_ = std::make_unique<OwnCanvasControls>(std::move(s));

    b.AddLabel("LabelSI", "Signal integrity indicators", {6, 316});
    StringGridSI = new plat::StringGrid(PanelCommand, "StringGridSI");
    StringGridSI->SetBounds(4, 336, 392, 250);
    StringGridSI->SetDefaultRowHeight(20);
    sbClose = b.AddSpeedButton("sbClose", "Close", {316, 594, 80, 28}, [this] { sbCloseClick(); });

    OpenDialogEyeDiagfile.Filter = ".txt|*.txt|.raw|*.raw";
    SaveDialogEyeDiag.Filter = ".txt|*.txt";
    ShowIndicatorTable(EmptyEyeIndicatorTable());
}

void TFormEyeDiag::SetStatus(const std::string& text) { StatusEyeDiag->SetSimpleText(text); }

void TFormEyeDiag::ShowIndicatorTable(const EyeIndicatorTable& t) {
    // The grid is fixed at 12 rows by 5 columns, matching the table's Cells.
    StringGridSI->SetRowCount(12);
    StringGridSI->SetColCount(5);
    for (int r = 0; r < 12; ++r)
        for (int c = 0; c < 5; ++c) StringGridSI->SetCells(c, r, t.Cells[r][c]);
    // Each column as wide as its widest text.
    for (int c = 0; c < 5; ++c) {
        // Each column takes its widest text's pixel width plus 12. A widest text of 80 pixels
        // gives a column 92 pixels wide.
        int width = 0;
        for (int r = 0; r < 12; ++r)
            width = std::max(width, StringGridSI->fontMetrics().horizontalAdvance(QString::fromStdString(t.Cells[r][c])));
        StringGridSI->SetColWidths(c, width + 12);
    }
}

void TFormEyeDiag::UpdateOptions(const std::string& myfileName) {
    UpdateOptionsWithProbes(myfileName, SchematicEyeProbes());
}

void TFormEyeDiag::UpdateOptionsWithProbes(const std::string& myfileName, const std::vector<EyeProbe>& probes) {
    // Everything held from an earlier opening is cleared before the probe is chosen and the file
    // is read.
    eyePresent_ = false;
    samples_ = {};
    samplesFile_.clear();
    ComboBoxChooseSignal->Items().Clear();
    EditDataSimu->SetText("");
    EditClk->SetText("");
    SetStatus("");
    // The probe must be chosen first, because ReadSamples reads the file through probe_.
    probe_ = ChooseEyeProbe(probes);
    const std::string& simulator = SimSettings().SimulatorName;
    // Index 2 is the ".raw" entry of the filter set in the constructor, so LTSpice opens on .raw
    // files and the other simulators on .txt files.
    OpenDialogEyeDiagfile.FilterIndex = simulator == SimLTSpice ? 2 : 1;
    // A non-empty answer means the file is not read now; the answer becomes the status text.
    const std::string busy = ResultStillWritten(myfileName);
    // Only these three simulators' result files are read. For any other simulator the window opens
    // empty.
    if (busy.empty() && !myfileName.empty() && FileExists(myfileName) &&
        (simulator == SimWinSpice || simulator == SimNgspice || simulator == SimLTSpice)) {
        EditDataSimu->SetText(myfileName);
        ReadSamples(myfileName);
    }
    if (!busy.empty()) SetStatus(busy);
    // The probe warning is added after whatever status is already shown, whether the busy message
    // or the read result.
    if (!probe_.Warning.empty()) SetStatus(StatusEyeDiag->SimpleText() + " " + probe_.Warning);
    ShowIndicatorTable(EmptyEyeIndicatorTable());
    // With eyePresent_ false at this point, FitWindow sets the window to -1 .. 1 on both axes.
    scaleStepX_ = scaleStepY_ = 1;
    controls_->ForgetZoom();
    FitWindow();
    UpdateGraph();
}

void TFormEyeDiag::ReadSamples(const std::string& fileName) {
    // This only picks the wording of the failure message. For example, "out.raw" is reported as an
    // invalid .raw file.
    const bool raw = fileName.size() >= 4 && (fileName.substr(fileName.size() - 4) == ".raw" ||
                                              fileName.substr(fileName.size() - 4) == ".RAW");
    // Without a found probe the file is not opened at all, and the read is treated as a failure.
    EyeSamples read = probe_.Found ? ReadEyeSamples(fileName, probe_.Probe) : EyeSamples{};
    // On failure, samples_, samplesFile_, the combo box and the file field keep their earlier
    // contents; KeptNote tells the user so.
    if (!read.Found) {
        SetStatus((!read.Refusal.empty()
                       ? read.Refusal + " No eye diagram is drawn from " + fileName + "."
                       : fileName + (raw ? " is not a valid .raw file" : " is not a valid .txt file") +
                             " or does not contain results of eye diagram analysis.") +
                  KeptNote());
        return;
    }
    samples_ = std::move(read);
    samplesFile_ = fileName;
    EditDataSimu->SetText(fileName);
    ComboBoxChooseSignal->Items().Clear();
    // The combo box holds only the chosen probe's signal.
    ComboBoxChooseSignal->Items().Add(EyeSignalText(probe_.Probe));
    ComboBoxChooseSignal->SetItemIndex(0);
    SetStatus(fileName + " read. 1 signals found");
}

void TFormEyeDiag::sbDataSimuClick() {
    if (!OpenDialogEyeDiagfile.Execute()) return;
    const std::string name = OpenDialogEyeDiagfile.FileName;
    // A missing file is reported and nothing is read, so the earlier signal stays.
    if (!FileExists(name)) {
        SetStatus(name + " not found." + KeptNote());
        return;
    }
    ReadSamples(name);
}

std::string TFormEyeDiag::KeptNote() const {
    // A file that gives no samples leaves the signal, its eye and the file
    // field as they were, so that the three still go together.
    return samplesFile_.empty() ? "" : " The signal of " + samplesFile_ + " and its eye are kept.";
}

void TFormEyeDiag::sbGenerateEyeClick() {
    // Clearing first means that a failed extraction leaves no eye on the plot and an empty table.
    sbClearClick();
    if (!samples_.Found) {
        SetStatus("No eye diagram signals found. Extraction aborted !");
        return;
    }
    const EyeClock clock = ExtractEyeClock(samples_.Time, samples_.Clock);
    const EyeFold fold = FoldEye(samples_.Time, samples_.Data, clock);
    // When no trace is folded, clock_ and fold_ keep their earlier values, but eyePresent_ is
    // already false from the clear.
    if (fold.Traces == 0) {
        SetStatus("Eye diagram extraction failed. Not enough clock period detected. You should increase the "
                  "simulation time.");
        return;
    }
    clock_ = clock;
    fold_ = fold;
    EditClk->SetText(EyeClockFrequencyText(clock_.Period));
    eyePresent_ = true;
    curveName_ = "Sim. - " + ComboBoxChooseSignal->Text();
    // The plot is fitted and drawn before the indicators are computed. A status from the table
    // replaces the success message.
    FitWindow();
    UpdateGraph();
    SetStatus("Eye diagram extraction succeeded: " + std::to_string(fold_.Traces) + " overlapped signal bits.");
    // The indicators use the folded points, the clock period and the fold's bounds, together with
    // the raw time and data samples.
    indicators_ = ComputeEyeIndicators(fold_.Points, clock_.Period, FoldBounds(fold_.Points), samples_.Time,
                                       samples_.Data);
    const EyeIndicatorTable table = EyeIndicatorTableOf(indicators_, clock_.Period);
    ShowIndicatorTable(table);
    if (!table.Status.empty()) SetStatus(table.Status);
}

void TFormEyeDiag::sbClearClick() {
    eyePresent_ = false;
    // Any zoom that is in progress is ended before the eye is dropped.
    controls_->StopZoom();
    ShowIndicatorTable(EmptyEyeIndicatorTable());
    UpdateGraph();
}

void TFormEyeDiag::sbAutoFitClick() {
    controls_->StopZoom();
    scaleStepX_ = scaleStepY_ = 1;
    FitWindow();
    UpdateGraph();
}

// The automatic window of the held eye (-1 .. 1 on both axes without one).
void TFormEyeDiag::FitWindow() {
    // OwnCanvasAutoAxis gives each axis its bounds and grid step. The edits then show the fitted
    // bounds, X in engineering form and Y with two decimals, so 0.5 appears as "0.50".
    const EyeBounds b = FoldBounds(eyePresent_ ? fold_.Points : std::vector<Point2DType>{});
    const OwnCanvasAxis x = OwnCanvasAutoAxis(b.Min.x, b.Max.x), y = OwnCanvasAutoAxis(b.Min.y, b.Max.y);
    frame_.Xmin = x.Min, frame_.Xmax = x.Max, frame_.Ymin = y.Min, frame_.Ymax = y.Max;
    grid_ = {x.Step, y.Step};
    EditXmin->SetText(FormatEngValue(x.Min, 2));
    EditXmax->SetText(FormatEngValue(x.Max, 2));
    EditYmin->SetText(FormatRealWithPattern("%.2f", y.Min));
    EditYmax->SetText(FormatRealWithPattern("%.2f", y.Max));
}

void TFormEyeDiag::UserWindow() {
    // Each grid step follows only the span of its axis, so a typed or zoomed window gets a grid
    // that matches its size.
    grid_ = {OwnCanvasGridStep(frame_.Xmax - frame_.Xmin), OwnCanvasGridStep(frame_.Ymax - frame_.Ymin)};
    UpdateGraph();
}

void TFormEyeDiag::UpdateGraph() {
    // The size is taken from the paint box before every drawing, so a resized window is drawn at
    // its new size.
    frame_.Width = PaintBoxEyeDiag->width();
    frame_.Height = PaintBoxEyeDiag->height();
    std::vector<OwnCanvasCurve> curves;
    // The curve points into fold_.Points, so fold_ must stay unchanged while the plot is drawn.
    if (eyePresent_)
        curves.push_back({fold_.Points.data(), static_cast<int>(fold_.Points.size()), EyeCurveColors[0], curveName_});
    port_->SetPenColor(plat::clBlack);
    port_->SetPenWidth(1);
    // A false return marks a scale problem: the ladder steps are reset and a warning is scheduled.
    if (DrawOwnCanvasPlot(*port_, frame_, grid_, curves, EyePlotStyle())) return;
    scaleStepX_ = scaleStepY_ = 1;
    // The message waits until the drawing has ended; once per scale problem.
    if (scaleMessagePending_) return;
    scaleMessagePending_ = true;
    // The zero-delay timer shows the box after the paint has finished. The flag is cleared inside
    // it, so a later scale problem can warn again.
    QTimer::singleShot(0, this, [this] {
        scaleMessagePending_ = false;
        plat::MessageBox("Scale Problem", "Warning", MB_OKCANCEL | MB_ICONQUESTION);
    });
}

void TFormEyeDiag::sbSaveSimuClick() {
    if (!eyePresent_) {
        SetStatus("No eye diagram to save: choose a signal and press \"Eye\" first.");
        return;
    }
    if (!SaveDialogEyeDiag.Execute()) return;
    // The existence check and the write both use the name FoldedEyeFileName derives from the
    // chosen name, not the chosen name itself.
    const std::string name = FoldedEyeFileName(SaveDialogEyeDiag.FileName);
    if (FileExists(name) &&
        plat::MessageBox("This file already exist. Will you overwrite it?", "Warning",
                         MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
        return;
    // The text pairs the schematic's current file name with the folded eye points.
    WriteTextFileAtomic(name, FoldedEyeFileText(Sch().CurrentFileName, fold_));
    SetStatus("Eye diagram data saved in " + name);
}

void TFormEyeDiag::sbCloseClick() {
    // Closing drops both the samples and the eye, so the next opening depends on UpdateOptions to
    // read them again.
    samples_ = {};
    fold_ = {};
    eyePresent_ = false;
    Close();
}

void OpenEyeDiagramWindow() {
    // "FormEyeDiag" is the name the constructor gives this window. When no such window is
    // registered, nothing happens.
    TFormEyeDiag* w = plat::Registry().Get<TFormEyeDiag>("FormEyeDiag");
    if (!w) return;
    // The window opens on the same result file as the transient window.
    w->UpdateOptions(TransientResultFile());
    w->ShowModal();
}
