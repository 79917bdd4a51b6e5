/*
 * Builds the FFT window's tool controls and wires every handler to them. Buttons, edits and combos
 * are added to the window's panels and pages through a form builder, and handlers are hooked onto
 * controls the window already owns. Each handler reads its controls, calls a spectrum-logic
 * function, writes the result back into the window's data, axis settings or view, then asks the
 * window to redraw. The constructor dereferences the window's controls and chains onto the
 * existing PageMode handler, so it must run after those controls exist. A mouse press records its
 * point, and the release uses that point for a read-out drawn on the paint box according to
 * displayMode.
 */
#include "spectrum/fft/D_FFTTools.h"

#include "platform/clipboard.h"
#include "platform/form_builder.h"
#include "platform/window_registry.h"
#include "schematic/messages.h"
#include "schematic/tables.h"
#include "spectrum/fft/D_FFT.h"
#include "spectrum/susceptibility/D_RFI.h"
#include "viewers/D_DDP.h"
#include "spice/run/simulation_command.h"
#include "util/file_io.h"
#include "util/text_words.h"

#include <QTextCursor>

#include <array>
#include <cstdlib>
#include <ctime>

FftToolControls::FftToolControls(TFormFFT& w) : w_(w) {
    plat::FormBuilder b(w.PanelCommand);
    sbSaveMeas = b.AddSpeedButton("sbSaveMeas", "Save", {4, 640, 76, 28}, [this] { sbSaveMeasClick(); });
    sbClear = b.AddSpeedButton("sbClear", "Clear", {84, 640, 76, 28}, [this] { sbClearClick(); });
    sbUpdateFFT = b.AddSpeedButton("sbUpdateFFT", "Update FFT", {164, 640, 76, 28}, [this] {
        // Option 1 rather than 0, so the second sample buffer survives the refresh.
        w_.UpdateOptions(1);
    });
    // Planes 2 and 3 are the two memo planes: CopyToMemo ticks CheckMemo for 2 and CheckMemo2
    // otherwise.
    w.sbMemo->OnClick = [this] { sbMemoClick(2); };
    sbDDP = b.AddSpeedButton("sbDDP", "Signal Analysis", {4, 676, 156, 28}, [this] { sbDDPClick(); });
    w.sbVofT->OnClick = [this] { sbVofTClick(); };
    w.sbMemo2->OnClick = [this] { sbMemoClick(3); };
    SaveMeas.Filter =
        "Text file (*.txt)|*.txt|Text file - MHz coma (*.txt)|*.txt|Tab file (*.tab)|*.tab|All files (*.*)|*.*";
    // Filter indices count from 1, so 3 is the "Tab file" entry; sbSaveMeasClick gives .tab only
    // for this index, matching the default name.
    SaveMeas.FilterIndex = 3;
    SaveMeas.FileName = "out.tab";

    b.On(w.GroupEnvelop);
    // The sbLinX handler switches this caption to "Number of points :" on a linear X axis.
    LabelPtperDecade = b.AddLabel("LabelPtperDecade", "Points per decade :", {6, 24 + b.LabelDrop, 0, 0});
    EditPoints = b.AddEdit("EditPoints", {130, 24, 50, 24}, "10");
    sbEnvelop = b.AddSpeedButton("sbEnvelop", "Envelop", {190, 22, 90, 28}, [this] { sbEnvelopClick(); });

    b.On(w.TabZ);
    CheckRLC = b.AddCheck("CheckRLC", "Add ", {6, 10, 60, 22});
    CheckRLC->OnClick = [this] { CheckRLCClick(); };
    ComboRLC = new plat::ComboBox(w.TabZ, "ComboRLC", plat::ComboStyle::DropDownList);
    ComboRLC->SetBounds(70, 8, 120, 24);
    for (const char* item : {"Resistor", "Inductor", "Capacitor"}) ComboRLC->Items().Add(item);
    // Index 2 is "Capacitor", matching the default value text "10p".
    ComboRLC->SetItemIndex(2);
    ComboRLC->OnChange = [this] { ComboRLCChange(); };
    LabelValue = b.AddLabel("LabelValue", "Value", {6, 44});
    EditValue = b.AddEdit("EditValue", {70, 40, 120, 24}, "10p");
    sbGenerate = b.AddSpeedButton("sbGenerate", "Plot Z(f)", {6, 74, 110, 28}, [this] { sbGenerateClick(); });
    sbInsert = b.AddSpeedButton("sbInsert", "Insert Symbol", {120, 74, 120, 28}, [this] { sbInsertClick(); });
    // Run once so that the enabled state of the ideal-part controls, and CheckMemo2, start out
    // matching CheckRLC.
    CheckRLCClick();

    b.On(w.TabTime);
    sbAutoFit = b.AddSpeedButton("sbAutoFit", "Auto Fit", {6, 130, 90, 28}, [this] { sbAutoFitClick(); });
    sbManualFit = b.AddSpeedButton("sbManualFit", "Manual Fit", {100, 130, 90, 28}, [this] { sbManualFitClick(); });

    // Each scale button routes its click to ScaleClick with its own kind, and the hint shows as a
    // tooltip.
    const auto scaleButton = [this, &b](const char* name, const char* caption, const char* hint,
                                        plat::Bounds at, ScaleButton kind) {
        plat::SpeedButton* s = b.AddSpeedButton(name, caption, at, [this, kind] { ScaleClick(kind); });
        s->SetHint(hint);
        return s;
    };
    sbVoltUp = scaleButton("sbVoltUp", "V x1.5", "Larger Y Scale", {6, 166, 70, 28}, ScaleButton::VoltUp);
    sbVoltDown = scaleButton("sbVoltDown", "V /1.5", "Smaller Y Scale", {80, 166, 70, 28}, ScaleButton::VoltDown);
    sbTimeLarge =
        scaleButton("sbTimeLarge", "T x1.5", "Smaller X scale", {154, 166, 70, 28}, ScaleButton::TimeLarge);
    sbTimeSmall =
        scaleButton("sbTimeSmall", "T /1.5", "Larger X Scale", {228, 166, 70, 28}, ScaleButton::TimeSmall);
    sbShiftUp = scaleButton("sbShiftUp", "Up", "Shift up", {6, 198, 70, 28}, ScaleButton::ShiftUp);
    sbShiftDown = scaleButton("sbShiftDown", "Down", "Shift down", {80, 198, 70, 28}, ScaleButton::ShiftDown);
    sbShiftLeft = scaleButton("sbShiftLeft", "Left", "Shift left", {154, 198, 70, 28}, ScaleButton::ShiftLeft);
    sbShiftRight = scaleButton("sbShiftRight", "Right", "Shift right", {228, 198, 70, 28}, ScaleButton::ShiftRight);

    b.On(w.GroupShiftTime);
    // The measured waveform shift is entered in nanoseconds; ScaleClick reads this text on each
    // press.
    EditShiftTime = b.AddLabelledEdit("LabelShiftTime", "ns :", 6, "EditShiftTime", {40, 24, 60, 24}, "1");
    sbShiftTimeLeft = scaleButton("sbShiftTimeLeft", "<<", "Shift measure left", {110, 22, 50, 28},
                                  ScaleButton::ShiftTimeLeft);
    sbShiftTimeRight = scaleButton("sbShiftTimeRight", ">>", "Shift measure right", {164, 22, 50, 28},
                                   ScaleButton::ShiftTimeRight);

    b.On(w.TabDisplay);
    sbScaleUp = scaleButton("sbScaleUp", "Y x1.4", "Larger Y Scale", {6, 270, 70, 26}, ScaleButton::ScaleUp);
    sbScaleDown = scaleButton("sbScaleDown", "Y /1.4", "Smaller Y Scale", {80, 270, 70, 26}, ScaleButton::ScaleDown);
    sbFScaleSmall =
        scaleButton("sbFScaleSmall", "X /1.5", "Smaller X scale", {154, 270, 70, 26}, ScaleButton::FScaleSmall);
    sbFScaleLarge =
        scaleButton("sbFScaleLarge", "X x1.5", "Larger X Scale", {228, 270, 70, 26}, ScaleButton::FScaleLarge);
    // "X Axis Lin": the envelope counts its points per decade on a logarithmic
    // axis and in all on a linear one.
    w.sbLinX->OnClick = [this] {
        w_.AxisSettings().linearX = w_.sbLinX->Down();
        // This also copies the Y button's state into plane 0's linear flag, so both axis flags are
        // in step before the redraw.
        w_.Data().planeLinearY[0] = w_.sbLinY->Down();
        LabelPtperDecade->SetCaption(w_.sbLinX->Down() ? "Number of points :" : "Points per decade :");
        w_.Redraw();
    };
    // "Y Axis Lin" down is the linear level axis, up the logarithmic one.
    w.sbLinY->OnClick = [this] {
        // The X flag is refreshed here too; the Y change itself goes through ScaleClick, which
        // writes planeLinearY[0] back from the scale logic.
        w_.AxisSettings().linearX = w_.sbLinX->Down();
        ScaleClick(w_.sbLinY->Down() ? ScaleButton::LinY : ScaleButton::LogY);
    };
    w.EditVStartLog->OnChange = [this] { EditVStartLogChange(); };
    // Four colour buttons, one for each entry of the view's curveColors, index 0 to 3.
    for (int i = 0; i < 4; ++i)
        sbColor[static_cast<std::size_t>(i)] = b.AddSpeedButton("sbColor" + std::to_string(i + 1), "Color",
                                                                {250, 6 + 26 * i, 50, 22}, [this, i] { sbColorClick(i); });
    // "from" is the source plane (0 simulation, 1 measurement) and "memo" the target memo plane (2
    // or 3).
    const auto toMemo = [this, &b](const char* name, const char* caption, plat::Bounds at, int from, int memo) {
        plat::SpeedButton* s = b.AddSpeedButton(name, caption, at, [this, from, memo] { CopyToMemo(from, memo); });
        s->SetHint("Memorize Spectrum");
        return s;
    };
    sbSimuToMemo1 = toMemo("sbSimuToMemo1", "M1", {170, 6, 36, 22}, 0, 2);
    sbSimuToMemo2 = toMemo("sbSimuToMemo2", "M2", {210, 6, 36, 22}, 0, 3);
    sbMeasureToMemo1 = toMemo("sbMeasureToMemo1", "M1", {170, 32, 36, 22}, 1, 2);
    sbMeasureToMemo2 = toMemo("sbMeasureToMemo2", "M2", {210, 32, 36, 22}, 1, 3);
    w.StringFFT->OnSelectCell = [this](int, int row, bool&) {
        // Only a row with a non-empty text shows anything in the status.
        if (const std::string text = FreqGridClickText(w_.Data(), row); !text.empty()) ShowStatus(text);
    };

    b.On(w.TabParametric);
    ComboParam = new plat::ComboBox(w.TabParametric, "ComboParam", plat::ComboStyle::DropDownList);
    ComboParam->SetBounds(6, 8, 200, 24);
    ComboParam->OnChange = [this] { ComboParamChange(); };
    EditParamVal = b.AddEdit("EditParamVal", {6, 40, 120, 24}, "1.0");
    sbParamUp = b.AddSpeedButton("sbParamUp", "x 2", {130, 38, 50, 28}, [this] { ChangeParam(2); });
    sbParamDown = b.AddSpeedButton("sbParamDown", "/ 2", {184, 38, 50, 28}, [this] { ChangeParam(0.5); });
    sbSpice = b.AddSpeedButton("sbSpice", "Generate Spice", {6, 74, 130, 28}, [this] { sbSpiceClick(); });

    // The window's own page handler is kept and called first; the parameter list is then rebuilt
    // each time the parametric page is entered.
    auto pageChange = w.PageMode->OnChange;
    w.PageMode->OnChange = [this, pageChange] {
        if (pageChange) pageChange();
        if (w_.PageMode->ActivePage() == w_.TabParametric) FillParamList();
    };
    w.PaintFFT->OnMouseDown = [this](auto, auto, int x, int y) { PaintFFTMouseDown(x, y); };
    w.PaintFFT->OnMouseUp = [this](auto, auto, int x, int y) { PaintFFTMouseUp(x, y); };
    // The curve boxes: the active plane and its item of the curve list, then a redraw.
    const std::array<plat::CheckBox*, 4> boxes{w.CheckSimu, w.CheckMeasure, w.CheckMemo, w.CheckMemo2};
    for (int i = 0; i < 4; ++i)
        boxes[static_cast<std::size_t>(i)]->OnClick = [this, boxes, i] {
            FftData& d = w_.Data();
            // The logic gets the clicked box, all four states and the current plane, and returns
            // the new active plane.
            d.activePlane = ActivePlaneAfterCheck(
                i, {boxes[0]->Checked(), boxes[1]->Checked(), boxes[2]->Checked(), boxes[3]->Checked()}, d.activePlane);
            // Keeps the envelope combo on the active plane, so the envelope applies to the curve
            // just selected.
            w_.ComboEnvelop->SetItemIndex(d.activePlane);
            w_.Redraw();
        };
    // Any key press in the memo copies its current selection to the clipboard.
    w.MemoMisc->OnKeyPress = [this](char&) { MemoMiscCopy(); };
}

