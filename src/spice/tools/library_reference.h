#pragma once
// The SPICE library a schematic names: a text item ".lib " followed by the
// library file. Finding it, previewing the library and adding a new reference.
#include <string>
#include <vector>

// Sets Spice().LibFileName from the schematic's texts: the last active text item
// that begins exactly with ".lib " (lower case, one blank) gives the rest of its
// text (at most 255 characters); with none, the default library in the start
// folder (StartDir + "/lib/spice.lib").
void FindLibTextInSchematic();

// The lines of the library file when it exists (a name that differs only in the
// case of letters is found too; found := true); otherwise the one
// line "No lib file found" (found := false).
std::vector<std::string> LoadLibPreview(const std::string& fileName, bool& found);

// Why "OK" cannot insert the library file named by `typed`: none given, a
// folder, or no such file. Empty when it can.
std::string LibraryRefusal(const std::string& typed);

// Adds the text item ".lib " + fileName at the world point (50, 75), makes the
// name (at most 255 characters) the library in force, and brings the editor back
// to select mode with the command texts scanned and the view fitted.
void InsertLibReference(const std::string& fileName);
