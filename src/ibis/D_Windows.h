#pragma once
// Registers the IBIS windows and binds their menu items and tool button.
void RegisterIbisWindows();
