/*
 * Runs the window that plots a trapezoidal waveform over one period and its spectrum envelope,
 * each on its own Graph2D drawn into a paint box. Recompute is the central path: UpdateTimeProfile
 * checks the edit texts into params_ and redraws the time curve. Only when that sets
 * TimeParamsValid does UpdateSpectrum plot the spectrum and fill its report. Curves live in family
 * Simu for the current result and Mem for a memorized copy, and SpectrumUnit and MemoUnit record
 * each one's level unit so that a unit change converts points in place. EnvErrorMessage keeps the
 * signal's error so the axis-bound fields can restore it.
 */
#include "spectrum/emission/D_EnvSpectr.h"

#include "platform/form_builder.h"
#include "plot/Graph2D.h"
#include "plot/ui/D_Graph2D.h"
#include "plot/ui/frequency_plot_kit.h"
#include "util/eng_number.h"
#include "util/file_io.h"
#include "util/text_words.h"

namespace {

// These are the curve families of both graphs; each family uses only curve 1.
constexpr const char* Simu = "Simu";
constexpr const char* Mem = "Mem";
constexpr const char* CurveName = "Simu-Trapez.";
// Shown when a track bar's proposed segment would not fit in the period.
constexpr const char* ShapeMessage = "Wrong trapezoidal waveform definition (verify PW, Tr, Tf).";
// The levels are |c_k|, the moduli of the two-sided Fourier coefficients.
constexpr const char* LevelHint =
    "Levels |c_k| of the two-sided Fourier series: 6 dB under the one-sided amplitudes the FFT windows plot";

// Any text other than "dBV" or "dBuV" reads as volts.
EnvelopeUnit UnitOfText(const std::string& text) {
    return text == "dBV" ? EnvelopeUnit::DBV : text == "dBuV" ? EnvelopeUnit::DBUV : EnvelopeUnit::V;
}

// Sets one graph's look and default windows. freq selects the spectrum settings with a logarithmic
// X axis; otherwise the time settings with a linear one apply. Curve 1 of both families gets the
// same style, so a memorized curve differs from the live one only in its name.
void SetDefaultGraph(Graph2D& g, bool freq) {
    g.ModeDisplay = freq ? "Freq" : "Time";
    g.BackgroundGraph = plat::clSilver;
    g.BackGroundCurveArea = g.BackGroundLegend = plat::clWhite;
    g.QuadColor = plat::clBlack;
    g.QuadLabelXIn = g.QuadLabelYIn = g.user_change_axis = false;
    g.X_axis_Lin = !freq;
    g.Y_axis_Lin = true;
    g.ShowQuadrillage = g.ShowCurveLegend = g.ActiveCurseur = true;
    g.LabelXAxis = freq ? "Frequency (Hz)" : "Time (s)";
    g.LabelYAxis = "Voltage (V)";
    for (auto* props : {&g.CourbesSimuProperties(1), &g.CourbesMemProperties(1)}) {
        props->CurveVisible = true;
        props->PointVisible = false;
        props->Name.clear();
        props->CurveForm = "psSolid";
        props->CurveWidth = 2;
        props->PointForm = "Ellipse";
        props->RayonPoint = 2;
    }
    for (PoliceText* p : {&g.PoliceLabelXAxis, &g.PoliceLabelYAxis, &g.PoliceXAxis, &g.PoliceYAxis, &g.PoliceLegend}) {
        p->Couleur = plat::clBlack;
        p->Visible = true;
        p->Orientation = Horizontal;
    }
    g.PoliceLabelXAxis.Size = g.PoliceLabelYAxis.Size = 11;
    g.PoliceLabelXAxis.Style = g.PoliceLabelYAxis.Style = g.PoliceLegend.Style = "fsBold";
    g.PoliceLabelYAxis.Orientation = Vertical;
    g.PoliceXAxis.Size = g.PoliceYAxis.Size = g.PoliceLegend.Size = 10;
    g.PoliceXAxis.Style = g.PoliceYAxis.Style = "fsNormal";
    g.PoliceXAxis.FormatNb = "suffix_2";
    g.PoliceYAxis.FormatNb = freq ? "%.2f" : "%.3f";
    g.PositionCurveLegend = HautDroite;
    Curseur2D& c = g.Curseur;
    c.PoliceCurseurY.FormatNb = "%.3f";
    c.PoliceCurseurX.FormatNb = "suffix_3";
    SetEllipseCursor(c);
    if (freq) {
        c.ArrowForm = "Dot";
        c.ArrowCouleur = 255;
        c.ArrowWidth = 1;
        c.ZoomMode = c.ZoomModeMem = "None";
        // The linear default window spans 0 to 1 GHz and the log one 10 MHz to 1 GHz, the range of
        // the start values of Freq min and Freq max.
        g.Window_min_default_Lin_Freq = {0, 0};
        g.Window_max_default_Lin_Freq = {1e9, 1};
        g.delta_X_default_Freq = 1e9;
        g.delta_Y_default_Freq = 0.1;
        g.Window_min_default_Log_Freq = {1e7, 0.1};
        g.Window_max_default_Log_Freq = {1e9, 1};
    } else {
        c.ZoomMode = "DisplayPoint";
        // The default time window spans 0 to 100 ns, one period of the start waveform.
        g.Window_min_default_Lin_Time = {0, -1};
        g.Window_max_default_Lin_Time = {1e-7, 1};
        g.delta_X_default_Time = 1e-8;
        g.delta_Y_default_Time = 0.5;
    }
    g.UpdateGraph();
}

// Replaces curve 1 of a family with the points, named.
void PutCurve(Graph2D& g, const char* family, const std::vector<Point2DType>& points, const std::string& name) {
    // The family is emptied and created again, so new points never mix with old ones. The window
    // bounds are set from the new points before the curve is filled for drawing.
    g.RemoveAllCourbe(family);
    g.CreateCourbe(family);
    for (const Point2DType& p : points) g.AddPointSource(p, family, 1);
    (std::string(family) == Simu ? g.CourbesSimuProperties(1) : g.CourbesMemProperties(1)).Name = name;
    g.SetWindowBornes();
    g.FillGraphVT(family, 1);
}

std::vector<Point2DType> CurvePoints(const Graph2D& g, const char* family, int count) {
    std::vector<Point2DType> points;
    // Points are 1-based, and count comes from the caller.
    for (int i = 1; i <= count; ++i) points.push_back(g.ReturnPointSource(family, 1, i));
    return points;
}

}  // namespace

