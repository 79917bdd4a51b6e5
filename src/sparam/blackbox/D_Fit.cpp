/*
 * Runs the black-box modeling window, whose controls are all built in the constructor. Loading a
 * Touchstone file fills the parameter lists and seeds the S and Z fit arrays with copies of the
 * measurement. "Add Meas" and "Add Fit" push curve references, at most four of each. "Poly Fit"
 * searches orders over the measured Z, or its preconditioned copy, and converts the result back to
 * S. Every repaint goes through UpdateGraph, which resolves bounds and draws what Curves() builds.
 * The writingBounds_ flag separates program writes to the bound edits from user typing, which is
 * what switches the plot to manual bounds.
 */
#include "sparam/blackbox/D_Fit.h"

#include "platform/form_builder.h"
#include "sparam/data/sparam_convert.h"
#include "sparam/touchstone/touchstone.h"
#include "util/clock.h"
#include "util/eng_number.h"
#include "util/field_number.h"
#include "util/file_io.h"

#include <cmath>

namespace {

// The cap applies to each list separately: up to four measured curves and four fitted curves.
constexpr int MaxShownCurves = 4;
constexpr const char* NoFitMeasurement = "No measurement loaded: choose a .s1p or .s2p file with \"...\" first.";

// The two error formats are appended after the shared options. They exist only in the fit format
// list, and their indexes continue past the last shared one; each index is passed as the curve
// kind.
std::vector<std::string> ValueTexts(bool withErrors) {
    std::vector<std::string> v(std::begin(SParamValueOptions), std::end(SParamValueOptions));
    if (withErrors) {
        v.push_back("Error Mag (%)");
        v.push_back("Error Phase (degree)");
    }
    return v;
}

}  // namespace

