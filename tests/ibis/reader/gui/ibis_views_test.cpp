// The IBIS window's Models and Package tabs on real files (pictured), the
// overlay curve through "Add data", and the model table summary "out.ibs".
#include "testkit/testkit.h"

#include "common/test_folder.h"
#include "ibis/reader/D_Ibis.h"
#include "ibis/reader/ibis_tables.h"
#include "ibis/reader/ibis_viewer.h"
#include "schematic/tables.h"
#include "util/file_io.h"
#include "util/path_names.h"
#include "ibis/reader/package_map_style.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// Fixture files are read from the source tree's tests/ibis/data folder.
std::string Fixture(const std::string& name) { return std::string(RUDEVI_SOURCE_DIR) + "/tests/ibis/data/" + name; }

class IbisViewsTest : public testkit::WindowTest {
protected:
    void SetUp() override {
        InitSchematicUnit();
        ::ResetIbisData(w.Doc);
    }
    void Load(const std::string& path) {
        // The file name is set before UpdateOptions and the import, and the window is shown only
        // after a successful import.
        Ibis().FileName = path;
        w.UpdateOptions();
        ASSERT_TRUE(w.ImportIbisCommand(path));
        w.Show();
    }
    // The number of distinct colours of the paint box's picture.
    static int Colours(plat::PaintBox* box) {
        const QImage img = box->grab().toImage();
        std::set<QRgb> seen;
        // Every second pixel is sampled in each direction, so the count covers a quarter of the
        // pixels.
        for (int y = 0; y < img.height(); y += 2)
            for (int x = 0; x < img.width(); x += 2) seen.insert(img.pixel(x, y));
        return static_cast<int>(seen.size());
    }
    TestFolder folder{"rudevi_ibisviews_"};
    TFormIbis w;
};

TEST_F(IbisViewsTest, GridNamedFileModelsAndPackageArePictured) {
    Load(Fixture("ibis_v5_1.ibs"));
    testkit::SelectTab(w.PageControlIbis, 1);
    // The first model's pullup from its grid row.
    testkit::ClickCell(w.StringModel, 3, 1);
    EXPECT_EQ(w.LabelSelectModel->Caption(), "Model : AC40");
    EXPECT_EQ(Ibis().CurrentModel, 1);
    EXPECT_TRUE(w.sbPu->Down());
    EXPECT_EQ(w.LabelV->Caption().rfind("X from ", 0), 0u);
    EXPECT_GT(Colours(w.PaintIbis), 3);
    for (plat::SpeedButton* b : {w.sbPu, w.sbPd, w.sbGc, w.sbPc}) EXPECT_TRUE(b->isEnabled()) << b->Caption();
    testkit::GrabToPng(&w, "ibis_models_grid_file");
    // The rising waveform of the third model.
    testkit::ClickCell(w.StringModel, 7, 3);
    EXPECT_TRUE(w.sbRw->Down());
    EXPECT_EQ(w.LabelV->Caption().substr(w.LabelV->Caption().size() - 2), "ns");
    testkit::GrabToPng(&w, "ibis_models_grid_file_rising");

    // Tab 3 is the Package page.
    w.PageControlIbis->UserSelect(3);
    EXPECT_EQ(w.EditPinX->Text(), "2");
    EXPECT_EQ(w.EditPinY->Text(), "2");
    testkit::SelectComboItem(w.ComboFamily, 2);  // "all gnd"
    EXPECT_EQ(w.LabelPinFound->Caption(), "1 pins match this name");
    testkit::SelectComboItem(w.ComboPins2, 3);  // A0(B1)
    // The picked pin is located at column 1, row 2 of the package picture.
    EXPECT_EQ(IbisPackagePicture().LocatedPinColumn, 1);
    EXPECT_EQ(IbisPackagePicture().LocatedPinRow, 2);
    EXPECT_GT(Colours(w.PaintPackage), 3);
    testkit::GrabToPng(&w, "ibis_package_grid_file");
    // A size typed past the pin grid is held to it.
    w.EditPinX->SetText("5000");
    testkit::Click(w.sbDraw);
    // Typing 5000 and redrawing holds the size to 256.
    EXPECT_EQ(w.EditPinX->Text(), "256");
}

