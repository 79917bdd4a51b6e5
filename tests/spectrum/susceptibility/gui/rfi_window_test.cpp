// The "Susceptibility analysis" window: its refresh from the schematic (the
// ".fail" command, the RFI source, the schematic's control file), the
// criterion buttons and limit arrows, and "Generate Spice" on roads that name no
// sweep result file: no control file then, and the status line says why.
#include "spectrum/susceptibility/D_RFI.h"

#include "platform/window_registry.h"
#include "spectrum/fft/D_FFT.h"

#include "spectrum/rfi_bench.h"
#include "common/test_folder.h"
#include "testkit/testkit.h"

#include "schematic/schematic_lifecycle.h"
#include "spice/run/simulation_command.h"
#include "spice/run/simulator_config.h"
#include "spice/run/spice_globals.h"
#include "util/file_io.h"
#include "util/globals.h"

#include <QApplication>
#include <QFontMetrics>
#include <QScreen>
#include <gtest/gtest.h>

namespace {

// Every test works inside its own folder. SetUp makes that folder the start directory and resets
// the schematic, the Spice globals and the simulation run, so no test inherits another's state.
// The schematic path is amp.sch in that folder.
class RfiWindow : public testkit::WindowTest {
protected:
    TestFolder dir{"rfi_window"};
    std::string schematic;
    void SetUp() override {
        Util().StartDir = dir.Path();
        InitSchematicUnit();
        ResetSpiceGlobals();
        ResetSimulationRun();
        schematic = JoinPath(dir.Path(), "amp.sch");
    }
    // The hooks go back to a default-constructed set, so anything a test installed cannot reach
    // the next test.
    void TearDown() override { SimulationHooks() = SimulationCommandHooks{}; }
};

// Showing the window reads its settings from three places: a ".fail <0.8" command, the RFI bench,
// and a control file named "RFIcontrol_" plus the schematic's stem plus ".ctl".
TEST_F(RfiWindow, RefreshReadsTheSchematicAndItsControlFile) {
    DrawRfiBench(schematic, ".tran 0.05n 0.5u");
    std::int32_t err = 0;
    AddText(0, 140, ".fail <0.8", err);
    // The text just added sits at index TextCount. Marking it as a command is what lets the
    // refresh read it as the failure criterion.
    Sch().Texts[Sch().TextCount].Command = 1;
    // The three Freq rows are one tenth of a decade apart: 1e6 times 10^0.1 is about 1258925.41
    // Hz. The expectations below read this as 10 points per decade, with minimum and maximum shown
    // in MHz.
    dir.Write("RFIcontrol_amp.ctl", "FreqNumDec(3;10)\r\nFreq(1000000;a1.txt)\r\nFreq(1258925.41179417;a2.txt)\r\n"
                                     "Freq(1584893.19246111;a3.txt)\r\n");
    TFormRFI form;
    form.UpdateOptions();
    form.Show();
    EXPECT_EQ(form.Left(), 20);
    EXPECT_EQ(Spice().RfiSweepMode, "Auto");
    EXPECT_FALSE(form.TabManual->TabVisible());
    EXPECT_EQ(form.PageControlAnalysis->ActivePage(), form.TabAuto);
    // "<0.8" selects the lower-limit criterion and gives the 0.800 shown in EditVrfi.
    EXPECT_EQ(Susceptibility().FailCriterion, fcLowerLimit);
    EXPECT_TRUE(form.sbMaskDown->Down());
    EXPECT_EQ(form.EditVrfi->Text(), "0.800");
    EXPECT_EQ(form.EditAfterTime->Text(), "10.000");
    EXPECT_TRUE(Susceptibility().RfiPresent);
    EXPECT_TRUE(Susceptibility().CouplerPresent);
    EXPECT_EQ(form.EditFreqRfi->Text(), "100.00");
    EXPECT_EQ(form.EditDurationRfi->Text(), "10");
    EXPECT_EQ(form.EditSimuFile->Text(), JoinPath(dir.Path(), "RFIcontrol_amp.ctl"));
    EXPECT_EQ(form.EditFreqMin->Text(), "1");
    EXPECT_EQ(form.EditFreqMax->Text(), "1.58489319246111");
    EXPECT_EQ(form.EditFreqStep->Text(), "10");
    EXPECT_EQ(form.RadioGroupFreqStep->ItemIndex(), 1);
    EXPECT_EQ(form.LabelStep->Caption(), "Pts per decade");
    EXPECT_EQ(Spice().RfiFreqs.size(), 3u);

    // The criterion buttons show their rows and say what they do.
    testkit::Click(form.sbPattern);
    // With the mask-file criterion, the mask row is shown and the voltage field is hidden. The
    // status line explains the criterion.
    EXPECT_EQ(Susceptibility().FailCriterion, fcMaskFile);
    EXPECT_TRUE(form.sbMask->isVisible());
    EXPECT_TRUE(form.EditPatternFile->isVisible());
    EXPECT_FALSE(form.EditVrfi->isVisible());
    EXPECT_EQ(ui.status.back().second, "Power will be extracted at the time when the voltage goes outside a predefined mask");
    testkit::Click(form.sbMaskUpLow);
    EXPECT_TRUE(form.EditVrfi->isVisible());
    EXPECT_TRUE(form.EditVrfi2->isVisible());
    EXPECT_FALSE(form.sbMask->isVisible());
    testkit::Click(form.sbVoltageUp);
    // The up arrow moves the first limit from 0.800 to 0.85 and also stores it in UpperVoltLimit.
    EXPECT_EQ(form.EditVrfi->Text(), "0.85");
    EXPECT_DOUBLE_EQ(Susceptibility().UpperVoltLimit, 0.85);
    testkit::Click(form.sbVoltageDown2);
    EXPECT_EQ(form.EditVrfi2->Text(), "0.75");
    EXPECT_FALSE(testkit::GrabToPng(&form, "rfi_window_refreshed").empty());
}

// The window's whole title fits beside the title bar's buttons, its controls
// lie apart inside it, and it opens beside the FFT window rather than over the
// y axis of its plot, inside the screen.
TEST_F(RfiWindow, WholeTitleAndTheFftPlotsAxisLeftFree) {
    TFormFFT fft;
    // The FFT window is registered under "FormFFT" so that the RFI window's placement can find it.
    // Forget clears the entry at scope exit, including an early return from a failed assertion, so
    // the registry never keeps a pointer to the destroyed form.
    plat::Registry().Set("FormFFT", &fft);
    struct Forget {
        ~Forget() { plat::Registry().Set("FormFFT", nullptr); }
    } forget;
    fft.move(0, 0);
    fft.Show();
    TFormRFI form;
    form.UpdateOptions();
    form.Show();
    testkit::Pump();

    QFont title = QApplication::font();
    title.setBold(true);
    // The bold title's width plus 120 pixels leaves room for the title bar's buttons.
    EXPECT_GE(form.width(), QFontMetrics(title).horizontalAdvance(QString::fromStdString(form.Caption())) + 120);
    std::vector<QRect> placed;
    // Only visible direct children are checked. Each must lie inside the client area and must not
    // overlap any child checked before it.
    for (QWidget* c : form.ClientArea()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (!c->isVisible()) continue;
        EXPECT_TRUE(form.ClientArea()->rect().contains(c->geometry())) << c->objectName().toStdString();
        for (const QRect& other : placed)
            EXPECT_FALSE(other.intersects(c->geometry())) << c->objectName().toStdString();
        placed.push_back(c->geometry());
    }
    // The axis is taken as the leftmost 100 pixels of the FFT plot, in screen coordinates.
    const QRect axis(fft.PaintFFT->mapToGlobal(QPoint(0, 0)), QSize(100, fft.PaintFFT->height()));
    EXPECT_FALSE(form.frameGeometry().intersects(axis));
    EXPECT_TRUE(form.screen()->availableGeometry().contains(form.frameGeometry()))
        << form.frameGeometry().x() << "," << form.frameGeometry().y() << " " << form.frameGeometry().width() << "x"
        << form.frameGeometry().height() << " in " << form.screen()->availableGeometry().width() << "x"
        << form.screen()->availableGeometry().height();
    EXPECT_FALSE(testkit::GrabToPng(&form, "rfi_window_two_columns").empty());
}

TEST_F(RfiWindow, NoControlFileWithoutSweepResultFilesOfThisRun) {
    const std::string ctl = JoinPath(dir.Path(), "RFIcontrol_amp.ctl");
    // A lone RFI source: the floating-node check stops the road.
    rc::CopySymbolLibrary();
    std::filesystem::copy_file(std::filesystem::path(RUDEVI_SOURCE_DIR) / "data" / "IEEE" / "rfi.sym",
                               std::filesystem::path(dir.Path()) / "IEEE" / "rfi.sym");
    rc::Put(skRfi, 0, 0);
    Sch().CurrentFileName = schematic;
    SimSettings() = {SimNgspice, "", "", "ngspice", lmBatch};
    TFormRFI form;
    form.UpdateOptions();
    // A sweep file name left over from an earlier run must not be taken as a result of this run.
    Spice().RfiSweepFileName = "sweep_RFI_amp10.txt";  // left by an earlier run
    testkit::Click(form.sbSpiceRfi);
    ASSERT_EQ(ui.Messages().size(), 1u);
    EXPECT_EQ(ui.Messages()[0].rfind("Warning: Floating Node(s)", 0), 0u);
    EXPECT_EQ(ui.status.back().second,
              "The simulation stopped before its netlist was written: no control file written.");
    EXPECT_FALSE(FileExists(ctl));

    // LTspice: the netlist is written, but it has no sweep script naming result files.
    ClearSchematic();
    // After clearing, the full bench is drawn again. LTspice writes amp.cir, but the netlist names
    // no result files.
    DrawRfiBench(schematic, ".tran 0.05n 0.5u");
    SimSettings() = {SimLTSpice, "", "", "", lmBatch};
    form.UpdateOptions();
    Spice().RfiSweepFileName = "sweep_RFI_amp10.txt";
    testkit::Click(form.sbSpiceRfi);
    EXPECT_TRUE(FileExists(JoinPath(dir.Path(), "amp.cir")));
    EXPECT_EQ(ui.status.back().second, "The netlist names no sweep result files: no control file written.");
    EXPECT_FALSE(FileExists(ctl));
    // The control file field is emptied as well.
    EXPECT_EQ(form.EditSimuFile->Text(), "");
}

// Fields that do not read are refused by name before anything is written: the
// control file and result file of the last run stay, no netlist is written.
TEST_F(RfiWindow, FieldsThatDoNotReadAreRefusedByNameKeepingTheLastRun) {
    DrawRfiBench(schematic, ".tran 0.05n 0.5u");
    // The simulator path points at a file that the test folder does not hold.
    SimSettings() = {SimNgspice, JoinPath(dir.Path(), "no-ngspice"), "", "ngspice", lmBatch};
    const std::string ctl = dir.Write("RFIcontrol_amp.ctl", "FreqNumber(1)\r\nFreq(1000000;sweep_RFI_amp1.txt)\r\n");
    const std::string result = dir.Write("sweep_RFI_amp1.txt", "the last run\n");
    // The control file's text is kept so that each case can check that it is unchanged.
    const std::string ctlText = ReadTextFile(ctl);
    TFormRFI form;
    const struct {
        // A pointer to member lets each case choose which field of the same form to spoil.
        plat::Edit* TFormRFI::*edit;
        const char* text;
        bool log;
        const char* named;
    } cases[] = {
        {&TFormRFI::EditFreqMin, "abc", false, "\"Freq Min (MHz)\""},
        {&TFormRFI::EditFreqMin, "200", true, "\"Freq Max (MHz)\""},  // 200 above the maximum of 100
        {&TFormRFI::EditFreqMax, "1e3", false, "\"Freq Max (MHz)\" needs a plain decimal number"},
        {&TFormRFI::EditFreqStep, "0", false, "\"Pts number\""},
        {&TFormRFI::EditFreqStep, "2.5", true, "\"Pts per decade\""},
        {&TFormRFI::EditAmplMax, "x", false, "\"Ampl Max (V)\""},
        {&TFormRFI::EditAmplMin, "20", false, "\"Ampl Min (V)\" (20) lies above the field \"Ampl Max (V)\""},
        {&TFormRFI::EditAmplMin, "-3", false, "\"Ampl Min (V)\" needs a number of 0 or more"},
        {&TFormRFI::EditDurationRfi, "", false, "\"Simulation length (us)\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.named);
        // Before each case the fields are reset to 1, 100 and 10, linear or per-decade stepping is
        // chosen, and then a single field is given the bad text.
        form.UpdateOptions();
        form.EditFreqMin->SetText("1");
        form.EditFreqMax->SetText("100");
        form.EditFreqStep->SetText("10");
        form.RadioGroupFreqStep->SetItemIndex(c.log ? 1 : 0);
        (form.*c.edit)->SetText(c.text);
        const std::size_t shown = ui.Messages().size();
        testkit::Click(form.sbSpiceRfi);
        // Each refused click shows exactly one message, and that message must name the field.
        ASSERT_EQ(ui.Messages().size(), shown + 1);
        EXPECT_NE(ui.Messages().back().find(c.named), std::string::npos) << ui.Messages().back();
        // After a refusal, the last run's control and result files are unchanged, no netlist
        // exists, and the form still names the old control file.
        EXPECT_EQ(ReadTextFile(ctl), ctlText);
        EXPECT_EQ(ReadTextFile(result), "the last run\n");
        EXPECT_FALSE(FileExists(JoinPath(dir.Path(), "amp.cir")));
        EXPECT_EQ(form.EditSimuFile->Text(), ctl);
    }
}

}  // namespace
