#pragma once
// The "Eye Diagram" window: the eye probe's data signal read from the result
// file, folded on its clock and drawn on the window's own-canvas plot, with the
// indicator table beside it and the folded eye saved as text. Every rule lives
// in eye_model; this window reads its controls, calls it and shows what it gives.
#include "platform/canvas_port_adapter.h"
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/forms.h"
#include "platform/grid.h"
#include "platform/paintbox.h"
#include "plot/ui/own_canvas_controls.h"
#include "viewers/eye_model.h"

#include <memory>
#include <string>

class TFormEyeDiag : public plat::Form {
public:
    TFormEyeDiag();

    // Refreshes the window before it is shown: the probe of the schematic, then
    // the result file when it exists.
    void UpdateOptions(const std::string& myfileName);
    // The same with the probes given (the enabled ones, in schematic order).
    void UpdateOptionsWithProbes(const std::string& myfileName, const std::vector<EyeProbe>& probes);
    void UpdateGraph();

    void sbGenerateEyeClick();
    void sbClearClick();
    void sbSaveSimuClick();
    void sbDataSimuClick();
    void sbAutoFitClick();
    void sbCloseClick();
    // The plot's interaction: bound edits (Enter applies), scale ladder and shift
    // buttons, the three zoom modes, and the mouse's zoom, read-out and measure.
    OwnCanvasControls& PlotControls() { return *controls_; }
    void PaintBoxEyeDiagMouseDown(int X, int Y) { controls_->MouseDown(X, Y); }
    void PaintBoxEyeDiagMouseMove(int X, int Y) { controls_->MouseMove(X, Y); }
    void PaintBoxEyeDiagMouseUp(int X, int Y) { controls_->MouseUp(X, Y); }

    // What the window holds, for its callers and tests.
    const EyeSamples& Samples() const { return samples_; }
    const EyeClock& Clock() const { return clock_; }
    const EyeFold& Fold() const { return fold_; }
    const EyeIndicators& Indicators() const { return indicators_; }
    const OwnCanvasFrame& Frame() const { return frame_; }
    bool EyePresent() const { return eyePresent_; }

    plat::StatusBar* StatusEyeDiag;
    plat::Panel* PanelEye;
    plat::PaintBox* PaintBoxEyeDiag;
    plat::Panel* PanelCommand;
    plat::GroupBox* GroupSource;
    plat::Edit* EditDataSimu;
    plat::SpeedButton* sbDataSimu;
    plat::ComboBox* ComboBoxChooseSignal;
    plat::Edit* EditClk;
    plat::SpeedButton* sbGenerateEye;
    plat::SpeedButton* SpeedButtonClear;
    plat::SpeedButton* sbSave;
    plat::Edit* EditXmin;
    plat::Edit* EditXmax;
    plat::Edit* EditYmin;
    plat::Edit* EditYmax;
    plat::SpeedButton* sbAutoFit;
    plat::SpeedButton *sbTimeSmall, *sbTimeLarge, *sbShiftLeft, *sbShiftRight;
    plat::SpeedButton *sbVoltLarge, *sbVoltSmall, *sbShiftUp, *sbShiftDown;
    plat::SpeedButton *sbzoomin, *sbzoomout, *sbZoomCustom;
    plat::StringGrid* StringGridSI;
    plat::SpeedButton* sbClose;
    plat::OpenDialog OpenDialogEyeDiagfile;
    plat::SaveDialog SaveDialogEyeDiag;

private:
    void SetStatus(const std::string& text);
    void ReadSamples(const std::string& fileName);
    std::string KeptNote() const;
    void ShowIndicatorTable(const EyeIndicatorTable& t);
    void FitWindow();
    void UserWindow();  // the user set the window: grid steps follow it

    int scaleStepX_ = 1, scaleStepY_ = 1;
    std::unique_ptr<plat::CanvasPortAdapter> port_;
    std::unique_ptr<OwnCanvasControls> controls_;
    EyeProbeChoice probe_;
    EyeSamples samples_;
    std::string samplesFile_;  // the file samples_ were read from
    EyeClock clock_;
    EyeFold fold_;
    EyeIndicators indicators_;
    OwnCanvasFrame frame_{1000, 713, -1, 1, -1, 1};
    OwnCanvasGrid grid_;
    bool eyePresent_ = false;
    std::string curveName_;
    bool scaleMessagePending_ = false;
};

// Opens the eye diagram window on the schematic's result file.
void OpenEyeDiagramWindow();