// Builds the controls and plots, binds the handlers and sets the start values; nothing here
// computes a curve.
TFormEnvSpectr::TFormEnvSpectr() : Form(nullptr, "FormEnvSpectr") {
    SetCaption("Spectrum Envelop");
    SetPosition(plat::FormPosition::MainFormCenter);
    SetClientSize(1000, 680);

    plat::FormBuilder b(this);
    PageWaveform = b.Add<plat::PageControl>("PageWaveform", {4, 4, 292, 250});
    auto* page = new plat::TabSheet(PageWaveform, "TabTrapez", "Trapez. signal");
    b.On(page);
    // Each edit has its label 16 px above it.
    const auto edit = [&](const char* name, const char* caption, int x, int y) {
        b.AddLabel(std::string("Label") + name, caption, {x, y});
        return b.AddEdit(name, {x, y + 16, 130, 22});
    };
    EditAmplTrapez = edit("EditAmplTrapez", "Ampl. (V)", 6, 4);
    EditOffsetTrapez = edit("EditOffsetTrapez", "Offset (V)", 146, 4);
    EditPeriodTrapez = edit("EditPeriodTrapez", "Period (s)", 6, 48);
    EditWidthTrapez = edit("EditWidthTrapez", "Width (s)", 146, 48);
    EditTrTrapez = edit("EditTrTrapez", "Rise time (s)", 6, 110);
    EditTfTrapez = edit("EditTfTrapez", "Fall time (s)", 146, 110);
    const auto track = [&](const char* name, int x, int y) {
        auto* t = b.Add<plat::TrackBar>(name, {x, y, 130, 24});
        // The bar has twenty steps: TrackBarChange turns a position p into p/20 of the period for
        // the width, or p/20 of half the period for an edge.
        t->SetRange(0, 20);
        t->SetPosition(5);
        return t;
    };
    TrackBarAmplTrapez = track("TrackBarAmplTrapez", 146, 88);
    TrackBarTrTrapez = track("TrackBarTrTrapez", 6, 150);
    TrackBarTfTrapez = track("TrackBarTfTrapez", 146, 150);
    CheckBoxTrEqualTf = b.AddCheck("CheckBoxTrEqualTf", "Rise time = Fall time", {6, 180, 200, 22});

    b.On(this);
    const auto field = [&](const char* name, const char* caption, int y) {
        b.AddLabel(std::string("Label") + name, caption, {8, y + 4});
        return b.AddEdit(name, {150, y, 140, 22});
    };
    EditNbPtsTemp = field("EditNbPtsTemp", "Nb points waveform:", 262);
    EditFmin = field("EditFmin", "Freq min. (Hz):", 288);
    EditFmax = field("EditFmax", "Freq max. (Hz):", 314);
    EditVmin = field("EditVmin", "Voltage. min (V):", 340);
    // This hidden field holds the unit of the memorized spectrum; UpdateOptions falls back to the
    // spectrum unit when it is empty.
    EditUnitMem = b.AddEdit("EditUnitMem", {0, 0, 10, 10});
    EditUnitMem->Hide();
    RadioGroupUnitSpectrum = b.Add<plat::RadioGroup>("RadioGroupUnitSpectrum", "Unit spectrum:", {8, 368, 282, 46});
    RadioGroupUnitSpectrum->SetColumns(3);
    // The start index 2 is paired with SpectrumUnit "dBuV", set at the end of the constructor.
    RadioGroupUnitSpectrum->Items().Assign(std::vector<std::string>{"V", "dBV", "dBµV"});
    RadioGroupUnitSpectrum->SetHint(LevelHint);
    sbMemo1 = b.AddSpeedButton("sbMemo1", "Memo", {8, 420, 66, 26}, [this] { sbMemo1Click(); });
    sbSaveSpectrum = b.AddSpeedButton("sbSaveSpectrum", "Save", {78, 420, 66, 26}, [this] { sbSaveSpectrumClick(); });
    sbClear = b.AddSpeedButton("sbClear", "Clear Memo", {148, 420, 72, 26}, [this] { sbClearClick(); });
    sbClose = b.AddSpeedButton("sbClose", "Close", {224, 420, 66, 26}, [this] { Close(); });
    sbMemo1->SetHint("Memorize Spectrum");
    sbSaveSpectrum->SetHint("Save simulation results in .txt file");
    sbClear->SetHint("Clear Spectral Data");
    b.AddLabel("LabelError", "Error Status:", {8, 454});
    LabelErrorStatus = b.AddLabel("LabelErrorStatus", "", {90, 454});
    LabelErrorStatus->SetFontColor(plat::clRed);
    RichEditErrorMessage = b.Add<plat::RichEdit>("RichEditErrorMessage", {8, 472, 282, 50});
    RichEditSpectrumResult = b.Add<plat::RichEdit>("RichEditSpectrumResult", {8, 528, 282, 146});
    for (plat::RichEdit* r : {RichEditErrorMessage, RichEditSpectrumResult}) r->SetReadOnly(true);

    PaintBoxTime = new plat::PaintBox(this, "PaintBoxTime");
    PaintBoxTime->setGeometry(300, 4, 696, 250);
    b.AddLabel("LabelCursorTime", "Time (s) =", {300, 262});
    EditCursorTime = b.AddEdit("EditCursorTime", {370, 258, 110, 22});
    b.AddLabel("LabelCursorVT", "Voltage (V) =", {490, 262});
    EditCursorVT = b.AddEdit("EditCursorVT", {580, 258, 110, 22});

    const auto button = [&](plat::SpeedButton*& s, const char* name, const char* caption, const char* hint, int x,
                            int group) {
        s = b.AddSpeedButton(name, caption, {x, 286, 44, 24});
        s->SetHint(hint);
        // Group 0 leaves the button ungrouped; buttons that share a group act as one choice.
        if (group) s->SetGroupIndex(group);
    };
    button(sbLinX, "sbLinX", "LinX", "X Axis Lin", 300, 1);
    button(sbLogX, "sbLogX", "LogX", "X Axis Log", 346, 1);
    button(sbLinY, "sbLinY", "LinY", "Y Axis Lin", 396, 2);
    button(sbLogY, "sbLogY", "LogY", "Y Axis Log", 442, 2);
    button(sbRedrawS, "sbRedrawS", "Redraw", "Redraw", 496, 0);
    button(sbzoomin, "sbzoomin", "+", "Zoom In (x2)", 546, 3);
    button(sbzoomout, "sbzoomout", "-", "Zoom Out (/2)", 592, 3);
    button(sbZoomCustom, "sbZoomCustom", "[ ]", "Zoom in custom", 638, 3);
    for (plat::SpeedButton* z : {sbzoomin, sbzoomout, sbZoomCustom}) z->SetAllowAllUp(true);
    // The start state matches SetDefaultGraph for the spectrum: logarithmic X and linear Y.
    sbLogX->SetDown(true);
    sbLinY->SetDown(true);
    const auto bound = [&](plat::Edit*& e, const char* name, const char* caption, int x) {
        b.AddLabel(std::string("Label") + name, caption, {x, 318});
        e = b.AddEdit(name, {x + 70, 314, 90, 22});
    };
    bound(EditXstart, "EditXstart", "F min (Hz):", 300);
    bound(EditXstop, "EditXstop", "F max (Hz):", 468);
    bound(EditYStart, "EditYStart", "V min:", 636);
    bound(EditYStop, "EditYStop", "V max:", 804);

    PaintBoxFreq = new plat::PaintBox(this, "PaintBoxFreq");
    PaintBoxFreq->setGeometry(300, 342, 696, 304);
    PaintBoxFreq->SetHint(LevelHint);
    b.AddLabel("LabelCursorFreq", "Freq. (Hz) =", {300, 656});
    EditCursorFreq = b.AddEdit("EditCursorFreq", {380, 652, 110, 22});
    LabelVF = b.AddLabel("LabelVF", "Voltage (dBuV) =", {484, 656});
    EditCursorVF = b.AddEdit("EditCursorVF", {600, 652, 110, 22});

    for (plat::PaintBox* box : {PaintBoxTime, PaintBoxFreq}) box->SetColor(plat::clWhite);
    timeSide_ = std::make_unique<D_Graph2D>(*PaintBoxTime);
    freqSide_ = std::make_unique<D_Graph2D>(*PaintBoxFreq);
    // Each Graph2D draws through its D_Graph2D side, and Attach gives the side its graph back; the
    // destructor detaches both.
    time_ = std::make_unique<Graph2D>(timeSide_.get(), 1);
    freq_ = std::make_unique<Graph2D>(freqSide_.get(), 1);
    timeSide_->Attach(time_.get());
    freqSide_->Attach(freq_.get());
    SetDefaultGraph(*time_, false);
    SetDefaultGraph(*freq_, true);

    // The cursor read-outs follow the plots' own cursor handling.
    const plat::MouseMoveEvent timeMove = PaintBoxTime->OnMouseMove;
    PaintBoxTime->OnMouseMove = [this, timeMove](plat::ShiftState s, int x, int y) {
        if (timeMove) timeMove(s, x, y);
        EditCursorTime->SetText(time_->Curseur.PositionTextX);
        EditCursorVT->SetText(time_->Curseur.PositionTextY);
    };
    const plat::MouseMoveEvent freqMove = PaintBoxFreq->OnMouseMove;
    PaintBoxFreq->OnMouseMove = [this, freqMove](plat::ShiftState s, int x, int y) {
        // The format is set before the plot's own handler runs, so the position text it produces
        // already uses the current unit's style.
        freq_->Curseur.PoliceCurseurY.FormatNb = SpectrumUnit == "V" ? "suffix_3" : "%.3f";
        if (freqMove) freqMove(s, x, y);
        EditCursorFreq->SetText(freq_->Curseur.PositionTextX);
        EditCursorVF->SetText(freq_->Curseur.PositionTextY);
    };
    const plat::MouseEvent freqUp = PaintBoxFreq->OnMouseUp;
    // After a mouse-up, which may end a zoom, the bound fields show the new axis limits.
    PaintBoxFreq->OnMouseUp = [this, freqUp](plat::MouseButton mb, plat::ShiftState s, int x, int y) {
        if (freqUp) freqUp(mb, s, x, y);
        UpdateEditBounds();
    };

    // Parameter edits take effect on Enter.
    for (plat::Edit* e : {EditAmplTrapez, EditOffsetTrapez, EditPeriodTrapez, EditWidthTrapez, EditTrTrapez,
                          EditTfTrapez, EditNbPtsTemp, EditFmin, EditFmax, EditVmin})
        e->OnKeyDown = [this](int& key, plat::ShiftState) {
            // Enter recomputes the waveform and, when the waveform is valid, the spectrum.
            if (key == plat::VK_RETURN) Recompute();
        };
    // A bound that is no number or would cross the other one is refused in the
    // error status, naming the field; the plot stays.
    const struct {
        plat::Edit* edit;
        bool xAxis;
        const char *which, *caption;
    } bounds[] = {{EditXstart, true, "Min", "F min (Hz):"},
                  {EditXstop, true, "Max", "F max (Hz):"},
                  {EditYStart, false, "Min", "V min:"},
                  {EditYStop, false, "Max", "V max:"}};
    // Each edit is tied to the spectrum graph's X or Y axis and to its Min or Max end, with the
    // field's caption; the redraw callback invalidates the spectrum box.
    for (const auto& e : bounds)
        BindAxisBoundEdit(e.edit, *freq_, e.xAxis, e.which, e.caption, [this] { PaintBoxFreq->Invalidate(); },
                          FieldStatus([this](const std::string& why) { SetErrorStatus(true, why); },
                                      // A valid bound gives way to the signal's own error, if any.
                                      [this](const std::string& now) {
                                          if (!TimeParamsValid) SetErrorStatus(true, EnvErrorMessage);
                                          else SetErrorStatus(false, now);
                                      }));
    // Toggling the Tr = Tf box recomputes at once.
    CheckBoxTrEqualTf->OnClick = [this] { Recompute(); };
    RadioGroupUnitSpectrum->OnClick = [this] { RadioGroupUnitSpectrumClick(); };
    // The index picks the segment: 0 for the width, 1 for the rise time, 2 for the fall time.
    TrackBarAmplTrapez->OnChange = [this] { TrackBarChange(0); };
    TrackBarTrTrapez->OnChange = [this] { TrackBarChange(1); };
    TrackBarTfTrapez->OnChange = [this] { TrackBarChange(2); };
    const std::pair<plat::SpeedButton*, std::pair<const char*, const char*>> axes[] = {
        {sbLinX, {"Lin", "X"}}, {sbLogX, {"Log", "X"}}, {sbLinY, {"Lin", "Y"}}, {sbLogY, {"Log", "Y"}}};
    // The bindings are captured through init-captures, which Clang 14 needs.
    for (const auto& [s, mode] : axes)
        s->OnClick = [this, mode = mode] {
            // Y axis changes go through SwitchLevelAxis, which refuses a log axis for decibels; X
            // changes apply directly.
            if (std::string(mode.second) == "Y") {
                SwitchLevelAxis(std::string(mode.first) == "Lin");
                return;
            }
            freq_->SwitchLinLogAxis(mode.first, mode.second);
            UpdateEditBounds();
            PaintBoxFreq->Invalidate();
        };
    sbRedrawS->OnClick = [this] {
        // Restores the default view and refreshes the bound fields from it.
        freq_->RedrawWithDefaultOptions();
        UpdateEditBounds();
        PaintBoxFreq->Invalidate();
    };
    const std::pair<plat::SpeedButton*, const char*> zooms[] = {
        {sbzoomin, "ZoomIn"}, {sbzoomout, "ZoomOut"}, {sbZoomCustom, "ZoomInCustom"}};
    // The bindings are captured through init-captures, which Clang 14 needs.
    for (const auto& [s, action] : zooms)
        s->OnClick = [this, action = action] { freq_->activate_zoom_action(action); };

    SaveDialogTxtFile.Filter = "Text file|*.txt";

    // The start values.
    EditUnitMem->SetText("");
    // The start waveform is 1 V amplitude, no offset, a 100 ns period, a 40 ns width and 5 ns
    // edges, with 1000 points. The spectrum runs from 10 MHz to 1 GHz with Vmin at 1 µV.
    EditAmplTrapez->SetText(FloatToStrDot(1));
    EditOffsetTrapez->SetText(FloatToStrDot(0));
    EditPeriodTrapez->SetText(FormatEngValue(1e-7, 1));
    EditWidthTrapez->SetText(FormatEngValue(4e-8, 1));
    EditTrTrapez->SetText(FormatEngValue(5e-9, 1));
    EditTfTrapez->SetText(FormatEngValue(5e-9, 1));
    EditNbPtsTemp->SetText("1000");
    EditFmin->SetText(FormatEngValue(1e7, 1));
    EditFmax->SetText(FormatEngValue(1e9, 1));
    EditVmin->SetText(FormatEngValue(1e-6, 2));
    // With signals blocked, setting the box and the radio group does not run the handlers bound
    // above.
    CheckBoxTrEqualTf->blockSignals(true);
    CheckBoxTrEqualTf->SetChecked(true);
    CheckBoxTrEqualTf->blockSignals(false);
    RadioGroupUnitSpectrum->blockSignals(true);
    RadioGroupUnitSpectrum->SetItemIndex(2);
    RadioGroupUnitSpectrum->blockSignals(false);
    SpectrumUnit = "dBuV";
    RichEditSpectrumResult->SetText("");
}

