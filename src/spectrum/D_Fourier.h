#pragma once
// The "Emission vs. Frequency" window: the spectra of the simulator's transient
// signals on one frequency plot, in dBuV or volts, under one of the built-in EMC
// limits; memorised curves, the curve and data grids, and the way to the
// transient window. The store, the spectrum computation, the records and the
// texts live in the plain logic (emission_display, emission_spectrum,
// emission_limits); this window reads its controls and shows the results.
//
// The measurement and EMI receiver controls are laid out and disabled: each
// button has its handler here, empty, for the measured data and the receiver
// to be wired into.
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/forms.h"
#include "platform/grid.h"
#include "platform/menus.h"
#include "platform/paintbox.h"
#include "spectrum/emission_display.h"
#include "spectrum/emission_limits.h"

#include <memory>
#include <string>

class Graph2D;
class D_Graph2D;

class TFormFourier : public plat::Form {
public:
    TFormFourier();
    ~TFormFourier() override;

    // Refreshes the window before it is shown: reserves (or reuses) the buffers,
    // resets the controls and reads the current schematic's result file.
    void UpdateOptions();

    // Spectrum of simulated signal signal (1..5) into "Simu" curve indCourbe.
    bool ApplyFFT(int signal, int indCourbe, bool newCurve);
    void AddSimu();
    void sbSkipClick();
    void sbDataSimuClick();
    void sbComputeFFTClick();
    void ComboBoxChooseResoChange();
    void ComboWindowChange();
    void sbMemo1Click();
    void sbRemoveCurveClick();
    // "dB" pressed: the curves and the limit change unit.
    void sbdBClick();
    void ClearFourier();
    // Clears, releases the buffers and marks them released.
    void CloseFourier();
    void sbCloseClick();
    void sbVofTClick();
    void StringGridDisplaySelectCell(int col, int row);
    void SelYesClick() { SetSelected("yes"); }
    void SelNoClick() { SetSelected("no"); }
    void UpdateEditBounds();
    void UpdateStringGridDisplay();
    // The data grid of the simulated curves (filled when its page is shown).
    void UpdateStringSimuData();

    // The limit group.
    void UpdateLimitCEM();
    void CheckLimitClick();
    void ComboLimitChange();
    void ComboLimitCatChange();

    // Handlers of the measured data, the receiver, the spectrogram and the
    // envelope: their controls stay disabled until these are built.
    void sbDataMeasClick() {}
    void sbSkipMeasClick() {}
    void btnAddMeasureClick() {}
    void sbSaveSimuClick() {}
    void sbSaveMeasClick() {}
    void sbReceiverClick() {}
    void sbSpecgramClick() {}
    void sbSaveEnvelopClick() {}

    Graph2D& EmissionGraph() { return *graph_; }
    EmissionStore& Store() { return store_; }
    const EmissionCurves& SimuCurves() const { return simu_; }
    const EmissionCurves& MemCurves() const { return mem_; }
    const LimitChoice& Limit() const { return limit_; }
    bool DecibelMode = true;
    int SelectedCurveRow = 0;
    int SelectedCurveCol = 0;
    bool EmissionBuffersFreed = true;

    plat::PaintBox* PaintBoxFourier;
    plat::StatusBar* StatusFourier;
    plat::SpeedButton *sbClose, *sbClear, *sbSpecgram, *sbVofT;
    plat::Edit *EditCursorX, *EditCursorY;
    plat::Label *LabelUnitCursorX, *LabelUnitCursorY;
    plat::PageControl* PageControl;
    plat::TabSheet *TabInput, *TabFFT, *TabDisplay, *TabSimuData, *TabMeasData, *TabLimits;
    // Input data.
    plat::Edit *EditDataSimu, *EditSkip, *EditDataMeas, *EditSkipMeas;
    plat::SpeedButton *sbDataSimu, *sbSkip, *sbAddSimu, *sbSaveSimu;
    plat::SpeedButton *sbDataMeas, *sbSkipMeas, *sbAddMeas, *sbSaveMeas;
    plat::ComboBox *ComboBoxChooseSignal, *ComboBoxChooseSignalMeas;
    // FFT parameters.
    plat::PageControl* PageControlFFT;
    plat::ComboBox *ComboWindow, *ComboBoxChooseReso, *ComboBoxChooseResoMeas;
    plat::SpeedButton* sbComputeFFT;
    plat::GroupBox *GroupBoxFFTParamMeas, *GroupBoxReceiverParamSimu, *GroupBoxReceiverParamMeas;
    plat::Label *LabelRBWMin, *LabelRBWminMeas;
    plat::SpeedButton* sbReceiver;
    plat::Edit *EditRecFMin, *EditRecFMax, *EditNbFreqEMI, *EditRecFminMeas, *EditRecFmaxMeas, *EditNbFreqEMIMeas;
    plat::ComboBox *ComboBoxRBW, *ComboBoxRBWMeas;
    plat::CheckBox* CheckBoxThermalNoise;
    // Display.
    plat::SpeedButton *sbRedrawS, *sbMemo1, *sbRemoveCurve, *sbPrintMode, *sbdB;
    plat::SpeedButton *sbLinX, *sbLogX, *sbLinY, *sbLogY, *sbzoomin, *sbzoomout, *sbZoomCustom;
    plat::StringGrid* StringGridDisplay;
    plat::PopupMenu* PopupMenuDisplay;
    plat::Edit *EditXstart, *EditXstop, *EditYStart, *EditYStop;
    plat::Label *LabelYStart, *LabelYStop;
    plat::CheckBox *CheckSimu, *CheckMeasure, *CheckMemo1;
    // Data grids.
    plat::StringGrid *StringSimuData, *StringMeasData;
    // Envelopes and limits.
    plat::Edit* EditNbPtsEnvelop;
    plat::UpDown* UpDownNbPtsEnv;
    plat::SpeedButton* sbSaveEnvelop;
    plat::CheckBox* CheckLimit;
    plat::ComboBox *ComboLimit, *ComboLimitCat;
    plat::Label *LabelUnitLimit, *LabelReceiverLimit;

    plat::OpenDialog OpenDialogDataFile;

private:
    void BuildInputTab();
    void BuildFFTTab();
    void BuildDisplayTab();
    void BuildLimitTab();
    void SetDefaultGraphFourierParameters();
    // The default windows of the Y axis for the unit on display.
    void SetDefaultWindows();
    // Computes every simulated curve again from its signal; true when the last succeeded.
    bool RecomputeSimu();
    void SetReceiverDefaults();
    void FillResoList(const std::vector<int>& sizes);
    // Reads a file into the store and skips it; the status tells how it went.
    bool ReadSimuFile(const std::string& file, bool raw);
    bool SkipSimu(const std::string& file);
    void UpdateYAxisTitle();
    void ShowDecibelTexts();
    // Draws the chosen limit again in the unit on display (when it is shown).
    void RedrawLimit();
    void RemoveLimitCurve();
    void Redraw();
    void StopZoom();
    void SetSelected(const char* word);
    // The family and the number in it of a curve-grid row; false outside.
    bool RowCurve(int row, const char*& family, int& k);
    EmissionCurves& Records(const char* family);

    std::unique_ptr<D_Graph2D> side_;
    std::unique_ptr<Graph2D> graph_;
    EmissionStore store_;
    EmissionCurves simu_, meas_, mem_;
    LimitChoice limit_{BuiltInLimits()};
};

// Refreshes the emission window and shows it (modally or not); nothing when the
// window does not exist.
void OpenEmissionWindow(bool modal);