// Several handlers set here refer to controls created further down, such as CheckBoxEnablePrec.
// They only run after construction. UpdateOptions comes last so that the lists and bounds are
// filled before the first paint.
TFormFit::TFormFit() : Form(nullptr, "FormFit") {
    SetCaption("Black Box Modeling");
    SetPosition(plat::FormPosition::MainFormCenter);
    SetClientSize(1000, 760);

    StatusBarFit = new plat::StatusBar(this, "StatusBarFit");
    StatusBarFit->SetAlign(plat::Align::Bottom);
    StatusBarFit->SetHeight(22);
    StatusBarFit->AddPanel(250);
    StatusBarFit->AddPanel(100);
    StatusBarFit->SetSimplePanel(true);
    auto* right = new plat::Panel(this, "PanelFit");
    right->SetWidth(208);
    right->SetAlign(plat::Align::Right);
    PaintBoxParamS = new plat::PaintBox(this, "PaintBoxParamS");
    PaintBoxParamS->SetColor(plat::clWhite);
    PaintBoxParamS->SetAlign(plat::Align::Client);
    // Every Repaint goes through UpdateGraph, so bounds and curves are resolved again on each
    // paint.
    PaintBoxParamS->OnPaint = [this] { UpdateGraph(); };
    PaintBoxParamS->OnMouseDown = [this](plat::MouseButton, plat::ShiftState, int x, int y) {
        PaintBoxParamSMouseDown(x, y);
    };
    // All drawing, including the click readout, goes through this adapter bound to the paint box
    // canvas.
    port_ = std::make_unique<plat::CanvasPortAdapter>(PaintBoxParamS->Canvas());

    plat::FormBuilder b(right);
    const auto repaint = [this] { PaintBoxParamS->Repaint(); };
    auto* meas = b.Add<plat::GroupBox>("GroupBoxMeas", "Measurement Data Source", {2, 2, 204, 132});
    b.On(meas);
    std::tie(EditDataMeas, sbDataMeas) =
        b.AddBrowseRow("EditDataMeas", {6, 18, 160, 22}, "sbDataMeas", {170, 18, 28, 22}, [this] { sbDataMeasClick(); });
    b.AddLabel("LabelParam", "S parameter", {6, 46, 80, 18});
    ComboBoxChooseParam = b.Add<plat::ComboBox>("ComboBoxChooseParam", {90, 42, 108, 22});
    b.AddLabel("LabelValue", "Format", {6, 72, 80, 18});
    ComboBoxChooseValue = b.Add<plat::ComboBox>("ComboBoxChooseValue", {90, 68, 108, 22});
    ButtonAddMeas = b.AddButton("ButtonAddMeas", "Add Meas", {6, 98, 92, 26}, [this] { ButtonAddMeasClick(); });
    SpeedButtonClear = b.AddSpeedButton("SpeedButtonClear", "Clear", {106, 98, 92, 26}, [this] { SpeedButtonClearClick(); });
    SpeedButtonClear->SetHint("Clear Spectral Data");
    for (plat::ComboBox* c : {ComboBoxChooseParam, ComboBoxChooseValue}) c->SetStyle(plat::ComboStyle::DropDownList);
    // Preconditioning is redone because its edit and status report the count for the chosen
    // parameter.
    ComboBoxChooseParam->OnChange = [this] {
        if (CheckBoxEnablePrec->Checked()) PreconditionMeas();
        PaintBoxParamS->Repaint();
    };

    b.On(right);
    RadioGroupConversion = b.Add<plat::RadioGroup>("RadioGroupConversion", "Conversion", {2, 136, 204, 46});
    RadioGroupConversion->SetColumns(2);
    RadioGroupConversion->Items().Assign(std::vector<std::string>{"S", "Z"});
    RadioGroupConversion->OnClick = repaint;

    // Builds one axis group. Through the reference parameters it stores the new edits and check
    // box in the member pointers. It ends with b.On(right) so that later additions go back to the
    // right panel.
    const auto axisBox = [&](const char* name, const char* caption, int y, const char* minCaption,
                             const char* maxCaption, const char* prefix, plat::Edit*& lo, plat::Edit*& hi,
                             plat::CheckBox*& log, const char* logName) {
        auto* box = b.Add<plat::GroupBox>(name, caption, {2, y, 204, 70});
        b.On(box);
        b.EditSize = {70, 22};
        const std::string p = prefix;
        lo = b.AddLabelledEdit("Label" + p + "min", minCaption, 6, "Edit" + p + "min", {80, 16});
        hi = b.AddLabelledEdit("Label" + p + "max", maxCaption, 6, "Edit" + p + "max", {80, 42});
        log = b.AddCheck(logName, "Log", {156, 18, 46, 22});
        plat::CheckBox* box2 = log;
        // The handler keeps the check box pointer so that LogBoxClick can tell the X axis from the
        // Y axis.
        log->OnClick = [this, box2] { LogBoxClick(box2); };
        for (plat::Edit* e : {lo, hi}) {
            e->OnChange = [this] {
                // Only typing switches to manual bounds. Program writes set writingBounds_ around
                // them so they do not.
                if (!writingBounds_) plot_.ManualBounds = true;
            };
            e->OnKeyDown = [this](int& key, plat::ShiftState) {
                // Key 13 is Enter.
                if (key == 13) AxisBoundEntered();
            };
        }
        b.On(right);
    };
    axisBox("GroupBoxX", "X Axis", 184, "F min (MHz)", "F max (MHz)", "X", EditXmin, EditXmax, CheckBoxXLog,
            "CheckBoxXLog");
    axisBox("GroupBoxY", "Y Axis", 256, "Y min", "Y max", "Y", EditYmin, EditYmax, CheckBoxYlog, "CheckBoxYlog");

    auto* prec = b.Add<plat::GroupBox>("GroupBoxPrec", "Meas. preconditioning", {2, 328, 204, 104});
    b.On(prec);
    TrackBarPrec = b.Add<plat::TrackBar>("TrackBarPrec", {4, 16, 124, 26});
    // PreconditionMeas turns the position into a threshold of position × 0.01, so the preset 50
    // gives 0.5.
    TrackBarPrec->SetRange(0, 100);
    TrackBarPrec->SetFrequency(5);
    TrackBarPrec->SetPosition(50);
    TrackBarPrec->OnChange = [this] {
        if (CheckBoxEnablePrec->Checked()) PreconditionMeas();
    };
    EditFreqPrec = b.AddEdit("EditFreqPrec", {132, 18, 66, 22});
    EditFreqPrec->SetReadOnly(true);
    CheckBoxEnablePrec = b.AddCheck("CheckBoxEnablePrec", "Enable preconditioning", {6, 48, 194, 22});
    CheckBoxEnablePrec->OnClick = [this] { CheckBoxEnablePrecClick(); };
    CheckBoxShowPrec = b.AddCheck("CheckBoxShowPrec", "Show preconditionned meas. points", {2, 76, 200, 22});
    CheckBoxShowPrec->OnClick = repaint;

    b.On(right);
    auto* fit = b.Add<plat::GroupBox>("GroupBoxFit", "Polynomial fitting", {2, 434, 204, 268});
    b.On(fit);
    b.AddLabel("LabelOrderMin", "Min. order", {6, 20, 70, 18});
    EditOrderMin = b.AddEdit("EditOrderMin", {76, 16, 30, 22});
    UpDownOrderMin = b.Add<plat::UpDown>("UpDownOrderMin", {106, 16, 16, 22});
    b.AddLabel("LabelOrderMax", "Max. order", {6, 44, 70, 18});
    EditOrderMax = b.AddEdit("EditOrderMax", {76, 40, 30, 22});
    UpDownOrderMax = b.Add<plat::UpDown>("UpDownOrderMax", {106, 40, 16, 22});
    // Both orders range over 1 to 49, with presets 1 and 10. Each UpDown mirrors its position into
    // the associated edit.
    for (auto [u, e, p] : {std::tuple{UpDownOrderMin, EditOrderMin, 1}, std::tuple{UpDownOrderMax, EditOrderMax, 10}}) {
        u->SetMin(1);
        u->SetMax(49);
        u->SetAssociate(e);
        u->SetPosition(p);
    }
    b.EditSize = {50, 22};
    EditErrorMagTarget = b.AddLabelledEdit("LabelErrMag", "Mag. error target (%)", 6, "EditErrorMagTarget", {148, 66}, "5");
    EditErrorPhaseTarget =
        b.AddLabelledEdit("LabelErrPhase", "Phase error target (\xC2\xB0)", 6, "EditErrorPhaseTarget", {148, 90}, "5");
    ButtonComputePoly = b.AddButton("ButtonComputePoly", "Poly Fit", {130, 16, 68, 46}, [this] { ButtonComputePolyClick(); });
    EditOrderFound = b.AddLabelledEdit("LabelOrderFound", "Order", 6, "EditOrderFound", {148, 118});
    EditErrorMagFound = b.AddLabelledEdit("LabelErrMagFound", "Mag. error (%)", 6, "EditErrorMagFound", {148, 142});
    EditErrorPhaseFound =
        b.AddLabelledEdit("LabelErrPhaseFound", "Phase error (\xC2\xB0)", 6, "EditErrorPhaseFound", {148, 166});
    for (plat::Edit* e : {EditOrderFound, EditErrorMagFound, EditErrorPhaseFound}) e->SetReadOnly(true);
    b.AddLabel("LabelParamFit", "S parameter", {6, 196, 80, 18});
    ComboBoxChooseParamFit = b.Add<plat::ComboBox>("ComboBoxChooseParamFit", {90, 192, 108, 22});
    ComboBoxChooseParamFit->OnChange = [this] { ComboBoxChooseParamFitChange(); };
    ComboBoxChooseValueFit = b.Add<plat::ComboBox>("ComboBoxChooseValueFit", {6, 218, 192, 22});
    for (plat::ComboBox* c : {ComboBoxChooseParamFit, ComboBoxChooseValueFit})
        c->SetStyle(plat::ComboStyle::DropDownList);
    SpeedButtonAddFit = b.AddSpeedButton("SpeedButtonAddFit", "Add Fit", {6, 242, 92, 22}, [this] { SpeedButtonAddFitClick(); });
    sbSaveSub = b.AddSpeedButton("sbSaveSub", "Save", {106, 242, 92, 22}, [this] { sbSaveSubClick(); });

    b.On(right);
    sbRedrawS = b.AddSpeedButton("sbRedrawS", "Redraw", {2, 706, 100, 26}, repaint);
    sbClose = b.AddSpeedButton("sbClose", "Close", {106, 706, 100, 26}, [this] { Close(); });

    OpenDialog.Filter = "Touchstone File 1 port .s1p|*.s1p|Touchstone File 2 ports .s2p|*.s2p";
    OnResize = [this] { PaintBoxParamS->Invalidate(); };
    // Fills the lists and resets the bounds and state, which is the same reset the window gets
    // before it is shown.
    UpdateOptions();
}