TFormEnvSpectr::~TFormEnvSpectr() {
    // The sides lose their graphs in the destructor body, which runs before any member is
    // destroyed.
    timeSide_->Attach(nullptr);
    freqSide_->Attach(nullptr);
}

TrapezTexts TFormEnvSpectr::Texts() const {
    // These are the raw edit texts; VerifyTrapezParams parses and checks them.
    TrapezTexts x;
    x.Ampl = EditAmplTrapez->Text();
    x.Offset = EditOffsetTrapez->Text();
    x.Period = EditPeriodTrapez->Text();
    x.Width = EditWidthTrapez->Text();
    x.Rise = EditTrTrapez->Text();
    x.Fall = EditTfTrapez->Text();
    x.Points = EditNbPtsTemp->Text();
    x.Fmin = EditFmin->Text();
    x.Fmax = EditFmax->Text();
    x.TrEqualTf = CheckBoxTrEqualTf->Checked();
    return x;
}

void TFormEnvSpectr::Recompute() {
    UpdateTimeProfile();
    // When the waveform is refused, the spectrum plot keeps its previous curve.
    if (TimeParamsValid) UpdateSpectrum();
}

void TFormEnvSpectr::UpdateOptions() {
    LabelErrorStatus->SetCaption("OK");
    // Read-only but enabled: a disabled box greys its text on its grey ground.
    RichEditErrorMessage->SetText("");
    SpectrumUnit = EnvelopeUnitText(EnvelopeUnitOf(RadioGroupUnitSpectrum->ItemIndex()));
    // An empty hidden field means no memo unit has been recorded, so the memo is taken to be in
    // the spectrum unit.
    MemoUnit = EditUnitMem->Text().empty() ? SpectrumUnit : EditUnitMem->Text();
    for (plat::Edit* e : {EditCursorTime, EditCursorVT, EditCursorFreq, EditCursorVF}) e->SetText("");
    TimeParamsValid = true;
    Recompute();
    // Decibel units take only a linear Y axis.
    if (SpectrumUnit != "V") {
        sbLinY->SetDown(true);
        freq_->SwitchLinLogAxis("Lin", "Y");
    }
    ApplyUnitLook();
    // The axes fit the new curves.
    freq_->RedrawWithDefaultOptions();
    UpdateEditBounds();
}

