#pragma once
// Registers the radiated windows and binds their menu items.
void RegisterRadiatedWindows();