void TFormFit::UpdateOptions() {
    // Data, fits, preconditioning and curve references are all dropped. The parameter lists stay
    // empty until a file is loaded.
    meas_ = {};
    sFit_.clear();
    zFit_.clear();
    prec_.clear();
    fits_.clear();
    fitDone_ = precActive_ = false;
    measCurves_.clear();
    fitCurves_.clear();
    for (plat::ComboBox* c : {ComboBoxChooseParam, ComboBoxChooseParamFit}) c->Items().Clear();
    EditDataMeas->SetText("");
    ComboBoxChooseValue->Items().Assign(ValueTexts(false));
    ComboBoxChooseValueFit->Items().Assign(ValueTexts(true));
    ComboBoxChooseValue->SetItemIndex(0);
    ComboBoxChooseValueFit->SetItemIndex(0);
    for (plat::Edit* e : {EditOrderFound, EditErrorMagFound, EditErrorPhaseFound, EditFreqPrec}) e->SetText("");
    // With ManualBounds false, the next paint chooses the bounds from the curves.
    plot_.ManualBounds = false;
    // The flag is set around these writes so that their OnChange handlers leave ManualBounds
    // false.
    writingBounds_ = true;
    EditXmin->SetText("1.0");
    EditXmax->SetText("1000.0");
    EditYmin->SetText("0.1");
    EditYmax->SetText("1.0");
    writingBounds_ = false;
    RadioGroupConversion->SetItemIndex(0);
    CheckBoxEnablePrec->SetChecked(false);
    CheckBoxShowPrec->SetChecked(false);
    Status("");
    PaintBoxParamS->Invalidate();
}

