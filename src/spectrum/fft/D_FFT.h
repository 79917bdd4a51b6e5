#pragma once
// The "Fast Fourier Transform" window: one window with five display modes (the
// spectrum of a simulated signal, the impedance of a circuit against frequency,
// forward power in watts or in dBm, the waveform of a susceptibility run). Other
// windows set `displayMode` and call UpdateOptions before showing it. The data,
// the transform, the loading, the drawings and the peaks live in the spectrum
// logic; this window reads its controls, calls it and shows what it gives.
//
// The plot is drawn into a retained picture once per change of data or scale;
// the mouse read-out is drawn over a copy of that picture.
#include "platform/bitmap.h"
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/forms.h"
#include "platform/grid.h"
#include "platform/paintbox.h"
#include "spectrum/fft/fft_drawing.h"

#include <memory>
#include <string>

class FftToolControls;

// What the power displays say until a susceptibility sweep has filled them: in
// the status line, and at length on the page "dBm".
inline constexpr const char* NoSweepResultStatus = "No susceptibility sweep result yet";
inline constexpr const char* NoSweepResultHelp =
    "This display shows the forward power of a susceptibility sweep. Place an RFI source on the schematic, run "
    "its sweep with \"Generate Spice\" in the \"Susceptibility analysis\" window, then press \"Add Forward "
    "Power\" there.";

class TFormFFT : public plat::Form {
public:
    TFormFFT();
    ~TFormFFT() override;

    // The window's data, made on first use (not at start-up).
    FftData& Data();
    FFTdisplayType displayMode = modeFFT;
    bool measureIsWaveform = false;  // the measurement loaded last is a time waveform

    // Refreshes the window for displayMode: option 0 reloads everything, 1 keeps
    // the second sample buffer.
    void UpdateOptions(int option);
    // Reads the simulation file of the file field for displayMode (the power
    // displays excepted); a missing file is reported. Returns whether it was read.
    bool LoadDataFromFile();
    // "FFT": in the waveform mode, the spectrum mode with the measured waveform
    // kept; otherwise the file read again and, in the spectrum mode, transformed.
    void sbFFTClick();
    // The plot drawn afresh into the retained picture, with the table of the
    // page "Freq" outside the waveform mode.
    void Redraw();
    void UpdateFft(bool repaint);
    void ComputeFFT(int plane, int pointOffset);
    std::string UpdateFreqStep();
    // Reads a measurement file of a kind (the filter index of OpenMeasure).
    void ReadMeasurement(const std::string& fileName, int kind);
    void sbAddMeasClick();
    void ExtractPeaks();
    // A click on a row of the peak table: its harmonics marked, then a redraw.
    void StringPeaksClick(int row);
    void PageModeUnivible();
    void UpdateScaleInfo();
    // In the waveform mode, a red dotted vertical line at a time (s) over the plot.
    void ShowLimit(double myTime);
    // A power at a frequency (Hz) into the simulation plane (the larger is
    // kept), then the frequency plot drawn afresh.
    void AddPowerAtFreq(double myFreq, double myData);
    // The waveform samples into the table of the page "Data".
    void DumpTimeData();

    // The mouse read-out at a point of the plot: frequency and level, drawn over
    // the retained picture.
    void PaintFFTMouseMove(int x, int y);
    std::string ReadOut() const { return readOut_; }

    // What the window holds, for callers and tests.
    const FftPlotScale& Scale() const { return scale_; }
    FftPlotScale& AxisSettings() { return axis_; }
    FftView& View() { return view_; }
    int DrawCount() const { return drawCount_; }
    const QImage& PlotImage() const { return plot_.Image(); }

    plat::StatusBar* StatusFFT;
    plat::Panel* PanelFFT;
    plat::PaintBox* PaintFFT;
    plat::Panel* PanelCommand;
    plat::Edit* EditFile;
    plat::PageControl* PageControl;
    plat::TabSheet *TabParameters, *TabDisplay, *TabTime, *TabFreq, *TabData, *TabMisc;
    plat::PageControl* PageMode;
    plat::TabSheet *TabFFT, *TabZ, *TabDbm, *TabPeaks, *TabVofT, *TabParametric;
    // On the page "dBm" while no sweep result is shown: what the display needs.
    plat::Label* LabelNoSweep;
    plat::ComboBox *ComboFFT, *ComboWindow, *ComboEval, *ComboLimit, *ComboEnvelop, *ComboPeaks;
    plat::Label *LabelNode, *LabelFFT, *LabelFFTSignal, *LabelLimit, *LabelPoints;
    plat::Edit *EditSkip, *EditLimit, *EditVStartLog, *EditXStart, *EditXStop, *EditYStart, *EditYStop;
    plat::CheckBox *CheckSimu, *CheckMeasure, *CheckMemo, *CheckMemo2, *CheckLimit, *CheckShowPeaks;
    plat::SpeedButton *sbLinX, *sbLinY, *sbSonLigne, *sbSonBarre, *sbAddMeas, *sbMemo, *sbMemo2, *sbFFT, *sbVofT,
        *sbSpecgram, *sbClose;
    plat::StringGrid *StringFFT, *StringTime, *StringPeaks;
    plat::Memo* MemoMisc;
    plat::GroupBox *GroupShiftTime, *GroupEnvelop;
    plat::OpenDialog OpenMeasure;
    // The tool controls and their handlers.
    FftToolControls& Tools() { return *tools_; }

private:
    FftView ReadView() const;
    void DumpFreqData();
    void PaintFFTPaint();
    void ShowPlot();

    std::unique_ptr<FftData> data_;
    FftView view_;
    FftPlotScale axis_;   // frequency range and axis kind, as the tools set them
    FftPlotScale scale_;  // the scales of the last drawing
    plat::Bitmap plot_;   // the retained picture
    int drawCount_ = 0;
    bool painting_ = false;
    std::string readOut_;
    std::unique_ptr<FftToolControls> tools_;
};

// Opens the window in the impedance mode (the main window's "Impedance vs .
// frequency" and its tool button).
void OpenImpedanceWindow(TFormFFT& w);
// Makes the netlist window's "Impedance window" and "Susceptibility" buttons open
// the FFT window (run when the netlist window is created).
void ConnectImpedanceButton();
