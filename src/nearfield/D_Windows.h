#pragma once
// Registers the near-field windows and binds their menu items and tool buttons.
void RegisterNearFieldWindows();