// Builds the curves from the S arrays, or from the Z arrays when "Z" is chosen. A measured curve
// passes its data twice, while a fit curve passes the fitted data and then the measured data.
// Colours follow the order: with 2 measured curves, they take colours 1 and 2, the preconditioned
// curve takes 3, and fits take 4, 5 and so on.
std::vector<PlotCurve> TFormFit::Curves() const {
    std::vector<PlotCurve> out;
    const bool z = ZShown();
    const BlackBoxParams& measured = z ? meas_.Z : meas_.S;
    const BlackBoxParams& fitted = z ? zFit_ : sFit_;
    const int nMeas = static_cast<int>(measCurves_.size());
    for (int c = 0; c < nMeas; ++c) {
        const CurveRef& r = measCurves_[c];
        // k is 1-based, so a reference above the array size is skipped rather than indexed.
        if (r.k > static_cast<int>(measured.size())) continue;
        out.push_back({BlackBoxCurvePoints(measured[r.k - 1], measured[r.k - 1], r.kind), SmallPlotColour(c + 1), false,
                       MakeCurveName(r.param, r.value, z)});
    }
    for (std::size_t c = 0; c < fitCurves_.size(); ++c) {
        const CurveRef& r = fitCurves_[c];
        // The fitted and measured arrays must both hold parameter k.
        if (r.k > static_cast<int>(fitted.size()) || r.k > static_cast<int>(measured.size())) continue;
        out.push_back({BlackBoxCurvePoints(fitted[r.k - 1], measured[r.k - 1], r.kind),
                       SmallPlotColour(nMeas + static_cast<int>(c) + 2), false,
                       "Fit " + MakeCurveName(r.param, r.value, z)});
    }
    const int k = ComboBoxChooseParam->ItemIndex() + 1;
    // The preconditioned curve is shown only in the Z view, with preconditioning active and "Show"
    // checked, and only for the parameter chosen in the measurement list. It is the only curve
    // built with the third field true.
    if (z && precActive_ && CheckBoxShowPrec->Checked() && k >= 1 && k <= static_cast<int>(prec_.size()))
        out.push_back({BlackBoxCurvePoints(prec_[k - 1], prec_[k - 1], ComboBoxChooseValue->ItemIndex()),
                       SmallPlotColour(nMeas + 1), true,
                       "Prec. " + MakeCurveName(ComboBoxChooseParam->Text(), ComboBoxChooseValue->Text(), z)});
    return out;
}

