// The demonstration window: every capability in one window, grabbed to a PNG.
#include "demo_form.h"
#include "testkit/testkit.h"

#include <QImage>

using testkit::WindowTest;

namespace {

TEST_F(WindowTest, DemoFormWorksAndGrabsToAPng) {
    demo::DemoForm form;
    form.Show();
    // The form is shown, then the test waits until it is actually visible before touching any
    // control; Pump then lets the pending events run, so the first checks see a settled form.
    ASSERT_TRUE(testkit::WaitFor([&] { return form.isVisible(); }));
    testkit::Pump();

    EXPECT_EQ(testkit::GetControl<plat::Edit>(&form, "EditCount")->Text(), "2");
    testkit::Click(testkit::GetControl<plat::SpeedButton>(&form, "sbline"));
    EXPECT_TRUE(form.sbLine->Down());
    EXPECT_FALSE(form.sbSelect->Down());
    EXPECT_EQ(form.Status->PanelText(0), "Line down");
    testkit::SelectComboItem(form.ComboUnit, 0);
    EXPECT_EQ(form.MemoLog->Lines().ToVector(), std::vector<std::string>{"Unit V"});
    // The grid menu item is clicked twice: after the first click the grid check box is off, and
    // the zoom label is read only after the second click.
    testkit::ClickMenuItem(form.mnuGrid);
    EXPECT_FALSE(form.CheckGrid->Checked());
    testkit::ClickMenuItem(form.mnuGrid);
    EXPECT_EQ(form.LabelZoom->Caption(), "5");

    // The paint box holds its marks: the yellow dot in the middle.
    auto middle = [&] {
        const QImage plot = form.PaintPlot->grab().toImage();
        return plot.pixelColor(plot.width() / 2, plot.height() / 2);
    };
    // The result of WaitFor is not asserted; if the dot never appears in time, the EXPECT_EQ below
    // reports the colour that was actually found.
    testkit::WaitFor([&] { return middle() == QColor(255, 255, 0); });
    EXPECT_EQ(middle(), QColor(255, 255, 0));

    // The grid's popup writes into the selected row.
    form.Pages->SetActivePage(form.TabTable);
    testkit::ClickCell(form.GridValues, 2, 2);
    form.PopupYesNo->Find("SelNo")->Click();
    EXPECT_EQ(form.GridValues->Cells(2, 2), "no");
    form.Pages->SetActivePage(form.TabControls);

    const std::string path = testkit::GrabToPng(&form, "demo_form");
    ASSERT_FALSE(path.empty());
    // The PNG is read back from disk, and its size is compared with the form's, so the grab is
    // known to cover the whole window.
    QImage png(plat::ToQ(path));
    EXPECT_EQ(png.size(), form.size());

    // RunModal shows the form modally and runs the lambda inside its loop; clicking ButtonClose
    // ends that loop, and mrOk is the result expected from it.
    EXPECT_EQ(testkit::RunModal(form, [](plat::Form& f) {
                  testkit::Click(testkit::GetControl<plat::Button>(&f, "ButtonClose"));
              }),
              plat::mrOk);
}

}  // namespace
