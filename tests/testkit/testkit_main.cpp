// Test main for window tests: the program's application object on Qt's
// offscreen platform unless the environment chose another (the OpenGL tests
// run on xcb under Xvfb). A scripted dialog host answers any message box that a
// test did not script, so that no test waits for a click.
// With --rudevi_test_files the program only names the source file of each test,
// one "suite<TAB>file" line each, without starting the application: the
// build labels the tests of a program by the folder their source lies in.
#include "platform/application.h"
#include "platform/dialogs.h"

#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <iostream>

namespace {

void ListTestFiles() {
    const ::testing::UnitTest& unit = *::testing::UnitTest::GetInstance();
    for (int i = 0; i < unit.total_test_suite_count(); ++i) {
        const ::testing::TestSuite& suite = *unit.GetTestSuite(i);
        for (int j = 0; j < suite.total_test_count(); ++j)
            std::cout << suite.name() << '\t' << suite.GetTestInfo(j)->file() << '\n';
    }
}

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--rudevi_test_files") == 0) {
            ::testing::InitGoogleTest(&argc, argv);  // registers the parameterised tests
            ListTestFiles();
            return 0;
        }
    }
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    plat::Application app(argc, argv);
    plat::ScriptedDialogHost safetyNet;
    plat::SetDialogHost(&safetyNet);
    ::testing::InitGoogleTest(&argc, argv);
    const int rc = RUN_ALL_TESTS();
    plat::SetDialogHost(nullptr);
    return rc;
}
