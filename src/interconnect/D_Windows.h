#pragma once
// Registers the interconnect, line and board tools' windows and binds the main window's items that open them.
void RegisterInterconnectWindows();
