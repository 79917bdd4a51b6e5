// Test main for window tests: the program's application object on Qt's
// offscreen platform unless the environment chose another (the OpenGL tests
// run on xcb under Xvfb). A scripted dialog host answers any message box that a
// test did not script, so that no test waits for a click.
#include "platform/application.h"
#include "platform/dialogs.h"

#include <cstdlib>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    plat::Application app(argc, argv);
    plat::ScriptedDialogHost safetyNet;
    plat::SetDialogHost(&safetyNet);
    ::testing::InitGoogleTest(&argc, argv);
    const int rc = RUN_ALL_TESTS();
    plat::SetDialogHost(nullptr);
    return rc;
}
