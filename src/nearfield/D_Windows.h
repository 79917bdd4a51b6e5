#pragma once
// Registers the near-field windows and binds their menu items and tool buttons.
void RegisterNearFieldWindows();
// Binds the netlist window's "Near-Field Scan" button to the scan window.
void ConnectScanButton();
