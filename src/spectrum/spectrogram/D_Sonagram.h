#pragma once
// The "Spectrogram" window: a transient result file read, one signal resampled
// and transformed slice by slice into the magnitude matrix, the map painted in
// the shared colour scale, the click read-out, and the FFT window's signal
// written as a WAV file and played. The arithmetic lives in sonagram.
#include "platform/canvas_port_adapter.h"
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/forms.h"
#include "platform/paintbox.h"
#include "simresults/sim_result.h"
#include "spectrum/spectrogram/sonagram.h"

#include <memory>

namespace plat {
class Bitmap;
}

class TFormSonagram : public plat::Form {
public:
    TFormSonagram();
    ~TFormSonagram() override;

    // Before each showing: resets the matrix and the controls and reads the
    // schematic's result file; one signal is computed at once.
    void UpdateOptions();
    bool ReadResultFile(const std::string& fileName, bool raw);
    // Resamples signal k (from 1) and recomputes the matrix.
    void ComputeSonagram(int k);
    // Renders the map from the matrix into the retained picture (no transform) and repaints.
    void DrawSonagram();
    void UpdateScaleSonagram();

    void sbFileClick();
    void sbFullSonagramClick();
    void ComboFFTSonagramChange();
    void ComboWindowChange();
    void RadioFreqClick();
    void sbScaleClick(bool logScale);
    void TrackBarChange();
    void PaintColorSpectrumMouseDown(int x, int y);
    void sbPlaySoundClick();
    void sbVofTClick();
    void sbFFTClick();
    void sbCloseClick();

    SonagramView View() const;
    const SonagramMatrix& Matrix() const { return matrix_; }
    const SimResult& Signals() const { return signals_; }
    int ResampledCount() const { return static_cast<int>(resampled_.size()); }
    // Renders of the map since the window was made (a test reads it).
    int MapRenders() const { return mapRenders_; }
    const SonagramReadout& LastReadout() const { return readout_; }

    bool SonagramLoaded = false;
    double SonagramFreqMax = 5e9;
    double SoundAmplitude = 5;

    plat::PaintBox* PaintColorSpectrum;
    plat::Panel* Panel1;
    plat::Edit* EditFile;
    plat::SpeedButton* sbFile;
    plat::ComboBox* ComboBoxChooseNode;
    plat::SpeedButton* sbFullSonagram;
    plat::RadioGroup* RadioFreq;
    plat::PaintBox* PaintPalette;
    plat::TrackBar* TrackBar;
    plat::ComboBox* ComboFFTSonagram;
    plat::ComboBox* ComboWindow;
    plat::SpeedButton *sbLinZ, *sbLogZ;
    plat::SpeedButton* sbPlaySound;
    plat::SpeedButton *sbFFT, *sbVofT, *sbClose;
    plat::StatusBar* StatusBarSonagram;
    plat::OpenDialog OpenSimu;

private:
    void PaintMap();
    int FftSize() const;
    void WriteFftSize();

    SimResult signals_;
    std::vector<double> resampled_;
    SonagramMatrix matrix_;
    SonagramReadout readout_;
    std::unique_ptr<plat::Bitmap> map_;  // the map area as last rendered
    bool mapStale_ = true;
    int mapRenders_ = 0;
    std::unique_ptr<plat::CanvasPortAdapter> port_, palettePort_;
};

// Refreshes the spectrogram and shows it modally; nothing when it does not exist.
void OpenSpectrogramWindow();
