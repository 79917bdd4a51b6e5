// The whole road from the extraction window on a real (virtual) X display:
// the default QFP generated, viewed and extracted, its curves saved; DIL and
// SOP generated and imported back; a BGA designed in the editor (two layers,
// a fan-in grid, the wires, a track, a via and a track joined to a wire),
// saved, imported and its resistances extracted; a fan-in/fan-out grid. The
// frames are saved as pictures.
#include "common/test_folder.h"
#include "testkit/testkit.h"
#include "package/frame_pixels.h"

#include "package/bga/D_BGAModel.h"
#include "package/extraction/D_Pck.h"
#include "package/extraction/extraction.h"
#include "package/extraction/extraction_results.h"
#include "package/model/geo_file.h"
#include "platform/guard.h"
#include "util/eng_number.h"
#include "util/file_io.h"
#include "util/global_state.h"
#include "util/ui_port.h"

#include <QApplication>
#include <QImage>
#include <QTimer>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

class ModelCommandsGL : public testkit::WindowTest {
protected:
    ModelCommandsGL() {
        ResetAllGlobalState();
        SetDecimalSeparator('.');
        w.UpdateOptions();
        w.Show();
    }
    TestFolder folder{"pck_commands_gl"};
    TFormPck w;

    std::string Path(const std::string& name) const { return folder.Path() + "/" + name; }
    std::string Status() const { return w.StatusAdvPack->SimpleText(); }

    void Generate(int type, const std::string& pins, const std::string& file) {
        testkit::SelectComboItem(w.ComboBoxPckType, type);
        testkit::ReplaceText(w.EditPinNumber, pins);
        ui.dialogs.AnswerFile(Path(file));
        testkit::Click(w.sbGenerateModel);
    }
    void Import(const std::string& file) {
        ui.dialogs.AnswerFile(Path(file));
        testkit::Click(w.SpeedButtonGeoFile);
        testkit::Click(w.sbImportGeoModel);
    }
    QImage ViewerFrame(const std::string& name) {
        testkit::SelectTab(w.PageControlPck, 1);
        QApplication::processEvents();
        const QImage f = w.PaintBox3d->GrabFrame().convertToFormat(QImage::Format_RGB32);
        f.save(QString::fromStdString(testkit::OutputDir() + "/" + name + ".png"));
        return f;
    }
    // Runs the design once the editor's modal loop runs and its view is ready.
    void WhenEditorReady(std::function<void(TFormBGAModel&)> action) {
        TFormBGAModel* editor = &w.BgaEditor();
        auto* poll = new QTimer(editor);
        auto ticks = std::make_shared<int>(0);
        QObject::connect(poll, &QTimer::timeout, editor, [editor, poll, action, ticks] {
            const bool ready = editor->InModal() && editor->PaintBox3d && editor->PaintBox3d->Available();
            if (ready && *ticks >= 0) {
                *ticks = -1;
                plat::Guard([&] { action(*editor); });
            }
            if (*ticks >= 0 && ++*ticks > 1000) {
                ADD_FAILURE() << "the editor's view never came up";
                editor->SetModalResult(plat::mrAbort);
            }
            if (*ticks < 0 && !editor->InModal()) {
                poll->stop();
                poll->deleteLater();
            }
        });
        poll->start(10);
    }
};