void FftToolControls::sbSaveMeasClick() {
    // The default file name follows the open schematic's base name; with no schematic name, the
    // previous name stays.
    const std::string base = StripExtension(ExtractFileNamePart(Sch().CurrentFileName));
    if (!base.empty()) SaveMeas.FileName = base + (SaveMeas.FilterIndex == 3 ? ".tab" : ".txt");
    // A cancelled dialog saves nothing.
    if (!SaveMeas.Execute()) return;
    const std::string path = SaveMeas.FileName;
    ShowStatus("Save data in \"" + path + "\"...");
    // Declared here so that whatever FftSaveContent puts in it lives until SaveFftTable has
    // returned.
    std::vector<std::vector<Point2DType>> storage;
    const SavedPlanes planes{w_.CheckSimu->Checked(), w_.CheckMeasure->Checked(), w_.CheckMemo->Checked(),
                             w_.CheckMemo2->Checked()};
    FftData& d = w_.Data();
    // Brought in step with the window before the content is built from the data.
    d.displayMode = w_.displayMode;
    const std::string created = SaveDateText(std::time(nullptr));
    std::vector<std::string> memo;
    for (int i = 0; i < w_.MemoMisc->Lines().Count(); ++i) memo.push_back(w_.MemoMisc->Lines()[i]);
    // The page "Misc" saves the read-outs of its memo instead of the curves.
    const SpectrumTabContent content = w_.PageControl->ActivePage() == w_.TabMisc && !memo.empty()
                                           ? FftMemoContent(w_.displayMode, created, memo)
                                           : FftSaveContent(d, planes, created, storage);
    // An existing file is overwritten only when the user answers OK.
    SaveFftTable(path, content, [] {
        return plat::MessageBox(std::string(OverwriteQuestion), "Warning", MB_OKCANCEL | MB_ICONQUESTION) == IDOK;
    });
}

