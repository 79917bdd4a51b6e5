// The power-ground plane window's third page, "Solver configuration": model
// order, frequency sweep, options, the target impedance, and the computation
// with its progress and cancelling.
#include "interconnect/planes/D_PGPlane.h"

#include "interconnect/planes/D_PGPlane_shared.h"
#include "platform/application.h"
#include "platform/form_builder.h"
#include "util/eng_number.h"
#include "util/field_number.h"
#include "util/field_reader.h"

#include <chrono>

using namespace pg_plane_window;

// Builds the "Solver configuration" page with a FormBuilder: after each b.On(x), later controls
// are placed in x at positions relative to it. Most edits push their value to the model only on
// Enter and only once ModelCreated is set. The target impedance edits only update the window's own
// TargetZt0 and TargetFt0.
void TFormPGPlane::BuildSolverPage() {
    plat::FormBuilder b(TabSheetModelConfig);
    auto* order = b.Add<plat::GroupBox>("GroupBoxOrder", "Model Order", {8, 4, 300, 110});
    b.On(order);
    EditOrderX = Field(b, "EditOrderX", "Order m (X axis)", 8, 20, 130);
    EditOrderY = Field(b, "EditOrderY", "Order n", 8, 48, 130);
    LabelMaxOrder = b.AddLabel("LabelMaxOrder", "", {8, 80, 200, 18});
    EditOrderX->OnKeyDown = [this](int& k, plat::ShiftState) {
        // The order text goes through std::stoi directly, without a FieldReader, and is set on the
        // X axis of the model.
        if (Enter(k) && ModelCreated) PGPlaneModel->SetModelOrderOnOneAxis("X", std::stoi(EditOrderX->Text()));
    };
    EditOrderY->OnKeyDown = [this](int& k, plat::ShiftState) {
        if (Enter(k) && ModelCreated) PGPlaneModel->SetModelOrderOnOneAxis("Y", std::stoi(EditOrderY->Text()));
    };

    // Placement must return to the page before the next group box; otherwise the frequency box
    // would be nested inside the order box.
    b.On(TabSheetModelConfig);
    auto* range = b.Add<plat::GroupBox>("GroupBoxFreq", "Frequency range", {8, 120, 300, 250});
    b.On(range);
    RadioGroupFreqSweep = b.Add<plat::RadioGroup>("RadioGroupFreqSweep", "Frequency sweep type", {8, 20, 284, 90});
    // The item order fixes the indices used everywhere else: 0 is Linear, 1 is Logarithmic, 2 is
    // Touchstone, matching the types array in RadioGroupFreqSweepClick.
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
        if (!Enter(k) || !ModelCreated) return;
        // The factor 1e6 turns the MHz shown into Hz for the model, so "100" becomes Fmin = 1e8.
        // Nothing is set when EnteredValue returns no value.
        if (const std::optional<double> v = EnteredValue(EditFmin, 1e6)) PGPlaneModel->SetParamPGPlane("Fmin", *v);
    };
    EditFmax->OnKeyDown = [this](int& k, plat::ShiftState) {
        if (!Enter(k) || !ModelCreated) return;
        if (const std::optional<double> v = EnteredValue(EditFmax, 1e6)) PGPlaneModel->SetParamPGPlane("Fmax", *v);
    };
    EditFNb->OnKeyDown = [this](int& k, plat::ShiftState) {
        if (!Enter(k) || !ModelCreated) return;
        const int item = RadioGroupFreqSweep->ItemIndex();
        // A Touchstone sweep (2) or no selection (-1) has no count to set, so Enter is ignored.
        if (item != 0 && item != 1) return;
        FieldReader read;
        // Only the linear sweep's total count is capped at PGPlane::NbFreqMax. The per-decade
        // count of a log sweep has no upper limit.
        const int n = read.Count(EditFNb->Text(), LabelFNb->Caption(),
                                 item == 0 ? PGPlane::NbFreqMax : FieldReader::kNoCountLimit);
        // A refused count returns before the model is touched. The message says so to the user.
        if (!read.Ok()) return Fields().Refuse(read.Error() + " Nothing changed.");
        // The same edit feeds a different model parameter depending on the sweep: "NbF" for a
        // linear sweep, "NbFreqDec" for a log sweep.
        PGPlaneModel->SetParamPGPlane(item == 0 ? "NbF" : "NbFreqDec", n);
        Fields().Took(LabelFNb->Caption(), Str(n));
    };

    b.On(TabSheetModelConfig);
    auto* options = b.Add<plat::GroupBox>("GroupBoxOptions", "Options", {316, 4, 300, 200});
    b.On(options);
    CheckBoxIgnorePortLoads = b.AddCheck("CheckBoxIgnorePortLoads", "Ignore port loads", {8, 22, 200, 20});
    CheckBoxConsiderPortSize = b.AddCheck("CheckBoxConsiderPortSize", "Consider port size", {8, 48, 200, 20});
    EditPortSize = Field(b, "EditPortSize", "Port size (mm)", 28, 72, 110, 80);
    CheckBoxSimpleSum = b.AddCheck("CheckBoxSimpleSum", "Simple Sum", {8, 104, 200, 20});
    CheckBoxAdaptOrdreZ12 = b.AddCheck("CheckBoxAdaptOrdreZ12", "Adaptative Order (Z12 only)", {8, 130, 240, 20});
    // This box is created hidden and gets no handler on this page.
    CheckBox3 = b.AddCheck("CheckBox3", "Compute response with QUCS ???", {8, 156, 240, 20});
    CheckBox3->SetVisible(false);
    // IgnoreLoads is only a form flag; sbComputeClick reads it to skip the load response.
    CheckBoxIgnorePortLoads->OnClick = UserOnly([this] { IgnoreLoads = CheckBoxIgnorePortLoads->Checked(); });
    // Shared by the check box click and Enter in the port size edit. The value is converted from
    // mm to m, so "1.5" becomes 0.0015. It is sent together with the check box state, even when
    // the box is unchecked.
    const auto portSize = [this] {
        if (!ModelCreated) return;
        if (const std::optional<double> v = EnteredValue(EditPortSize, 0.001))
            PGPlaneModel->SetConsiderPortSize(CheckBoxConsiderPortSize->Checked(), *v);
    };
    CheckBoxConsiderPortSize->OnClick = UserOnly(portSize);
    // The lambda is captured by value; its own capture of this keeps it working after
    // BuildSolverPage returns.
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
    // Cancel only raises CancelRequested. The Progress callback installed by sbComputeClick reads
    // this flag and returns false to the running sums.
    sbCancelCompute = b.AddSpeedButton("sbCancelCompute", "Cancel", {466, 216, 80, 30}, [this] { CancelRequested = true; });
    sbCancelCompute->SetVisible(false);
    GaugeCompute = b.Add<plat::Gauge>("GaugeCompute", {316, 252, 300, 18});
    // A range of 0 to 100 matches the done * 100 percentage the Progress callback sends.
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
    // No ModelCreated check here: the target impedance belongs to the window, and ComputeZtarget
    // is rerun with the new Zt0.
    EditZt0->OnKeyDown = [this](int& k, plat::ShiftState) {
        if (!Enter(k)) return;
        const std::optional<double> v = EnteredValue(EditZt0);
        if (!v) return;
        TargetZt0 = *v;
        ComputeZtarget();
    };
    EditFT0->OnKeyDown = [this](int& k, plat::ShiftState) {
        if (!Enter(k)) return;
        // ft0 is entered in MHz and stored in Hz, so 10 becomes 1e7.
        const std::optional<double> v = EnteredValue(EditFT0, 1e6);
        if (!v) return;
        TargetFt0 = *v;
        ComputeZtarget();
    };
    RadioGroupZt->OnClick = UserOnly([this] {
        // Item 1 is the cut-off profile. Only that profile shows the ft0 edit and its label.
        const bool cut = RadioGroupZt->ItemIndex() == 1;
        EditFT0->SetVisible(cut);
        LabelFt0->SetVisible(cut);
        // The target curve is recomputed only once a graph exists to hold it.
        if (GraphCreated) ComputeZtarget();
    });
}

