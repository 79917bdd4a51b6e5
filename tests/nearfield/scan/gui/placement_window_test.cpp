// The scan window's placement buttons, "Save" as text, "2D Graph" with the cut
// window and its curves, and "FF Compute" with its table file, over maps and
// dipoles the test fills itself.
#include "common/refused_fields.h"
#include "common/test_folder.h"
#include "testkit/testkit.h"

#include "nearfield/scan/D_NF2D.h"
#include "nearfield/scan/D_Scan.h"
#include "nearfield/fields/dipole_model.h"
#include "nearfield/scan/scan_underlay.h"
#include "platform/grid.h"
#include "platform/window_registry.h"
#include "schematic/tables.h"
#include "util/file_io.h"

#include <QImage>

#include <cmath>

namespace {

class PlacementWindowTest : public testkit::WindowTest {
protected:
    void SetUp() override {
        Sch().CurrentFileName = JoinPath(folder.Path(), "board.sch");
        w.resize(1010, 720);
        w.Show();
        cut.resize(900, 560);
        plat::Registry().Set("FormScan", &w);
        plat::Registry().Set("FormNF2D", &cut);
        w.UpdateOptions();
        // A field falling off around (60, 80) mm, one phase ramp, frequency 1.
        ScanMaps& m = SimulatedMaps();
        m.Computed[1] = true;
        for (int i = 0; i <= ScanGridLast; ++i)
            for (int j = 0; j <= ScanGridLast; ++j) {
                const double r = 1 + std::hypot(i - 60, j - 80);
                for (int k = 0; k < ScanMapCount; ++k) m.Maps[k].At(i, j, 1) = 0.1 / r;
                m[HzMap].At(i, j, 1) = 0.3 / (r * r);
                m[HtangMap].At(i, j, 1) = 0.05 / r;
                m[HxPhaseMap].At(i, j, 1) = 2.0 * i - 90;
            }
    }
    void TearDown() override {
        plat::Registry().Set("FormScan", nullptr);
        plat::Registry().Set("FormNF2D", nullptr);
        SimulatedMaps().Computed = {};
    }
    TestFolder folder{"rudevi_scan_placement_"};
    TFormScan w;
    TFormNF2D cut;
};

TEST_F(PlacementWindowTest, CutWindowDrawsSeveralCurvesWithTheirLegend) {
    w.ListCoordinates->SetItemIndex(80);
    w.Button2DClick();
    EXPECT_TRUE(cut.isVisible());
    ASSERT_EQ(cut.ComboBoxCoord->Items().Count(), 151);
    EXPECT_EQ(cut.ComboBoxCoord->Text(), "80");
    EXPECT_EQ(cut.LabelCoordSave->Caption(), "At Coordinate of axis Y (mm):");
    for (int q : {0, 3, 7}) {
        cut.ComboCompute->SetItemIndex(q);
        cut.btnAddMeasureClick();
    }
    cut.ComboBoxCoord->SetItemIndex(60);
    cut.RadioGroupAxis->SetItemIndex(1);
    cut.RadioGroupAxisClick();
    cut.ComboCompute->SetItemIndex(8);
    cut.btnAddMeasureClick();
    ASSERT_EQ(cut.Cuts().Curves.size(), 4u);
    EXPECT_EQ(cut.Cuts().Curves[3].Name, "Etotal (dBV/m) along Y axis at X = 60 mm");
    EXPECT_DOUBLE_EQ(cut.Bounds().Ymin, -100);
    EXPECT_DOUBLE_EQ(cut.Bounds().Ymax, -10);
    EXPECT_EQ(cut.EditYmin->Text(), "-100");
    const QImage pic = cut.PaintBox2D->Picture().Image();
    // The first curve's legend line is red, the second green.
    const int L = cut.PaintBox2D->width() - 230;
    EXPECT_EQ(QColor(pic.pixel(L - 40, 30)), QColor(255, 0, 0));
    EXPECT_EQ(QColor(pic.pixel(L - 40, 50)), QColor(0, 255, 0));
    EXPECT_FALSE(testkit::GrabToPng(&cut, "nf_cut_window").empty());

    // A difference choice has no map: a message, no curve.
    cut.ComboCompute->SetItemIndex(16);
    cut.btnAddMeasureClick();
    EXPECT_EQ(cut.Cuts().Curves.size(), 4u);
    EXPECT_EQ(ui.Messages().size(), 1u);
    // Bounds typed by hand, equal ones included, stay finite.
    cut.EditYmin->SetText("-60");
    cut.EditYmax->SetText("-60");
    cut.BoundKeyDown(13);
    EXPECT_LT(cut.Bounds().Ymin, cut.Bounds().Ymax);
    // Reopening from the scan window starts with no curve.
    w.Button2DClick();
    EXPECT_TRUE(cut.Cuts().Curves.empty());
}

// Outside the computed scan area the maps hold 0: the cut's value axis spans
// the levels the cut has instead of running down to -1000 dB. Bounds or a
// coordinate typed as no number are refused by name; the plot keeps its own.
TEST_F(PlacementWindowTest, CutAxisSpansTheLevelsAndRefusesUnusableTexts) {
    ScanMaps& m = SimulatedMaps();
    for (int i = 100; i <= ScanGridLast; ++i)
        for (int j = 0; j <= ScanGridLast; ++j) m.Maps[0].At(i, j, 1) = 0;
    w.ListCoordinates->SetItemIndex(80);
    w.Button2DClick();
    cut.ComboCompute->SetItemIndex(0);
    cut.btnAddMeasureClick();
    ASSERT_EQ(cut.Cuts().Curves.size(), 1u);
    EXPECT_DOUBLE_EQ(cut.Bounds().Ymin, -100);
    EXPECT_DOUBLE_EQ(cut.Bounds().Ymax, -10);
    testkit::Pump();
    EXPECT_FALSE(testkit::GrabToPng(&cut, "nf_cut_window_partial_scan").empty());

    ExpectRefusedInABox(ui,
                        {{cut.EditYmin, "abc", "Y min"},
                         {cut.EditXmax, "", "X max (mm)"},
                         {cut.EditYmax, "-200", "Y min"}},  // below its minimum
                        [&] { cut.BoundKeyDown(13); },
                        [&] {
                            EXPECT_DOUBLE_EQ(cut.Bounds().Ymin, -100);
                            EXPECT_DOUBLE_EQ(cut.Bounds().Xmax, 150);
                        });
    cut.ComboBoxCoord->SetText("abc");
    const std::size_t before = ui.Messages().size();
    cut.btnAddMeasureClick();
    ASSERT_EQ(ui.Messages().size(), before + 1);
    EXPECT_NE(ui.Messages().back().find("\"At Coordinate of axis Y (mm)\""), std::string::npos) << ui.Messages().back();
    EXPECT_EQ(cut.Cuts().Curves.size(), 1u);
}

TEST_F(PlacementWindowTest, SaveWritesTheTextExportAndRefusesUncomputedMaps) {
    w.ListCoordinates->SetItemIndex(12);
    w.RadioGroupAxis->SetItemIndex(1);
    w.RadioGroupAxisClick();
    EXPECT_EQ(w.LabelCoordinates->Caption(), "At Coordinate of axis X (mm):");
    ui.dialogs.AnswerFile(JoinPath(folder.Path(), "cut"), 1);
    w.ButtonSaveClick();
    const std::string text = TestFolder::Read(JoinPath(folder.Path(), "cut.txt"));
    EXPECT_EQ(text.substr(0, text.find('\n')), "Freq = 100000000,Along Y axis, X = 12 mm");
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 3 + 151);