void FftToolControls::sbMemoClick(int memo) {
    FftData& d = w_.Data();
    // An empty status means the store is refused, and nothing is copied or redrawn.
    const std::string status = MemoStoreStatus(d.activePlane, memo);
    if (status.empty()) return;
    // An active plane above 4 is stored as the simulation plane 0.
    CopyToMemo(d.activePlane > 4 ? 0 : d.activePlane, memo);
    ShowStatus(status);
    w_.Redraw();
}

void FftToolControls::CopyToMemo(int from, int memo) {
    PlaneToPlane(w_.Data(), from, memo);
    plat::StringList& items = w_.ComboEnvelop->Items();
    // The curve name is copied only when both indices are within the combo's item count.
    if (from < items.Count() && memo < items.Count()) items.Put(memo, items[from]);
    w_.ComboEnvelop->SetItemIndex(memo);
    (memo == 2 ? w_.CheckMemo : w_.CheckMemo2)->SetChecked(true);
}

void FftToolControls::sbColorClick(int curve) {
    plat::ColorDialog dialog;
    TColor& color = w_.View().curveColors[static_cast<std::size_t>(curve)];
    dialog.Color = color;
    // The colour changes only on OK, but the plot is redrawn either way.
    if (dialog.Execute()) color = dialog.Color;
    w_.Redraw();
}

