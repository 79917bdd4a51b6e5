#pragma once
// The "Transient analysis" window: the signals of a simulator result file and
// of a measured waveform file, the curves put on its own-canvas plot, and the
// lists of displayed curves and statistics. The data and every rule live in
// TransientModel; this window reads its controls, calls the model and shows
// what it reports.
#include "platform/canvas_port_adapter.h"
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/forms.h"
#include "platform/grid.h"
#include "platform/paintbox.h"
#include "plot/ui/own_canvas_controls.h"
#include "viewers/transient_model.h"
#include "viewers/transient_stats.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class TFormDDP : public plat::Form {
public:
    TFormDDP();

    // Refreshes the window before it is shown, from the simulator's result file.
    void UpdateOptions(const std::string& myfileName);

    // Puts signal numNode (1..5) of a source on the plot under the name selected
    // in that source's combo box.
    void AddSimuCurve(int numNode);
    void AddMeasCurve(int numNode);
    void RemoveSimuDisplayedCurves();
    void RemoveMeasDisplayedCurves();
    // Redraws the plot now.
    void UpdateGraph();

    TransientModel& Model() { return model_; }

    plat::Panel* PanelDDP;
    plat::PaintBox* PaintBoxDDP;
    plat::OpenDialog OpenDialogSimu;
    plat::SaveDialog SaveDialogDDP;
    plat::OpenDialog OpenDialogMeas;
    plat::StatusBar* StatusBarDDP;
    plat::Panel* PanelDDPcommand;
    plat::SpeedButton* sbClose;
    plat::PageControl* PageControl;
    plat::TabSheet* TabParam;
    plat::TabSheet* TabDisplay;
    plat::GroupBox* GroupBoxSimu;
    plat::SpeedButton* sbDataSimu;
    plat::Edit* EditDataSimu;
    plat::ComboBox* ComboBoxChooseNode;
    plat::SpeedButton* sbAddSimu;
    plat::SpeedButton* sbSave;
    plat::SpeedButton* SpeedButtonClear;
    plat::SpeedButton* sbFFT;
    plat::SpeedButton* sbSpecgram;
    plat::Edit* EditXmax;
    plat::Edit* EditXmin;
    plat::Edit* EditYmax;
    plat::Edit* EditYmin;
    plat::CheckBox* CheckSimu;
    plat::CheckBox* CheckMeasure;
    plat::CheckBox* CheckMemo1;
    plat::CheckBox* CheckMemo2;
    plat::GroupBox* GroupBoxMeas;
    plat::SpeedButton* sbDataMeas;
    plat::Edit* EditDataMeas;
    plat::ComboBox* ComboBoxChooseMeas;
    plat::Button* btnAddMeasure;
    plat::StringGrid* StringGridStat;
    plat::StringGrid* StringGridDisplay;
    plat::Edit* EditSkip;
    plat::RadioGroup* RadioGroupModeDisplay;
    plat::ComboBox* ComboBoxQuantity;
    plat::CheckBox* CheckBoxAvgFilter;
    plat::Edit* EditAvgFilterNb;
    plat::SpeedButton* sbPrintMode;
    plat::Edit* EditLowLevel;
    plat::Edit* EditHighLevel;
    plat::RadioGroup* RadioGroupTrTfRatio;
    plat::SpeedButton* sbRefreshStat;
    plat::SpeedButton* sbMem1;
    plat::SpeedButton* sbMem2;
    plat::SpeedButton* sbClear;
    plat::SpeedButton* sbTimeLarge;
    plat::SpeedButton* sbTimeSmall;
    plat::SpeedButton* sbShiftLeft;
    plat::SpeedButton* sbShiftRight;
    plat::SpeedButton* sbVoltSmall;
    plat::SpeedButton* sbVoltLarge;
    plat::SpeedButton* sbShiftUp;
    plat::SpeedButton* sbShiftDown;
    plat::SpeedButton* sbzoomin;
    plat::SpeedButton* sbzoomout;
    plat::SpeedButton* sbZoomCustom;
    plat::SpeedButton* sbAutoFit;

    void sbCloseClick();
    // "FFT": closes this window and shows the emission window through the
    // function its window connected (the button is enabled once connected).
    void sbFFTClick();
    void ConnectEmissionWindow(std::function<void()> show);
    // Enables "Specgram": it closes this window and runs show (the spectrogram).
    void ConnectSpectrogramWindow(std::function<void()> show);
    void sbSpecgramClick();
    void sbDataSimuClick();
    void sbDataMeasClick();
    void sbAddSimuClick();
    void btnAddMeasureClick();
    // Recomputes the statistics of every loaded signal and shows the selected
    // curves again ("Refresh" and the Tr/Tf ratio).
    void RefreshStat();
    // Columns 1..5 of the statistics rows for the quantity shown.
    void RefreshStringGridStat();
    void RadioGroupModeDisplayClick();
    void ComboBoxQuantityChange();
    void SpeedButtonClearClick();
    void sbSaveClick();
    void sbAutoFitClick();
    // The plot's bound edits, ladder, shift and zoom buttons and its mouse.
    OwnCanvasControls& PlotControls() { return *controls_; }
    void PaintBoxDDPMouseDown(int X, int Y) { controls_->MouseDown(X, Y); }
    void PaintBoxDDPMouseMove(int X, int Y) { controls_->MouseMove(X, Y); }
    void PaintBoxDDPMouseUp(int X, int Y) { controls_->MouseUp(X, Y); }
    // The texts of the last measurement drawn on the plot.
    const std::vector<std::string>& MeasureLabels() const { return controls_->MeasureLabels(); }
    // The plot's frame as it is drawn and as the mouse reads it: the window and
    // the margins its numbers take.
    OwnCanvasFrame Frame() const;

private:
    void BuildCommandPanel();
    void BuildParameterTab();
    void BuildDisplayTab();
    void BuildPlotControls();
    void ResetLists();
    void ShowRows();
    void ShowStatus(const DDPStatus& s);
    void SayNoMemoCurves(plat::SpeedButton* button);
    void AddCurve(DDPSourceKind k, int numNode);
    void RemoveCurves(DDPSourceKind k);
    void LoadSource(DDPSourceKind k, const SimResult& r, const std::string& fileName);
    void ReadControls();
    DDPStatSettings StatSettings() const;
    void DisplayChanged();
    void UserWindow(bool x, bool y, bool typed = false);
    void SetFrame(const OwnCanvasFrame& f);

    TransientModel model_;
    std::unique_ptr<plat::CanvasPortAdapter> port_;
    std::unique_ptr<OwnCanvasControls> controls_;
    bool scaleMessagePending_ = false;
    bool refreshing_ = false;  // the window refresh resets the controls
    std::function<void()> showEmission_;
    std::function<void()> showSpectrogram_;
};

// The result file the result windows open on: the schematic's name with the
// extension of the chosen simulator's result (".txt" or ".raw"); empty for a
// simulator the program does not know.
std::string TransientResultFile();
// Refreshes the transient window on a result file and shows it modally;
// nothing when the window does not exist.
void OpenTransientWindow(const std::string& resultFile);
