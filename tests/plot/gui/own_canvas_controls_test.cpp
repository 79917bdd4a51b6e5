// The controls of an own-canvas plot on a small window of their own: typed
// bounds checked before they apply, the ladder and shift buttons, the three zoom
// buttons with the mouse on the paint box, and both kinds of status bar.
#include "testkit/testkit.h"

#include "platform/canvas_port_adapter.h"
#include "platform/form_builder.h"
#include "plot/own_canvas_plot.h"
#include "plot/ui/own_canvas_controls.h"
#include "util/eng_number.h"

#include <QTest>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// A window with the plot's edits, buttons and paint box, its frame held here:
// 20 pixels a unit on both axes, pixel (110, 110) the point (5, 5).
struct Host {
    // Builds the window and the controls in one go: oneLineStatus picks a single simple status
    // text or two panels, and adjust may change the Setup before the controls take it over.
    explicit Host(bool oneLineStatus, std::function<void(OwnCanvasControls::Setup&)> adjust = {}) {
        form.SetClientSize(500, 300);
        bar = new plat::StatusBar(&form, "Status");
        bar->SetAlign(plat::Align::Bottom);
        // The simple panel goes with OwnCanvasStatusLine and the two 200-pixel panels with
        // OwnCanvasStatusPanels(bar, 0, 1), so panel 0 holds the zoom title and panel 1 the
        // messages.
        if (oneLineStatus) {
            bar->SetSimplePanel(true);
        } else {
            bar->AddPanel(200);
            bar->AddPanel(200);
        }
        plat::FormBuilder b(&form);
        // The box is 220 by 220 pixels, the same size as the frame's width and height, so the
        // box's pixels and the frame's pixels match.
        box = b.Add<plat::PaintBox>("Box", {0, 0, 220, 220});
        // Filled in this order, so the four edits become xmin, xmax, ymin and ymax, 28 pixels
        // apart from y = 4.
        plat::Edit** edits[] = {&xmin, &xmax, &ymin, &ymax};
        const char* editNames[] = {"EditXmin", "EditXmax", "EditYmin", "EditYmax"};
        for (int i = 0; i < 4; ++i) *edits[i] = b.AddEdit(editNames[i], {230, 4 + 28 * i, 80, 24});
        // The order here decides which member gets which button. They are named "sb0" to "sb10",
        // each captioned with its index, five to a row: for example i = 7 (down) sits at (380,
        // 34).
        plat::SpeedButton** buttons[] = {&xGrow, &xShrink, &left, &right, &yGrow, &yShrink,
                                         &up,    &down,    &in,   &out,   &custom};
        for (int i = 0; i < 11; ++i)
            *buttons[i] =
                b.AddSpeedButton("sb" + std::to_string(i), std::to_string(i), {320 + 30 * (i % 5), 34 * (i / 5), 28, 26});
        // Redraw paints through this port, which wraps the box's canvas.
        port = std::make_unique<plat::CanvasPortAdapter>(box->Canvas());

        OwnCanvasControls::Setup s;
        s.Box = box;
        // Y passes down before up in the slots where X has left before right, so each axis lists
        // the shift towards lower values first. The step pointers let the controls change stepX
        // and stepY in place.
        s.X = {xmin, xmax, xGrow, xShrink, left, right, &stepX, "Bad X.", "X min", "X max"};
        s.Y = {ymin, ymax, yGrow, yShrink, down, up, &stepY, "Bad Y.", "Y min", "Y max"};
        s.Zoom = {in, out, custom};
        // Frame and SetFrame make the Host's frame the only store of the window, so tests read the
        // result straight from h.frame.
        s.Frame = [this] { return frame; };
        s.SetFrame = [this](const OwnCanvasFrame& f) { frame = f; };
        // Counting redraws lets the tests see the rubber band's redraws and the read-out's redraw.
        // The plot is drawn with empty curve lists.
        s.Redraw = [this] {
            ++redraws;
            DrawOwnCanvasPlot(*port, frame, {}, {}, {});
        };
        // Each entry records which axes one user change touched, in call order.
        s.UserWindow = [this](bool x, bool y) { windows.emplace_back(x, y); };
        s.Status = oneLineStatus ? OwnCanvasStatusLine(bar) : OwnCanvasStatusPanels(bar, 0, 1);
        // The lambda reads curves each time it is called, so a test can switch h.curves off and on
        // after the controls are built.
        s.HasCurves = [this] { return curves; };
        // This runs before the move below, so changes such as BoundTyped, ReportZoomOut or
        // RedrawBeforeMeasure reach the controls.
        if (adjust) adjust(s);
        controls = std::make_unique<OwnCanvasControls>(std::move(s));
        // "0.00" stays in any edit that a later action does not rewrite, as the ladder test checks
        // for xmin.
        for (plat::Edit* e : {xmin, xmax, ymin, ymax}) e->SetText("0.00");
        form.Show();
    }
    // Maps a pixel to data with the current frame, so a test must call it before a zoom changes
    // the frame.
    Point2DType At(int x, int y) const { return OwnCanvasPixelToData(frame, {double(x), double(y)}); }