bool Reddish(QRgb p) { return qRed(p) > qGreen(p) + 60 && qRed(p) > qBlue(p) + 60; }
bool Bluish(QRgb p) { return qBlue(p) > qRed(p) + 60 && qBlue(p) > qGreen(p) + 40; }
bool Drawn(QRgb p) { return std::abs(qRed(p) - qBlue(p)) > 30 || qRed(p) + qGreen(p) + qBlue(p) < 300; }
TEST_F(ModelCommandsGL, DefaultQfpGeneratedViewedExtractedAndItsCurvesSaved) {
    Generate(2, "64", "qfp64.geo");
    EXPECT_EQ(Status(), "QFP package model generated and saved in " + Path("qfp64.geo"));
    const QImage top = ViewerFrame("pck_commands_qfp64_viewer");
    ASSERT_FALSE(top.isNull());
    EXPECT_GT(Count(top, [](QRgb p) { return qGreen(p) > qRed(p) + 30 && qGreen(p) > qBlue(p) + 30; }), 1000);

    testkit::SelectTab(w.PageControlPck, 2);
    for (plat::CheckBox* b : {w.CheckBox_computeC, w.CheckBox_computeL, w.CheckBox_ComputeR}) b->SetChecked(true);
    testkit::Click(w.sbCompute);
    for (const char* ext : {"C", "L", "R"}) EXPECT_TRUE(FileExists(Path("qfp64.") + ext)) << ext;
    ASSERT_EQ(w.ComboBoxpin->Items().Count(), 64);
    for (int row = 1; row <= 3; ++row) EXPECT_NE(w.StringGridMinTypMax->Cells(2, row), "") << row;
    testkit::Click(w.sbAddCurve);
    testkit::SelectComboItem(w.ComboBoxpin, 9);
    w.ComboBoxTypeCoupl->SetItemIndex(1);
    testkit::Click(w.sbAddCurve);
    EXPECT_EQ(Results().CurveCount, 2);
    ui.dialogs.AnswerFile(Path("qfp64_curves"));
    testkit::Click(w.ButtonSave);
    EXPECT_FALSE(ReadTextFile(Path("qfp64_curves.txt")).empty());
    testkit::GrabToPng(&w, "pck_commands_qfp64_curves");

    // A new model forgets the curves.
    Generate(0, "16", "dil16.geo");
    EXPECT_EQ(Results().CurveCount, 0);
    EXPECT_EQ(w.ComboBoxpin->Items().Count(), 0);
    // Only the warning that the 16-pin layout's first inner leads touch.
    ASSERT_EQ(ui.Messages().size(), 1u);
    EXPECT_EQ(ui.Messages()[0].rfind("Pins 1 and 2 touch", 0), 0u) << ui.Messages()[0];
}

TEST_F(ModelCommandsGL, DilAndSopGeneratedAndImportedBack) {
    Generate(0, "16", "dil16.geo");
    Generate(1, "8", "sop8.geo");
    Import("dil16.geo");
    EXPECT_EQ(Package().PackageType, "DIL");
    EXPECT_EQ(Package().LeadCount, 16);
    EXPECT_EQ(Status(), "DIL package model imported from " + Path("dil16.geo"));
    ViewerFrame("pck_commands_dil16_imported");
    Import("sop8.geo");
    EXPECT_EQ(Package().PackageType, "SOP");
    EXPECT_EQ(Package().LeadCount, 8);
    const QImage sop = ViewerFrame("pck_commands_sop8_imported");
    EXPECT_FALSE(sop.isNull());
    // Only the DIL's warning that its first inner leads touch: the SOP 8 stands apart.
    ASSERT_EQ(ui.Messages().size(), 1u);
    EXPECT_EQ(ui.Messages()[0].rfind("Pins 1 and 2 touch", 0), 0u) << ui.Messages()[0];
}

// The pixel of the editor's view over a plane position (the view at rest).
QPoint Pixel(double x, double y) {
    return {static_cast<int>(std::lround((x + 5) / 10 * 500)), static_cast<int>(std::lround((5 - y) / 10 * 500))};
}

