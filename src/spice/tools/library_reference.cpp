/*
 * Keeps Spice().LibFileName in step with the ".lib " text items of the schematic and serves the
 * library window. It previews a library file, gives the reason an entry is refused, and inserts a
 * new reference text.
 */
#include "spice/tools/library_reference.h"

#include "schematic/tables.h"
#include "schematic/view_commands.h"
#include "spice/run/spice_globals.h"
#include "util/file_io.h"
#include "util/globals.h"
#include "util/text_words.h"

#include <cstdint>

namespace {
constexpr const char* LibPrefix = ".lib ";
constexpr std::size_t LibPrefixLength = 5;
}  // namespace

void FindLibTextInSchematic() {
    SchematicState& s = Sch();
    bool found = false;
    // All texts are visited without stopping, so each match overwrites the previous one and the
    // last one wins.
    for (int i = 1; i <= s.TextCount; ++i) {
        const SchematicText& t = s.Texts[i];
        if (t.Active == 0 || t.Text.compare(0, LibPrefixLength, LibPrefix) != 0) continue;
        Spice().LibFileName = ShortText(t.Text.substr(LibPrefixLength));
        found = true;
    }
    if (!found) Spice().LibFileName = JoinPath(Util().StartDir, DefaultLibFileName);
}

std::vector<std::string> LoadLibPreview(const std::string& fileName, bool& found) {
    const std::string path = FindExistingFile(fileName);
    found = !path.empty();
    if (!found) return {"No lib file found"};
    return ReadTextLines(path);
}

std::string LibraryRefusal(const std::string& typed) {
    // The tests return the first reason that applies, in the order blank, folder, missing file.
    // Only the blank test trims; the others use the text as typed.
    if (TrimBlanks(typed).empty()) return "No library file is given: type its path or pick one with \"...\".";
    if (DirectoryExists(typed))
        return "The library path \"" + typed + "\" is a folder: give a library file in it, or pick one with \"...\".";
    if (FindExistingFile(typed).empty())
        return "The library file \"" + typed + "\" does not exist: no library is inserted.";
    return {};
}

void InsertLibReference(const std::string& fileName) {
    std::int32_t err = 0;
    AddUserText(50, 75, ShortText(LibPrefix + fileName), err);
    // The library in force is set directly from the name, without a later FindLibTextInSchematic.
    Spice().LibFileName = ShortText(fileName);
    CallResetToSelectMode();
    ScanCommandTexts();
    ZoomToFit();
}
