// The passive modelling window's page "Input Data": the device and its
// measurement set-up, the Touchstone file read into the model, and the
// measured curves on the plot, smoothed or not.
#include "passives/windows/D_Passive.h"

#include "passives/model/passive_measurement.h"
#include "passives/windows/D_Passive_curves.h"
#include "platform/form_builder.h"
#include "plot/Graph2D.h"
#include "util/eng_number.h"

#include <algorithm>

using namespace passive_window;

namespace {

// Names of curves 1 to 4, in the FourCurves order modulus, phase, real, imaginary: for a
// 2-terminal measurement, a choke's common mode and its differential mode.
const char* const MeasNames2[] = {"|Zmeas|", "Arg(Zmeas)", "Re_Zmeas", "Im_Zmeas"};
const char* const MeasNames4[] = {"|Zcm_meas|", "Arg(Zcm_meas)", "Re_Zcm_meas", "Im_Zcm_meas"};
const char* const MeasNamesDM[] = {"|Zdm_meas|", "Arg(Zdm_meas)", "Re_Zdm_meas", "Im_Zdm_meas"};

}  // namespace

void TFormPassiveModel::BuildInputPage() {
    plat::FormBuilder b(TabInput);
    b.AddLabel("LabelDeviceType", "Device type", {6, 6});
    ComboBoxDeviceTerminal = b.Add<plat::ComboBox>("ComboBoxDeviceTerminal", {6, 24, 200, 24});
    ComboBoxDeviceTerminal->SetStyle(plat::ComboStyle::DropDownList);
    ComboBoxDeviceTerminal->Items().Assign(std::vector<std::string>{"2-terminals", "4-terminals"});
    b.AddLabel("LabelMeasConfig", "Meas. config.", {6, 54});
    ComboBoxMeasType = b.Add<plat::ComboBox>("ComboBoxMeasType", {6, 72, 200, 24});
    ComboBoxMeasType->SetStyle(plat::ComboStyle::DropDownList);
    ComboBoxMeasType->Items().Assign(std::vector<std::string>{"1 port", "2 ports-series", "2 ports-parallel"});
    LabelSelectMeas = b.AddLabel("LabelSelectMeas", "Select meas.", {6, 102});
    ComboBoxSelectMeas = b.Add<plat::ComboBox>("ComboBoxSelectMeas", {100, 98, 106, 24});
    ComboBoxSelectMeas->SetStyle(plat::ComboStyle::DropDownList);
    // Item 1, "S21", becomes transmission term 2 in ReadInputData; item 0, "S12", becomes term 1.
    ComboBoxSelectMeas->Items().Assign(std::vector<std::string>{"S12", "S21"});

    // The four port lists are preset to items 0 to 3, so the default picks four different ports.
    // ReadInputData turns item i into port i + 1.
    PanelFourPortDef = b.Add<plat::Panel>("PanelFourPortDef", {4, 126, 206, 82});
    {
        plat::FormBuilder f(PanelFourPortDef);
        f.AddLabel("LabelFourPort", "Four-port position", {4, 2});
        f.AddLabel("LabelTermPlus", "Term. +", {4, 22});
        f.AddLabel("LabelOutPorts", "Out ports (1 and 2)", {90, 22});
        const auto list = [&](plat::ComboBox*& c, const char* name, int x, int y, int preset) {
            c = f.Add<plat::ComboBox>(name, {x, y, 44, 24});
            c->SetStyle(plat::ComboStyle::DropDownList);
            c->Items().Assign(std::vector<std::string>{"1", "2", "3", "4"});
            c->SetItemIndex(preset);
        };
        list(ComboBoxIn1, "ComboBoxIn1", 4, 40, 0);
        list(ComboBoxIn2, "ComboBoxIn2", 50, 40, 1);
        list(ComboBoxOut1, "ComboBoxOut1", 100, 40, 2);
        list(ComboBoxOut2, "ComboBoxOut2", 150, 40, 3);
    }

    b.AddLabel("LabelInputData", "Input data file (Touchstone file)", {6, 214});
    EditInputData = b.AddEdit("EditInputData", {6, 232, 170, 22});
    sbInputData = b.AddSpeedButton("sbInputData", "...", {180, 232, 26, 22}, [this] { sbInputDataClick(); });
    sbImportMeas =
        b.AddSpeedButton("sbImportMeas", "Import Meas.", {6, 260, 200, 26}, [this] { sbImportMeasClick(); });
    sbImportMeas->SetHint("Import meas. in Touchstone .snp file");
    b.AddLabel("LabelHeader", "Header Touchstone", {6, 294});
    EditHeader = b.AddEdit("EditHeader", {6, 312, 200, 22});
    b.AddLabel("LabelNbFreq", "Nb of freq", {6, 342});
    EditNbFreq = b.AddEdit("EditNbFreq", {6, 360, 90, 22});
    b.AddLabel("LabelNbPorts", "Nb of ports", {110, 342});
    EditNbPorts = b.AddEdit("EditNbPorts", {110, 360, 96, 22});
    // Filled from the file's header by ReadInputData; the user cannot edit them.
    for (plat::Edit* e : {EditHeader, EditNbFreq, EditNbPorts}) e->SetReadOnly(true);
    b.AddLabel("LabelComments", "Comments Touchstone", {6, 390});
    RichEditTouchstone = b.Add<plat::RichEdit>("RichEditTouchstone", {6, 408, 200, 150});
    RichEditTouchstone->SetReadOnly(true);
    CheckBoxSmoothMeas = b.AddCheck("CheckBoxSmoothMeas", "Smooth meas.", {6, 566, 200, 22});

    // Handlers are bound last, once every control they touch exists.
    ComboBoxDeviceTerminal->OnChange = [this] { ComboBoxDeviceTerminalChange(); };
    ComboBoxMeasType->OnChange = [this] { ComboBoxMeasTypeChange(); };
    CheckBoxSmoothMeas->OnClick = [this] { CheckBoxSmoothMeasClick(); };
}

