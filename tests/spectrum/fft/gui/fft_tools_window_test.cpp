// The tools of the "Fast Fourier Transform" window through its controls, in the
// impedance mode of an AC listing: "Plot Z(f)" of 10 pF, a memory, a read-out
// that sets the value, saving with the overwrite question, inserting the
// capacitor into the schematic, the page "Parametric" and copying the memo;
// the plot grabbed to a PNG.
#include "common/test_folder.h"
#include "testkit/testkit.h"

#include "spice/rc_schematic.h"
#include "platform/clipboard.h"
#include "platform/window_registry.h"
#include "schematic/schematic_lifecycle.h"
#include "schematic/tables.h"
#include "spectrum/fft/D_FFT.h"
#include "spectrum/fft/D_FFTTools.h"
#include "spice/run/simulator_config.h"
#include "viewers/D_DDP.h"
#include "util/globals.h"

#include <QTextCursor>
#include <QTimer>

#include <cmath>
#include <numbers>

namespace {

const std::string ZListing =
    "fft tools test\nAC Analysis  Sun Dec 13 22:00:00  2026\n"
    "--------------------------------------------------------------------------------\n"
    "Index   frequency       mag(v(1)/i(vz))\n"
    "--------------------------------------------------------------------------------\n"
    "0\t1.220703e+06\t1.000000e+03\t\n1\t2.441406e+06\t5.000000e+02\t\n2\t1.000000e+07\t2.500000e+01\t\n";

class FftToolsWindowTest : public testkit::WindowTest {
protected:
    void SetUp() override {
        Util().StartDir = folder.Path();
        InitSchematicUnit();
        plat::SetClipboardBackend(&clipboard);
        w.resize(1200, 760);
        w.Show();
    }
    void TearDown() override { plat::SetClipboardBackend(nullptr); }
    TestFolder folder{"rudevi_fft_tools_"};
    plat::RecordingClipboardBackend clipboard;
    TFormFFT w;
};

TEST_F(FftToolsWindowTest, ImpedanceOfTenPicofaradsPlottedSavedAndInserted) {
    folder.Write("rc.txt", ZListing);
    Sch().CurrentFileName = folder.Path() + "/rc.sch";
    w.displayMode = modeZ;
    w.UpdateOptions(0);
    FftToolControls& t = w.Tools();
    testkit::SelectTab(w.PageMode, w.TabZ->PageIndex());

    EXPECT_FALSE(t.sbGenerate->Enabled());
    testkit::Click(t.CheckRLC);
    ASSERT_TRUE(t.sbGenerate->Enabled());
    EXPECT_TRUE(w.CheckMemo2->Checked());
    testkit::SelectComboItem(t.ComboRLC, 2);
    EXPECT_EQ(t.EditValue->Text(), "10p");
    testkit::Click(t.sbGenerate);
    const FftData& d = w.Data();
    for (int i = 1; i <= FftBinLast; i *= 2) {
        const double f = i * d.freqBase * 1e6;
        EXPECT_NEAR(d.energy[3][i], 1 / (2 * std::numbers::pi * f * 10e-12), 1e-9 * d.energy[3][i]) << i;
    }
    EXPECT_EQ(w.ComboEnvelop->Items()[3], "Z(f) of C 10p");

    // Memory "1" takes the simulated impedance (the simulation box made it the
    // active curve).
    testkit::Click(w.CheckSimu);
    testkit::Click(w.CheckSimu);
    ASSERT_EQ(d.activePlane, 0);
    testkit::Click(w.sbMemo);
    EXPECT_EQ(d.energy[2][1], 1000);
    EXPECT_TRUE(w.CheckMemo->Checked());
    EXPECT_EQ(w.ComboEnvelop->Items()[2], w.ComboEnvelop->Items()[0]);

    // A click on the plot reads the impedance and makes it the capacitor's value.
    t.PaintFFTMouseDown(300, 200);
    t.PaintFFTMouseUp(300, 200);
    ASSERT_EQ(w.MemoMisc->Lines().Count(), 1);
    EXPECT_NE(w.MemoMisc->Lines()[0].find(" ohm, f="), std::string::npos);
    EXPECT_EQ(t.EditValue->Text().back(), 'p');

    // Save, then save again over the file: asked, and cancelled.
    const std::string tab = folder.Path() + "/z.tab";
    ui.dialogs.AnswerFile(tab, 3);
    testkit::Click(t.sbSaveMeas);
    const std::string saved = TestFolder::Read(tab);
    EXPECT_NE(saved.find("Freq (Hz)  Impedance(Ohm)  Measurement"), std::string::npos) << saved;
    EXPECT_NE(saved.find("\n1220703.125\t1000\t1000\t"), std::string::npos) << saved;
    ui.dialogs.AnswerFile(tab, 3);
    ui.dialogs.AnswerMessage(IDCANCEL);
    w.CheckMemo2->SetChecked(false);
    testkit::Click(t.sbSaveMeas);
    EXPECT_EQ(ui.Messages().back(), "This file already exist. Will you overwrite it?");
    EXPECT_EQ(TestFolder::Read(tab), saved);

    // On the page "Misc" the memo's read-outs are saved instead.
    testkit::SelectTab(w.PageControl, w.TabMisc->PageIndex());
    ui.dialogs.AnswerFile(folder.Path() + "/readouts.tab", 3);
    testkit::Click(t.sbSaveMeas);
    const std::string readouts = TestFolder::Read(folder.Path() + "/readouts.tab");
    EXPECT_NE(readouts.find("Measurement\n" + w.MemoMisc->Lines()[0] + "\n"), std::string::npos) << readouts;
    testkit::SelectTab(w.PageControl, w.TabParameters->PageIndex());

    // The capacitor enters the schematic with its value and a unique name.
    rc::CopySymbolLibrary();
    t.EditValue->SetText("10p");
    Sch().SchematicModified = false;
    testkit::Click(t.sbInsert);
    ASSERT_GE(Sch().SymbolCount, 1);
    const PlacedSymbol& c = Sch().Symbols[Sch().SymbolCount];
    EXPECT_EQ(c.Kind, skCapacitor);
    EXPECT_EQ(c.Props[1], "10p");
    EXPECT_EQ(c.SymbolName, "C1");
    EXPECT_TRUE(Sch().SchematicModified);

    // The page "Parametric" lists it; "x 2" doubles the value.
    t.FillParamList();
    ASSERT_EQ(t.ComboParam->Items().Count(), 2);
    EXPECT_EQ(t.ComboParam->Items()[1], "C1");
    EXPECT_EQ(t.EditParamVal->Text(), "10p");
    testkit::Click(t.sbParamUp);
    EXPECT_EQ(t.EditParamVal->Text(), "2.0000E-11");

    // A key in the memo copies its selection.
    w.MemoMisc->selectAll();
    char key = 'c';
    w.MemoMisc->OnKeyPress(key);
    EXPECT_EQ(clipboard.Text(), w.MemoMisc->Lines()[0]);

    // The picture: the listing, its memory and Z(f) of 10 pF on a logarithmic
    // frequency axis, falling 20 dB a decade.
    w.sbLinX->SetDown(false);
    w.AxisSettings().linearX = false;
    w.AxisSettings().freqStart = 1;
    w.AxisSettings().freqStop = 5000;
    w.CheckMemo2->SetChecked(true);
    t.EditValue->SetText("10p");
    testkit::Click(t.sbGenerate);
    const std::string png = testkit::GrabToPng(&w, "fft_tools_impedance");
    EXPECT_FALSE(png.empty());
}

TEST_F(FftToolsWindowTest, ScaleColourAndMemoryButtonsActOnTheWindow) {
    FftToolControls& t = w.Tools();
    FftData& d = w.Data();
    for (plat::TabSheet* page : {w.TabDisplay, w.TabTime}) {
        w.PageControl->SetActivePage(page);
        EXPECT_FALSE(testkit::GrabToPng(&w, "fft_tools_page_" + page->Caption()).empty());
    }
    const double energy = d.scaleEnergy;
    testkit::Click(t.sbScaleUp);
    EXPECT_DOUBLE_EQ(d.scaleEnergy, energy * 1.4);
    // "Y Axis Lin" up: the logarithmic level axis from the level start to 100.
    w.sbLinY->SetDown(true);
    testkit::Click(w.sbLinY);
    EXPECT_FALSE(d.planeLinearY[0]);
    EXPECT_EQ(w.AxisSettings().yMax, 100);
    // "X Axis Lin" up: a logarithmic frequency axis, the envelope's points per decade.
    ASSERT_TRUE(w.sbLinX->Down());
    testkit::Click(w.sbLinX);
    EXPECT_FALSE(w.AxisSettings().linearX);
    EXPECT_EQ(t.LabelPtperDecade->Caption(), "Points per decade :");
    testkit::Click(w.sbLinX);
    EXPECT_TRUE(w.AxisSettings().linearX);
    EXPECT_EQ(t.LabelPtperDecade->Caption(), "Number of points :");

    // "Manual Fit" refuses a range that does not read, naming the field in the
    // status; the ranges drawn stay and the edits show them.
    const double t0 = w.View().timeMin, t1 = w.View().timeMax, y0 = w.AxisSettings().yMin;
    for (const auto& [edit, text] : {std::pair{w.EditXStart, "10n"}, std::pair{w.EditXStop, "nan"},
                                     std::pair{w.EditYStart, "0"}, std::pair{w.EditYStop, "5"}})
        edit->SetText(text);
    testkit::Click(t.sbManualFit);
    EXPECT_EQ(w.StatusFFT->PanelText(1), "The field \"X stop\" needs a number: \"nan\" is not one.");
    EXPECT_EQ(w.View().timeMin, t0);
    EXPECT_EQ(w.View().timeMax, t1);
    EXPECT_EQ(w.AxisSettings().yMin, y0);
    EXPECT_NE(w.EditXStop->Text(), "nan");

    // A colour chosen replaces the curve's; a cancelled dialog keeps it.
    ui.dialogs.AnswerColor(0x123456);
    testkit::Click(t.sbColor[2]);
    EXPECT_EQ(w.View().curveColors[2], 0x123456u);
    const TColor before = w.View().curveColors[1];
    testkit::Click(t.sbColor[1]);
    EXPECT_EQ(w.View().curveColors[1], before);

    // The measure into memory 2, with its name and box.
    d.energy[1][5] = 0.5;
    w.ComboEnvelop->Items().Put(1, "Meas. x.tab");
    testkit::Click(t.sbMeasureToMemo2);
    EXPECT_EQ(d.energy[3][5], 0.5);
    EXPECT_EQ(w.ComboEnvelop->Items()[3], "Meas. x.tab");
    EXPECT_TRUE(w.CheckMemo2->Checked());
    EXPECT_EQ(d.activePlane, 3);
    EXPECT_EQ(t.sbSimuToMemo1->Hint(), "Memorize Spectrum");

    // A click on the page "Freq" reads the row's bin into the status line.
    d.energy[0][2] = 0.001;
    w.StringFFT->SetRowCount(4);
    bool select = true;
    w.StringFFT->OnSelectCell(0, 2, select);
    ASSERT_FALSE(ui.status.empty());
    EXPECT_EQ(ui.status.back().second.rfind("Click at ", 0), 0u) << ui.status.back().second;
    EXPECT_NE(ui.status.back().second.find(" MHz, V=1.000 mV (60.0 dBuV)"), std::string::npos);
}

// "Signal Analysis" opens the transient window on the simulation file; "V(t)"
// closes this window first and takes the schematic's result file.
TEST_F(FftToolsWindowTest, JumpsOpenTheTransientWindowOnTheirFile) {
    TFormDDP ddp;
    plat::Registry().Set("FormDDP", &ddp);
    SimSettings().SimulatorName = SimNgspice;
    Sch().CurrentFileName = folder.Path() + "/rc.sch";
    w.EditFile->SetText(folder.Path() + "/other.txt");
    std::string listing = "  rc\n  Transient Analysis\n----\nIndex   time            v(1)            \n----\n";
    for (int i = 0; i <= 10; ++i) listing += std::to_string(i) + "\t" + std::to_string(i) + "e-9\t1\t\n";
    for (const std::string& f : {folder.Path() + "/other.txt", TransientResultFile()})
        if (!f.empty()) folder.Write(f.substr(f.rfind('/') + 1), listing);
    ASSERT_FALSE(TransientResultFile().empty());
    const std::pair<plat::SpeedButton*, std::string> cases[] = {
        {w.Tools().sbDDP, folder.Path() + "/other.txt"},
        {w.sbVofT, TransientResultFile()},
    };
    for (const auto& [button, file] : cases) {
        w.Show();
        std::string shown;
        bool fftVisible = true;
        QTimer poll;
        poll.setInterval(20);
        QObject::connect(&poll, &QTimer::timeout, &ddp, [&] {
            if (!ddp.Visible()) return;
            poll.stop();
            shown = ddp.EditDataSimu->Text();
            fftVisible = w.Visible();
            testkit::Click(ddp.sbClose);
        });
        poll.start();
        button->SetEnabled(true);
        testkit::Click(button);
        EXPECT_EQ(shown, file) << button->Caption();
        EXPECT_EQ(fftVisible, button == w.Tools().sbDDP) << button->Caption();
    }
    plat::Registry().Set("FormDDP", nullptr);
}

}  // namespace
