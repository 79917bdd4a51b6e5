#include "schematic/schematic_lifecycle.h"

#include "schematic/line_schematic_count.h"
#include "schematic/messages.h"
#include "schematic/schematic_file.h"
#include "schematic/tables.h"
#include "schematic/technology.h"
#include "schematic/undo_naming.h"
#include "schematic/view_commands.h"
#include "schematic/wire_edit.h"
#include "schematic/wire_merge.h"
#include "util/file_io.h"
#include "util/global_state.h"
#include "util/path_names.h"
#include "util/text_words.h"
#include "util/ui_port.h"

namespace {

// Shows the question; only the window's buttons give an answer, so closing it
// any other way never repeats the answer of an earlier question.
void Ask(const std::string& line1, const std::string& line2, bool offerCancel) {
    LifecycleState& l = Lifecycle();
    l.ConfirmAnswer = false;
    l.ConfirmCancelled = false;
    if (LifeHooks().ShowConfirm) LifeHooks().ShowConfirm(line1, line2, offerCancel);
}

}  // namespace

LifecycleState& Lifecycle() {
    static LifecycleState state;
    return state;
}

void ResetLifecycleState() { Lifecycle() = LifecycleState{}; }

namespace {
const GlobalStateReset lifecycleReset([] {
    ResetLifecycleState();
    LifeHooks() = LifecycleHooks{};
});
}  // namespace

LifecycleHooks& LifeHooks() {
    static LifecycleHooks hooks;
    return hooks;
}

bool AskConfirm(const std::string& line1, const std::string& line2) {
    Ask(line1, line2, false);
    return Lifecycle().ConfirmAnswer;
}

ConfirmChoice AskConfirmOrCancel(const std::string& line1, const std::string& line2) {
    Ask(line1, line2, true);
    const LifecycleState& l = Lifecycle();
    if (l.ConfirmCancelled) return ConfirmChoice::Cancel;
    return l.ConfirmAnswer ? ConfirmChoice::Yes : ConfirmChoice::No;
}

bool IsPlaceholderFileName(const std::string& name) {
    return name == PlaceholderFileName || name == ReplaceExtension(PlaceholderFileName, ".SCH");
}

void AskSaveIfModified(int& answer) {
    SchematicState& s = Sch();
    if (!s.SchematicModified) return;
    switch (AskConfirmOrCancel("Warning: schematics modified.", "Save the schematics?")) {
    case ConfirmChoice::Cancel: answer = saAbandoned; return;
    case ConfirmChoice::No: answer = saNotSaved; return;
    case ConfirmChoice::Yes: break;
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
    LineSchematicCount() = 0;
    s.LastActionKind = ukNone;
    s.UndoOffset = {0, 0};
    s.SchematicFreed = false;  // the emptied tables are in use again
    RedrawSchematic();
}

bool OpenSchematicFile(const std::string& fileName) {
    // A file that is no schematic (missing, unreadable, another kind of file)
    // leaves the drawing and its name as they were.
    if (!IsSchematicFile(fileName)) return false;
    ClearSchematic();
    if (!ParseSchematicFile(fileName, rmOpen)) {
        // Whatever was read of it is dropped with the file's name: nothing can be
        // saved over the file by a plain Save.
        ClearSchematic();
        ShowStatus("Error loading " + fileName);
        return false;
    }
    SetCurrentFileName(fileName);
    std::int32_t merged = 0;
    MergeOverlappingLines(merged);
    SmartEditLines();
    ZoomToFit();
    // Reading and tidying are no edit of the user's.
    Sch().SchematicModified = false;
    return true;
}

KeepModifiedState::KeepModifiedState() : modified_(Sch().SchematicModified) {}

KeepModifiedState::~KeepModifiedState() { Sch().SchematicModified = modified_; }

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
            if (!found.empty()) OpenSchematicFile(found);
            l.HiddenSDiff = l.HiddenImmunity = false;
        } else {
            if (LifeHooks().ShowHiddenMenuItems) LifeHooks().ShowHiddenMenuItems();
            l.HiddenSDiff = l.HiddenImmunity = true;
        }
    }
    LoadTechnologyFile("default.tec");
}