void FftToolControls::sbDDPClick() { OpenTransientWindow(w_.EditFile->Text()); }

void FftToolControls::sbVofTClick() {
    // The file name is taken before the window closes.
    const std::string file = TransientResultFile();
    w_.Close();
    OpenTransientWindow(file);
}

void FftToolControls::sbClearClick() {
    FftData& d = w_.Data();
    if (w_.displayMode == modeVofT) {
        ClearPointsTime(d);
    } else {
        const bool boxes[] = {w_.CheckMeasure->Checked(), w_.CheckMemo->Checked(), w_.CheckMemo2->Checked()};
        // Example: only the first memo box ticked gives count 1 and plane 2; none ticked, or two
        // or more, falls back to plane 0.
        const int count = boxes[0] + boxes[1] + boxes[2];
        d.activePlane = count != 1 ? 0 : boxes[0] ? 1 : boxes[1] ? 2 : 3;
        ClearEnergy(d, d.activePlane);
    }
    w_.Redraw();
}

void FftToolControls::sbEnvelopClick() {
    // A combo with no selection (-1) clamps to plane 0.
    const int plane = std::clamp(w_.ComboEnvelop->ItemIndex(), 0, 4);
    FftData& d = w_.Data();
    ComputeEnvelope(d, plane, EnvelopePoints(EditPoints->Text()), w_.AxisSettings().linearX,
                    w_.AxisSettings().freqStart);
    w_.Redraw();
    ShowStatus("Computed envelop for \"" + w_.ComboEnvelop->Text() + "\"");
}

