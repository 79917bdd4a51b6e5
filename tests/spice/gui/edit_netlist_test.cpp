// The netlist editor: templates appended from the combo boxes, save with its
// overwrite question, the simulator run through a real process start, close.
#include "spice_window_fixture.h"

#include "spice/D_EditNetlist.h"
#include "spice/run/simulation_command.h"

#include "platform/process.h"

#include <QTextCursor>
#include <sys/stat.h>

using testkit::GetControl;

namespace {

class EditNetlistWindow : public SpiceWindowTest {
protected:
    // A stand-in simulator that writes each argument it receives on a line of args.txt
    // in its working folder, and a raw file of one row beside the netlist it is given.
    std::string FakeSimulator() {
        const std::string path = WriteFile("Bin/FakeSim", "#!/bin/sh\nprintf '%s\\n' \"$@\" > args.txt\n"
                                                          "printf 'Values:\\n0\\t0\\n' > \"${2%.*}.raw\"\n");
        chmod(path.c_str(), 0755);
        return path;
    }
    // Waits until the file exists (the process runs on its own after the start).
    bool WaitForFile(const std::string& path) {
        return testkit::WaitFor([&] { return FileExists(path); });
    }
};

TEST_F(EditNetlistWindow, TemplatesSaveAndRun) {
    TFormEditNetlist form;
    form.Show();
    EXPECT_EQ(form.Caption(), "Create/Edit netlist");
    EXPECT_EQ(form.MemoNetlist->Lines().ToVector(), EditNetlistPrompt());
    EXPECT_EQ(form.ComboBoxAnalysis->Text(), "Tran");
    EXPECT_EQ(form.ComboBoxSimulator->Text(), "WinSPICE");

    const std::string netlist = Dir() + "/Amp.cir";
    testkit::ReplaceText(form.EditFileName, netlist);
    testkit::SelectComboItem(form.ComboBoxSimulator, nsLTSPICE);
    testkit::SelectComboItem(form.ComboBoxAnalysis, naAC);
    testkit::Click(form.ButtonAddCtrlLine);
    std::vector<std::string> expected = EditNetlistPrompt();
    for (const std::string& l : OutputControlLines(nsLTSPICE, naAC, netlist, 25.0)) expected.push_back(l);
    EXPECT_EQ(form.MemoNetlist->Lines().ToVector(), expected);
    EXPECT_EQ(form.MemoNetlist->Lines()[form.MemoNetlist->Lines().Count() - 2], ".save V(1)");

    SimSettings() = {SimLTSpice, "", FakeSimulator(), "", lmBatch};
    testkit::Click(form.sbLaunchSPICE);
    EXPECT_EQ(ReadBytes(netlist), form.MemoNetlist->Lines().Text());
    ASSERT_TRUE(WaitForFile(Dir() + "/args.txt"));
    // The netlist's name reaches the simulator as it is, case kept, one argument each.
    EXPECT_EQ(ReadBytes(Dir() + "/args.txt"), "-b\n" + netlist + "\n-ascii\n");
    for (int i = 0; i < 500 && SimulationRun().Running; ++i) testkit::Pump(10);
    EXPECT_FALSE(SimulationRun().Running);
    EXPECT_TRUE(ui.Messages().empty());

    // Refusing to replace the file runs nothing: once the first run has ended,
    // no process is started.
    ASSERT_TRUE(testkit::WaitFor([] { return plat::RunningProcessCount() == 0; }));
    std::filesystem::remove(Dir() + "/args.txt");
    form.MemoNetlist->Lines().Add("* changed");
    ui.dialogs.AnswerMessage(IDCANCEL);
    testkit::Click(form.sbLaunchSPICE);
    EXPECT_EQ(ui.Messages(), std::vector<std::string>{"This file already exist. Will you overwrite it?"});
    EXPECT_EQ(plat::RunningProcessCount(), 0);
    EXPECT_FALSE(FileExists(Dir() + "/args.txt"));
    EXPECT_EQ(ReadBytes(netlist).find("* changed"), std::string::npos);

    // A simulator that cannot be started is reported.
    SimSettings().LTSPICEPath = Dir() + "/none";
    ui.dialogs.AnswerMessage(IDOK);
    testkit::Click(form.sbLaunchSPICE);
    ASSERT_EQ(ui.dialogs.shown.size(), 3u);
    EXPECT_EQ(ui.dialogs.shown[2].text,
              "LTSPICE simulation has not been done for an unknown reason ! Please verify the access path of LTSPICE. ");
    EXPECT_EQ(ui.dialogs.shown[2].caption, "Error");
    EXPECT_NE(ReadBytes(netlist).find("* changed"), std::string::npos);

    form.MemoNetlist->moveCursor(QTextCursor::End);
    ASSERT_FALSE(testkit::GrabToPng(&form, "edit_netlist").empty());
}

TEST_F(EditNetlistWindow, FileImportAndClose) {
    TFormEditNetlist form;
    form.Show();
    const std::string path = WriteFile("nets/filter.cir", "* filter\nC1 1 0 1p\n");
    ui.dialogs.AnswerFile(path);
    testkit::Click(form.sbFile);
    EXPECT_EQ(form.EditFileName->Text(), path);
    EXPECT_EQ(NetlistEditor().EditedNetlistFile, path);
    ASSERT_FALSE(ui.status.empty());
    EXPECT_EQ(ui.status.back(), (std::pair<int, std::string>{0, "Select netlist file"}));
    testkit::Click(form.sbImportSPICE);
    EXPECT_EQ(form.MemoNetlist->Lines().ToVector(), (std::vector<std::string>{"* filter", "C1 1 0 1p"}));

    // Close asks first: Cancel keeps the window, Yes saves (here: replaces after OK) and closes.
    form.MemoNetlist->Lines().Add("R1 1 0 50");
    ui.dialogs.AnswerMessage(IDCANCEL);
    testkit::Click(form.sbClose);
    EXPECT_TRUE(form.Visible());
    ui.dialogs.AnswerMessage(IDYES);
    ui.dialogs.AnswerMessage(IDOK);
    testkit::Click(form.sbClose);
    EXPECT_FALSE(form.Visible());
    EXPECT_EQ(ReadBytes(path), "* filter\nC1 1 0 1p\nR1 1 0 50\n");
    EXPECT_EQ(ui.Messages(), (std::vector<std::string>{"Do you want to save before leaving?",
                                                        "Do you want to save before leaving?",
                                                        "This file already exist. Will you overwrite it?"}));
    // The text stays for the next opening.
    form.Show();
    EXPECT_EQ(form.MemoNetlist->Lines().Count(), 3);
}

}  // namespace
