#pragma once
// The life of the schematic as a whole: emptying it for a new drawing or before
// another file is opened, offering to save a modified schematic, the yes/no
// questions of the confirmation window, opening a file in place of the drawing,
// and the command line read once at start-up (a schematic, a technology file, or
// the hidden-mode switch).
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
    // The last question was abandoned: its "Cancel" button, or a window that offered
    // "Cancel" and was closed without its buttons.
    bool ConfirmCancelled = false;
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
    // blinking; its "Yes" and "No" buttons set ConfirmAnswer. With offerCancel it
    // also shows "Cancel", and a window closed without its buttons sets
    // ConfirmCancelled.
    std::function<void(const std::string& line1, const std::string& line2, bool offerCancel)> ShowConfirm;
    // Makes the main window's hidden tool menu items visible.
    std::function<void()> ShowHiddenMenuItems;
};
LifecycleHooks& LifeHooks();

// Asks a yes/no question in the confirmation window. The answer starts as "No"
// for every question, so a window closed without its buttons answers "No".
bool AskConfirm(const std::string& line1, const std::string& line2);

// The answers of a question that offers "Cancel".
enum class ConfirmChoice { Yes, No, Cancel };
// Asks a question with "Yes", "No" and "Cancel"; the window closed without its
// buttons is "Cancel".
ConfirmChoice AskConfirmOrCancel(const std::string& line1, const std::string& line2);

// Answers of AskSaveIfModified.
constexpr int saSaved = 0;      // "Yes", and the schematic was written
constexpr int saNotSaved = 1;   // "No": the changes are given up
// The action that offered the save is abandoned and the drawing kept: "Cancel",
// the prompt closed, or "Yes" without a file written (name not given, write failed).
constexpr int saAbandoned = 2;

// Offers to save a modified schematic ("Yes", "No", "Cancel"); leaves answer
// untouched when the schematic is not modified. "Yes" writes the current file; a
// schematic that still carries the placeholder name asks for a name first (Save As).
void AskSaveIfModified(int& answer);
// True for the placeholder name, before or after its extension became ".SCH".
bool IsPlaceholderFileName(const std::string& name);

// Keeps SchematicModified as it was while it lives: the commands that only look
// at the drawing (simulation, floating check) tidy the wiring first, and that
// tidy is no edit of the user's.
class KeepModifiedState {
public:
    KeepModifiedState();
    ~KeepModifiedState();
    KeepModifiedState(const KeepModifiedState&) = delete;
    KeepModifiedState& operator=(const KeepModifiedState&) = delete;

private:
    bool modified_;
};

// "New": offers to save, then empties the schematic, unless the offered save was
// abandoned, which keeps the drawing.
void NewSchematic();
// Empties the tables and the editor state: placeholder name, no changes, naming
// counters and undo record cleared; the canvas is redrawn.
void ClearSchematic();
// Reads a schematic or symbol file in place of the drawing (the save offer is the
// caller's): emptied, read, named after the file, wires merged and tidied, view
// fitted, and not modified, since nothing was edited. A file that does not load
// whole ("Error loading") leaves an untitled, unmodified, empty drawing, so that a
// later save cannot write over the file that failed. True when it loaded.
bool OpenSchematicFile(const std::string& fileName);
// Start-up: with exactly two arguments the second names a technology file read
// first (".tec" added when it has no dot); with at most two the first names a
// schematic opened when it exists (".sch" added when it has no dot), unless it is
// the hidden-mode switch; with three or more neither is read. "default.tec" in the
// current folder is read last, always.
void OpenCommandLineFiles();
// A name without a '.' becomes the name trimmed of blanks followed by ext (cut to
// 255 characters); a name holding a '.' stays as it is.
void AddFileExtension(std::string& name, const std::string& ext);