    plat::Form form{nullptr, "FormOwnCanvasControls"};
    plat::StatusBar* bar;
    plat::PaintBox* box;
    plat::Edit *xmin, *xmax, *ymin, *ymax;
    plat::SpeedButton *xGrow, *xShrink, *left, *right, *yGrow, *yShrink, *up, *down, *in, *out, *custom;
    // Members are destroyed in reverse order: the controls, then the port, then the form that owns
    // the widgets they point to.
    std::unique_ptr<plat::CanvasPortAdapter> port;
    std::unique_ptr<OwnCanvasControls> controls;
    // Width 220, height 220, and 0 to 10 on both axes.
    OwnCanvasFrame frame{220, 220, 0, 10, 0, 10};
    int stepX = 1, stepY = 1, redraws = 0;
    bool curves = true;
    std::vector<std::pair<bool, bool>> windows;  // the axes of each UserWindow
};

using OwnCanvasControlsTest = testkit::WindowTest;

TEST_F(OwnCanvasControlsTest, TypedBoundsApplyOnlyWhenTheUpperStaysAboveTheLower) {
    std::vector<bool> typed;
    // BoundTyped records the axis of each typed bound that is accepted; a refused one must not
    // call it.
    Host h(false, [&](OwnCanvasControls::Setup& s) { s.BoundTyped = [&](bool x) { typed.push_back(x); }; });
    h.xmax->SetText("4");
    testkit::PressKey(h.xmax, plat::VK_RETURN);
    EXPECT_EQ(h.frame.Xmax, 4);
    EXPECT_EQ(typed, std::vector<bool>{true});

    // An upper bound below the lower one: the edit shows the bound again.
    h.xmax->SetText("-1");
    // Xmax -1 is below Xmin 0, so it is refused: the edit gets back the frame's "4", panel 1 shows
    // the axis's message and the frame stays as it was.
    testkit::PressKey(h.xmax, plat::VK_RETURN);
    EXPECT_EQ(h.xmax->Text(), "4");
    EXPECT_EQ(h.bar->PanelText(1), "Bad X.");
    EXPECT_EQ(h.frame.Xmax, 4);
    // Return in ymin reads both Y edits together: lower 20 against upper 10 is refused, and ymin
    // is rewritten from the frame as "0", not "0.00".
    h.ymin->SetText("20");
    h.ymax->SetText("10");
    testkit::PressKey(h.ymin, plat::VK_RETURN);
    EXPECT_EQ(h.ymin->Text(), "0");
    EXPECT_EQ(h.bar->PanelText(1), "Bad Y.");
    EXPECT_EQ(h.frame.Ymin, 0);
    EXPECT_EQ(typed.size(), 1u);
    EXPECT_TRUE(h.windows.empty());

    // A bound that is no number, in either edit of the axis, is refused by name.
    h.xmin->SetText("-5");
    const struct {
        plat::Edit* edit;
        const char* text;
        const char* status;
    } notNumbers[] = {
        {h.xmax, "nan", "The field \"X max\" needs a number: \"nan\" is not one."},
        {h.xmax, "", "The field \"X max\" is empty: give it a number."},
        {h.xmax, "abc", "The field \"X max\" needs a number: \"abc\" is not one."},
        {h.xmin, "inf", "The field \"X min\" needs a number: \"inf\" is not one."},
    };
    for (const auto& c : notNumbers) {
        SCOPED_TRACE(c.text);
        c.edit->SetText(c.text);
        testkit::PressKey(c.edit, plat::VK_RETURN);
        EXPECT_EQ(h.bar->PanelText(1), c.status);
        EXPECT_EQ(h.frame.Xmin, 0);
        EXPECT_EQ(h.frame.Xmax, 4);
        // The refused edit gets back the frame's value, "4" for X max and "0" for X min. xmin is
        // then typed as -5 again.
        EXPECT_EQ(c.edit->Text(), c.edit == h.xmax ? "4" : "0");
        h.xmin->SetText("-5");
    }
    EXPECT_EQ(typed.size(), 1u);

    // The panels: the title stays while the first corner waits for the second.
    testkit::Click(h.custom);
    EXPECT_EQ(h.bar->PanelText(0), "Zoom in custom");
    // The first corner leaves the title in panel 0 and puts the wait message in panel 1.
    h.controls->MouseDown(50, 50);
    EXPECT_EQ(h.bar->PanelText(0), "Zoom in custom");
    EXPECT_EQ(h.bar->PanelText(1), "First point selected. Wait for the second point.");
    // Any key in an edit stops the zoom.
    testkit::PressKey(h.ymin, 'A');
    EXPECT_FALSE(h.custom->Down());
    EXPECT_EQ(h.controls->ZoomMode(), OwnCanvasZoomMode::None);
    EXPECT_EQ(h.bar->PanelText(0), "");
    EXPECT_EQ(h.bar->PanelText(1), "");
}

