#pragma once
// Registers the spectrum and conducted-immunity tools' windows and binds the main window's items that
// open them.
void RegisterSpectrumWindows();
// Makes the transient window's "FFT" button open the emission window (not
// modally), once both windows exist (run when the emission window is created).
void ConnectFFTButton();