// ---- device and measurement ----------------------------------------------------

void TFormPassiveModel::ComboBoxDeviceTerminalChange() {
    // A 4-terminal device offers "4 ports" and "Zcm + Zdm", both with MeasConfig 3. A 2-terminal
    // device offers the three 2-terminal set-ups, starting at MeasConfig 0, "1 port". Item 0 is
    // selected below in both cases, so MeasConfig matches the shown item.
    const bool four = ComboBoxDeviceTerminal->ItemIndex() == 1;
    if (four) {
        ComboBoxMeasType->Items().Assign(std::vector<std::string>{"4 ports", "Zcm + Zdm"});
        DeviceTerminalCount = 4;
        MeasConfig = 3;
        OpenDialogInputData4term.FilterIndex = 0;
    } else {
        ComboBoxMeasType->Items().Assign(std::vector<std::string>{"1 port", "2 ports-series", "2 ports-parallel"});
        DeviceTerminalCount = 2;
        MeasConfig = 0;
        OpenDialogInputData2term.FilterIndex = 2;
    }
    ComboBoxMeasType->SetItemIndex(0);
    ComboBoxSelectMeas->Hide();
    LabelSelectMeas->Hide();
    PanelFourPortDef->SetVisible(four);
    TabDisplayZdm->SetTabVisible(four);
    TabDisplayZ->SetCaption(four ? "Zcm(f)" : "Z(f)");
    // k % 4 == 0 checks boxes 0 and 4, the measured and modelled "Mag.", only for a 4-terminal
    // device. Signals are blocked so the curves are shown or hidden once, by
    // UpdateShowHideGraphCurves.
    for (int k = 0; k < 8; ++k) {
        plat::CheckBox* c = CurveBoxesZdm[static_cast<std::size_t>(k)];
        c->blockSignals(true);
        c->SetChecked(four && k % 4 == 0);
        c->blockSignals(false);
    }
    UpdateShowHideGraphCurves();
}