void TFormEnvSpectr::SetErrorStatus(bool IsError, const std::string& ErrorMessage) {
    // A blank caption marks the no-error state.
    LabelErrorStatus->SetCaption(IsError ? "Error" : "");
    RichEditErrorMessage->SetText(ErrorMessage);
}

void TFormEnvSpectr::UpdateTimeProfile() {
    // The flag is cleared first, so any early return leaves the spectrum step disabled.
    TimeParamsValid = false;
    const std::string message = VerifyTrapezParams(Texts(), params_);
    if (!message.empty()) {
        // The message is kept so a valid axis-bound entry can put the signal's error back in the
        // status.
        EnvErrorMessage = message;
        SetErrorStatus(true, EnvErrorMessage);
        return;
    }
    TimeParamsValid = true;
    // params_ now holds the checked values that UpdateSpectrum and TrackBarChange read.
    PutCurve(*time_, Simu, TrapezPeriodPoints(params_), CurveName);
    PaintBoxTime->Invalidate();
    EnvErrorMessage.clear();
    SetErrorStatus(false, "");
}

void TFormEnvSpectr::UpdateSpectrum() {
    if (!TimeParamsValid) return;
    // The Vmin field is parsed here, not by VerifyTrapezParams.
    const double vmin = ParseEngValue(EditVmin->Text());
    const EnvelopeUnit unit = EnvelopeUnitOf(RadioGroupUnitSpectrum->ItemIndex());
    const TrapezSpectrum s = ComputeTrapezSpectrum(params_, vmin, unit);
    PutCurve(*freq_, Simu, s.Points, CurveName);
    SpectrumPointCount = static_cast<int>(s.Points.size());
    // SpectrumUnit changes only when the new curve has points.
    if (SpectrumPointCount > 0) SpectrumUnit = EnvelopeUnitText(unit);
    PaintBoxFreq->Invalidate();
    std::vector<double> wave;
    // The report reads the same one-period samples that the time plot shows.
    for (const Point2DType& p : TrapezPeriodPoints(params_)) wave.push_back(p.y);
    RichEditSpectrumResult->Lines().Assign(TrapezReport(params_, wave));
    // A capped spectrum replaces the clear status that UpdateTimeProfile has just set; Recompute's
    // order of the two steps keeps this message visible.
    if (s.Capped) SetErrorStatus(true, CappedSpectrumMessage(s, params_));
}

