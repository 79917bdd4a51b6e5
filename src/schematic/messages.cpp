/*
 * Routes status text, message boxes and the window caption through Ui() and SchHooks(). After each
 * write, the two status writers hand control to pending window messages. SetCurrentFileName uses
 * SameFirstChars to decide whether the extension is kept, then updates the file name, the status
 * line and the caption in that order.
 */
#include "schematic/messages.h"

#include "schematic/tables.h"
#include "util/ascii.h"
#include "util/path_names.h"
#include "util/ui_port.h"

#include <algorithm>
#include <vector>

namespace {

}  // namespace

void ShowStatus(const std::string& text) {
    Ui().ShowStatus(0, text);
    Ui().ProcessMessages();
}

void ShowStatusRight(const std::string& text) {
    Ui().ShowStatus(1, text);
    Ui().ProcessMessages();
}

void ErrorBox(const std::string& text) { Ui().MessageBox(text, "Error", MB_OK | MB_ICONWARNING); }

void WarningBox(const std::string& text) { Ui().MessageBox(text, "Warning", MB_OK | MB_ICONWARNING); }

void SetCurrentFileName(const std::string& name) {
    SchematicState& s = Sch();
    const size_t dot = ExtensionDot(name);
    // On a case-sensitive file system "amp.sch" and "amp.SCH" are two files: a
    // schematic extension in any case is kept so the opened file is the one saved.
    const bool schematicExt = dot != std::string::npos && name.size() - dot == 4 &&
                              SameFirstChars(name.substr(dot), ".SCH", 4);
    // For example, "amp.Sch" is kept as it is, while "amp.txt" goes through ReplaceExtension to
    // become "amp.SCH"; the size test `name.size() - dot == 4` admits only a dot followed by
    // exactly three characters, so ".sc" or ".schx" get replaced.
    const std::string result = schematicExt ? name : ReplaceExtension(name, ".SCH");
    s.CurrentFileName = result;
    ShowStatus("Editing \"" + result + "\"");
    s.Caption = std::string(ApplicationTitle) + " - " + result;
    if (SchHooks().SetCaption) SchHooks().SetCaption(s.Caption);
}

// Characters, not bytes, are compared. A one-byte character is compared case-blind through
// AsciiUpper, and a multi-byte UTF-8 character must match byte for byte, so only a-z fold. For
// example, ".sch" against ".SCH" with n = 4 gives true.
bool SameFirstChars(const std::string& a, const std::string& b, int n) {
    if (n <= 0) return true;
    const std::vector<std::string> ca = Utf8Characters(a);
    const std::vector<std::string> cb = Utf8Characters(b);
    const size_t count = static_cast<size_t>(n);
    // A text with fewer than n characters fails, even when it is a prefix of the other.
    if (ca.size() < count || cb.size() < count) return false;
    for (size_t i = 0; i < count; ++i) {
        if (ca[i].size() == 1 && cb[i].size() == 1) {
            if (AsciiUpper(ca[i][0]) != AsciiUpper(cb[i][0])) return false;
        } else if (ca[i] != cb[i]) {
            return false;
        }
    }
    return true;
}
