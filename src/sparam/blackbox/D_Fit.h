#pragma once
// The "Black Box Modeling" window: loads a measured one- or two-port, shows
// measured and fitted curves on its small plotter, thins the measurement,
// searches the order of the rational fits and saves the RC-ladder symbol. The
// rules live in blackbox_input, blackbox_fit, blackbox_export and small_plotter.
#include "platform/canvas_port_adapter.h"
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/forms.h"
#include "platform/paintbox.h"
#include "sparam/blackbox/blackbox_export.h"
#include "sparam/blackbox/small_plotter.h"

#include <memory>
#include <string>
#include <vector>

class TFormFit : public plat::Form {
public:
    TFormFit();

    // Refresh before the window is shown: nothing loaded, no curve, no fit,
    // value lists filled, "S" shown, preconditioning off, empty status.
    void UpdateOptions();
    void UpdateGraph();

    void sbDataMeasClick();
    void ButtonAddMeasClick();
    void SpeedButtonAddFitClick();
    void SpeedButtonClearClick();
    void ButtonComputePolyClick();
    void ComboBoxChooseParamFitChange();
    void CheckBoxEnablePrecClick();
    void sbSaveSubClick();
    void LogBoxClick(plat::CheckBox* box);
    // Enter in a bound edit: the typed bounds drawn, or refused by name.
    void AxisBoundEntered();
    void PaintBoxParamSMouseDown(int x, int y);

    // What the window holds.
    const BlackBoxMeasurement& Measurement() const { return meas_; }
    const std::vector<ParameterFit>& Fits() const { return fits_; }
    const SmallPlot& Plot() const { return plot_; }
    const SmallPlotFrame& Frame() const { return frame_; }
    bool FitDone() const { return fitDone_; }
    bool PrecActive() const { return precActive_; }
    const BlackBoxParams& Preconditioned() const { return prec_; }

    plat::Edit* EditDataMeas;
    plat::SpeedButton* sbDataMeas;
    plat::ComboBox* ComboBoxChooseParam;
    plat::ComboBox* ComboBoxChooseValue;
    plat::Button* ButtonAddMeas;
    plat::SpeedButton* SpeedButtonClear;
    plat::RadioGroup* RadioGroupConversion;
    plat::Edit* EditXmin;
    plat::Edit* EditXmax;
    plat::CheckBox* CheckBoxXLog;
    plat::Edit* EditYmin;
    plat::Edit* EditYmax;
    plat::CheckBox* CheckBoxYlog;
    plat::TrackBar* TrackBarPrec;
    plat::Edit* EditFreqPrec;
    plat::CheckBox* CheckBoxEnablePrec;
    plat::CheckBox* CheckBoxShowPrec;
    plat::Edit* EditOrderMin;
    plat::UpDown* UpDownOrderMin;
    plat::Edit* EditOrderMax;
    plat::UpDown* UpDownOrderMax;
    plat::Edit* EditErrorMagTarget;
    plat::Edit* EditErrorPhaseTarget;
    plat::Button* ButtonComputePoly;
    plat::Edit* EditOrderFound;
    plat::Edit* EditErrorMagFound;
    plat::Edit* EditErrorPhaseFound;
    plat::ComboBox* ComboBoxChooseParamFit;
    plat::ComboBox* ComboBoxChooseValueFit;
    plat::SpeedButton* SpeedButtonAddFit;
    plat::SpeedButton* sbSaveSub;
    plat::SpeedButton* sbRedrawS;
    plat::SpeedButton* sbClose;
    plat::PaintBox* PaintBoxParamS;
    plat::StatusBar* StatusBarFit;
    plat::OpenDialog OpenDialog;
    plat::SaveDialog SaveDialog;

private:
    struct CurveRef {
        int k = 1;     // parameter 1 .. 4
        int kind = 0;  // value kind 0 .. 7
        std::string param, value;
    };
    bool ZShown() const { return RadioGroupConversion->ItemIndex() == 1; }
    std::vector<PlotCurve> Curves() const;
    void PreconditionMeas();
    void ShowErrors(int k);
    void Status(const std::string& text) { StatusBarFit->SetSimpleText(text); }

    BlackBoxMeasurement meas_;
    BlackBoxParams sFit_, zFit_, prec_;
    std::vector<ParameterFit> fits_;
    bool fitDone_ = false, precActive_ = false;
    std::vector<CurveRef> measCurves_, fitCurves_;
    SmallPlot plot_;
    SmallPlotFrame frame_;
    bool writingBounds_ = false;
    std::unique_ptr<plat::CanvasPortAdapter> port_;
};