void TFormFit::UpdateGraph() {
    // The plot takes the current size, log flags and bound texts before it is resolved. Resolving
    // may rewrite plot_.Edits, which are then copied back into the edits.
    plot_.Width = PaintBoxParamS->width();
    plot_.Height = PaintBoxParamS->height();
    plot_.XLog = CheckBoxXLog->Checked();
    plot_.YLog = CheckBoxYlog->Checked();
    plot_.Edits = {EditXmin->Text(), EditXmax->Text(), EditYmin->Text(), EditYmax->Text()};
    const std::vector<PlotCurve> curves = Curves();
    frame_ = ResolveSmallPlot(plot_, curves);
    // The guard keeps these writes from turning on manual bounds.
    writingBounds_ = true;
    EditXmin->SetText(plot_.Edits.Xmin);
    EditXmax->SetText(plot_.Edits.Xmax);
    EditYmin->SetText(plot_.Edits.Ymin);
    EditYmax->SetText(plot_.Edits.Ymax);
    writingBounds_ = false;
    if (!frame_.Warning.empty()) Status(frame_.Warning);
    DrawSmallPlot(*port_, plot_, frame_, curves);
}

// A cancelled dialog changes nothing. A missing file only updates the path text and keeps the old
// data.
void TFormFit::sbDataMeasClick() {
    if (!OpenDialog.Execute()) return;
    const std::string file = OpenDialog.FileName;
    EditDataMeas->SetText(file);
    if (!FileExists(file)) return;
    measCurves_.clear();
    for (plat::ComboBox* c : {ComboBoxChooseParam, ComboBoxChooseParamFit}) c->Items().Clear();
    // Curve references and lists were cleared before the read, so none of them point into the old
    // measurement.
    meas_ = {};
    meas_ = ReadTouchstoneMeas(file);
    std::vector<std::string> names;
    for (int k = 1; k <= meas_.ParamCount(); ++k) names.push_back(BlackBoxParamName(k));
    for (plat::ComboBox* c : {ComboBoxChooseParam, ComboBoxChooseParamFit}) {
        c->Items().Assign(names);
        c->SetItemIndex(0);
    }
    Status("Measurement data loaded: " + Str(meas_.Points) + " points.");
    // The fit arrays start as copies of the measurement, so fit curves follow the measurement
    // until "Poly Fit" runs.
    sFit_ = meas_.S;
    zFit_ = meas_.Z;
    // Order preset: one more than the sign changes of the phase of Z11.
    int changes = 0;
    // Example: phases of Z11 with signs +, +, -, -, + change twice, so the minimum order becomes
    // 3. The maximum is raised to 3 only if it was lower. Both are limited to the UpDown maximum.
    for (int i = 1; i < meas_.Points; ++i)
        if ((meas_.Z[0][i].phase >= 0) != (meas_.Z[0][i - 1].phase >= 0)) ++changes;
    UpDownOrderMin->SetPosition(std::min(changes + 1, UpDownOrderMin->Max()));
    if (UpDownOrderMax->Position() < changes + 1) UpDownOrderMax->SetPosition(std::min(changes + 1, UpDownOrderMax->Max()));
    // Preconditioning is redone on the new data when it is enabled.
    if (CheckBoxEnablePrec->Checked()) PreconditionMeas();
    plot_.ManualBounds = false;
    PaintBoxParamS->Repaint();
}

void TFormFit::ButtonAddMeasClick() {
    if (meas_.ParamCount() == 0) {
        Status(NoFitMeasurement);
        return;
    }
    const int k = ComboBoxChooseParam->ItemIndex() + 1;
    // An item index of -1 (nothing chosen) gives k = 0 and is ignored.
    if (k < 1) return;
    if (k <= meas_.ParamCount()) {
        if (static_cast<int>(measCurves_.size()) < MaxShownCurves)
            measCurves_.push_back({k, ComboBoxChooseValue->ItemIndex(), ComboBoxChooseParam->Text(), ComboBoxChooseValue->Text()});
        else
            Status("At most 4 measured curves are shown: clear them to add others.");
    }
    // The bounds return to automatic so that the added curve fits on the next paint.
    plot_.ManualBounds = false;
    PaintBoxParamS->Repaint();
}

