#pragma once
// Registers the result viewers' windows and binds the main window's items that
// open them.
void RegisterViewerWindows();
// Makes the netlist window's "Time window" button open the transient window
// (run when the netlist window is created).
void ConnectTimeWindowButton();
