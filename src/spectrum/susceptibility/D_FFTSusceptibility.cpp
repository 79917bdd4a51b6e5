/*
 * Connects the set-up and netlist windows to the FFT window through callbacks and drives the FFT
 * window for each susceptibility display. The FFT window is fetched from the registry under
 * "FormFFT" each time it is needed, and every hook does nothing while it is absent. Each display
 * sets the window's mode and options before it is shown and redrawn.
 */
#include "spectrum/susceptibility/D_FFTSusceptibility.h"

#include "platform/window_registry.h"
#include "schematic/selection_edit.h"
#include "schematic/tables.h"
#include "spectrum/fft/D_FFTTools.h"
#include "spectrum/susceptibility/fft_susceptibility.h"

namespace {

TFormFFT* FftWindow() { return plat::Registry().Get<TFormFFT>("FormFFT"); }

}  // namespace

void ShowThresholdWaveform(TFormFFT& fft, const ManualThreshold& t) {
    fft.displayMode = modeVofT;
    fft.CheckSimu->SetChecked(true);
    fft.UpdateOptions(0);
    fft.Show();
    // A threshold that was not examined leaves the display as UpdateOptions set it.
    if (!t.Examined) return;
    // Without a failure the waveform is shown whole: the window's automatic fit.
    if (!t.Labels.Failed) return fft.Tools().sbAutoFitClick();
    // After a failure the time axis runs from 0 to the threshold's TimeMax and the vertical axis
    // takes its YMin .. YMax. The redraw and scale info follow these changes, and the failure time
    // is marked last.
    fft.View().timeMin = 0;
    fft.View().timeMax = t.TimeMax;
    fft.AxisSettings().yMin = t.YMin;
    fft.AxisSettings().yMax = t.YMax;
    fft.Redraw();
    fft.UpdateScaleInfo();
    fft.ShowLimit(t.FailTime);
}

void PlotForwardPower(TFormFFT& fft, const ForwardPowerPlot& plot) {
    fft.Show();
    // The points go into the window's data before the page and mode are set, so the redraw at the
    // end shows them.
    PutForwardPower(fft.Data(), plot);
    fft.LabelNoSweep->SetVisible(false);
    fft.displayMode = modeDbm;
    fft.PageModeUnivible();
    fft.PageControl->SetActivePage(fft.TabFreq);
    fft.CheckSimu->SetChecked(true);  // the thresholds are the simulation curve
    // The frequency axis fits the thresholds, on a logarithmic scale.
    if (FitFrequencyAxis(plot.Points, fft.AxisSettings())) fft.sbLinX->SetDown(false);
    fft.StatusFFT->SetPanelText(1, ForwardPowerShown(plot.Points));
    fft.Redraw();
    fft.UpdateScaleInfo();
}

void ConnectRfiToFFT(TFormRFI& rfi) {
    rfi.ShowTimeDisplay = [](const ManualThreshold& t) {
        if (TFormFFT* fft = FftWindow()) ShowThresholdWaveform(*fft, t);
    };
    rfi.AddForwardPower = [](const ForwardPowerPlot& plot) {
        if (TFormFFT* fft = FftWindow()) PlotForwardPower(*fft, plot);
    };
}

void ConnectSpiceToFFT(TFormSpice& spice) {
    spice.ShowSusceptibility = SusceptibilityAnalysis;
    // The previous handler is captured by value and still runs first, so this hook adds to the
    // refresh rather than replacing it; only an impedance result changes the FFT mode.
    spice.OnRefresh = [previous = spice.OnRefresh](const std::string& resultFile, bool impedance) {
        if (previous) previous(resultFile, impedance);
        if (!impedance) return;
        if (TFormFFT* fft = FftWindow()) fft->displayMode = modeZ;
    };
    spice.EnableResultButtons();
}

void SusceptibilityAnalysis() {
    TFormFFT* fft = FftWindow();
    if (fft) {
        // The display mode follows the schematic's analysis kind, and the options are refreshed
        // before the window is shown below.
        fft->displayMode = SusceptibilityDisplayMode(Sch().AnalysisKind);
        fft->UpdateOptions(0);
    }
    auto* rfi = plat::Registry().Get<TFormRFI>("FormRFI");
    if (rfi) rfi->UpdateOptions();
    if (fft) fft->Show();
    if (rfi) rfi->SetVisible(Susceptibility().RfiPresent);
    // The schematic's selection is cleared once both windows are set up.
    UnselectAll();
}