void TFormFit::SpeedButtonAddFitClick() {
    if (meas_.ParamCount() == 0) {
        Status(NoFitMeasurement);
        return;
    }
    const int k = ComboBoxChooseParamFit->ItemIndex() + 1;
    if (k < 1) return;
    if (k <= meas_.ParamCount()) {
        if (static_cast<int>(fitCurves_.size()) < MaxShownCurves)
            fitCurves_.push_back({k, ComboBoxChooseValueFit->ItemIndex(), ComboBoxChooseParamFit->Text(),
                                  ComboBoxChooseValueFit->Text()});
        else
            Status("At most 4 fitted curves are shown: clear them to add others.");
    }
    plot_.ManualBounds = false;
    PaintBoxParamS->Repaint();
}

void TFormFit::SpeedButtonClearClick() {
    // Only the curve references go. The data, fits and preconditioning stay.
    measCurves_.clear();
    fitCurves_.clear();
    PaintBoxParamS->Repaint();
}

void TFormFit::PreconditionMeas() {
    // The threshold runs from 0 to 1 and is applied to every Z parameter, whichever one is chosen.
    const double t = TrackBarPrec->Position() * 0.01;
    prec_.clear();
    for (const std::vector<SType>& z : meas_.Z) prec_.push_back(::PreconditionMeas(z, t));
    precActive_ = true;
    const int k = ComboBoxChooseParam->ItemIndex() + 1;
    if (k < 1 || k > static_cast<int>(prec_.size())) return;
    const std::string kept = Str(static_cast<int>(prec_[k - 1].size()));
    EditFreqPrec->SetText(kept + " / " + Str(meas_.Points));
    // The first character of the parameter name is replaced by "Z". Example: a kept count of 37 on
    // 201 points reads "... 37 points on 201 remaining."
    Status("Z" + BlackBoxParamName(k).substr(1) + " measured preconditioned: " + kept + " points on " +
           Str(meas_.Points) + " remaining.");
    PaintBoxParamS->Repaint();
}

void TFormFit::CheckBoxEnablePrecClick() {
    if (CheckBoxEnablePrec->Checked()) {
        PreconditionMeas();
        return;
    }
    EditFreqPrec->SetText("");
    // The preconditioned arrays are kept, but with precActive_ false they are neither drawn nor
    // used by the fit.
    precActive_ = false;
    PaintBoxParamS->Repaint();
}

void TFormFit::ShowErrors(int k) {
    // k is 1-based into fits_. Out of range, the result edits keep their old text.
    if (k < 1 || k > static_cast<int>(fits_.size())) return;
    const ParameterFit& f = fits_[k - 1];
    char mag[64], phase[64];
    std::snprintf(mag, sizeof mag, "%.5f", f.Errors.Mag);
    std::snprintf(phase, sizeof phase, "%.5f", f.Errors.Phase);
    EditOrderFound->SetText(Str(f.Order));
    EditErrorMagFound->SetText(mag);
    EditErrorPhaseFound->SetText(phase);
}

void TFormFit::ButtonComputePolyClick() {
    if (meas_.ParamCount() == 0) {
        Status(NoFitMeasurement);
        return;
    }
    // The order range comes from the UpDowns, so it already lies within 1 to 49.
    OrderSearchSettings s;
    s.MinOrder = UpDownOrderMin->Position();
    s.MaxOrder = UpDownOrderMax->Position();
    // The fields are read before anything changes: a refused one keeps the fit shown.
    std::string error;
    const std::optional<double> mag = ReadFieldNumber(EditErrorMagTarget->Text(), "Mag. error target (%)", error);
    // The phase target is read only if the magnitude target was accepted, so the error names the
    // first field refused.
    const std::optional<double> phase =
        mag ? ReadFieldNumber(EditErrorPhaseTarget->Text(), "Phase error target (\xC2\xB0)", error) : std::nullopt;
    if (!phase) {
        Status(error);
        return;
    }
    // A minimum above the maximum is also refused before any fit data changes.
    if (s.MinOrder > s.MaxOrder) {
        Status(StartAboveStopMessage("Min. order", s.MinOrder, "Max. order", s.MaxOrder));
        return;
    }
    s.MagTarget = *mag;
    s.PhaseTarget = *phase;
    // zFit_ restarts from the measured Z and is handed to SearchOrders; the S fits are then
    // converted from it with the measurement's ports and reference. The fit works on the
    // preconditioned Z when that is active.
    zFit_ = meas_.Z;
    fits_ = SearchOrders(meas_, precActive_ ? prec_ : meas_.Z, s, zFit_);
    sFit_ = ConvertBlackBox(zFit_, meas_.Ports, 'S', meas_.Reference);
    // The save is enabled only when the last parameter's fit succeeded.
    fitDone_ = !fits_.empty() && fits_.back().Fitted;
    ShowErrors(static_cast<int>(fits_.size()));
    // The status shows the last fit's status followed by every non-empty note.
    std::string status = fits_.empty() ? "" : fits_.back().Status;
    for (const ParameterFit& f : fits_)
        if (!f.Note.empty()) status += " " + f.Note;
    Status(status);
    PaintBoxParamS->Repaint();
}

