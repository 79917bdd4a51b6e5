// The passive modelling window's developer actions, whose controls stay
// hidden: they run the model machinery on fixed data and show its lines.
#include "passives/windows/D_Passive.h"

#include "passives/model/passive_testbench.h"
#include "passives/windows/passive_test_actions.h"
#include "util/eng_number.h"
#include "util/errors.h"

// Developer buttons of the passive modelling window. Each one either fills the model with fixed
// data through the test-action functions and then runs the window's usual draw or fit steps, or
// gathers text lines and passes them to ShowDebugLines. ShowDebugLines clears the debug box and
// adds the lines in order. The polynomial-fit action does nothing until a model exists.
void TFormPassiveModel::ShowDebugLines(const std::vector<std::string>& lines) {
    RichEditDebug->Lines().Clear();
    for (const std::string& l : lines) RichEditDebug->Lines().Add(l);
}

void TFormPassiveModel::Button1Click() {
    EnsureModel();
    FillTestSchemaModel(*model_);
    DrawSchematic(*model_, true);
}

void TFormPassiveModel::ButtonDebugClick() {
    DeviceTerminalCount = 2;
    MeasConfig = 0;
    EnsureModel();
    Passive& p = *model_;
    FillDebugMeasurement(p);
    // Signals are blocked so that unchecking smoothing here does not run the checkbox's own
    // handler before the data reach the graph.
    CheckBoxSmoothMeas->blockSignals(true);
    CheckBoxSmoothMeas->SetChecked(false);
    CheckBoxSmoothMeas->blockSignals(false);
    TransferMeasDataToGraph();
    // The model is computed over points 1 to NbFreq only when the fit succeeds, but ComputeZModule
    // and the display updates run either way.
    if (p.LaunchFitModel()) p.LaunchCalculModele(1, p.NbFreq);
    p.ComputeZModule("Simu", 1);
    UpdateSimuCurves();
    UpdateErrorTermDisplay();
    LabelStatusFit->SetCaption("Fitting done.");
    LabelStatusFit->SetFontColor(plat::clGreen);
    LabelStatusFit->Show();
    std::vector<std::string> log;
    for (int i = 1; i <= p.NbDebugLines; ++i) log.push_back(p.DebugResultLines[i]);
    ShowDebugLines(log);
}

void TFormPassiveModel::ButtonTestPolyClick() { ShowDebugLines(TestPolyLines()); }

void TFormPassiveModel::ButtonTestRationalClick() { ShowDebugLines(TestRationalLines()); }

void TFormPassiveModel::ButtonTestPolyFitMeasClick() {
    if (!model_) return;
    // Each field is a decimal integer; another text stops the action.
    const auto integer = [](const std::string& text) {
        // Limiting the text to 9 digits keeps the value within int range, so stoi cannot overflow:
        // "999999999" passes and "1000000000" throws.
        if (!IsAllDigits(text) || text.size() > 9) throw ConversionError(text);
        return std::stoi(text);
    };
    const int order = integer(EditDebugOrdre->Text());
    const int last = integer(EditIndFreqMax->Text());
    ReplaceSmoothedByRationalFit(*model_, order, last);
    TransferMeasDataToGraph();
}