// ---- solver settings and computation ----------------------------------------

void TFormPGPlane::ShowSweep(int item, const char* countLabel) {
    // Index 2 (Touchstone) hides the min/max/count panel. A null countLabel leaves the count
    // caption unchanged.
    RadioGroupFreqSweep->SetItemIndex(item);
    PanelFreqLinLog->SetVisible(item != 2);
    if (countLabel) LabelFNb->SetCaption(countLabel);
}

// Loads the page from the model and resets the run outcome to an empty status shown in green. It
// also clears IgnoreLoads and its check box. If SweepFreqType is none of the three names, the
// radio group keeps its previous selection.
void TFormPGPlane::OpenSolverPage() {
    const PGPlane& m = *PGPlaneModel;
    if (m.SweepFreqType == "Log") ShowSweep(1, "Nb Freq/Dec");
    else if (m.SweepFreqType == "Lin") ShowSweep(0, "Nb Freq. Total");
    else if (m.SweepFreqType == "Touchstone") ShowSweep(2, nullptr);
    // The model holds Hz and the edit shows MHz, so 2.5e8 is shown as "250".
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
    // The model holds metres and the edit shows mm, so 0.0015 is shown as "1.5".
    EditPortSize->SetText(FloatToStrDot(m.PortSize * 1000));
    IgnoreLoads = false;
    CheckBoxIgnorePortLoads->SetChecked(false);
}

