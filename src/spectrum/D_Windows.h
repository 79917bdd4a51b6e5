#pragma once
// Registers the spectrum tools' windows and binds the main window's items that
// open them.
void RegisterSpectrumWindows();
