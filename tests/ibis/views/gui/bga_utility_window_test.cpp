// The "BGA Utility" window: a map loaded through the open dialog into the grid,
// the pin lines shown and written beside the map, a refused map's message, and
// the menu item that opens the window.
#include "testkit/testkit.h"

#include "common/test_folder.h"
#include "ibis/views/D_BgaUtility.h"
#include "ibis/D_Windows.h"
#include "platform/command_table.h"
#include "platform/window_registry.h"
#include "schematic/tables.h"
#include "util/errors.h"
#include "util/file_io.h"

#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Each test gets a fresh window; the folder member is declared before the window, so it is built
// first and destroyed last.
class BgaUtilityWindowTest : public testkit::WindowTest {
protected:
    // Updating the options before showing starts every test with an empty grid and view, as the
    // reopening at the end of the first test shows.
    void SetUp() override {
        w.UpdateOptions();
        w.Show();
    }
    TestFolder folder{"bga_utility"};
    TFormBgaUtility w;
};

TEST_F(BgaUtilityWindowTest, LoadedMapBecomesPinLinesInTheViewAndTheFile) {
    EXPECT_EQ(w.Caption(), "BGA Utility");
    EXPECT_EQ(w.StringXY->Cells(1, 0), "1");
    EXPECT_EQ(w.StringXY->Cells(64, 0), "64");
    // Row 20 is labelled Y and row 21 AA, so row labels use twenty letters before doubling, and
    // row 64 ends at CD like the pin lines.
    EXPECT_EQ(w.StringXY->Cells(0, 20), "Y");
    EXPECT_EQ(w.StringXY->Cells(0, 21), "AA");
    EXPECT_EQ(w.StringXY->Cells(0, 64), "CD");
    // Before any map: said, and no ".ibs" file of no name written.
    testkit::Click(w.sbIbis);
    ASSERT_EQ(ui.Messages().size(), 1u);
    EXPECT_NE(ui.Messages()[0].find("Load XY"), std::string::npos);
    EXPECT_FALSE(FileExists(".ibs"));
    EXPECT_TRUE(w.RichEditIbis->Lines().Empty());
    // Forgetting the dialogs shown so far lets the later count of one message see only the
    // overwrite question.
    ui.dialogs.shown.clear();

    // The line-ending TAB opens no field and the empty field leaves column 2 of row 1 blank, so
    // the pins come column by column: A1, B1, B2, A3.
    const std::string map = folder.Write("pkg.XY", "VDD\t\tGND\t\nDQ0\tDQ1\n");
    ui.dialogs.AnswerFile(map);
    testkit::Click(w.sbDoIt);
    EXPECT_EQ(w.StringXY->Cells(1, 1), "VDD");
    EXPECT_EQ(w.StringXY->Cells(2, 1), "");
    EXPECT_EQ(w.StringXY->Cells(2, 2), "DQ1");

    testkit::Click(w.sbIbis);
    // The output takes the map's name with ".ibs" in place of ".XY", beside the map.
    const std::string out = folder.Path() + "/pkg.ibs";
    const std::vector<std::string> pins = {"A1 VDD VDD_model", "B1 DQ0 DQ0_model", "B2 DQ1 DQ1_model",
                                           "A3 GND GND_model"};
    EXPECT_EQ(ReadTextLines(out), pins);
    // The view opens with the file name and a 25-dash rule, then the pin lines.
    std::vector<std::string> view = {"Open \"" + out + "\"", std::string(25, '-')};
    view.insert(view.end(), pins.begin(), pins.end());
    EXPECT_EQ(w.RichEditIbis->Lines().ToVector(), view);
    EXPECT_EQ(Sch().CoreErrorCode, 0);
    EXPECT_FALSE(testkit::GrabToPng(&w, "bga_utility").empty());

    // An existing file is written over only when the user agrees.
    folder.Write("pkg.ibs", "[Component] mine\n");
    // Cancelling the question keeps both the existing file and the view as they were.
    ui.dialogs.AnswerMessage(IDCANCEL);
    testkit::Click(w.sbIbis);
    ASSERT_EQ(ui.Messages().size(), 1u);
    EXPECT_EQ(ui.Messages()[0], "This file already exist. Will you overwrite it?");
    EXPECT_EQ(ReadTextFile(out), "[Component] mine\n");
    EXPECT_EQ(w.RichEditIbis->Lines().ToVector(), view);
    ui.dialogs.AnswerMessage(IDOK);
    testkit::Click(w.sbIbis);
    EXPECT_EQ(ReadTextLines(out), pins);

    // A new opening clears the grid and the view.
    w.UpdateOptions();
    EXPECT_EQ(w.StringXY->Cells(1, 1), "");
    EXPECT_TRUE(w.RichEditIbis->Lines().Empty());
}

TEST_F(BgaUtilityWindowTest, OversizeMapIsRefusedWithAMessageAndCancelChangesNothing) {
    std::string tall;
    for (int i = 0; i < 65; ++i) tall += "S\n";
    ui.dialogs.AnswerFile(folder.Write("tall.XY", tall));
    testkit::Click(w.sbDoIt);
    ASSERT_EQ(ui.Messages().size(), 1u);
    EXPECT_EQ(ui.Messages()[0], "Too many rows in the ball map: 65 (at most 64)");
    EXPECT_EQ(w.StringXY->Cells(1, 1), "");
    // The 65-line map is refused whole, so the matrix keeps its single empty row.
    EXPECT_EQ(w.Matrix().Rows, 1);

    ui.dialogs.CancelFile();
    testkit::Click(w.sbDoIt);
    EXPECT_EQ(w.StringXY->Cells(1, 1), "");
}

TEST_F(BgaUtilityWindowTest, MissingMapStopsWithTheIoResult) {
    ui.dialogs.AnswerFile(folder.Path() + "/none.XY");
    // A map that cannot be opened throws rather than showing a message, and leaves the I/O result
    // 2.
    EXPECT_THROW(w.sbDoItClick(), InOutError);
    EXPECT_EQ(Sch().CoreErrorCode, 2);
}

TEST_F(BgaUtilityWindowTest, HiddenMenuItemOpensTheWindowClearedAndModal) {
    RegisterIbisWindows();
    const plat::Command* item = plat::Commands().Find("mnuConvertBga");
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->window, "FormBgaUtility");
    // Hidden first, so that opening through the registry shows the window modally.
    w.Hide();
    ui.dialogs.AnswerFile(folder.Write("m.XY", "A\tB\n"));
    // A map loaded beforehand proves that the menu opening clears the grid.
    w.sbDoItClick();
    ASSERT_EQ(w.StringXY->Cells(2, 1), "B");
    plat::Registry().Set("FormBgaUtility", &w);
    bool cleared = false;
    // Re-arms itself every 5 ms until the modal loop runs, then checks the grid and clicks OK so
    // that Open can return.
    std::function<void()> whenModal = [&] {
        if (!w.InModal()) {
            QTimer::singleShot(5, &w, whenModal);
            return;
        }
        cleared = w.StringXY->Cells(2, 1).empty();
        testkit::Click(w.sbOk);
    };
    QTimer::singleShot(5, &w, whenModal);
    plat::Registry().Open("FormBgaUtility");
    // Unregistering keeps the registry from pointing at the window once the test ends.
    plat::Registry().Set("FormBgaUtility", nullptr);
    EXPECT_TRUE(cleared);
}

}  // namespace
