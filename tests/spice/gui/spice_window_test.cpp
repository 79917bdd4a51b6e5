// The "Generate Spice File" window, refreshed and driven as the simulation
// command and a user drive it.
#include "util/clock.h"
#include "spice_window_fixture.h"

#include "schematic/messages.h"
#include "schematic/symbol_kinds.h"
#include "schematic/technology.h"
#include "spice/D_Spice.h"
#include "spice/netlist/netlist_options.h"
#include "spice/netlist/netlist_writer.h"

#include <functional>
#include <iterator>

using testkit::Click;

namespace {

// Adds a fresh technology, a fixed clock text and Ngspice as the simulator to the netlist-tool
// fixture; TearDown also clears the schematic hooks so callbacks set by one test do not reach the
// next.
class SpiceWindow : public SpiceWindowTest {
protected:
    void SetUp() override {
        SpiceWindowTest::SetUp();
        ResetTechnology();
        // The clock returns this fixed text, so any date the code writes is the same on every run.
        SetNowDateTimeSource([] { return std::string("01/02/2024 10:20:30"); });
        SimSettings().SimulatorName = "Ngspice";
    }
    void TearDown() override {
        SchHooks() = SchematicHooks{};
        ResetTechnology();
        SpiceWindowTest::TearDown();
    }
    // Each text goes 10 units below the previous one: the first at y 0, the second at y 10.
    static void Text(const std::string& text) {
        std::int32_t err = 0;
        AddText(0, Sch().TextCount * 10, text, err);
    }
    // AddSymbol appends, so index SymbolCount is the symbol just added. Props 1, 1 and 0 on pin
    // node 1 give the netlist line "V1 1 0 DC 1 AC 1 0" checked below.
    static void Source(const std::string& name, int node) {
        std::int32_t err = 0;
        AddSymbol(name, err);
        PlacedSymbol& s = Sch().Symbols[Sch().SymbolCount];
        s.Kind = skVoltageSource;
        AddPin(Sch().SymbolCount, 0, 0, '?', "p", err);
        s.Pins[1].Node = node;
        s.Props[1] = "1";
        s.Props[2] = "1";
        s.Props[3] = "0";
    }
};

TEST_F(SpiceWindow, RefreshFromCommandTextsThenRunsAsTheSimulationCommand) {
    // Before any refresh the window shows its built-in defaults.
    TFormSpice form;
    EXPECT_EQ(form.Caption(), "Generate Spice File");
    EXPECT_EQ(form.Width(), 1000);
    EXPECT_EQ(form.EditOutFile->Text(), "out.txt");
    EXPECT_EQ(form.ComboAnalysis->Text(), ".TRAN 0.1ns 500ns");

    // The blank in the schematic name becomes an underscore in the result file ("my_amp.txt") but
    // stays in the netlist name ("my amp.cir").
    Sch().CurrentFileName = Dir() + "/my amp.sch";
    Text(".tran 1n 100n");
    Text(".temp 40");
    Text(".vdd 3.3");
    Text(".options reltol=1e-4");
    Source("V1", 1);
    std::string fftFile;
    form.OnRefresh = [&](const std::string& file, bool) { fftFile = file; };
    // The refresh reads the command texts: ".tran" fills the analysis, ".temp 40" shows as
    // "40.00", ".vdd 3.3" as "3.30V", and the ".options" line fills its combo.
    form.UpdateOptions(0);
    EXPECT_EQ(form.TabSpice->Caption(), "Ngspice");
    EXPECT_EQ(form.LabelVdd->Caption(), "Supply VDD:3.30V");
    EXPECT_EQ(form.ComboAnalysis->Text(), ".tran 1n 100n");
    EXPECT_EQ(form.ComboOpt->Text(), ".options reltol=1e-4");
    EXPECT_EQ(form.EditTemp->Text(), "40.00");
    EXPECT_EQ(form.EditOutFile->Text(), Dir() + "/my_amp.txt");
    EXPECT_EQ(fftFile, Dir() + "/my_amp.txt");
    EXPECT_EQ(Spice().NetlistName, Dir() + "/my amp.cir");

    // The simulation command writes, then the window shows the run.
    const NetlistResult r = WriteSpiceNetlist(1);
    form.ShowRun(r, 1);
    form.Show();
    EXPECT_EQ(form.RichSpice->Text(), r.Text);
    const std::vector<std::string> lines = SplitTextLines(ReadBytes(Dir() + "/my amp.cir"));
    EXPECT_NE(std::find(lines.begin(), lines.end(), "V1 1 0 DC 1 AC 1 0"), lines.end());
    // The temperature reaches the netlist in the same two-decimal form shown in the field.
    EXPECT_NE(std::find(lines.begin(), lines.end(), ".TEMP 40.00"), lines.end());
    EXPECT_EQ(lines.back(), ".END");
    ASSERT_FALSE(testkit::GrabToPng(&form, "spice_window").empty());
}

// What the user changes counts for "Update SPICE file", which writes into the
// working folder under a SPICE-safe name.
// The window is made when first opened, which may be after a run has set the
// analysis and the result file: it shows them and leaves them as they are. A
// fresh run state shows the start state.
TEST_F(SpiceWindow, MadeAfterARunItShowsAndKeepsTheRunsOptions) {
    {
        // Scoped, so this window is destroyed before the run state is changed and the second
        // window is made.
        TFormSpice fresh;
        EXPECT_EQ(Spice().Options.Analysis, AnalysisItems[0]);
        EXPECT_EQ(Spice().Options.OutFile, "out.txt");
        EXPECT_EQ(fresh.ComboAnalysis->Text(), AnalysisItems[0]);
    }
    // The run state is set before the window is built, so the constructor has to show these values
    // and leave them unchanged.
    Spice().Options.Analysis = ".AC DEC 10 1MEG 1G";
    Spice().Options.OutFile = "/work/amp.txt";
    TFormSpice form;
    EXPECT_EQ(Spice().Options.Analysis, ".AC DEC 10 1MEG 1G");
    EXPECT_EQ(Spice().Options.OutFile, "/work/amp.txt");
    EXPECT_EQ(form.ComboAnalysis->Text(), ".AC DEC 10 1MEG 1G");
    EXPECT_EQ(form.EditOutFile->Text(), "/work/amp.txt");
}

TEST_F(SpiceWindow, UserChoicesAndUpdate) {
    TFormSpice form;
    Sch().CurrentFileName = "/elsewhere/my amp.sch";
    form.UpdateOptions(0);
    form.Show();
    // Item 5 of the analysis list is the AC sweep checked next.
    testkit::SelectComboItem(form.ComboAnalysis, 5);
    EXPECT_EQ(Spice().Options.Analysis, ".AC DEC 10 1MEG 1G");
    // Dump starts checked: one click turns it off and disables the output file field.
    Click(form.CheckDump);
    EXPECT_FALSE(form.EditOutFile->Enabled());
    EXPECT_FALSE(Spice().Options.Dump);
    Click(form.CheckCircuit);
    // The file goes into the working folder, not the schematic's folder, with the blank replaced:
    // "my_amp.cir".
    Click(form.sbToSpice);
    const std::string text = ReadBytes(Dir() + "/my_amp.cir");
    const std::vector<std::string> lines = SplitTextLines(text);
    EXPECT_NE(std::find(lines.begin(), lines.end(), ".AC DEC 10 1MEG 1G"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "* Node list"), lines.end());
    EXPECT_EQ(std::find(lines.begin(), lines.end(), "set nobreak"), lines.end());
    EXPECT_EQ(form.RichSpice->Text(), text);
    // The status line names only the file, not its folder.
    EXPECT_EQ(ui.status.back().second, "File \"my_amp.cir\" created");

    // LTspice: the transient correction shows in the window.
    SimSettings().SimulatorName = "LTSPICE";
    // Under LTspice, item 2 is rewritten on update, and the corrected analysis replaces the combo
    // text.
    testkit::SelectComboItem(form.ComboAnalysis, 2);
    Click(form.sbToSpice);
    EXPECT_EQ(form.ComboAnalysis->Text(), ".TRAN 1ns 10U  0 1ns");
}

// A temperature that is no number never reaches a netlist: "Update SPICE file"
// says why and writes nothing.
TEST_F(SpiceWindow, UpdateRefusesATemperatureThatIsNoNumber) {
    TFormSpice form;
    Sch().CurrentFileName = "/elsewhere/hot.sch";
    form.UpdateOptions(0);
    form.Show();
    const std::string netlist = Dir() + "/hot.cir";
    // Plain text, a number followed by text, and an out-of-range number are all refused with the
    // same kind of message.
    for (const char* bad : {"abc", "25 abc", "-300"}) {
        SCOPED_TRACE(bad);
        testkit::ReplaceText(form.EditTemp, bad);
        Click(form.sbToSpice);
        ASSERT_FALSE(ui.Messages().empty());
        EXPECT_EQ(ui.Messages().back(), TemperatureFault(bad));
        EXPECT_EQ(ui.Messages().back().rfind("The temperature \"" + std::string(bad) + "\" is ", 0), 0u);
        // Nothing is written for any refused value, so the netlist appears only after the valid
        // value below.
        EXPECT_FALSE(FileExists(netlist));
    }
    testkit::ReplaceText(form.EditTemp, "30");
    Click(form.sbToSpice);
    const std::vector<std::string> lines = SplitTextLines(ReadBytes(netlist));
    // A typed temperature goes into the netlist as typed ("30"), not reformatted as after a
    // refresh ("40.00").
    EXPECT_NE(std::find(lines.begin(), lines.end(), ".TEMP 30"), lines.end());
}

TEST_F(SpiceWindow, BottomRowAndClose) {
    TFormSpice form;
    Sch().CurrentFileName = "/w/a b.sch";
    form.UpdateOptions(0);
    std::vector<std::string> opened;
    form.ShowTimeWindow = [&](const std::string& file) { opened.push_back("time " + file); };
    form.ShowImpedanceWindow = [&] { opened.push_back("impedance"); };
    form.Show();
    // The time window gets the ".txt" result under Ngspice, the ".raw" result under LTspice, and
    // an empty name for any other simulator.
    Click(form.sbTime);
    SimSettings().SimulatorName = "LTSPICE";
    Click(form.sbTime);
    SimSettings().SimulatorName = "other";
    Click(form.sbTime);
    Click(form.sbImpedance);
    // No emission window is connected, so this click records nothing.
    Click(form.sbfft);  // not connected: nothing
    EXPECT_EQ(opened, (std::vector<std::string>{"time /w/a_b.txt", "time /w/a_b.raw", "time ", "impedance"}));

    // Closing gives the current file name back its value at the refresh.
    Sch().CurrentFileName = "/w/changed.sch";
    // Closing puts back the file name saved at the last UpdateOptions, so the later change to
    // "/w/changed.sch" is lost.
    Click(form.sbOk);
    EXPECT_FALSE(form.Visible());
    EXPECT_EQ(Sch().CurrentFileName, "/w/a b.sch");
}

TEST_F(SpiceWindow, ResultButtonsEnabledOnlyWithTheirWindows) {
    TFormSpice form;
    // Each result button paired with the assignment that connects its window callback.
    const struct {
        plat::SpeedButton* button;
        std::function<void()> connect;
    } row[] = {
        {form.sbfft, [&] { form.ShowEmissionWindow = [] {}; }},
        {form.sbScan, [&] { form.ShowNearFieldScan = [] {}; }},
        {form.sbDbm, [&] { form.ShowSusceptibility = [] {}; }},
        {form.sbTime, [&] { form.ShowTimeWindow = [](const std::string&) {}; }},
        {form.sbImpedance, [&] { form.ShowImpedanceWindow = [] {}; }},
        {form.sbSParam, [&] { form.ShowSParameters = [] {}; }},
    };
    form.Show();
    // With no callback connected, every result button is disabled, while OK and "Update SPICE
    // file" stay enabled.
    for (const auto& r : row) EXPECT_FALSE(r.button->Enabled()) << r.button->Caption();
    EXPECT_TRUE(form.sbOk->Enabled());
    EXPECT_TRUE(form.sbToSpice->Enabled());
    EXPECT_FALSE(testkit::GrabToPng(&form, "spice_window_buttons").empty());
    form.Hide();
    // Each connection enables its own button at the next showing, and only that one.
    for (size_t i = 0; i < std::size(row); ++i) {
        row[i].connect();
        form.Show();
        for (size_t j = 0; j < std::size(row); ++j)
            EXPECT_EQ(row[j].button->Enabled(), j <= i) << i << " " << row[j].button->Caption();
        form.Hide();
    }
}

TEST_F(SpiceWindow, LibrarySquareColours) {
    TFormSpice form;
    form.Show();
    // Another value keeps the brush, which is the box's own colour when it paints.
    for (const auto& [status, colour] : std::vector<std::pair<int, plat::TColor>>{
             {-1, plat::clRed}, {0, plat::clWhite}, {1, plat::clGreen}, {7, form.PaintFileError->Color()}}) {
        NetlistResult last;
        last.LibraryStatus = status;
        // The paint handler reads the kept result, so it must be stored before the repaint.
        KeepLastNetlistResult(last);
        form.PaintFileError->Repaint();
        EXPECT_EQ(form.PaintFileError->Picture().Canvas().Pixel(5, 5), colour) << status;
    }
}

}  // namespace