void TFormEnvSpectr::ApplyUnitLook() {
    // All unit-dependent looks follow SpectrumUnit, not the radio group.
    const EnvelopeUnit u = UnitOfText(SpectrumUnit);
    freq_->LabelYAxis = "Voltage (" + SpectrumUnit + ")";
    freq_->PoliceYAxis.FormatNb = u == EnvelopeUnit::V ? "suffix_2" : "%.2f";
    freq_->Curseur.PoliceCurseurY.FormatNb = u == EnvelopeUnit::V ? "suffix_3" : "%.3f";
    LabelVF->SetCaption("Voltage (" + SpectrumUnit + ") =");
    // The label's x shifts with the length of its unit text; 484 is its constructor position, set
    // for dBuV.
    LabelVF->move(u == EnvelopeUnit::V ? 499 : u == EnvelopeUnit::DBV ? 489 : 484, LabelVF->y());
    PaintBoxFreq->Invalidate();
}

void TFormEnvSpectr::SwitchLevelAxis(bool linear) {
    // Decibels have no logarithmic axis.
    if (!linear && SpectrumUnit != "V") {
        // Lin is pressed back, so the buttons keep showing the axis that stays.
        sbLinY->SetDown(true);
        return;
    }
    (linear ? sbLinY : sbLogY)->SetDown(true);
    freq_->SwitchLinLogAxis(linear ? "Lin" : "Log", "Y");
    UpdateEditBounds();
    PaintBoxFreq->Invalidate();
}

