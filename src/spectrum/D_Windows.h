#pragma once
// Registers the conducted-immunity windows (the susceptibility set-up and the
// mask generation) and binds the main window's items that open them.
void RegisterSpectrumWindows();