void TFormFit::ComboBoxChooseParamFitChange() {
    // Before a fit the result edits stay as they are.
    if (fitDone_) ShowErrors(ComboBoxChooseParamFit->ItemIndex() + 1);
}

void TFormFit::sbSaveSubClick() {
    if (!fitDone_) {
        Status("No fitted model to save: press \"Poly Fit\" first.");
        return;
    }
    SaveDialog.Filter = "Symbol .sym|*.sym";
    if (!SaveDialog.Execute()) return;
    const std::string path = SaveDialog.FileName;
    // An existing file is overwritten only after OK.
    if (FileExists(path) &&
        plat::MessageBox("This file already exist. Will you overwrite it?", "Warning", MB_OKCANCEL | MB_ICONQUESTION) !=
            IDOK)
        return;
    // The symbol text is built from all the fits, the port count, the target path and the current
    // date text. A refusal is shown instead of being written.
    const BlackBoxSymbol s = BlackBoxSymbolText(fits_, meas_.Ports, path, NowDateTimeText());
    if (!s.Ok) {
        plat::MessageBox(s.Message, "Warning", MB_OK | MB_ICONWARNING);
        return;
    }
    WriteTextFileAtomic(path, s.Text);
    Status("Equivalent circuit saved in " + path + ".");
}

void TFormFit::AxisBoundEntered() {
    // A bound that is empty or no number, or a minimum above its maximum, is
    // refused by name: the edits show the bounds drawn and the plot stays.
    std::string error;
    if (!DeembedReadTypedAxes({EditXmin->Text(), EditXmax->Text(), EditYmin->Text(), EditYmax->Text()}, error)) {
        Status(error);
        const DeembedAxisTexts drawn = PlotBoundTexts(plot_.Shown);
        writingBounds_ = true;
        EditXmin->SetText(drawn.Xmin);
        EditXmax->SetText(drawn.Xmax);
        EditYmin->SetText(drawn.Ymin);
        EditYmax->SetText(drawn.Ymax);
        writingBounds_ = false;
        return;
    }
    // Manual bounds keep the accepted values on the following repaints.
    plot_.ManualBounds = true;
    PaintBoxParamS->Repaint();
}

void TFormFit::LogBoxClick(plat::CheckBox* box) {
    // Only turning log on is checked: both bounds of that axis must be above 0. Example: X min "0"
    // shows the warning and skips the repaint.
    if (box->Checked()) {
        const bool x = box == CheckBoxXLog;
        const double lo = ParseEngValue((x ? EditXmin : EditYmin)->Text());
        const double hi = ParseEngValue((x ? EditXmax : EditYmax)->Text());
        if (lo <= 0 || hi <= 0) {
            plat::MessageBox(PlotLogMessage, "Warning", MB_OKCANCEL | MB_ICONQUESTION);
            return;
        }
    }
    PaintBoxParamS->Repaint();
}

void TFormFit::PaintBoxParamSMouseDown(int x, int y) {
    // The repaint comes first so that any earlier readout is erased; the new readout stays until
    // the next repaint.
    PaintBoxParamS->Repaint();
    if (!frame_.Drawable) return;
    // The click is mapped back through the same axes and log flags the last paint used. The text
    // is placed 75 px left of and 10 px above the pointer.
    const DeembedGraphView v{plot_.Width, plot_.Height, frame_.Axes, plot_.XLog, plot_.YLog};
    port_->SetFontColor(0);
    port_->SetBrushColor(0xFFFFFF);
    port_->TextOut(x - 75, y - 10,
                   DeembedReadOutText(DeembedFromScreen(v, {static_cast<double>(x), static_cast<double>(y)})));
    PaintBoxParamS->update();
}