    SimulatedMaps().Computed[1] = false;
    ui.dialogs.AnswerFile(JoinPath(folder.Path(), "none.txt"), 1);
    w.ButtonSaveClick();
    EXPECT_FALSE(FileExists(JoinPath(folder.Path(), "none.txt")));
    EXPECT_EQ(ui.Messages().size(), 1u);
}

// "Save XML" and the cut window's "Add Simu" refuse a frequency whose maps were
// never computed, as the text export does: a message, no file, no curve.
TEST_F(PlacementWindowTest, XmlSaveAndCutRefuseMapsNeverComputed) {
    SimulatedMaps().Computed[1] = false;
    testkit::Click(w.btnSaveXML);
    ASSERT_EQ(ui.Messages().size(), 1u);
    EXPECT_NE(ui.Messages()[0].find("is not computed at"), std::string::npos) << ui.Messages()[0];

    w.Button2DClick();
    cut.ComboCompute->SetItemIndex(0);
    testkit::Click(cut.btnAddMeasure);
    EXPECT_TRUE(cut.Cuts().Curves.empty());
    ASSERT_EQ(ui.Messages().size(), 2u);
    EXPECT_EQ(ui.Messages()[1], "The simulated scan is not computed at this frequency.");

    SimulatedMaps().Computed[1] = true;
    testkit::Click(cut.btnAddMeasure);
    EXPECT_EQ(cut.Cuts().Curves.size(), 1u);
    cut.Close();
}