TEST_F(OwnCanvasControlsTest, LadderAndShiftButtonsMoveTheWindowAndWriteTheEdits) {
    Host h(true);
    for (double expected : {15.0, 18.0, 21.6}) {
        // Xmax starts at 10 and goes 10 to 15 (×1.5), then 18 and 21.6 (×1.2 each), while stepX
        // stays 1.
        testkit::Click(h.xGrow);
        EXPECT_NEAR(h.frame.Xmax, expected, 1e-12);
    }
    EXPECT_EQ(h.stepX, 1);
    EXPECT_EQ(h.frame.Xmin, 0);
    EXPECT_EQ(h.xmax->Text(), FormatEngValue(21.6, 2));
    EXPECT_EQ(h.xmin->Text(), "0.00");  // the ladder writes the upper bound only
    // Shrinking Y takes Ymax from 10 to 8 and moves stepY from 1 to 2.
    testkit::Click(h.yShrink);
    EXPECT_NEAR(h.frame.Ymax, 8, 1e-12);
    EXPECT_EQ(h.stepY, 2);

    // A shift writes all four edits.
    testkit::Click(h.right);
    // The shift is a fifth of the span: 21.6 × 0.2 = 4.32 is added to both bounds, so 0 becomes
    // 4.32 and 21.6 becomes 25.92.
    EXPECT_NEAR(h.frame.Xmin, 4.32, 1e-12);
    EXPECT_NEAR(h.frame.Xmax, 25.92, 1e-12);
    EXPECT_EQ(h.xmin->Text(), FormatEngValue(h.frame.Xmin, 2));
    EXPECT_EQ(h.ymax->Text(), FormatEngValue(8, 2));
    testkit::Click(h.down);
    // Also a fifth of the Y span of 8, so Ymin goes from 0 to -1.6.
    EXPECT_NEAR(h.frame.Ymin, -1.6, 1e-12);
    testkit::Click(h.left);
    testkit::Click(h.up);
    EXPECT_NEAR(h.frame.Xmin, 0, 1e-12);
    EXPECT_NEAR(h.frame.Ymax, 8, 1e-12);
    const std::pair<bool, bool> x{true, false}, y{false, true};
    // Three grows (x), the shrink (y), then right, down, left and up each report only their own
    // axis.
    EXPECT_EQ(h.windows, (std::vector<std::pair<bool, bool>>{x, x, x, y, x, y, x, y}));
}

