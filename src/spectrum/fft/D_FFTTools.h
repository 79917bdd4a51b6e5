#pragma once
// The tool controls of the "Fast Fourier Transform" window and their handlers:
// saving the shown curves, the memories, clearing, the envelope, the ideal R, L
// or C of the page "Z(f)" and its insertion, the fits of the time plot, the
// mouse read-outs, the page "Parametric" and copying from the text memo. The
// work is done by the spectrum tools; these handlers read the controls.
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "spectrum/fft/fft_tools.h"

#include <array>
#include <string>
#include <vector>

class TFormFFT;

class FftToolControls {
public:
    explicit FftToolControls(TFormFFT& w);

    // Below the pages.
    plat::SpeedButton *sbSaveMeas, *sbClear, *sbUpdateFFT;
    plat::SaveDialog SaveMeas;
    // Page "FFT", group "Envelop parameters".
    plat::Edit* EditPoints;
    plat::SpeedButton* sbEnvelop;
    // Page "Z(f)".
    plat::CheckBox* CheckRLC;
    plat::ComboBox* ComboRLC;
    plat::Label* LabelValue;
    plat::Label* LabelPtperDecade;
    plat::Edit* EditValue;
    plat::SpeedButton *sbGenerate, *sbInsert;
    // Page "Time".
    plat::SpeedButton *sbAutoFit, *sbManualFit;
    plat::SpeedButton *sbVoltDown, *sbVoltUp, *sbTimeLarge, *sbTimeSmall, *sbShiftUp, *sbShiftDown, *sbShiftLeft,
        *sbShiftRight;
    // Page "FFT", group "Shift Time".
    plat::Edit* EditShiftTime;
    plat::SpeedButton *sbShiftTimeRight, *sbShiftTimeLeft;
    // Page "Display": the scales of the frequency plot and the level axis kind.
    plat::SpeedButton *sbScaleUp, *sbScaleDown, *sbFScaleSmall, *sbFScaleLarge;
    // Page "Display": the curves' colours and the copies into the memories.
    std::array<plat::SpeedButton*, 4> sbColor{};
    plat::SpeedButton *sbSimuToMemo1, *sbSimuToMemo2, *sbMeasureToMemo1, *sbMeasureToMemo2;
    // Below the pages: the transient window on the simulation file.
    plat::SpeedButton* sbDDP;
    // Page "Parametric".
    plat::ComboBox* ComboParam;
    plat::Edit* EditParamVal;
    plat::SpeedButton *sbParamUp, *sbParamDown, *sbSpice;

    void sbSaveMeasClick();
    void sbMemoClick(int memo);  // 2: button "1", 3: button "2"
    void sbClearClick();
    void sbEnvelopClick();
    void CheckRLCClick();
    void ComboRLCChange();
    void sbGenerateClick();
    void sbInsertClick();
    void sbAutoFitClick();
    void sbManualFitClick();
    // The scale and shift buttons and the level axis kind, then a redraw.
    void ScaleClick(ScaleButton b);
    void EditVStartLogChange();
    void sbColorClick(int curve);  // 0 .. 3
    void sbDDPClick();
    void sbVofTClick();
    void PaintFFTMouseDown(int x, int y);
    void PaintFFTMouseUp(int x, int y);
    void FillParamList();
    void ComboParamChange();
    void ChangeParam(double coef);
    void sbSpiceClick();
    void MemoMiscCopy();

private:
    IdealPart Part() const;
    int ParamSymbol() const;
    // Copies a curve into a memory (2 or 3), names it and checks its box.
    void CopyToMemo(int from, int memo);
    void ShowReadOut(const ReadOut& r, plat::TColor color);

    TFormFFT& w_;
    int mouseDownX_ = 0, mouseDownY_ = 0;
    std::vector<ParamEntry> params_;
};
