/*
 * Lists the places where the reference manual may lie, picks the first that exists, and builds the
 * message that names them all when none does. The launch folder is a file-level string reached
 * through LaunchFolder() and emptied by the global-state reset.
 */
#include "mainwindow/reference_manual.h"

#include "util/executable_path.h"
#include "util/file_io.h"
#include "util/global_state.h"
#include "util/globals.h"

#include <algorithm>
#include <filesystem>

namespace {
std::string launchFolder;
const GlobalStateReset launchFolderReset([] { launchFolder.clear(); });
}  // namespace

std::string& LaunchFolder() { return launchFolder; }

std::vector<std::string> ReferenceManualPlaces(const std::string& home, const std::string& launch,
                                               const std::string& executableFolder) {
    std::vector<std::string> places;
    const auto add = [&places](const std::string& folder) {
        if (folder.empty()) return;
        const std::string path = JoinPath(folder, ReferenceManualFile);
        // Duplicates are found by comparing the joined path texts, so two spellings of one folder
        // stay as two places.
        if (std::find(places.begin(), places.end(), path) == places.end()) places.push_back(path);
    };
    add(home);
    add(launch);
    if (!executableFolder.empty()) {
        add(JoinPath(executableFolder, "data"));
        // lexically_normal folds the '..' in the text only, without touching the disk, so an
        // executable folder /opt/x/bin gives a path under /opt/x/share/rudevi.
        add(std::filesystem::path(JoinPath(executableFolder, "../share/rudevi")).lexically_normal().string());
    }
    return places;
}

std::vector<std::string> ReferenceManualPlaces() {
    return ReferenceManualPlaces(Util().StartDir, launchFolder, ExecutableFolder());
}

std::string FindReferenceManual(const std::vector<std::string>& places) {
    for (const std::string& path : places)
        if (FileExists(path)) return path;
    // An empty result means no place holds the file; ManualMissingText then lists the same places.
    return {};
}

std::string ManualMissingText(const std::vector<std::string>& places) {
    std::string text = "The reference manual " + std::string(ReferenceManualFile) + " was not found. Rudevi looked for it in:";
    for (const std::string& place : places) text += "\n" + place;
    return text + "\nStart Rudevi with run.sh, which copies it into the working folder.";
}