// Clamped to the three items of ComboRLC, so the cast stays within 0 to 2.
IdealPart FftToolControls::Part() const { return static_cast<IdealPart>(std::clamp(ComboRLC->ItemIndex(), 0, 2)); }

void FftToolControls::CheckRLCClick() {
    const bool on = CheckRLC->Checked();
    ComboRLC->SetEnabled(on);
    LabelValue->SetEnabled(on);
    EditValue->SetEnabled(on);
    sbGenerate->SetEnabled(on);
    sbInsert->SetEnabled(on);
    // The ideal-part curve is labelled as item 3, the second memo, so that box follows CheckRLC.
    w_.CheckMemo2->SetChecked(on);
}

void FftToolControls::ComboRLCChange() { EditValue->SetText(IdealDefaultText(Part())); }

void FftToolControls::sbGenerateClick() {
    const std::string name = PlotIdealImpedance(w_.Data(), Part(), EditValue->Text());
    // Only renamed when the combo has a fourth item.
    if (w_.ComboEnvelop->Items().Count() > 3) w_.ComboEnvelop->Items().Put(3, name);
    w_.Redraw();
}

void FftToolControls::sbInsertClick() {
    // The schematic is redrawn only when an insertion is reported with a positive result.
    if (InsertIdealPart(Part(), EditValue->Text()) > 0) RedrawSchematic();
}