TEST_F(IbisViewsTest, NumberedFileModelsAndPackageArePictured) {
    Load(Fixture("ibis_v3_2.ibs"));
    testkit::SelectTab(w.PageControlIbis, 1);
    testkit::ClickCell(w.StringModel, 6, 1);  // Gnd_Clamp column
    EXPECT_TRUE(w.sbGc->Down());
    // The ground clamp's caption shows its range from -5.0 to 5.0 V.
    EXPECT_EQ(w.LabelV->Caption(), "X from -5.0 to 5.0V");
    testkit::GrabToPng(&w, "ibis_models_numbered_file");
    w.PageControlIbis->UserSelect(3);
    EXPECT_EQ(Ibis().PackageType, pfQfp);
    testkit::SelectComboItem(w.ComboFamily, 5);  // "all io": the pins whose model the file does not describe
    EXPECT_EQ(w.LabelPinFound->Caption(), "4 pins match this name");
    testkit::GrabToPng(&w, "ibis_package_numbered_file");
}

TEST_F(IbisViewsTest, AddDataOverlaysAMeasuredCurve) {
    Load(Fixture("ibis_v3_2.ibs"));
    testkit::SelectTab(w.PageControlIbis, 1);
    testkit::ClickCell(w.StringModel, 4, 1);  // the pulldown
    // Five text lines precede three voltage and current pairs. The m suffix scales by 1e-3, so 45m
    // reads back as 0.045.
    const std::string dat = folder.Write("meas.dat", "a\nb\nc\nd\ne\n-5 -40m\n0 0\n5 45m\n");
    ui.dialogs.AnswerFile(dat, 2);
    testkit::Click(w.sbSimu);
    // The file dialog proposes the schematic's current file name with a .txt extension.
    EXPECT_EQ(ui.dialogs.shown.back().request.fileName, ReplaceExtension(Sch().CurrentFileName, ".txt"));
    ASSERT_EQ(IbisViewer().Overlay.size(), 3u);
    EXPECT_DOUBLE_EQ(IbisViewer().Overlay[2].Value, 0.045);
    // A missing file: the overlay is emptied and the status says so.
    ui.dialogs.AnswerFile(folder.Path() + "/none.txt", 1);
    testkit::Click(w.sbSimu);
    EXPECT_TRUE(IbisViewer().Overlay.empty());
}

TEST_F(IbisViewsTest, DumpWritesTheModelTable) {
    // Four pins and two models: the VDD and GND pins name the models POWER and GND, which have no
    // [Model] section.
    const std::string file = folder.Write("two.ibs", R"([IBIS Ver] 3.2
[File name] two.ibs
[Component] Two
[Manufacturer] Here
[Package]
R_pkg 0.1 0.1 0.1
L_pkg 1n 1n 1n
C_pkg 1p 1p 1p
[Pin] signal_name model_name R_pin L_pin C_pin
1 VDD POWER
2 GND GND
3 D0 io1
4 Q0 out2
[Model] io1
Model_type I/O
C_comp 2p 2p 2p
[Voltage Range] 3.3 3.0 3.6
[Pulldown]
-3.3 -0.05 -0.05 -0.05
0 0 0 0
3.3 0.05 0.05 0.05
[Model] out2
Model_type Output
C_comp 1p 1p 1p
[Voltage Range] 3.3 3.0 3.6
[Pullup]
-3.3 0.04 0.04 0.04
0 0 0 0
3.3 -0.04 -0.04 -0.04
[End]
)");
    Load(file);
    ASSERT_EQ(w.StringModel->RowCount(), 3);
    testkit::SelectTab(w.PageControlIbis, 1);
    testkit::Click(w.sbDump);
    // The dump writes out.ibs into the test folder: a title, a tab-separated header, one row per
    // model, then a [Pullup] line.
    const std::vector<std::string> lines = ReadTextLines(folder.Path() + "/out.ibs");
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0], "| Model table");
    EXPECT_EQ(lines[1].rfind("|Model\tType\tC_comp\tPullUp\t", 0), 0u);
    EXPECT_EQ(lines[2].rfind("|io1\tI/O\t2p\t", 0), 0u);
    EXPECT_EQ(lines[3].rfind("|out2\tOutput\t1p\t", 0), 0u);
    EXPECT_EQ(lines[4], "[Pullup]");
    EXPECT_EQ(ui.status.back().second, "Generated \"out.ibs\", with summary table");
}

}  // namespace
