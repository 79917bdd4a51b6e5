// A redraw that meets a scale problem: the message waits until the paint has
// ended and is shown once per change of state; the fall-back redraw runs once.
#include "plot/Graph2D.h"
#include "plot_test_box.h"
#include "util/ui_port.h"

#include <gtest/gtest.h>

namespace {

struct ProblemPlot {
    TestPlotBox box;
    RecordingUserPort ui;
    UserPort* saved = SetUi(&ui);
    Graph2D g{&box, 0};
    ~ProblemPlot() { SetUi(saved); }
    // Background fills: one per redraw pass.
    int Passes() const { return static_cast<int>(box.canvas.Only("FillRect").size()); }
};

TEST(ScaleProblem, MessageAfterThePaintOncePerChange) {
    const struct {
        const char* what;
        void (*setUp)(Graph2D&);
        const char* message;
        bool persists;  // the default options meet the problem again
    } cases[] = {
        {"inverted user window",
         [](Graph2D& g) {
             g.user_change_axis = true;
             g.Window_min.x = 5;
             g.Window_max.x = 2;
         },
         "Scale Problem", false},
        {"inverted default window of an empty plot",
         [](Graph2D& g) {
             g.Window_min_default_Lin_Time = {1, 1};
             g.Window_max_default_Lin_Time = {-1, -1};
         },
         "Scale Problem", true},
        {"log x axis of an empty time plot: it keeps the window -1..1",
         [](Graph2D& g) { g.X_axis_Lin = false; },
         "Scale Problem with Log Scale", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ProblemPlot p;
        c.setUp(p.g);
        p.box.canvas.Calls.clear();
        p.g.UpdateGraph();  // as from the box's paint event
        EXPECT_TRUE(p.ui.boxes.empty()) << "no message box inside the paint";
        EXPECT_EQ(p.Passes(), 2) << "one fall-back pass, then it stops";
        EXPECT_EQ(p.box.RunDeferred(), 1);
        ASSERT_EQ(p.ui.boxes.size(), 1u);
        EXPECT_EQ(p.ui.boxes[0].text, c.message);
        EXPECT_EQ(p.ui.boxes[0].caption, "Warning");
        EXPECT_EQ(p.ui.boxes[0].flags, MB_OKCANCEL | MB_ICONQUESTION);
        EXPECT_FALSE(p.g.user_change_axis);

        // Repaints: a lasting problem is not told again; a cured one draws normally.
        p.box.canvas.Calls.clear();
        p.g.UpdateGraph();
        p.g.UpdateGraph();
        EXPECT_EQ(p.box.RunDeferred(), 0);
        EXPECT_EQ(p.ui.boxes.size(), 1u);
        EXPECT_EQ(p.Passes(), c.persists ? 4 : 2);
    }
}

TEST(ScaleProblem, TheSameMistakeAfterACleanRedrawIsToldAgain) {
    ProblemPlot p;
    for (int round = 1; round <= 2; ++round) {
        p.g.ChangeAxisBound("Y", "Min", 3);
        p.g.ChangeAxisBound("Y", "Max", -3);
        p.box.RunDeferred();
        EXPECT_EQ(static_cast<int>(p.ui.boxes.size()), round);
        p.g.UpdateGraph();  // clean: the defaults are back
        EXPECT_FALSE(p.g.ScaleYPb);
    }
}

}  // namespace