TEST_F(PlacementWindowTest, PlacementButtonsMoveTheMeasuredPlane) {
    ScanPlanes& p = Scan().Planes;
    const int m = Scan().MeasuredPlane;
    p.At(10, 20, m) = -5;
    w.sbRotateMeasClick();
    EXPECT_EQ(p.At(130, 10, m), -5);
    w.EditMoveStep->SetText("3");
    w.sbRightClick();
    EXPECT_EQ(p.At(133, 10, m), -5);
    w.sbUpClick();
    EXPECT_EQ(p.At(133, 7, m), -5);
    // A step of 0 moves nothing and is named in the status line.
    w.EditMoveStep->SetText("0");
    w.sbUpClick();
    EXPECT_EQ(p.At(133, 7, m), -5);
    ASSERT_FALSE(ui.status.empty());
    EXPECT_NE(ui.status.back().second.find("\"Step\""), std::string::npos) << ui.status.back().second;
}

TEST_F(PlacementWindowTest, FarFieldTableIsWrittenWholeAfterTheQuestion) {
    Dipoles().Table.clear();
    AddDipole("L1", 70, 75, 1, 80, 75, 1, 0);
    Scan().CurrentsLoaded = true;
    w.ComboFreq->Items().Clear();
    w.ComboFreq->Items().Add("100.000");
    w.ComboFreq->SetItemIndex(0);
    w.EditFarDistance->SetText("0");
    w.sbFarFieldClick();
    EXPECT_EQ(ui.Messages().size(), 1u);  // a distance of 0 is refused

    w.EditFarDistance->SetText("3");
    const std::string file = folder.Write("ff.txt", "old");
    ui.dialogs.AnswerFile(file, 1);
    ui.dialogs.AnswerMessage(IDCANCEL);
    w.sbFarFieldClick();
    EXPECT_EQ(TestFolder::Read(file), "old");
    ui.dialogs.AnswerFile(file, 1);
    ui.dialogs.AnswerMessage(IDOK);
    w.sbFarFieldClick();
    const std::string text = TestFolder::Read(file);
    EXPECT_EQ(text.substr(0, text.find('\n')), "Far field at 3 m and at Freq = 100 MHz.");
    EXPECT_NE(text.find("XZ plane (Phi = 0\u00b0)\n"), std::string::npos);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1 + 2 * 40);
    Scan().CurrentsLoaded = false;
    Dipoles().Table.clear();
    testkit::SelectTab(w.PageControlScan, w.PageControlScan->PageCount() - 1);
    EXPECT_FALSE(testkit::GrabToPng(w.PanelRight, "scan_placement_page").empty());
    testkit::SelectTab(w.PageControlScan, 2);
    EXPECT_FALSE(testkit::GrabToPng(w.PanelRight, "scan_save_page_axis").empty());
}

