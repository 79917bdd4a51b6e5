#pragma once
// Registers the S-parameter tools' windows and binds the main window's items that open them.
void RegisterSParamWindows();
// Binds the netlist window's S-parameter button to the S-parameter window.
void ConnectSParamButton();