void TFormPassiveModel::ComboBoxMeasTypeChange() {
    const int i = ComboBoxMeasType->ItemIndex();
    if (DeviceTerminalCount == 2) {
        // Items 1 and 2 are the two-port set-ups, which need the choice between S12 and S21.
        const bool twoPort = i == 1 || i == 2;
        ComboBoxSelectMeas->SetVisible(twoPort);
        LabelSelectMeas->SetVisible(twoPort);
        if (twoPort) {
            ComboBoxSelectMeas->Items().Assign(std::vector<std::string>{"S12", "S21"});
            ComboBoxSelectMeas->SetItemIndex(0);
        }
        // MeasConfig is the item index: 0 one port, 1 series, 2 parallel. std::max turns "no
        // selection" (-1) into 0.
        MeasConfig = static_cast<std::uint8_t>(std::max(i, 0));
        OpenDialogInputData2term.FilterIndex = twoPort ? 1 : 0;
        PanelFourPortDef->Hide();
    } else {
        ComboBoxSelectMeas->Hide();
        LabelSelectMeas->Hide();
        // Both four-terminal items share set-up 3. Item 0, "4 ports", shows the port panel and
        // picks the first .s4p filter entry; item 1 picks the text entry.
        MeasConfig = 3;
        OpenDialogInputData4term.FilterIndex = i == 0 ? 0 : 1;
        PanelFourPortDef->SetVisible(i == 0);
    }
}

void TFormPassiveModel::sbInputDataClick() {
    // A 2-terminal count chooses the 2-terminal dialog only while the device list also shows item
    // 0.
    plat::OpenDialog& d = DeviceTerminalCount == 2 && ComboBoxDeviceTerminal->ItemIndex() == 0
                              ? OpenDialogInputData2term
                              : OpenDialogInputData4term;
    // ReadInputData runs even when the dialog is cancelled. It rereads the path already in the
    // field, or reports that no file has been chosen.
    if (d.Execute()) EditInputData->SetText(d.FileName);
    ReadInputData();
}

void TFormPassiveModel::sbImportMeasClick() { ReadInputData(); }

void TFormPassiveModel::ReadInputData() {
    const std::string name = EditInputData->Text();
    PassiveMeasRequest r;
    r.FileName = name;
    r.Setup = static_cast<PassiveMeasSetup>(MeasConfig);
    r.TransmissionTerm = ComboBoxSelectMeas->ItemIndex() == 1 ? 2 : 1;
    // Item index to port number: item 0 is port 1, item 3 is port 4, and no selection also gives
    // port 1.
    const auto number = [](plat::ComboBox* c) { return std::max(c->ItemIndex(), 0) + 1; };
    r.Ports = {number(ComboBoxIn1), number(ComboBoxIn2), number(ComboBoxOut1), number(ComboBoxOut2)};
    const auto status = [this](const std::string& text) { StatusPassiveModeling->SetPanelText(0, text); };
    // The checks before EnsureModel return without creating or touching a model, so a bad name
    // leaves a loaded model as it was.
    if (name.empty()) {
        status("No measurement file chosen: choose a Touchstone file with \"...\" first.");
        return;
    }
    // Any other result goes on to read the file's data.
    switch (CheckPassiveMeasName(name)) {
    case PassiveMeasResult::Missing: status(name + " does not exist."); return;
    case PassiveMeasResult::NotTouchstone: status(name + " is not a Touchstone file."); return;
    case PassiveMeasResult::TextTable:
        status(name + ": text tables (Zcm, Zdm) are not read; choose a .s4p file.");
        return;
    default: break;
    }
    // The model is created at the first read that goes as far as the file's data.
    EnsureModel();
    PassiveMeasFile file;
    const PassiveMeasResult res = ReadPassiveMeasurement(*model_, r, file);
    // The header fields are filled before the result is checked, so they show what was read even
    // when the port choice is refused.
    EditHeader->SetText(file.HeaderLine);
    EditNbFreq->SetText(Str(file.NbFreq));
    EditNbPorts->SetText(Str(file.NbPort));
    RichEditTouchstone->Lines().Clear();
    for (const std::string& l : file.CommentLines) RichEditTouchstone->Lines().Add(l);
    // The same port chosen twice ends here: the box is shown, and the status line and the fit
    // button stay as they were.
    if (res == PassiveMeasResult::DuplicatePorts) {
        plat::MessageBox("Two ports have been selected for 4 port meas set-up !", "Error",
                         MB_OKCANCEL | MB_ICONERROR);
        return;
    }
    // With no frequency read, Meas_loaded is cleared, so the smoothing and export handlers do
    // nothing with this model.
    if (model_->NbFreq < 1) {
        model_->Meas_loaded = false;
        status(name + " holds no measured frequency.");
        return;
    }
    // The smoothing box is unchecked without running its handler. LissageDone is cleared so
    // smoothing is computed afresh for the new data.
    CheckBoxSmoothMeas->blockSignals(true);
    CheckBoxSmoothMeas->SetChecked(false);
    CheckBoxSmoothMeas->blockSignals(false);
    model_->LissageDone = false;
    TransferMeasDataToGraph();
    // The fit becomes available only after a read that loaded at least one frequency.
    sbFitModel->SetEnabled(true);
    // The read replaces what an earlier failed one said.
    status(name + " read: " + Str(file.NbFreq) + " frequencies.");
}