TEST_F(OwnCanvasControlsTest, ZoomButtonsAndTheMouseOnAOneLineStatus) {
    // Set through adjust, before the controls are built.
    Host h(true, [](OwnCanvasControls::Setup& s) {
        s.ReportZoomOut = false;
        s.RedrawBeforeMeasure = true;
    });
    testkit::Click(h.in);
    EXPECT_EQ(h.bar->SimpleText(), "Zoom x2 - Click on the graph where you want to zoom x2.");
    // Through the paint box: the window halves around the press.
    QTest::mousePress(h.box, Qt::LeftButton, Qt::NoModifier, QPoint(50, 170));
    QTest::mouseRelease(h.box, Qt::LeftButton, Qt::NoModifier, QPoint(50, 170));
    EXPECT_DOUBLE_EQ(h.frame.Xmin, -0.5);
    EXPECT_DOUBLE_EQ(h.frame.Xmax, 4.5);
    EXPECT_EQ(h.bar->SimpleText(), "Zoom in x2 - (" + FormatEngValue(2, 2) + " ; " + FormatEngValue(2, 2) + ")");
    EXPECT_EQ(h.xmin->Text(), FormatEngValue(-0.5, 2));
    EXPECT_TRUE(h.controls->MeasureLabels().empty());
    // A zoom click measures nothing, and the zoom button stays down for more clicks.
    EXPECT_TRUE(h.in->Down());

    testkit::Click(h.out);
    EXPECT_FALSE(h.in->Down());
    EXPECT_EQ(h.bar->SimpleText(), "Zoom x1/2 - Click on the graph where you want to zoom x1/2.");
    // Zooming out at (110, 110) doubles the span from 5 back to 10. With ReportZoomOut off, the
    // status keeps the prompt.
    h.controls->MouseDown(110, 110);
    EXPECT_DOUBLE_EQ(h.frame.Xmax - h.frame.Xmin, 10);
    EXPECT_EQ(h.bar->SimpleText(), "Zoom x1/2 - Click on the graph where you want to zoom x1/2.");  // not reported
    // A second click on the pressed button ends the mode and clears the status.
    testkit::Click(h.out);
    EXPECT_EQ(h.controls->ZoomMode(), OwnCanvasZoomMode::None);
    EXPECT_EQ(h.bar->SimpleText(), "");

    // A custom zoom: the rubber band redraws on every 8th move.
    testkit::Click(h.custom);
    EXPECT_EQ(h.bar->SimpleText(), "Zoom in custom - Select on the graph the area you want to zoom in.");
    // Both corners are mapped before the zoom, because the frame changes at the second corner.
    const Point2DType a = h.At(50, 50), b = h.At(150, 150);
    h.controls->MouseDown(50, 50);
    EXPECT_EQ(h.bar->SimpleText(), "First point selected. Wait for the second point.");
    const int redraws = h.redraws;
    // Eight moves between the corners lead to exactly one redraw.
    for (int i = 0; i < 8; ++i) h.controls->MouseMove(100 + i, 100);
    EXPECT_EQ(h.redraws, redraws + 1);
    // The second corner sets the window: the top-left pixel gives Xmin and Ymax, the bottom-right
    // pixel gives Xmax and Ymin. The button is released.
    h.controls->MouseDown(150, 150);
    EXPECT_EQ(h.bar->SimpleText(), "Zoom custom done !");
    EXPECT_FALSE(h.custom->Down());
    EXPECT_DOUBLE_EQ(h.frame.Xmin, a.x);
    EXPECT_DOUBLE_EQ(h.frame.Xmax, b.x);
    EXPECT_DOUBLE_EQ(h.frame.Ymax, a.y);
    EXPECT_EQ(h.ymin->Text(), FormatEngValue(b.y, 2));
    h.controls->MouseUp(150, 150);  // the second corner's release measures nothing
    EXPECT_TRUE(h.controls->MeasureLabels().empty());

    // No curves: nothing measured; then a read-out and a diagonal drag.
    h.curves = false;
    // With HasCurves false, a press and release leave no read-out.
    h.controls->MouseDown(60, 60);
    h.controls->MouseUp(60, 60);
    EXPECT_TRUE(h.controls->MeasureLabels().empty());
    h.curves = true;
    const Point2DType q = h.At(60, 60);
    h.controls->MouseDown(60, 60);
    const int before = h.redraws;
    // A release one pixel from the press still counts as a point read-out: one redraw and one
    // label with the text of the press's point q.
    h.controls->MouseUp(61, 61);
    EXPECT_EQ(h.redraws, before + 1);
    EXPECT_EQ(h.controls->MeasureLabels(), std::vector<std::string>{OwnCanvasPointText(q)});
    h.controls->MouseDown(60, 60);
    // A diagonal drag gives two labels: the dx text first, then dy as the distance between the
    // data y of pixel rows 100 and 60.
    h.controls->MouseUp(120, 100);
    ASSERT_EQ(h.controls->MeasureLabels().size(), 2u);
    EXPECT_EQ(h.controls->MeasureLabels()[0].rfind("(dx = ", 0), 0u);
    EXPECT_EQ(h.controls->MeasureLabels()[1], OwnCanvasDyText(std::fabs(h.At(60, 100).y - q.y)));
}

}  // namespace