TEST_F(ModelCommandsGL, BgaDesignedJoinedSavedImportedAndExtracted) {
    testkit::SelectComboItem(w.ComboBoxPckType, 3);
    testkit::ReplaceText(w.EditPitch, "0.8");
    int joinedSegments = 0;
    WhenEditorReady([&](TFormBGAModel& e) {
        testkit::GrabToPng(&e, "bga_editor_layers");
        testkit::ReplaceText(e.EditLayerH, "150");
        testkit::Click(e.ButtonAddLayer);
        testkit::Click(e.ButtonDefLayer);
        testkit::Click(e.ButtonBallPlace);
        testkit::Click(e.ButtonBondPlacement);
        e.CheckBoxGrid->SetChecked(true);
        // On layer 1 alone the wires, which land on the top layer, and the die are hidden.
        testkit::Pump(100);
        const QImage bottom = e.PaintBox3d->GrabFrame().convertToFormat(QImage::Format_RGB32);
        testkit::SelectComboItem(e.ComboBoxVisibleLayer, 1);
        testkit::Pump(100);
        const QImage placed = e.PaintBox3d->GrabFrame().convertToFormat(QImage::Format_RGB32);
        placed.save(QString::fromStdString(testkit::OutputDir() + "/bga_editor_balls_and_wires.png"));
        EXPECT_GT(Count(placed, Reddish), 10);  // ball A1, the current pin
        // The die and the wires inside the cavity (3 mm across, 150 pixels).
        const QRect cavity{180, 180, 140, 140};
        EXPECT_GT(Count(placed, Drawn, cavity), Count(bottom, Drawn, cavity) + 1000);
        EXPECT_GT(Count(placed, Bluish), 100);
        testkit::SelectComboItem(e.ComboBoxVisibleLayer, 0);

        // Layer 1: from ball A1 (2.8, 2.8) towards the cavity.
        const auto track = [&](double x1, double y1, double x2, double y2) {
            testkit::Click(e.ButtonPlaceLead);
            const QPoint a = Pixel(x1, y1), b = Pixel(x2, y2);
            e.Panel3DMouseDown(a.x(), a.y());
            e.Panel3DMouseMove(plat::ssLeft, (a.x() + b.x()) / 2, (a.y() + b.y()) / 2);
            e.Panel3DMouseUp(b.x(), b.y());
            testkit::Click(e.sbValidate);
        };
        track(2.9, 2.7, 2.0, 2.0);
        // A via up to layer 2 at the track's end, then a track to wire 1's
        // landing point on the +x cavity edge (1.5, 1.13).
        testkit::Click(e.ButtonPlaceVia);
        const QPoint v = Pixel(2.0, 2.0);
        e.Panel3DMouseDown(v.x(), v.y());
        testkit::Click(e.sbValidate);
        EXPECT_EQ(e.ComboBoxSelectLayer->ItemIndex(), 1);
        EXPECT_FALSE(plat::WantedVisible(e.ButtonPlaceVia));
        track(2.0, 2.0, 1.5, 1.13);
        joinedSegments = Package().Leads[1].nb_tronc;
        EXPECT_TRUE(e.State.BgaBondUsed[1]);
        testkit::SelectComboItem(e.ComboBoxVisibleLayer, 1);
        testkit::Pump(100);
        const QImage path = e.PaintBox3d->GrabFrame().convertToFormat(QImage::Format_RGB32);
        path.save(QString::fromStdString(testkit::OutputDir() + "/bga_editor_path.png"));
        EXPECT_GT(Count(path, Reddish), Count(placed, Reddish));
        testkit::GrabToPng(&e, "bga_editor_design");
        testkit::Click(e.sbClose);
    });
    ui.dialogs.AnswerFile(Path("bga64.geo"));
    testkit::Click(w.sbGenerateModel);
    EXPECT_EQ(joinedSegments, 5);  // ball, track, via, track, bonding wire
    EXPECT_EQ(Status(), "BGA package model generated and saved in " + Path("bga64.geo"));
    const PackageState designed = Package();

    Import("bga64.geo");
    ASSERT_EQ(Package().LeadCount, 64);
    for (int i : {1, 9, 64}) {
        EXPECT_EQ(Package().Leads[i].name, designed.Leads[i].name);
        EXPECT_EQ(Package().Leads[i].nb_tronc, designed.Leads[i].nb_tronc);
    }
    EXPECT_EQ(Package().Leads[1].tronc_tab[5].typ, Bonding);
    // The viewer draws again after the editor has closed.
    const QImage viewed = ViewerFrame("pck_commands_bga64_imported");
    EXPECT_FALSE(viewed.isNull());
    EXPECT_EQ(w.PaintBox3d->PixelFormatFailure(), "");

    testkit::SelectTab(w.PageControlPck, 2);
    w.CheckBox_ComputeR->SetChecked(true);
    testkit::Click(w.sbCompute);
    EXPECT_TRUE(FileExists(Path("bga64.R")));
    EXPECT_NE(w.StringGridMinTypMax->Cells(2, 1), "");

    // "Modify Geo Model" and "Save Geometry" write the file read whole; the
    // viewer draws the model after the editor has closed.
    testkit::SelectTab(w.PageControlPck, 0);
    ui.dialogs.AnswerFile(Path("bga64.geo"));
    ui.dialogs.AnswerFile(Path("bga64.geo"));
    WhenEditorReady([&](TFormBGAModel& e) { testkit::Click(e.sbClose); });
    testkit::Click(w.sbModifyGeoModel);
    PackageState again;
    ASSERT_TRUE(ReadGeoFile(Path("bga64.geo"), again));
    EXPECT_EQ(again.LeadCount, 64);
    EXPECT_EQ(again.Leads[1].nb_tronc, 5);
    const QImage after = ViewerFrame("pck_commands_bga64_after_modify");
    EXPECT_EQ(Count(after, Drawn), Count(viewed, Drawn));
    EXPECT_TRUE(ui.Messages().empty());
}