void TFormPassiveModel::TransferMeasDataToGraph() {
    // Returns without drawing when there is no plot, as before UpdateOptions or after the window
    // is closed.
    if (!model_ || !model_->Meas_loaded || !plot_) return;
    Passive& p = *model_;
    Graph2D& g = *plot_;
    // The curves take points 1 to n, capped at PassiveMaxPoints; the series are indexed from 1.
    const int n = std::min(p.NbFreq, PassiveMaxPoints);
    const bool smooth = CheckBoxSmoothMeas->Checked();
    // Smoothing is computed here only when the box is checked and no smoothed set is current; 9 is
    // the same argument the checkbox handler passes.
    if (smooth && !p.LissageDone) p.SmoothMeasResults(9);
    const FourCurves cm = smooth ? FromParts(p.Zliss_abs, p.Zliss_phase, p.Zliss_re, p.Zliss_im, n)
                                 : FromComplex(p.Zmes_abs, p.Zmes, n);
    // Only the common-mode or single family is always removed; the differential-mode family is
    // cleared and redrawn only for a 4-terminal device.
    g.RemoveAllCourbe(passive_plot::Meas);
    if (DeviceTerminalCount == 4) {
        g.RemoveAllCourbe(passive_plot::MeasDM);
        PlotFour(g, p, passive_plot::Meas, cm, MeasNames4);
        const FourCurves dm = smooth ? FromParts(p.Zliss_dm_abs, p.Zliss_dm_phase, p.Zliss_dm_re, p.Zliss_dm_im, n)
                                     : FromComplex(p.Zmes_dm_abs, p.Zmes_dm, n);
        PlotFour(g, p, passive_plot::MeasDM, dm, MeasNamesDM);
    } else {
        PlotFour(g, p, passive_plot::Meas, cm, MeasNames2);
    }
    // Curve visibility is applied before the redraw, then the axis bounds are fitted to the new
    // curves.
    UpdateShowHideGraphCurves();
    g.UpdateGraph();
    SetBornesGraphAutomatic();
}

void TFormPassiveModel::CheckBoxSmoothMeasClick() {
    // Without a loaded measurement the box changes nothing on the plot.
    if (!model_ || !model_->Meas_loaded) return;
    if (CheckBoxSmoothMeas->Checked()) {
        // Checking the box smooths again each time and marks the smoothing done. Unchecking only
        // redraws the raw curves and keeps the smoothed arrays.
        model_->SmoothMeasResults(9);
        model_->LissageDone = true;
    }
    TransferMeasDataToGraph();
}
