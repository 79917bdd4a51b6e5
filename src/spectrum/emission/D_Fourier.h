#pragma once
// The "Emission vs. Frequency" window: the spectra of the simulator's transient
// signals on one frequency plot, in dBuV or volts, under one of the built-in EMC
// limits; memorised curves, the curve and data grids, and the way to the
// transient window. The store, the spectrum computation, the records and the
// texts live in the plain logic (emission_display, emission_spectrum,
// emission_limits); this window reads its controls and shows the results.
//
// Measured spectra and waveforms (spectrum_table) are drawn beside the
// simulated ones; the EMI receiver (emi_receiver) sweeps on its page, showing
// its progress on the status bar with a "Cancel" button beside it.
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/forms.h"
#include "platform/grid.h"
#include "platform/menus.h"
#include "platform/paintbox.h"
#include "spectrum/emission/emission_display.h"
#include "spectrum/emission/emission_limits.h"
#include "spectrum/receiver/emi_receiver.h"
#include "spectrum/emission/spectrum_table.h"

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
    // The same for family "Simu" or "Meas" (measured waveforms), by FFT or by
    // the receiver.
    bool ApplyFFT(const std::string& family, int signal, int indCourbe, bool newCurve);
    bool ApplyReceiver(const std::string& family, int signal, int indCourbe, bool newCurve);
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

    // The measured data.
    void sbDataMeasClick();
    void sbSkipMeasClick();
    void btnAddMeasureClick();
    void ComboBoxChooseResoMeasChange();
    // Saving a family as a spectrum table.
    void sbSaveSimuClick();
    void sbSaveMeasClick();
    // The receiver recomputes every curve of a family.
    void sbReceiverClick();
    void ComboBoxRBWChange();
    void ComboBoxRBWMeasChange();
    // Asks a running sweep to stop.
    void sbCancelReceiverClick() { receiverCancel_ = true; }
    bool Sweeping() const { return sweeping_; }
    void UpdateStringMeasData();

    // The spectrogram and the envelope: their controls stay disabled until
    // these are built.
    // Closes this window and opens the spectrogram.
    void sbSpecgramClick();
    void sbSaveEnvelopClick() {}

    Graph2D& EmissionGraph() { return *graph_; }
    EmissionStore& Store() { return store_; }
    const EmissionCurves& SimuCurves() const { return simu_; }
    const EmissionCurves& MeasCurves() const { return meas_; }
    const MeasuredData& Measured() const { return measured_; }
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
    plat::Edit* EditNF;
    plat::SpeedButton* sbCancelReceiver;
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
    plat::OpenDialog OpenDialogMeas;
    plat::SaveDialog SaveDialogSpectrum;

private:
    void BuildInputTab();
    void BuildFFTTab();
    void BuildDisplayTab();
    void BuildLimitTab();
    void SetDefaultGraphFourierParameters();
    // The default windows of the Y axis for the unit on display.
    void SetDefaultWindows();
    void SetReceiverDefaults();
    void FillResoList(const std::vector<int>& sizes);
    void FillResoListMeas(const std::vector<int>& sizes);
    // Recomputes every curve of a family with the FFT or the receiver; false
    // when the last computation failed.
    bool Recompute(const std::string& family, bool receiver);
    // The receiver fields of a record just read and skipped.
    void ShowReceiverDefaults(bool simulated, const SimResult& record, double minRBWFactor);
    void SaveFamily(const std::string& family);
    // Simulated data, or measured waveforms, read and skipped.
    bool TimeDataLoaded(bool simulated) const;
    const KeptSignals& KeptOf(bool simulated) const;
    // Puts a computed spectrum into a curve of the family ("Simu" or "Meas"),
    // with its record when the curve is new.
    void DrawSpectrum(const char* family, int signal, int indCourbe, bool newCurve,
                      const std::vector<Point2DType>& points);
    // Adds a curve of the signal by the FFT or the receiver (by the page shown);
    // a failed one is taken off again with the warning box.
    bool AddCurve(const char* family, int signal);
    void ReceiverRecompute(bool simulated, bool noCurveMessage);
    void FillDataGrid(plat::StringGrid& grid, const char* family);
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
    MeasuredData measured_;
    ReceiverSpectrum receiverOut_;
    bool sweeping_ = false, receiverCancel_ = false;
    LimitChoice limit_{BuiltInLimits()};
};

// Refreshes the emission window and shows it (modally or not); nothing when the
// window does not exist.
void OpenEmissionWindow(bool modal);
