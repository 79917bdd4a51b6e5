#pragma once
// Registers the spectrum and conducted-immunity tools' windows and binds the main window's items that
// open them.
void RegisterSpectrumWindows();
// Makes the transient window's "FFT" button open the emission window (not
// modally) and the "Specgram" buttons of the transient and FFT windows open the
// spectrogram, for those of the two windows that exist (run as each is created).
void ConnectFFTButton();
// Makes the netlist window's "Emission window" button refresh the emission window
// and show it modally (run when the netlist window is created).
void ConnectEmissionButton();
