// The "Insert analysis" window as a user first sees it: every tab caption is
// readable whole at the window's size, with no scroll arrows in the tab row.
#include "spice_window_fixture.h"

#include "spice/D_InsertAnalysis.h"

#include <QTabBar>
#include <QToolButton>

namespace {

using InsertAnalysisWindow = SpiceWindowTest;

TEST_F(InsertAnalysisWindow, EveryTabCaptionFitsTheTabRow) {
    TFormInsertAnalysis form;
    form.UpdateOptions();
    form.Show();
    testkit::Pump(50);
    QTabBar* bar = form.AnalysisControl->tabBar();
    ASSERT_EQ(bar->count(), 6);
    for (int i = 0; i < bar->count(); ++i) {
        const QRect tab = bar->tabRect(i);
        EXPECT_GE(tab.left(), 0) << i;
        EXPECT_LE(tab.right(), bar->width() - 1) << bar->tabText(i).toStdString();
        EXPECT_GE(tab.width(), bar->fontMetrics().horizontalAdvance(bar->tabText(i))) << bar->tabText(i).toStdString();
    }
    EXPECT_EQ(bar->tabText(5), "Near-field scan options");
    for (const QToolButton* arrow : bar->findChildren<QToolButton*>()) EXPECT_FALSE(arrow->isVisible());
    // The whole row lies inside the window, and the lower panel spans the same width.
    EXPECT_LE(form.AnalysisControl->geometry().right(), form.ClientArea()->width() - 1);
    EXPECT_EQ(form.PanelInsertLine->Width(), form.AnalysisControl->Width());
    testkit::SelectTab(form.AnalysisControl, 5);
    EXPECT_FALSE(testkit::GrabToPng(&form, "insert_analysis_tabs").empty());
}

}  // namespace
