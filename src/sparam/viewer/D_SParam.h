#pragma once
// The "S Parameter Analysis" window: the S parameters of a simulated circuit
// (the port description file the netlist writer leaves beside the netlist)
// next to a measured Touchstone file of one to four ports, converted to Z and to
// mixed mode, put on the chart as curves (Cartesian or Smith), and saved as
// Touchstone files. Reading, conversion and drawing live in sparam_data,
// sparam_convert, touchstone and sparam_chart; this file holds the controls.
#include "platform/canvas_port_adapter.h"
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/forms.h"
#include "platform/paintbox.h"
#include "sparam/deembed/deembed_graph.h"
#include "sparam/viewer/sparam_chart.h"
#include "sparam/viewer/sparam_hidden.h"

#include <memory>
#include <string>
#include <vector>

class TFormParamS : public plat::Form {
public:
    TFormParamS();

    // Brings the window up to date before it is shown: empty lists and curves,
    // the description file beside the current schematic read when it exists.
    void UpdateOptions();
    void UpdateGraph();
    void AdjustPaintBoxParamS();

    // Reads a description file and the results it names, then converts.
    void readSPCFile(const std::string& fileName);
    // Reads a measured Touchstone file ("S" or "Z" where it has no option line).
    void LoadMeasurement(const std::string& fileName, char defaultParameter);

    void sbDataSimuClick();
    void sbDataMeasClick();
    void sbAddSimuClick();
    void SpeedButtonAddMeasClick();
    void RadioGroupConversionClick();
    void RadioGroupDisplayClick();
    void sbSaveSimuClick();
    void sbSaveMeasureClick();
    void sbSaveScreenClick();
    void CheckBoxXLogClick();
    void CheckBoxYlogClick();
    void sbRedrawSClick();
    void sbClearClick();
    void sbPrintModeClick();
    void sbCloseClick();
    void PaintBoxParamSMouseDown(int x, int y);
    // Hidden mode: the port lists of "S diff" or the voltage of the immunity items.
    void ComboBoxChooseParamChange();
    void ComboBoxPortDiffAChange();
    void EditCoupledVoltageKeyDown(int key);

    // What the window holds.
    SParamSet SimuS, SimuZ, SimuMixedS, SimuMixedZ;
    SParamSet MeasS, MeasZ, MeasMixedS, MeasMixedZ;
    double ReferenceImpedance = 50;      // of the simulation
    double MeasReferenceImpedance = 50;  // the measured file's R
    std::vector<SParamCurve> SimuCurves, MeasCurves;
    SParamDisplay DisplayMode = SParamDisplay::Cartesian;
    bool ManualBounds = false;
    bool PrintMode = false;
    bool SimuMixedAvailable = false, MeasMixedAvailable = false;
    // Hidden mode: the immunity curves for the coupled voltage, and the pair of
    // the last "S diff" curve.
    ImmunityCurves Immunity;
    double CoupledVoltage = 1;
    std::vector<SType> DiffPairReflection, DiffPairImpedance;
    int SimuParamCount() const { return static_cast<int>(simuNames_.size()); }
    const SParamChart& Chart() const { return chart_; }
    // The text of the last cursor read-out.
    std::string LastReadOut;
    // The text of the last chart problem reported (empty while none).
    const std::string& ReportedProblem() const { return reported_; }

    plat::PaintBox* PaintBoxParamS;
    plat::Panel* Panel1;
    plat::StatusBar* StatusParamS;
    plat::Edit* EditDataSimu;
    plat::SpeedButton* sbDataSimu;
    plat::ComboBox* ComboBoxChooseParam;
    plat::ComboBox* ComboBoxChooseValue;
    plat::ComboBox* ComboBoxPortDiffA;
    plat::ComboBox* ComboBoxPortDiffB;
    plat::Label* LabelCoupledVoltage;
    plat::Edit* EditCoupledVoltage;
    plat::SpeedButton* sbAddSimu;
    plat::SpeedButton* SpeedButton2;  // "Save Simu"
    plat::Edit* EditDataMeas;
    plat::SpeedButton* sbDataMeas;
    plat::ComboBox* ComboBoxChooseParamMeas;
    plat::ComboBox* ComboBoxChooseValueMeas;
    plat::SpeedButton* SpeedButtonAddMeas;
    plat::SpeedButton* sbSaveMeasure;
    plat::RadioGroup* RadioGroupDisplay;
    plat::RadioGroup* RadioGroupConversion;
    plat::Edit* EditXmin;
    plat::Edit* EditXmax;
    plat::CheckBox* CheckBoxXLog;
    plat::Edit* EditYmin;
    plat::Edit* EditYmax;
    plat::CheckBox* CheckBoxYlog;
    plat::SpeedButton* sbRedrawS;
    plat::SpeedButton* SpeedButtonClear;
    plat::SpeedButton* sbSaveScreen;
    plat::SpeedButton* sbPrintMode;
    plat::SpeedButton* sbClose;
    plat::OpenDialog OpenDialogSPCfile;
    plat::OpenDialog OpenDialogMeas;
    plat::SaveDialog SaveDialogTouchstone;
    plat::SaveDialog SaveScreen;

private:
    void Redraw();
    void ReleaseBuffers();
    // The mixed-mode items of "Conversion" while either set has 2 or 4 ports.
    void ShowMixedItems();
    int Conversion() const;
    SParamSets SimuSets() const { return {&SimuS, &SimuZ, &SimuMixedS, &SimuMixedZ}; }
    SParamSets MeasSets() const { return {&MeasS, &MeasZ, &MeasMixedS, &MeasMixedZ}; }
    // Relabels the parameter lists for the conversion chosen.
    void LabelParameterLists();
    // True when `list` has a parameter chosen; otherwise the status line says
    // why there is nothing to add (no file read, or no choice made).
    bool ParameterChosen(plat::ComboBox* list, bool simulated);
    // A curve of a kind, refused with a message when 36 are shown.
    bool AddCurve(std::vector<SParamCurve>& curves, SParamCurve curve);
    void WriteTouchstoneOf(bool simulated);
    void WriteImmunity(int item);
    SParamCurve HiddenCurve(int p, int form);
    void Report(const std::string& problem);
    // The bounds drawn into their edits (frequencies in MHz).
    void ShowDrawnBounds();
    // The typed bounds (X in hertz) when they read, else those drawn last.
    DeembedAxes TypedOrDrawnBounds() const;
    // A choice of the program, not of the user: the controls' handlers stay quiet.
    bool quiet_ = false;

    SParamChart chart_;
    std::unique_ptr<plat::CanvasPortAdapter> port_;
    std::string reported_;
    std::vector<std::string> simuNames_;
};
