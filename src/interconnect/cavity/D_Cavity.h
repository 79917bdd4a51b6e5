#pragma once
// The "Cavity Model of PCB Power Planes" window: the plane, its access ports and
// the model's settings on the left pages, the computed Z, Y or S curves and
// measured curves on its own graph, the result files and the modal-circuit
// symbol. The model, the curves, the files and the graph live in cavity_*.
#include "interconnect/cavity/cavity_display.h"
#include "interconnect/cavity/cavity_model.h"
#include "interconnect/cavity/cavity_plot.h"
#include "platform/canvas_port_adapter.h"
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/forms.h"
#include "platform/grid.h"
#include "platform/paintbox.h"

#include <functional>
#include <memory>
#include <vector>

class TFormCavity : public plat::Form {
public:
    TFormCavity();

    // Before showing: empty results, ports, curves and lists; "Z parameter".
    void UpdateOptions();
    void sbAddAccessClick();
    void sbRemoveAccessClick();
    void sbClearAccessClick();
    void sbComputeClick();
    void RadioGroupParameterClick();
    void ButtonAddSimuClick();
    void SpeedButtonClearClick();
    void sbDataMeasClick();
    void SpeedButtonAddMeasClick();
    void UpdateGraph();
    void StoreGraphSize();
    void PaintBoxCavityMouseDown(int x, int y);
    void CheckBoxXLogClick();
    void CheckBoxYlogClick();
    void sbRedrawSClick();
    void sbSaveClick();
    void sbSaveSubClick();
    void sbCloseClick();

    // The window's state.
    std::vector<CavityPort> Ports;
    bool CavityPortsValid = true;
    bool CavityComputed = false;
    CavityParameters Computed;  // the parameters of the last computation
    std::vector<CavityPort> ComputedPorts;
    CavityResults Results;
    CavityMeasurement Measurement;
    CavityCurves Curves;
    CavityPlot Plot;
    std::string GraphKind;  // "Cartesian" after the refresh
    struct Readout {
        int x, y;
        std::string text;
    };
    std::vector<Readout> Readouts;  // clicked points, until the next refresh

    plat::PageControl* PageCavity;
    plat::TabSheet *TabCavity, *TabModel, *TabResults;
    plat::Edit *EditEpsr, *EditTanLoss, *EditCond, *EditWidth, *EditLength, *EditThick;
    plat::StringGrid* StringGridAccess;
    plat::SpeedButton *sbAddAccess, *sbRemoveAccess, *sbClearAccess;
    plat::Edit *EditOrderX, *EditOrderY, *EditFmin, *EditFmax, *EditFNb;
    plat::SpeedButton* sbCompute;
    plat::Label *LabelCPlane, *LabelLPlane, *LabelAntiRes;
    plat::RadioGroup* RadioGroupParameter;
    plat::ComboBox *ComboBoxChooseParam, *ComboBoxChooseValue;
    plat::SpeedButton *ButtonAddSimu, *SpeedButtonClear, *sbSave, *sbSaveSub;
    plat::Edit *EditXmin, *EditXmax, *EditYmin, *EditYmax;
    plat::CheckBox *CheckBoxXLog, *CheckBoxYlog;
    plat::Edit* EditDataMeas;
    plat::SpeedButton *sbDataMeas, *SpeedButtonAddMeas;
    plat::ComboBox *ComboBoxChooseParamMeas, *ComboBoxChooseValueMeas;
    plat::SpeedButton *sbRedrawS, *sbClose;
    plat::PaintBox* PaintBoxCavity;
    plat::StatusBar* StatusBarCavity;
    plat::SaveDialog SaveDialogCavity;
    plat::OpenDialog OpenDialogMeas;

private:
    char Letter() const;
    void FillValueKinds(plat::ComboBox* box);
    void ShowStatus(const std::string& text);
    // Writes the shown range into the four axis edits.
    void WriteAxisEdits();
    CavityRange ReadAxisEdits() const;
    // The save dialog with `filter`, then the overwrite question on the file
    // that will be written, `written` of the chosen name (its extension may
    // differ); that file, or empty when either is refused.
    std::string ChooseFileToWrite(const std::string& filter,
                                  const std::function<std::string(const std::string& chosen)>& written);
    std::unique_ptr<plat::CanvasPortAdapter> port_;
};
