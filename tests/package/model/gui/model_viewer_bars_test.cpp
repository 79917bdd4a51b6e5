// The model viewer's track bars: a moved bar sets its part of the view and
// its label; the window's refresh shows the positions but leaves the view alone.
#include "testkit/testkit.h"

#include "package/extraction/D_Pck.h"

#include <gtest/gtest.h>

namespace {

class ModelViewerBars : public testkit::WindowTest {
protected:
    TFormPck w;
};

TEST_F(ModelViewerBars, MovedBarsSetTheViewAndTheRefreshOnlyTheLabels) {
    w.UpdateOptions();
    w.Show();
    // The bars start at -10, 0, 1, 0, 0 and 20; the view stays at 0 until one moves.
    EXPECT_EQ(w.LabelZPos->Caption(), "1");
    EXPECT_EQ(w.PckView.PckViewX, 0);
    EXPECT_EQ(w.PckView.PckViewZ, 0);
    EXPECT_DOUBLE_EQ(w.PckTransparency, 0.2);

    const struct {
        plat::TrackBar* bar;
        plat::Label* label;
        int position;
        const int* value;
    } moves[] = {
        {w.TrackBar_X, w.LabelXPos, 7, &w.PckView.PckViewX},
        {w.TrackBar_Y, w.LabelYPos, -3, &w.PckView.PckViewY},
        {w.TrackBar_Z, w.LabelZPos, 40, &w.PckView.PckViewZ},
        {w.TrackBar_angle1, w.LabelAngle1Pos, 270, &w.PckView.PckAngle1},
        {w.TrackBar_angle2, w.LabelAngle2Pos, -45, &w.PckView.PckAngle2},
        {w.TrackBarTransp, w.LabelTransPos, 50, nullptr},
    };
    for (const auto& m : moves) {
        SCOPED_TRACE(m.label->objectName().toStdString());
        m.bar->SetPosition(m.position);
        EXPECT_EQ(m.label->Caption(), std::to_string(m.position));
        if (m.value) {
            EXPECT_EQ(*m.value, m.position);
        }
    }
    EXPECT_DOUBLE_EQ(w.PckTransparency, 0.5);

    w.UpdateOptions();
    EXPECT_EQ(w.PckView.PckViewX, 7);
    EXPECT_EQ(w.PckView.PckAngle1, 270);
    EXPECT_DOUBLE_EQ(w.PckTransparency, 0.2);
    EXPECT_EQ(w.LabelTransPos->Caption(), "50");
}

}  // namespace