// The "FF Compute" button beside the two views runs the far-field estimation,
// or says why it cannot, and leaves the map shown as it was.
TEST_F(PlacementWindowTest, TopFarFieldButtonComputesOrSaysWhy) {
    Dipoles().Table.clear();
    Scan().CurrentsLoaded = false;
    ASSERT_TRUE(w.sbSimul->Down());
    testkit::Click(w.sbFFCompute);
    ASSERT_EQ(ui.Messages().size(), 1u);
    EXPECT_NE(ui.Messages()[0].find("No dipole currents"), std::string::npos) << ui.Messages()[0];
    EXPECT_TRUE(w.sbSimul->Down());

    AddDipole("L1", 70, 75, 1, 80, 75, 1, 0);
    Scan().CurrentsLoaded = true;
    const std::string file = JoinPath(folder.Path(), "top_ff.txt");
    ui.dialogs.AnswerFile(file, 1);
    testkit::Click(w.sbFFCompute);
    EXPECT_EQ(ui.Messages().size(), 1u);
    EXPECT_TRUE(w.sbSimul->Down());
    const std::string text = TestFolder::Read(file);
    EXPECT_EQ(text.rfind("Far field at 3 m and at Freq = ", 0), 0u) << text.substr(0, 60);
    Scan().CurrentsLoaded = false;
    Dipoles().Table.clear();
}

}  // namespace