void FftToolControls::sbAutoFitClick() {
    // The fitted level range goes to the axis settings and the time range to the view.
    const TimeFit f = AutoFit(w_.Data());
    w_.AxisSettings().yMin = f.yMin;
    w_.AxisSettings().yMax = f.yMax;
    w_.View().timeMin = f.timeMin;
    w_.View().timeMax = f.timeMax;
    w_.Redraw();
}

void FftToolControls::sbManualFitClick() {
    // A refused range names its field in the status; the plot stays as drawn.
    TimeFit f;
    // ManualFit fills f only for use when it returns an empty refusal.
    const std::string refused = ManualFit(w_.EditXStart->Text(), w_.EditXStop->Text(), w_.EditYStart->Text(),
                                          w_.EditYStop->Text(), f);
    if (!refused.empty()) {
        w_.StatusFFT->SetPanelText(1, refused);
        w_.UpdateScaleInfo();
        return;
    }
    w_.AxisSettings().yMin = f.yMin;
    w_.AxisSettings().yMax = f.yMax;
    w_.View().timeMin = f.timeMin;
    w_.View().timeMax = f.timeMax;
    w_.Redraw();
}

void FftToolControls::ScaleClick(ScaleButton button) {
    FftData& d = w_.Data();
    FftPlotScale& axis = w_.AxisSettings();
    FftView& view = w_.View();
    // The current ranges are gathered into one record, changed by the scale logic as a whole, then
    // copied back field by field.
    PlotRanges r{d.scaleEnergy,  axis.freqStop,  axis.yMin,         axis.yMax, view.yStartLog,
                 view.timeMin,   view.timeMax,   view.measTimeShift, d.planeLinearY[0]};
    ApplyScaleButton(button, r, EditShiftTime->Text());
    d.scaleEnergy = r.scaleEnergy;
    axis.freqStop = r.freqStop;
    axis.yMin = r.yMin;
    axis.yMax = r.yMax;
    view.timeMin = r.timeMin;
    view.timeMax = r.timeMax;
    view.measTimeShift = r.measTimeShift;
    d.planeLinearY[0] = r.linearY;
    w_.Redraw();
}

void FftToolControls::EditVStartLogChange() {
    // Text that gives no level leaves the view and plot unchanged.
    if (const auto v = LevelStartValue(w_.EditVStartLog->Text())) {
        w_.View().yStartLog = *v;
        w_.Redraw();
    }
}

void FftToolControls::PaintFFTMouseDown(int x, int y) {
    mouseDownX_ = x;
    mouseDownY_ = y;
}

void FftToolControls::ShowReadOut(const ReadOut& r, plat::TColor color) {
    for (const std::string& line : r.memoLines) w_.MemoMisc->Lines().Add(line);
    plat::Canvas& c = w_.PaintFFT->Canvas();
    c.Font.Color = color;
    c.Brush.Color = plat::clWhite;
    // The mark's y is clamped to 0 so text near the top stays inside the box; a second line goes
    // 15 pixels lower.
    c.TextOut(r.markX, std::max(0, r.markY), r.text);
    if (!r.second.empty()) c.TextOut(r.markX, std::max(0, r.markY + 15), r.second);
    // Asks the paint box to repaint after the text has been drawn on its canvas.
    w_.PaintFFT->update();
}

