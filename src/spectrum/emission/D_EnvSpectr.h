#pragma once
// The "Spectrum Envelop" window ("Rapid Spectrum Analysis"): one period of a
// trapezoidal voltage and the levels of its harmonics between two frequencies,
// a bandwidth report, a memorised waveform and spectrum, and the spectrum saved
// as a text table. The computations live in spectrum/trapezoid_spectrum.
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/forms.h"
#include "platform/paintbox.h"
#include "spectrum/emission/trapezoid_spectrum.h"

#include <memory>
#include <string>

class Graph2D;
class D_Graph2D;

class TFormEnvSpectr : public plat::Form {
public:
    TFormEnvSpectr();
    ~TFormEnvSpectr() override;

    void UpdateOptions();
    void SetErrorStatus(bool IsError, const std::string& ErrorMessage);
    void UpdateTimeProfile();
    void UpdateSpectrum();
    void UpdateEditBounds();
    void RadioGroupUnitSpectrumClick();
    void TrackBarChange(int which);  // 0 width, 1 rise, 2 fall
    void sbMemo1Click();
    void sbClearClick();
    void sbSaveSpectrumClick();

    Graph2D& EnvGraphTime() { return *time_; }
    Graph2D& EnvGraphFreq() { return *freq_; }
    const TrapezParams& Params() const { return params_; }
    TrapezTexts Texts() const;

    bool TimeParamsValid = false;
    std::string EnvErrorMessage;
    std::string SpectrumUnit = "dBuV";
    std::string MemoUnit;
    int SpectrumPointCount = 0;
    int MemoSpectrumCount = 0;

    plat::PageControl* PageWaveform;
    plat::Edit *EditAmplTrapez, *EditOffsetTrapez, *EditPeriodTrapez, *EditWidthTrapez, *EditTrTrapez, *EditTfTrapez;
    plat::CheckBox* CheckBoxTrEqualTf;
    plat::TrackBar *TrackBarAmplTrapez, *TrackBarTrTrapez, *TrackBarTfTrapez;
    plat::Edit *EditNbPtsTemp, *EditFmin, *EditFmax, *EditVmin, *EditUnitMem;
    plat::RadioGroup* RadioGroupUnitSpectrum;
    plat::SpeedButton *sbMemo1, *sbSaveSpectrum, *sbClear, *sbClose;
    plat::Label *LabelErrorStatus, *LabelVF;
    plat::RichEdit *RichEditErrorMessage, *RichEditSpectrumResult;
    plat::PaintBox *PaintBoxTime, *PaintBoxFreq;
    plat::Edit *EditCursorTime, *EditCursorVT, *EditCursorFreq, *EditCursorVF;
    plat::SpeedButton *sbLinX, *sbLogX, *sbLinY, *sbLogY, *sbRedrawS, *sbzoomin, *sbzoomout, *sbZoomCustom;
    plat::Edit *EditXstart, *EditXstop, *EditYStart, *EditYStop;
    plat::SaveDialog SaveDialogTxtFile;

private:
    void Recompute();
    void ApplyUnitLook();
    void SwitchLevelAxis(bool linear);

    std::unique_ptr<D_Graph2D> timeSide_, freqSide_;
    std::unique_ptr<Graph2D> time_, freq_;
    TrapezParams params_;
};