TEST_F(ModelCommandsGL, FanInFanOutGrid) {
    testkit::SelectComboItem(w.ComboBoxPckType, 3);
    testkit::ReplaceText(w.EditPitch, "0.8");
    WhenEditorReady([&](TFormBGAModel& e) {
        testkit::Click(e.ButtonDefLayer);
        testkit::SelectComboItem(e.ComboBoxIOConf, 1);
        testkit::ReplaceText(e.EditNbIOSide, "12");
        testkit::ReplaceText(e.EditNbIOSideWidth, "2");
        testkit::ReplaceText(e.EditNbIOCenter, "4");
        testkit::Click(e.ButtonBallPlace);
        testkit::Click(e.ButtonBondPlacement);
        testkit::Pump(100);
        e.PaintBox3d->GrabFrame().save(QString::fromStdString(testkit::OutputDir() + "/bga_editor_fan_out.png"));
        testkit::GrabToPng(&e, "bga_editor_fan_out_window");
        testkit::Click(e.sbClose);
    });
    ui.dialogs.AnswerFile(Path("bga96.geo"));
    testkit::ReplaceText(w.EditPinNumber, "96");
    testkit::Click(w.sbGenerateModel);
    EXPECT_EQ(Package().LeadCount, 96);  // 4 full rows, 8 rows of 4, a 4 x 4 centre
    Import("bga96.geo");
    EXPECT_EQ(Package().LeadCount, 96);
    EXPECT_TRUE(ui.Messages().empty());
}

// The editor opened by "Generate Geo Model" and by "Modify Geo Model" while
// the extraction window runs modally, as the program shows it: it comes up in
// front of that window and takes the user's clicks, made through the window
// system, which refuses them to a window that a modal one blocks.
TEST_F(ModelCommandsGL, EditorOpensInFrontOfTheModalWindowAndTakesClicks) {
    TFormBGAModel& editor = w.BgaEditor();
    const std::string geo = Path("bga_front.geo");
    const struct {
        const char* way;
        plat::SpeedButton* button;
        std::vector<std::string> files;  // the dialogs' answers
    } ways[] = {{"Generate Geo Model", w.sbGenerateModel, {geo}}, {"Modify Geo Model", w.sbModifyGeoModel, {geo, geo}}};
    for (const auto& c : ways) {
        SCOPED_TRACE(c.way);
        int layersBefore = 0, layersAfter = 0;
        double hidden = 1;
        bool closed = false;
        testkit::RunModal(w, [&](plat::Form&) {
            testkit::SelectComboItem(w.ComboBoxPckType, 3);
            for (const std::string& f : c.files) ui.dialogs.AnswerFile(f);
            WhenEditorReady([&](TFormBGAModel& e) {
                testkit::Pump(50);
                const QImage screen = testkit::GrabScreen();
                hidden = testkit::HiddenShare(screen, &e);
                screen.save(QString::fromStdString(testkit::OutputDir() + "/bga_editor_over_extraction.png"));
                layersBefore = e.State.BgaLayerCount;
                testkit::ClickThroughWindow(e.ButtonAddLayer);
                layersAfter = e.State.BgaLayerCount;
                testkit::ClickThroughWindow(e.sbClose);
                closed = !e.isVisible();
                if (!closed) e.SetModalResult(plat::mrAbort);  // the click was refused: end the run here
            });
            testkit::ClickThroughWindow(c.button);
            w.SetModalResult(plat::mrOk);
        });
        EXPECT_LT(hidden, 0.01);
        EXPECT_EQ(layersAfter, layersBefore + 1);
        EXPECT_TRUE(closed);
        EXPECT_FALSE(editor.Visible());
        EXPECT_TRUE(FileExists(geo));
    }
}

}  // namespace
