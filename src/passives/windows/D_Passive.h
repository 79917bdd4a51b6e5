#pragma once
// The "Passive component modeling" window: the user reads the measured
// impedance of a resistor, capacitor, inductor, ferrite bead or common-mode
// choke from a Touchstone file taken in one of four set-ups, chooses the kind of
// component and of equivalent circuit, fits the circuit, compares measured and
// modelled impedance on the plot, and exports the model as a user symbol, a
// SPICE library entry, a drawn circuit with its test bench, or the measured
// impedance as a file. The window reads its controls into its Passive and calls
// the passive logic; the model, the plot and any S-parameter set live for one
// showing.
#include "passives/model/passive_model.h"
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/forms.h"
#include "platform/grid.h"
#include "platform/paintbox.h"

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

class FieldReader;
class Graph2D;
class D_Graph2D;

// The plot families of the curves: the measured and modelled impedance, and
// for a choke its differential-mode curves. Those hold up to 2001 points each,
// so they go to families that keep that many ("Mem" and "TrendSimu").
namespace passive_plot {
inline constexpr const char* Meas = "Meas";
inline constexpr const char* Simu = "Simu";
inline constexpr const char* MeasDM = "Mem";
inline constexpr const char* SimuDM = "TrendSimu";
}  // namespace passive_plot

class TFormPassiveModel : public plat::Form {
public:
    TFormPassiveModel();
    ~TFormPassiveModel() override;

    // ---- device, measurement and display
    void UpdateOptions();
    void ComboBoxDeviceTerminalChange();
    void ComboBoxMeasTypeChange();
    void sbInputDataClick();
    void sbImportMeasClick();
    void ReadInputData();
    void TransferMeasDataToGraph();
    void CheckBoxSmoothMeasClick();
    void sbCloseClick();
    void ClosePassiveModel();

    // ---- model, fit and export
    void UpdateOngletModele();
    void PageControlModelChange();
    bool ComputeZmodel();
    void UpdateSimuCurves();
    void UpdateErrorTermDisplay();
    void UpdateAffichageParamModeleFit();
    void sbFitModelClick();
    void sbSaveSymFileClick();
    void sbSaveLibFileClick();
    void sbInsertSubClick();
    void sbSaveMeasureClick();

    // ---- developer test actions (their controls stay hidden)
    void Button1Click();
    void ButtonDebugClick();
    void ButtonTestPolyClick();
    void ButtonTestPolyFitMeasClick();
    void ButtonTestRationalClick();

    // ---- plot
    void SetDefaultGraphParameters();
    void UpdateShowHideGraphCurves();
    void SetBornesGraphAutomatic();
    void UpdateEditBounds();

    Passive* Model() const { return model_.get(); }
    Graph2D* Plot() const { return plot_.get(); }
    int DeviceTerminalCount = 2;
    std::uint8_t MeasConfig = 0;
    bool ModelPageInitialised = false;

