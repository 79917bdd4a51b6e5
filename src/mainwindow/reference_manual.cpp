#include "mainwindow/reference_manual.h"

#include "util/file_io.h"
#include "util/globals.h"

std::string ReferenceManualPath() { return JoinPath(Util().StartDir, ReferenceManualFile); }

std::string ManualNotOpenedText(const std::string& path, bool exists) {
    if (!exists)
        return "The reference manual \"" + path +
               "\" is not in the working folder. Start Rudevi with run.sh, which copies it there from the "
               "program's data folder.";
    return "No viewer could open the reference manual. Open \"" + path + "\" in a web browser.";
}
