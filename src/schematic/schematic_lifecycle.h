#pragma once
// The life of the schematic as a whole: emptying it for a new drawing or before
// another file is opened, offering to save a modified schematic, the yes/no
// questions of the confirmation window, and the command line read once at
// start-up (a schematic, a technology file, or the hidden-mode switch).
#include <functional>
#include <string>
#include <vector>

// The placeholder name of a schematic that was never opened or saved.
constexpr const char* PlaceholderFileName = "example.txt";
// The first command-line argument that shows the hidden tool menu items.
constexpr const char* HiddenModeSwitch = "-qorvyn";

struct LifecycleState {
    // The answer of the last question of the confirmation window: true for "Yes".
    bool ConfirmAnswer = false;
    // Hidden mode: both set by the hidden-mode switch, both cleared otherwise; the
    // older S-parameter window reads them to offer its extra quantities.
    bool HiddenSDiff = false;
    bool HiddenImmunity = false;
    // The program's arguments, without the program's own name.
    std::vector<std::string> CommandLine;
};
LifecycleState& Lifecycle();
void ResetLifecycleState();

// Services of the windows that the life-cycle operations call. Unset hooks do
// nothing (an unanswered question then reads "No").
struct LifecycleHooks {
    // Shows the confirmation window modally with its two lines, the second one
    // blinking; its "Yes" and "No" buttons set ConfirmAnswer.
    std::function<void(const std::string& line1, const std::string& line2)> ShowConfirm;
    // Makes the main window's hidden tool menu items visible.
    std::function<void()> ShowHiddenMenuItems;
};
LifecycleHooks& LifeHooks();

// Asks a yes/no question in the confirmation window. The answer starts as "No"
// for every question, so a window closed without its buttons answers "No".
bool AskConfirm(const std::string& line1, const std::string& line2);

// Answers of AskSaveIfModified.
constexpr int saSaved = 0;      // "Yes", and the schematic was written
constexpr int saNotSaved = 1;   // "No": the changes are given up
constexpr int saAbandoned = 2;  // "Yes", but no file was written (name not given, write failed)

// Offers to save a modified schematic; leaves answer untouched when the schematic
// is not modified. "Yes" writes the current file; a schematic that still carries
// the placeholder name asks for a name first (Save As).
void AskSaveIfModified(int& answer);
// True for the placeholder name, before or after its extension became ".SCH".
bool IsPlaceholderFileName(const std::string& name);

// "New": offers to save, then empties the schematic, unless the offered save was
// abandoned, which keeps the drawing.
void NewSchematic();
// Empties the tables and the editor state: placeholder name, no changes, naming
// counters and undo record cleared; the canvas is redrawn.
void ClearSchematic();
// Start-up: with exactly two arguments the second names a technology file read
// first (".tec" added when it has no dot); with at most two the first names a
// schematic opened when it exists (".sch" added when it has no dot), unless it is
// the hidden-mode switch; with three or more neither is read. "default.tec" in the
// current folder is read last, always.
void OpenCommandLineFiles();
// A name without a '.' becomes the name trimmed of blanks followed by ext (cut to
// 255 characters); a name holding a '.' stays as it is.
void AddFileExtension(std::string& name, const std::string& ext);
