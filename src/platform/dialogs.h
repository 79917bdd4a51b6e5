#pragma once
// Message boxes and the open, save and colour dialogs all go through one host,
// so that a test can script the answers and read what was shown. The Qt host
// is installed by default; ScriptedDialogHost replaces it in tests.
#include "util/types.h"
#include "util/ui_port.h"

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace plat {

struct FileDialogRequest {
    enum class Kind { Open, Save, Folder };  // Folder: choose a folder, not a file
    Kind kind = Kind::Open;
    std::string title;
    // Filter in the classic form "Text files|*.txt|All|*.*": description and
    // pattern pairs separated by '|'; a pattern may list several masks with ';'.
    std::string filter;
    int filterIndex = 1;       // 1-based index of the pair chosen at first
    std::string defaultExt;    // without the dot; added to a typed name without extension
    std::string fileName;      // initial name
    std::string initialDir;
    bool overwritePrompt = false;
    bool fileMustExist = false;
};

struct FileDialogResult {
    bool accepted = false;
    std::string fileName;  // full path
    int filterIndex = 1;
};

class DialogHost {
public:
    virtual ~DialogHost() = default;
    virtual int MessageBox(const std::string& text, const std::string& caption, unsigned flags) = 0;
    virtual FileDialogResult FileDialog(const FileDialogRequest& request) = 0;
    // Returns the chosen colour, or nothing when cancelled.
    virtual std::optional<TColor> ColorDialog(TColor initial) = 0;
};

// The host in force; the Qt host unless a test installed another.
DialogHost& Dialogs();
// Installs a host (nullptr restores the Qt host); returns the previous one.
DialogHost* SetDialogHost(DialogHost* host);

// Convenience forms used by windows.
int MessageBox(const std::string& text, const std::string& caption, unsigned flags);
void ShowMessage(const std::string& text);  // application title as caption, OK

// A host that answers from a script and records what was asked.
class ScriptedDialogHost : public DialogHost {
public:
    struct Shown {
        enum class Kind { Message, OpenFile, SaveFile, Color, Folder } kind;
        std::string text;      // message text, or dialog title
        std::string caption;   // message caption
        unsigned flags = 0;    // message flags
        FileDialogRequest request;
    };
    int MessageBox(const std::string& text, const std::string& caption, unsigned flags) override;
    FileDialogResult FileDialog(const FileDialogRequest& request) override;
    std::optional<TColor> ColorDialog(TColor initial) override;

    // Scripts, consumed in order. An unscripted message box gets its first
    // button; an unscripted file or colour dialog is cancelled.
    void AnswerMessage(int id) { messageAnswers.push_back(id); }
    void AnswerFile(const std::string& path, int filterIndex = 0) {
        fileAnswers.push_back({true, path, filterIndex});
    }
    void CancelFile() { fileAnswers.push_back({false, {}, 0}); }
    void AnswerColor(std::optional<TColor> c) { colorAnswers.push_back(c); }

    std::deque<int> messageAnswers;
    std::deque<FileDialogResult> fileAnswers;
    std::deque<std::optional<TColor>> colorAnswers;
    std::vector<Shown> shown;

    // Messages only, for brief assertions.
    std::vector<std::string> MessageTexts() const;
};

// ---- Filters ------------------------------------------------------------

struct FilterEntry {
    std::string description;
    std::vector<std::string> masks;  // "*.txt", "*.*"
};
// Splits a classic filter "desc|*.a;*.b|desc2|*.c" into its pairs (a missing
// last pattern counts as empty).
std::vector<FilterEntry> ParseFilter(const std::string& filter);
// The name filters of a Qt file dialog for a classic filter: "desc (*.a *.b)";
// "*.*" becomes "*" (every file), and a description ending with its own
// "(...)" gets the real masks there instead of a second pair.
std::vector<std::string> QtNameFilters(const std::string& filter);
// The name with ".ext" added when its file part has no extension and ext is not empty.
std::string AddDefaultExtension(const std::string& name, const std::string& ext);

// ---- Dialog components --------------------------------------------------

enum DialogOption : unsigned {
    ofOverwritePrompt = 1u << 0,  // a save over an existing file asks first
    ofFileMustExist = 1u << 1,    // an open accepts only an existing file
    ofCreatePrompt = 1u << 2,     // an open offers to create a missing file
    ofNoChangeDir = 1u << 3,      // the current directory stays where it was
};

// The open and save dialogs of a window. Execute shows the dialog through the
// dialog host; on OK, FileName holds the chosen path (with DefaultExt added to
// a name without extension), FilterIndex the chosen filter, and the current
// directory becomes the file's folder unless ofNoChangeDir.
class FileDialogComponent {
public:
    std::string Filter;
    int FilterIndex = 1;
    std::string DefaultExt;
    std::string FileName;
    std::string InitialDir;
    std::string Title;
    unsigned Options = 0;

protected:
    bool Run(FileDialogRequest::Kind kind);
};

class OpenDialog : public FileDialogComponent {
public:
    bool Execute() { return Run(FileDialogRequest::Kind::Open); }
};

class SaveDialog : public FileDialogComponent {
public:
    bool Execute() { return Run(FileDialogRequest::Kind::Save); }
};

// True when the file may be written: it does not exist, or the user answers
// OK to "This file already exist. Will you overwrite it?".
bool ConfirmOverwrite(const std::string& file);

// Shows the save dialog and returns the file that will be written: `written`
// turns the chosen name into it (another extension, say), and the overwrite
// question ("This file already exist. Will you overwrite it?") is asked about
// that file. Empty when the user cancels either.
std::string ChooseFileToWrite(SaveDialog& dialog, const std::function<std::string(const std::string&)>& written);

// The folder dialog of a window: Execute shows it through the dialog host in
// Folder; on OK, Folder holds the chosen folder. The current directory stays.
class FolderDialog {
public:
    std::string Title;
    std::string Folder;
    bool Execute();
};

class ColorDialog {
public:
    TColor Color = clBlack;
    // On OK, Color holds the chosen colour.
    bool Execute();
};

}  // namespace plat
