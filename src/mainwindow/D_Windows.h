#pragma once
// The windows of the main window's subsystem, registered with their places in the
// start-up order and how a menu item opens them.
void RegisterMainWindowWindows();
