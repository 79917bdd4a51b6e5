#pragma once
// The user feedback of the schematic core: the two panels of the main window's
// status bar, the error and warning boxes, the current file name with the main
// window's caption, and two small text operations. Everything reaches the
// windows through the logic's user port (Ui()).
#include <string>

// Writes panel 0 (left) of the status bar, then dispatches every pending window
// message, so paint and input handlers may run before it returns.
void ShowStatus(const std::string& text);
// The same for panel 1 (right).
void ShowStatusRight(const std::string& text);
// Modal boxes with the warning icon and an OK button, captioned "Error" / "Warning".
void ErrorBox(const std::string& text);
void WarningBox(const std::string& text);

// The application title that starts the main window's caption.
constexpr const char* ApplicationTitle = "rudevi";

// Makes the name the current file name: its extension becomes ".SCH" (a name
// without one gets ".SCH" appended), except that a name already ending in ".sch"
// in any case of letters is kept as it is, so the file that was opened is the file
// that is saved. Shows "Editing" and the name in the status line and sets the
// caption (Sch().Caption, passed on to SchHooks().SetCaption) to the application
// title, " - " and the name.
void SetCurrentFileName(const std::string& name);

// True when both texts have at least n characters and their first n characters
// match with a-z compared as upper case; n <= 0 gives true.
bool SameFirstChars(const std::string& a, const std::string& b, int n);