    // Left panel.
    plat::PageControl* PageControlModel;
    plat::TabSheet *TabInput, *TabModel, *TabExport;
    plat::SpeedButton* sbClose;
    // Page "Input Data".
    plat::ComboBox *ComboBoxDeviceTerminal, *ComboBoxMeasType, *ComboBoxSelectMeas;
    plat::Label* LabelSelectMeas;
    plat::Panel* PanelFourPortDef;
    plat::ComboBox *ComboBoxIn1, *ComboBoxIn2, *ComboBoxOut1, *ComboBoxOut2;
    plat::Edit* EditInputData;
    plat::SpeedButton *sbInputData, *sbImportMeas;
    plat::Edit *EditHeader, *EditNbFreq, *EditNbPorts;
    plat::RichEdit* RichEditTouchstone;
    plat::CheckBox* CheckBoxSmoothMeas;
    plat::OpenDialog OpenDialogInputData2term, OpenDialogInputData4term;
    // Page "Model".
    plat::ComboBox* ComboBoxSelectComponent;
    plat::PageControl* PageControlComponent;
    std::array<plat::TabSheet*, 7> ComponentSheets{};
    std::array<plat::ComboBox*, 7> ModelLists{};  // nullptr for the film sheet
    plat::PageControl* PageControlCMC_DMCM;
    plat::SpeedButton* sbFitModel;
    plat::Label *LabelStatusFit, *LabelErrorRMS;
    // The element fields by control name ("EditCeramicC0" ...) and their force boxes.
    std::map<std::string, plat::Edit*> Fields;
    std::map<std::string, plat::CheckBox*> ForceBoxes;
    // The cell grids by name ("StringGridMLCCSecondResoParam" ...) and their counters.
    std::map<std::string, plat::StringGrid*> Grids;
    std::map<std::string, plat::UpDown*> Counters;
    // The title and the counter caption of each grid.
    std::map<std::string, std::pair<plat::Label*, plat::Label*>> GridLabels;
    // Page "Export".
    plat::Edit* EditSubcircuitName;
    plat::RichEdit* RichEditDetailSubcircuit;
    plat::SpeedButton *sbSaveSymFile, *sbSaveLibFile, *sbInsertSub, *sbSaveMeasure;
    plat::CheckBox *CheckBoxAddToLib, *CheckBoxIncludeTestSetup, *CheckBoxExportSmooth;
    plat::ComboBox* ComboBoxFormatZmeasToExport;
    plat::SaveDialog SaveDialogModel, SaveDialogMeas;
    // Right panel.
    plat::PageControl* PageControlDisplayZ;
    plat::TabSheet *TabDisplayZ, *TabDisplayZdm;
    // Measured then modelled "Mag.", "Phase (rad.)", "Real", "Imag", per tab.
    std::array<plat::CheckBox*, 8> CurveBoxesZ{}, CurveBoxesZdm{};
    plat::CheckBox *CheckSimu, *CheckMeasure, *CheckMemo;
    plat::SpeedButton* sbRedraw;
    plat::RichEdit* RichEditDebug;
    plat::Button *Button1, *ButtonTestPolyFitMeas, *ButtonTestPoly, *ButtonTestRational, *ButtonDebug;
    plat::Edit *EditIndFreqMax, *EditDebugOrdre;
    plat::StatusBar* StatusPassiveModeling;
    // Plot and axis panel.
    plat::PaintBox* PaintBoxGraph;
    plat::Edit *EditXstart, *EditXstop, *EditYStart, *EditYStop, *EditCursorX, *EditCursorY;
    plat::SpeedButton *sbLinX, *sbLogX, *sbLinY, *sbLogY, *sbzoomin, *sbzoomout, *sbZoomCustom;

private:
    void BuildInputPage();
    void BuildModelPage();
    void BuildExportPage();
    void BuildDisplayPanel();
    void BuildAxisPanel();
    void BuildComponentSheet(int sheet);
    void EnsureModel();
    void ParameterChanged(bool layout);
    void BoundEntered(plat::Edit* edit, bool xAxis, bool isMin);
    void ZoomClick(plat::SpeedButton* button, const char* action);
    // A value of a field or grid cell: the exact value a fit wrote there while
    // the text still reads as it was written, otherwise the text's value.
    // A text that is no number is refused by `read`, naming the field by its caption.
    double ReadValue(FieldReader& read, const std::string& key, const std::string& text, const std::string& caption,
                     double factor) const;
    // Writes a model value into a field or cell (3 decimals in its unit) and
    // remembers the exact value behind that text.
    std::string ShowValue(const std::string& key, double value, double factor);
    void ShowFitted(const std::string& field, double value);
    // The file to write for a chosen name and extension, after the overwrite
    // question when that file exists; empty when nothing is to be written.
    std::string SaveTarget(const std::string& chosen, const std::string& extension);
    void SaveModelFile(bool library);
    void SaveMeasFile(bool dm, std::string& chosen);
    void ShowDebugLines(const std::vector<std::string>& lines);

    std::unique_ptr<Passive> model_;
    std::unique_ptr<D_Graph2D> side_;
    std::unique_ptr<Graph2D> plot_;
    // The exact model values behind the texts written from the model: field
    // name or "grid:col:row" -> (text, value in SI units).
    std::map<std::string, std::pair<std::string, double>> shown_;
    bool fieldRefused_ = false;  // the status line holds a field's refusal
};