namespace {

// A BMP photograph under the map: a small one at two transparencies, one
// beyond 1024 pixels kept to its corner with the coded message, one whose
// header declares an absurd size refused before decoding, and a non-BMP name.
TEST_F(PlacementWindowTest, PictureUnderlayAtTwoTransparencies) {
    QImage photo(120, 90, QImage::Format_RGB32);
    for (int y = 0; y < 90; ++y)
        for (int x = 0; x < 120; ++x) photo.setPixel(x, y, qRgb(2 * x, 40 + y, 200 - x));
    const std::string bmp = JoinPath(folder.Path(), "board_photo.BMP");
    ASSERT_TRUE(photo.save(QString::fromStdString(bmp), "BMP"));
    w.LoadImage(bmp);
    EXPECT_EQ(w.EditImageFile->Text(), "board_photo.BMP");
    EXPECT_EQ(w.LabelImageSize->Caption(), "Size 120 x 90");
    EXPECT_TRUE(w.checkImage->Checked());
    EXPECT_EQ(ScanPicture().ImagePixels[5 * 120 + 7], 0x0E2DC1u);
    w.EditImageXSize->SetText("60");
    w.EditImageYSize->SetText("45");
    w.EditImageXOffset->SetText("20");
    w.EditImageYOffset->SetText("30");
    w.CheckImageScale->SetChecked(true);
    w.sbUpdateImageClick();
    EXPECT_DOUBLE_EQ(ScanPicture().ImagePixelSize, 0.0005);
    testkit::SelectTab(w.PageControlScan, w.PageControlScan->PageCount() - 1);
    w.TrackTransparency->SetPosition(1);
    w.PaintScan->Repaint();
    const QImage low = w.PaintScan->Picture().Image();
    EXPECT_FALSE(testkit::GrabToPng(&w, "scan_underlay_low").empty());
    w.TrackTransparency->SetPosition(10);
    w.PaintScan->Repaint();
    const QImage high = w.PaintScan->Picture().Image();
    EXPECT_FALSE(testkit::GrabToPng(&w, "scan_underlay_high").empty());
    // Picture pixel (61, 47) counted from 1, away from the grid lines: red 120.
    const int x = MetresToPixelX(61 * 0.0005 + 0.02), y = MetresToPixelY(47 * 0.0005 + 0.03);
    EXPECT_EQ(QColor(low.pixel(x, y)).red(), 120 * 5 / 6);
    EXPECT_EQ(QColor(high.pixel(x, y)).red(), 120 * 5 / 15);

    QImage wide(1100, 4, QImage::Format_RGB32);
    wide.fill(qRgb(10, 20, 30));
    const std::string wideBmp = JoinPath(folder.Path(), "wide.bmp");
    ASSERT_TRUE(wide.save(QString::fromStdString(wideBmp), "BMP"));
    w.LoadImage(wideBmp);
    EXPECT_EQ(ScanPicture().ImageWidth, 1024);
    EXPECT_EQ(ScanPicture().ImageHeight, 4);
    ASSERT_FALSE(ui.Messages().empty());
    EXPECT_EQ(ui.Messages().back(), "The BMP image is larger than 1024x1024 limit.");

    // A header declaring 100000 x 100000 pixels is refused; the picture stays.
    std::string header(54, '\0');
    header[0] = 'B', header[1] = 'M';
    auto put32 = [&](int at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) header[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    put32(10, 54), put32(14, 40), put32(18, 100000), put32(22, 100000);
    header[26] = 1, header[28] = 24;
    w.LoadImage(folder.Write("absurd.bmp", header));
    EXPECT_EQ(ScanPicture().ImageWidth, 1024);
    w.LoadImage(folder.Write("photo.png", "x"));
    EXPECT_NE(w.MemoInfo->Text().find("ERROR - can only read BMP format"), std::string::npos);
}

}  // namespace

namespace {

// An XML scan naming a picture places it with the file's size and offsets.
TEST_F(PlacementWindowTest, XmlScanLoadsItsPicture) {
    QImage photo(40, 30, QImage::Format_RGB32);
    photo.fill(qRgb(90, 120, 30));
    ASSERT_TRUE(photo.save(QString::fromStdString(JoinPath(folder.Path(), "photo.bmp")), "BMP"));
    const std::string xml = folder.Write(
        "meas.xml", "<EmissionScan><Image><Xoffset>20</Xoffset><Yoffset>30</Yoffset><Xsize>60</Xsize>"
                    "<Ysize>45</Ysize><Path>photo.bmp</Path></Image><Data><Z0>0.003</Z0><Xstep>0.001</Xstep>"
                    "<Frequencies><Unit>MHz</Unit><List>100</List></Frequencies><Measurement><Format>ma</Format>"
                    "<Unit_x>mm</Unit_x><List>\n1 1 1 -10 0 -20 0\n</List></Measurement></Data></EmissionScan>\n");
    w.DirectLoadMeasurements(xml);
    EXPECT_EQ(ScanPicture().ImageWidth, 40);
    EXPECT_DOUBLE_EQ(ScanPicture().ImageXOffset, 0.02);
    EXPECT_DOUBLE_EQ(ScanPicture().ImagePixelSize, 0.06 / 40);
    EXPECT_EQ(w.EditImageYSize->Text(), "45.00");
    EXPECT_EQ(w.EditImageFile->Text(), "photo.bmp") << w.MemoInfo->Text();
}

}  // namespace

namespace {

// The performance factor page shows the grid of the XML read; "Update PPF"
// writes the value at the working frequency.
TEST_F(PlacementWindowTest, PerformanceFactorPage) {
    const std::string xml = folder.Write(
        "ppf.xml", "<EmissionScan><Probe><Field>Hz</Field><Frequencies><List>1e6 2.5e7</List></Frequencies>"
                   "<Perf_factor><Unit>dB</Unit><List>3.5 -4</List></Perf_factor></Probe><Data><Z0>0.003</Z0>"
                   "<Xstep>0.001</Xstep><Frequencies><Unit>MHz</Unit><List>100</List></Frequencies><Measurement>"
                   "<Format>ma</Format><Unit_x>mm</Unit_x><List>\n1 1 1 -10 0 -20 0\n</List></Measurement></Data>"
                   "</EmissionScan>\n");
    w.DirectLoadMeasurements(xml);
    EXPECT_EQ(w.LabelPPFUnit->Caption(), "PPF Unit : dB");
    ASSERT_EQ(w.StringPPF->RowCount(), 3);
    EXPECT_EQ(w.StringPPF->Cells(1, 2), "25.0000");
    EXPECT_EQ(w.StringPPF->Cells(2, 2), "-4.0000");
    Scan().DisplayFrequency = 1e8;
    w.sbUpdatePPFClick();
    EXPECT_EQ(w.LabelPPFValue->Caption(), "PPF at 100 MHz: 0.000");
    testkit::SelectTab(w.PageControlScan, w.PageControlScan->PageCount() - 1);
    EXPECT_FALSE(testkit::GrabToPng(w.PanelRight, "scan_ppf_page").empty());
}

}  // namespace
