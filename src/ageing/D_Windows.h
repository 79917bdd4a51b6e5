#pragma once
// Registers the ageing expert and binds its menu item.
void RegisterAgeingWindows();
