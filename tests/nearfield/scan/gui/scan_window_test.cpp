// The near-field scan window: the refresh before showing (result file names per
// simulator, the schematic's `.scan` items, the package outline, the coordinate
// list), the store kept over openings, the frequency box, the display buttons,
// the pointer read-out, and a synthetic plane drawn in each palette.
#include "common/refused_fields.h"
#include "common/test_folder.h"
#include "testkit/testkit.h"

#include "mainwindow/Frame.h"
#include "nearfield/scan/D_Scan.h"
#include "nearfield/D_Windows.h"
#include "nearfield/fields/dipole_model.h"
#include "nearfield/scan/scan_display.h"
#include "nearfield/scan/package_outline.h"
#include "platform/window_registry.h"
#include "plot/color_scale.h"
#include "schematic/tables.h"
#include "spice/run/simulator_config.h"
#include "util/file_io.h"
#include "util/recording_canvas.h"

#include <QImage>
#include <QTimer>

#include <cmath>
#include <memory>

namespace {

void AddText(const std::string& text) {
    std::int32_t err = 0;
    ::AddText(0, 10 * Sch().TextCount, text, err);
}

class ScanWindowTest : public testkit::WindowTest {
protected:
    void SetUp() override {
        Sch().CurrentFileName = JoinPath(folder.Path(), "board.sch");
        w.resize(1010, 720);
        w.Show();
        plat::Registry().Set("FormScan", &w);
    }
    void TearDown() override { plat::Registry().Set("FormScan", nullptr); }
    std::string LastStatus() const { return ui.status.empty() ? std::string() : ui.status.back().second; }
    QImage Picture() { return w.PaintScan->Picture().Image(); }
    TestFolder folder{"rudevi_scan_window_"};
    TFormScan w;
};

TEST_F(ScanWindowTest, RefreshNamesTheResultFileOfEachSimulator) {
    const struct {
        const char* simulator;
        const char* file;
        int filter;
    } cases[] = {{SimNgspice, "board.txt", 1}, {SimLTSpice, "board.raw", 2}, {SimWinSpice, "board.txt", 1},
                 {"Other", "board.txt", 1}};  // an unknown simulator keeps the previous text
    for (const auto& c : cases) {
        SimSettings().SimulatorName = c.simulator;
        w.UpdateOptions();
        EXPECT_EQ(w.EditSimuFile->Text(), JoinPath(folder.Path(), c.file)) << c.simulator;
        EXPECT_EQ(w.SimuFileFilterIndex, c.filter) << c.simulator;
    }
    EXPECT_EQ(w.Caption(), "Circuit board");
    EXPECT_TRUE(w.checkSimulateH->Checked());
    EXPECT_FALSE(Scan().SimulateE);
    // "Simulate E field" only with the charge-current file beside the schematic.
    folder.Write("board_Q.txt", "x\n");
    w.UpdateOptions();
    EXPECT_TRUE(Scan().SimulateE);
    EXPECT_TRUE(w.checkSimulateE->Checked());
}

TEST_F(ScanWindowTest, RefreshAppliesScanItemsAndListsTheCoordinates) {
    AddText(".scan 0.5m 10e6 1e9 10 3m 1m");
    w.UpdateOptions();
    EXPECT_EQ(w.EditScanStep->Text(), "0.500");
    EXPECT_EQ(w.EditScanAlt->Text(), "3.00");
    EXPECT_EQ(w.EditDipoleAlt->Text(), "1.00");
    EXPECT_EQ(w.EditFreqMin->Text(), "10.000");
    EXPECT_EQ(w.EditFreqMax->Text(), "1000.000");
    EXPECT_EQ(w.UpDownFNb->Position(), 10);
    ASSERT_EQ(w.ComboFreq->Items().Count(), 10);
    EXPECT_EQ(w.ComboFreq->Items()[1], "120.000");
    EXPECT_EQ(w.ComboFreq->ItemIndex(), 0);
    EXPECT_EQ(w.PageControlScan->ActivePage(), w.TabParameters);
    ASSERT_EQ(w.ListCoordinates->Items().Count(), 151);
    EXPECT_EQ(w.ListCoordinates->Items()[1], "0.5");
    EXPECT_EQ(w.ListCoordinates->Items()[150], "75");
    EXPECT_EQ(w.ListCoordinates->ItemIndex(), 0);
    EXPECT_EQ(Sch().Texts[1].Command, 1);
}

// The maps are allocated once and kept: a second opening, or a close and a
// reopening, reuses them with their contents.
TEST_F(ScanWindowTest, SecondOpeningReusesTheStore) {
    w.UpdateOptions();
    ScanMaps* first = &SimulatedMaps();
    EXPECT_EQ(SimulatedMapsAllocations(), 1);
    EXPECT_GT(SimulatedMapsBytes(), 60'000'000u);
    first->Maps[HtotMap].At(150, 150, 10) = 0.25;
    w.sbCloseClick();
    for (int i = 0; i < 3; ++i) w.UpdateOptions();
    EXPECT_EQ(&SimulatedMaps(), first);
    EXPECT_EQ(SimulatedMapsAllocations(), 1);
    EXPECT_EQ(SimulatedMaps()[HtotMap].At(150, 150, 10), 0.25);
}

TEST_F(ScanWindowTest, OutlineFieldsReadAndWriteThePackageRecord) {
    ICDimensionsKnown() = true;
    PackageWidth() = 0.01;
    ICXStart() = 0.002;
    w.UpdateOptions();
    EXPECT_TRUE(w.checkIC->Checked());
    EXPECT_EQ(w.EditPackWidth->Text(), "10.00");
    EXPECT_EQ(w.EditICX->Text(), "2.00");
    testkit::SelectTab(w.PageControlScan, 1);
    EXPECT_FALSE(testkit::GrabToPng(w.PanelRight, "scan_information_page").empty());
    testkit::ReplaceText(w.EditPackHeight, "7.5");
    EXPECT_DOUBLE_EQ(Ibis().PackageHeight, 0.0075);
    EXPECT_DOUBLE_EQ(Ibis().PackageWidth, 0.01);

    // A field that is no number is named in the status line; nothing is stored.
    const double step = Scan().ScanStep;
    ExpectRefusedByName({{w.EditPackWidth, "abc", "Pack. width (mm)"},
                         {w.EditScanStep, "nan", "Scan Step (mm)"},
                         {w.EditScanAlt, "", "Scan alt. (mm)"}},
                        [&] { w.sbDrawClick(); }, [&] { return LastStatus(); },
                        [&] {
                            EXPECT_DOUBLE_EQ(Ibis().PackageWidth, 0.01);
                            EXPECT_DOUBLE_EQ(Scan().ScanStep, step);
                        });
}

// Opening the window with the outline shown leaves the package record as it
// was: fields written with two decimals are not read back into it.
TEST_F(ScanWindowTest, OpeningKeepsTheOutlineRecordExact) {
    w.checkIC->SetChecked(true);
    ICDimensionsKnown() = true;
    ICWidth() = 0.00123456;
    PackageHeight() = 0.0131313;
    w.UpdateOptions();
    EXPECT_EQ(w.EditICWidth->Text(), "1.23");
    EXPECT_DOUBLE_EQ(ICWidth(), 0.00123456);
    EXPECT_DOUBLE_EQ(PackageHeight(), 0.0131313);
}

// With the energy items chosen, a new frequency shows their own maps (not the
// difference of planes 0 and 1).
TEST_F(ScanWindowTest, EnergyItemsShowTheirOwnMapsOnAFrequencyChange) {
    AddText(".scan 1m 1e8 2e8 2 2m 1m");
    w.UpdateOptions();
    ScanMaps& m = SimulatedMaps();
    for (int k = 1; k <= 2; ++k) {
        m.Computed[static_cast<std::size_t>(k)] = true;
        m[SzImMap].At(10, 10, k) = -1e-3 * k;
        m[EnergyDensityMap].At(10, 10, k) = 1e-4 * k;
        m[ReactiveEnergyMap].At(10, 10, k) = 5.0 * k;
    }
    Scan().ScanComputed = true;
    Scan().Planes.At(10, 10, 1) = -3;
    const struct {
        int item;
        double expected;
    } cases[] = {{22, 10 * std::log10(2e-3)}, {23, 10 * std::log10(2e-4)}, {24, 10.0}};
    for (const auto& c : cases) {
        w.ComboDisplay->SetItemIndex(c.item);
        w.ComboFreq->UserSelect(1);
        EXPECT_NEAR(Scan().Planes.At(10, 10, 0), c.expected, 1e-9) << c.item;
        EXPECT_EQ(Scan().Planes.At(10, 10, 15), NoDataValue) << c.item;
        EXPECT_DOUBLE_EQ(Scan().DisplayFrequency, 2e8);
        w.ComboFreq->SetItemIndex(0);
    }
}

// A measured list holds up to 17 items; choosing one beyond the tenth with a
// computed model is refused with a status text and leaves plane 0 as it was.
TEST_F(ScanWindowTest, FrequencyItemBeyondTheTenthIsRefusedWithAStatusText) {
    w.UpdateOptions();
    w.ComboFreq->Items().Clear();
    for (int k = 1; k <= 16; ++k) w.ComboFreq->Items().Add(std::to_string(100 * k) + ".000");
    w.ComboFreq->Items().Add("Max of all freqs");
    Scan().ScanComputed = true;
    Scan().Planes.At(0, 0, 0) = -12;
    w.ComboFreq->UserSelect(11);
    EXPECT_EQ(LastStatus(), NoSimulatedFrequencyText(11));
    EXPECT_EQ(w.StatusBarScan->SimpleText(), NoSimulatedFrequencyText(11));
    EXPECT_EQ(Scan().Planes.At(0, 0, 0), -12);
    EXPECT_EQ(Scan().MeasuredPlane, 12);
    EXPECT_DOUBLE_EQ(Scan().DisplayFrequency, 1.2e9);
    // "Max of all freqs" shows plane 16 and keeps the frequency.
    w.ComboFreq->UserSelect(16);
    EXPECT_EQ(Scan().MeasuredPlane, 16);
    EXPECT_DOUBLE_EQ(Scan().DisplayFrequency, 1.2e9);
    EXPECT_EQ(LastStatus(), NoSimulatedFrequencyText(16));
}

// A synthetic plane: a ramp from -80 dB to 20 dB over x, a hole without data,
// drawn in each palette with package and die outlines, grid, extremes and legend.
void FillRamp() {
    ScanPlanes& p = Scan().Planes;
    for (int ix = 0; ix <= ScanGridLast; ++ix)
        for (int iy = 0; iy <= ScanGridLast; ++iy)
            p.At(ix, iy, 1) = (ix >= 60 && ix < 70 && iy >= 60 && iy < 70) ? NoDataValue
                                                                           : -80 + 100.0 * ix / ScanGridLast;
}

TEST_F(ScanWindowTest, SyntheticPlaneInEachPalette) {
    // A 10 mm package at (20 mm, 20 mm) with a 3 mm die in its middle.
    PackageWidth() = PackageHeight() = 0.01;
    PackageXStart() = PackageYStart() = 0.02;
    ICWidth() = ICHeight() = 0.003;
    ICXStart() = ICYStart() = 0.0035;
    w.UpdateOptions();
    FillRamp();
    w.checkIC->SetChecked(true);
    testkit::Click(w.sbMeasured);
    ASSERT_TRUE(w.sbMeasured->Down());
    EXPECT_FALSE(w.sbSimul->Down());
    const struct {
        plat::SpeedButton* button;
        const char* name;
        bool grey, temperature;
        QRgb background;
    } palettes[] = {{w.sbColorScale, "scan_map_colour", false, false, qRgb(0, 0, 255)},
                    {w.sbTemperature, "scan_map_temperature", false, true, qRgb(0, 0, 0)},
                    {w.sbGrayScale, "scan_map_grey", true, false, qRgb(255, 255, 255)}};
    for (const auto& p : palettes) {
        SCOPED_TRACE(p.name);
        testkit::Click(p.button);
        EXPECT_EQ(ScalePalette().GrayDown, p.grey);
        EXPECT_EQ(ScalePalette().TemperatureDown, p.temperature);
        testkit::Pump();
        const QImage img = Picture();
        // The hole shows the background; a cell takes the colour of its value.
        const int hx = GridToPixelX(67), hy = GridToPixelY(67);
        EXPECT_EQ(img.pixel(hx, hy) & 0xFFFFFF, p.background & 0xFFFFFF);
        const int cx = GridToPixelX(32), cy = GridToPixelY(41);
        const plat::TColor expected = DbToScaleColor(Scan().Planes.At(32, 41, 1));
        EXPECT_EQ(img.pixel(cx, cy) & 0xFFFFFF, qRgb(plat::ColorRed(expected), plat::ColorGreen(expected),
                                                     plat::ColorBlue(expected)) & 0xFFFFFF);
        // The legend's top band at the right edge.
        const plat::TColor top = ValueToScaleColor(100);
        const int h = (img.height() - 70) / 100;
        const QRgb band = img.pixel(img.width() - 12, img.height() - 30 - 100 * h);
        EXPECT_EQ(band & 0xFFFFFF,
                  qRgb(plat::ColorRed(top), plat::ColorGreen(top), plat::ColorBlue(top)) & 0xFFFFFF);
        EXPECT_DOUBLE_EQ(ScanView().MapMin, -80);
        EXPECT_DOUBLE_EQ(ScanView().MapMax, 20);
        EXPECT_FALSE(testkit::GrabToPng(&w, p.name).empty());
    }
    // The palette set by another window (the 3-D viewer) is the one drawn and shown.
    testkit::Click(w.sbTemperature);
    ScalePalette().GrayDown = true;
    ScalePalette().TemperatureDown = false;
    w.DrawScanData();
    EXPECT_EQ(Picture().pixel(GridToPixelX(67), GridToPixelY(67)) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_TRUE(w.sbGrayScale->Down());
    ScalePalette().GrayDown = false;
    w.DrawScanData();
    EXPECT_TRUE(w.sbColorScale->Down());
    EXPECT_FALSE(w.sbGrayScale->Down());
}

TEST_F(ScanWindowTest, EmptyPlaneLegendReadsMinus80To0) {
    w.UpdateOptions();
    testkit::Click(w.sbMeasured);
    testkit::Pump();
    EXPECT_DOUBLE_EQ(ScanView().MapMin, -80);
    EXPECT_DOUBLE_EQ(ScanView().MapMax, 0);
    EXPECT_FALSE(testkit::GrabToPng(w.PaintScan, "scan_map_empty").empty());
}

TEST_F(ScanWindowTest, ButtonsChangeTheScaleAndRedraw) {
    w.UpdateOptions();
    FillRamp();
    for (int ix = 0; ix <= ScanGridLast; ++ix)
        for (int iy = 0; iy <= ScanGridLast; ++iy) Scan().Planes.At(ix, iy, 1) = -60 + 15.0 * ix / ScanGridLast;
    testkit::Click(w.sbMeasured);
    testkit::Click(w.sbAutoFitColor);
    EXPECT_DOUBLE_EQ(ScanView().ColorScaleGain, 100.0 / 15);
    EXPECT_NEAR(ScanView().ColorScaleOffset, 400, 1e-9);
    testkit::Click(w.sbColorPlus);
    EXPECT_NEAR(ScanView().ColorScaleOffset, 405, 1e-9);
    testkit::Click(w.sbXYScaleBig);
    EXPECT_NEAR(ScanView().ZoomX, 1.7 * 1.2, 1e-12);
    EXPECT_EQ(w.LabelZoom->Caption(), "2.0");
    const int renders = w.MapRenders();
    w.UpDownX->ClickButton(plat::UpDownButton::Next);
    EXPECT_DOUBLE_EQ(ScanView().OffsetX, 1);
    w.UpDownY->ClickButton(plat::UpDownButton::Next);
    EXPECT_DOUBLE_EQ(ScanView().OffsetY, -1);
    EXPECT_GE(w.MapRenders(), renders + 2);
    testkit::Click(w.sbMemo);
    EXPECT_EQ(LastStatus(), "Memorize measure plane");
    EXPECT_DOUBLE_EQ(Scan().Planes.At(150, 0, 14), -45);
}

TEST_F(ScanWindowTest, PointerReadoutGoesToBothStatusLines) {
    w.UpdateOptions();
    Scan().Planes.At(10, 20, 0) = -33.33;
    const int x = GridToPixelX(10), y = GridToPixelY(20);
    w.PaintScanMouseMove(x, y);
    const std::string text = "At  10( 10.00 mm), 20 (20.00 mm), dB=-33.3";
    EXPECT_EQ(LastStatus(), text);
    EXPECT_EQ(w.StatusBarScan->SimpleText(), text);
    w.PaintScanMouseDown(x, y);
    w.PaintScanMouseMove(GridToPixelX(13), y);
    EXPECT_EQ(LastStatus().substr(0, 21), "At  13( dist =3.00 mm");
    w.PaintScanMouseUp(plat::MouseButton::Left, GridToPixelX(13), y);
    EXPECT_FALSE(ScanView().ReferenceActive);
    // A click writes the value under the press point on the map.
    EXPECT_EQ(ClickValueText(Scan().Planes, x, y, false), "-33.3dB");
    EXPECT_EQ(ClickValueText(Scan().Planes, -50, y, false), "");
    w.PaintScanClick();
}

// A drag with the right button draws a current element from the grid point
// under the press to the one under the release, at the dipole altitude; it is
// listed, drawn on the map with its name, and counts as a loaded current.
TEST_F(ScanWindowTest, RightButtonDragAddsACurrentDipole) {
    w.UpdateOptions();
    const int before = Dipoles().DipoleCount();
    Scan().CurrentsLoaded = false;
    w.checkDipoleNames->SetChecked(true);
    w.PaintScanMouseDown(GridToPixelX(10), GridToPixelY(20));
    w.PaintScanMouseUp(plat::MouseButton::Right, GridToPixelX(30), GridToPixelY(20));
    EXPECT_EQ(LastStatus(), "Add current element at 10,20 -> 30,20");
    ASSERT_EQ(Dipoles().DipoleCount(), before + 1);
    const ScanDipole& d = Dipoles().Table.back();
    EXPECT_EQ(d.name, "d" + std::to_string(before + 1));
    EXPECT_NEAR(d.xb, 10 * Scan().ScanStep, 1e-12);
    EXPECT_NEAR(d.yb, 20 * Scan().ScanStep, 1e-12);
    EXPECT_NEAR(d.xh, 30 * Scan().ScanStep, 1e-12);
    EXPECT_NEAR(d.zb, Scan().DipoleAltitude, 1e-12);
    EXPECT_NEAR(d.zh, Scan().DipoleAltitude, 1e-12);
    EXPECT_DOUBLE_EQ(d.currentAmplitude, 0.001);
    EXPECT_TRUE(w.checkDipoles->Checked());
    EXPECT_TRUE(w.checkDipoles->Enabled());
    EXPECT_TRUE(Scan().CurrentsLoaded);
    // Drawn: the black line with its yellow inner line and start square, and the name.
    RecordingCanvas c;
    ScanOverlay o;
    o.Dipoles = o.DipoleNames = true;
    DrawScanOverlay(c, 600, 600, o);
    bool yellowFromStart = false, named = false;
    for (const CanvasCall& k : c.Calls) {
        if (k.Op == "MoveTo" && k.Pen == plat::clYellow && k.X1 == GridToPixelX(10) + 1 && k.Y1 == GridToPixelY(20) + 1)
            yellowFromStart = true;
        if (k.Op == "TextOut" && k.Text == d.name && k.X1 == GridToPixelX(10) && k.Y1 == GridToPixelY(20) + 5)
            named = true;
    }
    EXPECT_TRUE(yellowFromStart);
    EXPECT_TRUE(named);
    // A left-button release adds nothing.
    w.PaintScanMouseDown(GridToPixelX(1), GridToPixelY(1));
    w.PaintScanMouseUp(plat::MouseButton::Left, GridToPixelX(5), GridToPixelY(1));
    EXPECT_EQ(Dipoles().DipoleCount(), before + 1);
    w.DrawScanData();
    testkit::GrabToPng(&w, "scan_map_drawn_dipole");
}

}  // namespace

namespace {

// The refresh runs before the first showing: the map's size is already the
// one the window will show.
TEST(ScanWindowFirstOpening, RefreshScalesTheGridToTheMapBeforeShowing) {
    testkit::ScriptedUi ui;
    TFormScan fresh;
    fresh.UpdateOptions();
    const double expected = std::max(fresh.PaintScan->width(), fresh.PaintScan->height()) / 150.0;
    EXPECT_GT(fresh.PaintScan->width(), 500);
    EXPECT_DOUBLE_EQ(ScanView().ScaleX, expected);
    EXPECT_DOUBLE_EQ(ScanView().ScaleY, expected);
}

}  // namespace

namespace {

// "Add Measure" with a small XML scan, and "Save XML" with the question
// before a file is replaced and the picture beside the XML.
class ScanFilesWindowTest : public ScanWindowTest {};

TEST_F(ScanFilesWindowTest, AddMeasureReadsAScanOntoTheMap) {
    w.UpdateOptions();
    std::string points;
    for (int ix = 0; ix <= 60; ++ix)
        for (int iy = 0; iy <= 40; ++iy) {
            const double d = std::hypot(ix - 30, iy - 20);
            points += std::to_string(ix) + " " + std::to_string(iy) + " 1 " + std::to_string(-10 - d) + " 0 " +
                      std::to_string(-30 - 0.5 * d) + " 0\n";
        }
    const std::string xml = folder.Write(
        "meas.xml", "<EmissionScan><Probe><Field>Hz</Field></Probe><Data><Z0>0.003</Z0><Xstep>0.001</Xstep>"
                    "<Frequencies><Unit>MHz</Unit><List>100 300</List></Frequencies><Measurement>"
                    "<Format>ma</Format><Unit_x>mm</Unit_x><List>\n" + points + "</List></Measurement></Data>"
                    "</EmissionScan>\n");
    ui.dialogs.AnswerFile(xml, 1);
    w.EditX0->SetText("7");
    w.btnAddMeasureClick();
    EXPECT_EQ(w.Caption(), "Near field scan - meas.xml");
    EXPECT_TRUE(w.sbMeasured->Down());
    EXPECT_EQ(w.ComboDisplay->ItemIndex(), 3);
    ASSERT_EQ(w.ComboFreq->Items().Count(), 3);
    EXPECT_EQ(w.ComboFreq->Items()[2], "Max of all freqs");
    EXPECT_EQ(w.EditScanAlt->Text(), "3.00");
    EXPECT_EQ(w.EditX0->Text(), "0.00");  // where grid index 0 lies, rewritten by the read
    EXPECT_EQ(w.EditY0->Text(), "0.00");
    EXPECT_EQ(LastStatus(), "Read 2501 scan values");
    EXPECT_NE(w.MemoInfo->Text().find("XML - Read 2 scan frequencies"), std::string::npos);
    EXPECT_EQ(Scan().Planes.At(30, 20, 1), -10);
    EXPECT_EQ(ScanView().MapMax, -10);
    testkit::SelectTab(w.PageControlScan, 1);
    EXPECT_FALSE(testkit::GrabToPng(&w, "scan_measured_xml").empty());
    // The picture: cells with data are drawn, the rest shows the background.
    const QImage pic = Picture();
    EXPECT_NE(pic.pixel(GridToPixelX(30) + 1, GridToPixelY(20) + 1), pic.pixel(GridToPixelX(100), GridToPixelY(100)));
}

TEST_F(ScanFilesWindowTest, SaveXmlAsksBeforeReplacingAndPutsThePictureBeside) {
    w.UpdateOptions();
    SimulatedMaps().Computed[1] = true;  // a simulated scan of one frequency
    w.DrawScanData();
    testkit::SelectTab(w.PageControlScan, 2);
    EXPECT_FALSE(testkit::GrabToPng(w.PanelRight, "scan_save_page").empty());
    EXPECT_EQ(w.ComboFieldComponent->Text(), "Hz");
    const std::string xml = folder.Write("sim.xml", "old");
    ui.dialogs.AnswerFile(JoinPath(folder.Path(), "sim"), 1);
    ui.dialogs.AnswerMessage(IDCANCEL);
    w.sbSaveXMLClick();
    EXPECT_EQ(TestFolder::Read(xml), "old");
    EXPECT_EQ(ui.Messages(), (std::vector<std::string>{"This file already exist. Will you overwrite it?"}));

    ui.dialogs.AnswerFile(JoinPath(folder.Path(), "sim"), 1);
    ui.dialogs.AnswerMessage(IDOK);
    w.sbSaveXMLClick();
    EXPECT_NE(TestFolder::Read(xml).find("<Path>board.bmp</Path>"), std::string::npos);
    const QImage bmp(QString::fromStdString(JoinPath(folder.Path(), "board.bmp")));
    EXPECT_EQ(bmp.width(), w.PaintScan->width());
    EXPECT_EQ(LastStatus(), "Saved " + xml);
}

// An ".izm" file chosen in the main window's open dialog is read as an XML
// scan into the scan window, which is then shown.
TEST_F(ScanFilesWindowTest, IzmFileFromTheOpenDialogIsReadAndShown) {
    RegisterNearFieldWindows();
    ASSERT_TRUE(ScanFileOpener());
    const std::string izm = folder.Write(
        "probe.IZM", "<Data><Xstep>1e-3</Xstep><Frequencies><List>5e7</List></Frequencies><Measurement>"
                     "<Unit_x>mm</Unit_x><List>\n4 5 0 -33\n</List></Measurement></Data>");
    // Closes the window once its modal loop shows it (the status writer runs
    // the event loop earlier, while the file is read).
    bool shown = false;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (!w.isVisible() || !w.isModal()) return;
        shown = true;
        w.Close();
    });
    closer.start(20);
    ScanFileOpener()(izm);
    closer.stop();
    ScanFileOpener() = {};
    plat::Registry().Unregister("FormScan");
    EXPECT_TRUE(shown);
    EXPECT_EQ(w.Caption(), "Near field scan - probe.IZM");
    EXPECT_EQ(Scan().Planes.At(4, 5, 1), -33);
    EXPECT_TRUE(w.sbMeasured->Down());
}

}  // namespace