void TFormPGPlane::UpdateSolverConfig() {
    // The Filling object lives until the method returns, so it spans every change made below.
    const Filling filling(*this);
    const PGPlane& m = *PGPlaneModel;
    // Orders above PGPlane::OrderMax are shown at the maximum, not at their stored value.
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
    // Guards the array index: no selection (-1) changes nothing.
    if (item < 0 || item > 2) return;
    PGPlaneModel->SetFreqSweepType(types[item]);
    PanelFreqLinLog->SetVisible(item != 2);
    if (item == 0) LabelFNb->SetCaption("Nb Freq Total");
    if (item == 1) LabelFNb->SetCaption("Nb Freq/Dec");
}

// While a run is on, the other tabs, Compute and the config import/export buttons are disabled.
// This keeps inputs from changing when ProcessMessages delivers events mid-run. The gauge is reset
// to 0 both on entry and on exit.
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
    // Computing blocks re-entry, because a Compute click could otherwise arrive through
    // ProcessMessages during a run.
    if (!ModelCreated || Computing) return;
    PGPlane& m = *PGPlaneModel;
    Status("");
    const auto refuse = [this](const std::string& why) {
        RichEditErrorDetail->SetText("");
        RichEditErrorDetail->Lines().Add(why);
        LabelSolverStatus->SetCaption("No result !");
        LabelSolverStatus->setStyleSheet("color: rgb(255, 0, 0)");
    };
    // Every field is read before the model changes: a refused one leaves the
    // model and the results of the last computation as they were.
    struct BoardField {
        plat::Edit* edit;
        const char *caption, *key;
        // factor converts the shown unit to the model's: mm to m with 0.001, MHz to Hz with 1e6,
        // and 1 for unitless values.
        double factor;
        double value = 0;
    };
    // Order matters: fields[6] and fields[7] are read below as Fmin and Fmax.
    BoardField fields[] = {{EditWidth, "Width (mm)", "Wpcb", 0.001},    {EditLength, "Length (mm)", "Lpcb", 0.001},
                           {EditThick, "Thickness (mm)", "Tpcb", 0.001}, {EditEpsr, "epsr", "epsr", 1},
                           {EditTanLoss, "Loss tangent", "TanD", 1},     {EditCond, "Conductivity (S/m)", "Cond", 1},
                           {EditFmin, "Min freq (MHz)", "Fmin", 1e6},    {EditFmax, "Max freq (MHz)", "Fmax", 1e6}};
    std::string error;
    for (BoardField& f : fields) {
        // The first unreadable field stops the loop, and its error is shown.
        const std::optional<double> v = ReadFieldNumber(f.edit->Text(), f.caption, error);
        if (!v) return refuse(error);
        f.value = *v * f.factor;
    }
    // The model orders are whole numbers (the model keeps them at most OrderMax).
    FieldReader orders;
    const int orderX = orders.Whole(EditOrderX->Text(), "Order m (X axis)");
    // Both orders are read before Ok() is checked, so one reader judges the pair.
    const int orderY = orders.Whole(EditOrderY->Text(), "Order n");
    if (!orders.Ok()) return refuse(orders.Error());
    const int sweep = RadioGroupFreqSweep->ItemIndex();
    int count = 0;
    if (sweep == 0 || sweep == 1) {
        const double fmin = fields[6].value, fmax = fields[7].value;
        // Only a start above the stop is refused; equal bounds pass. For example, 100 and 50 MHz
        // are refused and reported as 100 and 50.
        if (fmin > fmax) return refuse(StartAboveStopMessage("Min freq (MHz)", fmin / 1e6, "Max freq (MHz)", fmax / 1e6));
        const std::optional<int> n = ReadFieldCount(EditFNb->Text(), LabelFNb->Caption(), error,
                                                    sweep == 0 ? PGPlane::NbFreqMax : kNoCountLimit);
        if (!n) return refuse(error);
        count = *n;
    }
    // Without "Consider port size", the model keeps its current port size.
    double portSize = m.PortSize;
    if (CheckBoxConsiderPortSize->Checked()) {
        const std::optional<double> v = ReadFieldNumber(EditPortSize->Text(), "Port size (mm)", error);
        if (!v) return refuse(error);
        portSize = *v * 0.001;
    }
    FieldReader cells;
    std::vector<Point2DType> at;
    // Row 0 of the port grid holds the headers. Rows 1 to NbPort hold column 1 as the name, and
    // columns 2 and 3 as x and y in mm. An error caption reads as the header plus " of port " plus
    // the name.
    for (int i = 1; i <= m.NbPort; ++i) {
        const std::string port = " of port " + StringGridPort->Cells(1, i);
        const double x = cells.Number(StringGridPort->Cells(2, i), StringGridPort->Cells(2, 0) + port);
        const double y = cells.Number(StringGridPort->Cells(3, i), StringGridPort->Cells(3, 0) + port);
        at.push_back({x * 0.001, y * 0.001});
    }
    if (!cells.Ok()) return refuse(cells.Error());
    // Writing begins only after every read has passed.
    for (const BoardField& f : fields)
        if (*f.key) m.SetParamPGPlane(f.key, f.value);
    m.SetModelOrderOnOneAxis("X", orderX);
    m.SetModelOrderOnOneAxis("Y", orderY);
    if (sweep == 0) m.SetParamPGPlane("NbF", count);
    if (sweep == 1) m.SetParamPGPlane("NbFreqDec", count);
    m.SetConsiderPortSize(CheckBoxConsiderPortSize->Checked(), portSize);
    for (int i = 1; i <= m.NbPort; ++i) {
        m.SetPortName(i, StringGridPort->Cells(1, i));
        m.SetPortPos(i, at[static_cast<std::size_t>(i - 1)].x, at[static_cast<std::size_t>(i - 1)].y);
    }
    // The observation port count is asked after the ports were written, so this refusal comes
    // after the model was updated.
    if (m.GetNbPortObserv() < 1) return refuse("There is no active observation port !");
    // Cleared before the run so that a failed or cancelled run leaves no result flagged as
    // available.
    ResultAvailable = false;
    bool ok = m.InitPGResponseComputation();
    if (ok) {
        // Initialisation yields Cplane, Lplane and Fantires, shown in pF, nH and MHz: a Cplane of
        // 1.2e-9 F shows as "1200.000".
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
    // done is a fraction; 0.437 sets the gauge to 43. lastShown is captured by reference, and
    // Restore, declared after it, clears Progress before lastShown goes out of scope.
    m.Progress = [this, &lastShown](double done) {
        const auto now = Clock::now();
        if (now - lastShown >= std::chrono::milliseconds(50)) {
            lastShown = now;
            GaugeCompute->SetProgress(static_cast<int>(done * 100));
            plat::ProcessMessages();
        }
        return !CancelRequested;
    };
    // The destructor runs on every return from here on, refusals included. It re-enables the page,
    // detaches Progress, and performs a close that closeAfterRun_ asked for once the run has
    // ended.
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
    // A failed initialisation leaves ok false, so no sum is run.
    if (ok) ok = CheckBoxSimpleSum->Checked() ? m.ComputePGPlaneResponse_SimpleSum() : m.ComputePGPlaneResponse_DoubleSum();
    // The load response is skipped when the user chose to ignore port loads.
    if (ok && !IgnoreLoads) ok = m.ComputePGPlaneLoadResponse();
    ResultAvailable = ok;
    const auto end = Clock::now();
    if (!ok) {
        // A refused input or a cancelled run says why; the earlier outcome is replaced.
        return refuse(m.MessageError);
    }
    RichEditErrorDetail->SetText("");
    LabelSolverStatus->SetCaption("Finish with success !");
    LabelSolverStatus->setStyleSheet("color: rgb(0, 128, 0)");
    // The time runs from before ShowComputing to the end of the load response, so it includes the
    // initialisation but not the display work after it.
    const double ms = std::chrono::duration<double, std::milli>(end - start).count();
    RichEditErrorDetail->Lines().Add("Exec. Time = " + Str(static_cast<int>(ms)) + " ms.");
    RichEditErrorDetail->Lines().Add("Exec. Time = " + FormatFixed(ms, 4) + " ms.");
    ComboBoxChoosePort1->Items().Clear();
    ComboBoxChoosePort2->Items().Clear();
    // Both port choosers are refilled with the observation ports in ListPortObs order, and the
    // first one is selected in each.
    for (int k = 1; k <= m.GetNbPortObserv(); ++k) {
        const std::string name = m.GetPortName(m.ListPortObs[std::size_t(k - 1)]);
        ComboBoxChoosePort1->Items().Add(name);
        ComboBoxChoosePort2->Items().Add(name);
    }
    ComboBoxChoosePort1->SetItemIndex(0);
    ComboBoxChoosePort2->SetItemIndex(0);
}