void FftToolControls::PaintFFTMouseUp(int x, int y) {
    const FftPlotScale& s = w_.Scale();
    if (w_.displayMode == modeVofT) {
        const double span = w_.View().timeMax;
        // Pixels per second: for example, a width of 800 and timeMax of 2e-6 give 4e8; a timeMax
        // of 0 or below falls back to 1.
        const double timeScale = span > 0 ? w_.PaintFFT->width() / span : 1;
        ShowReadOut(TimeReadOut(s, timeScale, w_.View().timeMin, mouseDownX_, mouseDownY_, x, y), plat::clBlue);
        // A horizontal drag with a coupler: the incident wave at its end in the
        // susceptibility window's labels.
        const bool horizontal = std::abs(y - mouseDownY_) < std::abs(x - mouseDownX_);
        auto* rfi = plat::Registry().Get<TFormRFI>("FormRFI");
        // The labels are set only when the susceptibility window is registered, a coupler is
        // present and the drag gives labels.
        if (horizontal && rfi && Susceptibility().CouplerPresent)
            if (const auto labels = CouplerDragLabels(w_.Data(), timeScale, x)) {
                rfi->LabelTime->SetCaption(labels->time);
                rfi->LabelVrfi->SetCaption(labels->voltage);
                rfi->LabelPower->SetCaption(labels->power);
            }
    } else if (w_.displayMode == modeZ) {
        std::string value;
        ShowReadOut(ImpedanceReadOut(s, Part(), x, y, value), plat::clRed);
        // With the ideal-part box ticked, the value read at the click replaces the edit and the
        // ideal curve is plotted again.
        if (CheckRLC->Checked()) {
            EditValue->SetText(value);
            sbGenerateClick();
        }
    } else {
        ShowReadOut(FrequencyReadOut(s, w_.Data().planeLinearY[0], mouseDownX_, mouseDownY_, x, y), plat::clGreen);
    }
}

void FftToolControls::FillParamList() {
    // The list always starts with the "(no parameter)" placeholder, and entries follow from item
    // 1.
    params_ = ParamEntries();
    ComboParam->Items().Clear();
    ComboParam->Items().Add("(no parameter)");
    EditParamVal->SetText("1.0");
    for (const ParamEntry& e : params_) {
        ComboParam->Items().Add(e.name);
        // Overwritten for each entry, so the edit ends with the last entry's value, matching the
        // last item selected below; with no entries it stays "1.0".
        EditParamVal->SetText(Sch().Symbols[e.symbol].Props[1]);
    }
    ComboParam->SetItemIndex(ComboParam->Items().Count() - 1);
}

int FftToolControls::ParamSymbol() const {
    const int i = ComboParam->ItemIndex();
    // Item i maps to params_[i - 1]; the placeholder or an out-of-range index gives 0, which
    // callers treat as no parameter.
    return i >= 1 && i <= static_cast<int>(params_.size()) ? params_[static_cast<std::size_t>(i - 1)].symbol : 0;
}

void FftToolControls::ComboParamChange() {
    // Selecting the placeholder leaves the value edit as it is.
    if (const int s = ParamSymbol()) EditParamVal->SetText(Sch().Symbols[s].Props[1]);
}

// Called with 2 or 0.5 from the "x 2" and "/ 2" buttons.
void FftToolControls::ChangeParam(double coef) { EditParamVal->SetText(StepParamValue(EditParamVal->Text(), coef)); }

void FftToolControls::sbSpiceClick() {
    const std::string file = Sch().CurrentFileName;
    // The file field is pointed at the schematic's base name with .txt before the netlist is
    // written.
    w_.EditFile->SetText(StripExtension(file) + ".txt");
    const std::string refusal = WriteSteppedNetlist(ParamSymbol(), EditParamVal->Text(), NetlistNameFor(file));
    // The refusal text, empty or not, replaces panel 1 of the status line.
    w_.StatusFFT->SetPanelText(1, refusal);
}

void FftToolControls::MemoMiscCopy() {
    QString text = w_.MemoMisc->textCursor().selectedText();
    // Qt's selectedText marks line breaks with U+2029; replacing it gives ordinary newlines on the
    // clipboard.
    text.replace(QChar(0x2029), QChar('\n'));
    plat::Clipboard().SetText(text.toStdString());
}