void TFormEnvSpectr::RadioGroupUnitSpectrumClick() {
    // Converts the plotted points in place instead of recomputing: the live spectrum from
    // SpectrumUnit to the chosen unit, then the memo from MemoUnit.
    const EnvelopeUnit to = EnvelopeUnitOf(RadioGroupUnitSpectrum->ItemIndex());
    const EnvelopeUnit from = UnitOfText(SpectrumUnit);
    for (int i = 1; i <= SpectrumPointCount; ++i) {
        Point2DType p = freq_->ReturnPointSource(Simu, 1, i);
        p.y = ConvertLevel(p.y, from, to);
        freq_->ChangePointSource(p, Simu, 1, i);
    }
    SpectrumUnit = EnvelopeUnitText(to);
    // Leaving volts for decibels forces the linear Y axis.
    if (from == EnvelopeUnit::V && to != EnvelopeUnit::V) SwitchLevelAxis(true);
    freq_->SetWindowBornes();
    freq_->FillGraphVTSimu(1);
    const EnvelopeUnit memoFrom = UnitOfText(MemoUnit);
    // With no memo, this loop does nothing.
    for (int i = 1; i <= MemoSpectrumCount; ++i) {
        Point2DType p = freq_->ReturnPointSource(Mem, 1, i);
        p.y = ConvertLevel(p.y, memoFrom, to);
        freq_->ChangePointSource(p, Mem, 1, i);
    }
    // From here on, both families are in the chosen unit.
    MemoUnit = SpectrumUnit;
    EditUnitMem->SetText(MemoUnit);
    if (MemoSpectrumCount > 0) {
        freq_->SetWindowBornes();
        freq_->FillGraphVT(Mem, 1);
    }
    ApplyUnitLook();
    freq_->RedrawWithDefaultOptions();
    UpdateEditBounds();
}

