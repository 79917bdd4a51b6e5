#pragma once
// Registers the interconnect, line and board tools' windows and binds the main window's items that open them.
void RegisterInterconnectWindows();

// Hands the interconnect window's tools to the symbol properties window ("Update
// R,L,C" and "Access to RLC formulations"; run when the symbol properties window
// is created). The interconnect window is made when a tool first needs it.
void ConnectInterconnectTools();
