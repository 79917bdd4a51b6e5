#pragma once
// Registers the signal tool windows ("PWL Source Generator", "Rapid Spectrum
// Analysis") and binds the main window's items that open them.
void RegisterSignalWindows();