void TFormEnvSpectr::TrackBarChange(int which) {
    const double p = (which == 0 ? TrackBarAmplTrapez : which == 1 ? TrackBarTrTrapez : TrackBarTfTrapez)->Position();
    const TrapezParams& q = params_;
    // For example, with T = 100 ns, PW = 40 ns and Tr = Tf = 5 ns, the rise bar at 5 proposes 5/20
    // × 50 = 12.5 ns. The room T - PW - Tf = 55 ns takes it.
    const double proposed = which == 0 ? p / 20 * q.T : p / 20 * 0.5 * q.T;
    const double room = which == 0 ? q.T - q.Tr - q.Tf : which == 1 ? q.T - q.PW - q.Tf : q.T - q.PW - q.Tr;
    // A refused position leaves the edits and curves as they were and only reports the error.
    if (proposed > room) {
        SetErrorStatus(true, ShapeMessage);
        return;
    }
    (which == 0 ? EditWidthTrapez : which == 1 ? EditTrTrapez : EditTfTrapez)->SetText(FormatEngValue(proposed, 2));
    Recompute();
    SetErrorStatus(false, "");
}

void TFormEnvSpectr::sbMemo1Click() {
    // The time curve's length comes from the graph, the spectrum's from SpectrumPointCount.
    PutCurve(*time_, Mem, CurvePoints(*time_, Simu, time_->ReturnNbPtCourbesSource(Simu, 1)), "Mem-Trapez.");
    PutCurve(*freq_, Mem, CurvePoints(*freq_, Simu, SpectrumPointCount), "Mem-Trapez.");
    MemoSpectrumCount = SpectrumPointCount;
    // The memo's unit is recorded so that a later unit change converts the memo from the right
    // unit.
    MemoUnit = SpectrumUnit;
    EditUnitMem->SetText(MemoUnit);
    PaintBoxTime->Invalidate();
    PaintBoxFreq->Invalidate();
}

