#pragma once
// Registers the spectrum and conducted-immunity tools' windows and binds the main window's items that
// open them.
void RegisterSpectrumWindows();
// Makes the transient window's "FFT" button open the emission window (not
// modally) and the "Specgram" buttons of the transient and FFT windows open the
// spectrogram, once the windows exist (run when the emission window is created).
void ConnectFFTButton();
// Makes the netlist window's "Emission window" button refresh the emission window
// and show it modally, once both exist (run when the emission window is created).
void ConnectEmissionButton();
