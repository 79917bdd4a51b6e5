#pragma once
// Registers the passive-component modelling tools' windows and binds the main window's items that open them.
void RegisterPassiveWindows();