void TFormEnvSpectr::sbClearClick() {
    time_->RemoveAllCourbe(Mem);
    freq_->RemoveAllCourbe(Mem);
    // With MemoSpectrumCount at 0, later unit changes skip the removed memo points.
    MemoSpectrumCount = 0;
    PaintBoxTime->Invalidate();
    PaintBoxFreq->Invalidate();
}

void TFormEnvSpectr::sbSaveSpectrumClick() {
    // A cancelled dialog saves nothing.
    if (!SaveDialogTxtFile.Execute()) return;
    const std::string chosen = SaveDialogTxtFile.FileName;
    if (FileExists(chosen) && plat::MessageBox("This file already exist. Will you overwrite it?", "Warning",
                                               MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
        return;
    // The overwrite question is asked for the chosen name, but the text goes to the chosen name's
    // part before its first dot plus ".txt".
    WriteTextFileAtomic(TextBeforeFirstDot(chosen) + ".txt",
                        TrapezSpectrumFileText(Texts(), SpectrumUnit, CurvePoints(*freq_, Simu, SpectrumPointCount)));
}

void TFormEnvSpectr::UpdateEditBounds() {
    // Frequency bounds use engineering notation; level bounds use a plain number with '.' as the
    // decimal mark.
    EditXstart->SetText(FormatEngValue(freq_->ReturnAxisBound("X", "Min"), 2));
    EditXstop->SetText(FormatEngValue(freq_->ReturnAxisBound("X", "Max"), 2));
    EditYStart->SetText(FloatToStrDot(freq_->ReturnAxisBound("Y", "Min")));
    EditYStop->SetText(FloatToStrDot(freq_->ReturnAxisBound("Y", "Max")));
}
