#include "schematic/schematic_lifecycle.h"

#include "schematic/messages.h"
#include "schematic/schematic_file.h"
#include "schematic/tables.h"
#include "schematic/technology.h"
#include "schematic/undo_naming.h"
#include "schematic/view_commands.h"
#include "util/file_io.h"
#include "util/text_words.h"

LifecycleState& Lifecycle() {
    static LifecycleState state;
    return state;
}

void ResetLifecycleState() { Lifecycle() = LifecycleState{}; }

LifecycleHooks& LifeHooks() {
    static LifecycleHooks hooks;
    return hooks;
}

bool AskConfirm(const std::string& line1, const std::string& line2) {
    LifecycleState& l = Lifecycle();
    // Only the window's buttons give an answer: closing it any other way is "No",
    // never the answer of an earlier question.
    l.ConfirmAnswer = false;
    if (LifeHooks().ShowConfirm) LifeHooks().ShowConfirm(line1, line2);
    return l.ConfirmAnswer;
}

bool IsPlaceholderFileName(const std::string& name) {
    return name == PlaceholderFileName || name == ReplaceExtension(PlaceholderFileName, ".SCH");
}

void AskSaveIfModified(int& answer) {
    SchematicState& s = Sch();
    if (!s.SchematicModified) return;
    if (!AskConfirm("Warning: schematics modified.", "Save the schematics?")) {
        answer = saNotSaved;
        return;
    }
    if (IsPlaceholderFileName(s.CurrentFileName)) {
        // Never saved: the user names the file instead of getting "example.SCH".
        SaveSchematicAs();
    } else {
        const std::string name = s.CurrentFileName;
        WriteSchematicFile(name);
        if (!s.SchematicModified) SetCurrentFileName(name);
    }
    // The writer clears SchematicModified only when the whole file was written.
    answer = s.SchematicModified ? saAbandoned : saSaved;
}

void ClearSchematic() {
    SchematicState& s = Sch();
    FreeSchematic();
    SetCurrentFileName(PlaceholderFileName);
    s.CircuitExtracted = false;
    s.SchematicModified = false;
    ResetNamingCounters();
    s.LastActionKind = ukNone;
    s.UndoOffset = {0, 0};
    s.SchematicFreed = false;  // the emptied tables are in use again
    RedrawSchematic();
}

void NewSchematic() {
    int answer = saNotSaved;
    AskSaveIfModified(answer);
    if (answer == saAbandoned) return;  // the drawing that could not be saved stays
    ClearSchematic();
    SetCurrentFileName(PlaceholderFileName);
}

void AddFileExtension(std::string& name, const std::string& ext) {
    if (name.find('.') != std::string::npos) return;
    name = ShortText(TrimBlanks(name) + ext);
}

void OpenCommandLineFiles() {
    LifecycleState& l = Lifecycle();
    const std::vector<std::string>& args = l.CommandLine;
    if (args.size() == 2) {
        std::string tec = args[1];
        AddFileExtension(tec, ".tec");
        LoadTechnologyFile(tec);
    }
    if (args.size() <= 2) {
        const std::string first = args.empty() ? std::string() : args[0];
        if (first != HiddenModeSwitch) {
            std::string name = first;
            AddFileExtension(name, ".sch");
            const std::string found = FindExistingFile(name);
            if (!found.empty()) {
                ParseSchematicFile(found, rmOpen);
                SetCurrentFileName(found);
                ZoomToFit();
            }
            l.HiddenSDiff = l.HiddenImmunity = false;
        } else {
            if (LifeHooks().ShowHiddenMenuItems) LifeHooks().ShowHiddenMenuItems();
            l.HiddenSDiff = l.HiddenImmunity = true;
        }
    }
    LoadTechnologyFile("default.tec");
}
