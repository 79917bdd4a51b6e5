/*
 * Tests the simulator configuration window against a real config file kept in a private folder.
 * SetUp makes a temporary folder with a random suffix, points XDG_CONFIG_HOME at it and resets the
 * simulator settings; TearDown resets them again, puts the variable back and deletes the folder.
 * ConfigText and WriteConfig read and write the tag-per-line file rudevi/rudevi_config.ini under
 * that folder. One test checks that OK saves typed and picked values; the other checks that Cancel
 * leaves the file as it was.
 */
#include "spice/D_SimuConfig.h"

#include "spice/run/simulator_config.h"
#include "testkit/testkit.h"
#include "util/file_io.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>

namespace {

class SimuConfigWindow : public testkit::WindowTest {
protected:
    void SetUp() override {
        std::random_device rd;
        // The random suffix keeps each run in its own folder, so tests cannot see each other's
        // config files.
        dir_ = (std::filesystem::temp_directory_path() / ("rudevi_simwin_" + std::to_string(rd()))).string();
        std::filesystem::create_directories(dir_);
        // Whether the variable existed is kept apart from its value, so TearDown can unset a
        // variable that was unset instead of leaving it set to an empty string.
        const char* old = std::getenv("XDG_CONFIG_HOME");
        savedXdg_ = old ? old : "";
        hadXdg_ = old != nullptr;
        setenv("XDG_CONFIG_HOME", dir_.c_str(), 1);
        ResetSimulatorSettings();
    }
    void TearDown() override {
        // Settings are reset while XDG_CONFIG_HOME still names the test folder, before the
        // variable is put back.
        ResetSimulatorSettings();
        if (hadXdg_) setenv("XDG_CONFIG_HOME", savedXdg_.c_str(), 1);
        else unsetenv("XDG_CONFIG_HOME");
        std::filesystem::remove_all(dir_);
    }
    std::string ConfigText() const {
        // A missing file gives an empty string, because a stream that failed to open yields no
        // characters.
        std::ifstream in(JoinPath(dir_, "rudevi/rudevi_config.ini"), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    void WriteConfig(const std::string& text) const {
        std::filesystem::create_directories(JoinPath(dir_, "rudevi"));
        std::ofstream(JoinPath(dir_, "rudevi/rudevi_config.ini"), std::ios::binary) << text;
    }

private:
    std::string dir_, savedXdg_;
    bool hadXdg_ = false;
};

TEST_F(SimuConfigWindow, ShowsTheStoredSettingsAndOkKeepsTypedAndPickedPaths) {
    WriteConfig("<WinSPICEPath>/w</WinSPICEPath>\n<LTSPICEPath>/l</LTSPICEPath>\n<NgspicePath>/n</NgspicePath>\n"
                "<Simulator>Ngspice</Simulator>\n<Simulator_option>1</Simulator_option>\n");
    TFormSimuConfig form;
    // UpdateOptions loads the stored file into the fields and the radio group.
    form.UpdateOptions();
    EXPECT_EQ(form.Caption(), "Simulator configurations");
    EXPECT_EQ(form.EditWinSPICEPath->Text(), "/w");
    EXPECT_EQ(form.EditNgspicePath->Text(), "/n");
    EXPECT_EQ(form.RadioGroupSimuOptions->ItemIndex(), 1);
    testkit::GrabToPng(&form, "simu_config");

    // The queued answer is returned by the next file dialog, which the LTspice "..." button opens
    // below.
    ui.dialogs.AnswerFile("/opt/lt/ltspice");
    const int result = testkit::RunModal(form, [&](plat::Form&) {
        testkit::ReplaceText(form.EditWinSPICEPath, "/typed/wspice3");
        testkit::Click(form.sbLTSPICEPath);
        testkit::Click(form.RadioGroupSimuOptions->ItemButton(2));
        testkit::Click(form.sbOK);
    });
    EXPECT_EQ(result, plat::mrOk);
    EXPECT_EQ(form.EditLTSPICEPath->Text(), "/opt/lt/ltspice");
    // Only the typed WinSPICE path, the picked LTspice path and option 2 change; the Ngspice path
    // and the simulator name are written back unchanged.
    EXPECT_EQ(ConfigText(),
              "<WinSPICEPath>/typed/wspice3</WinSPICEPath>\n<LTSPICEPath>/opt/lt/ltspice</LTSPICEPath>\n"
              "<NgspicePath>/n</NgspicePath>\n<Simulator>Ngspice</Simulator>\n"
              "<Simulator_option>2</Simulator_option>\n");
}

// Cancel writes nothing; the next opening restores the stored settings.
TEST_F(SimuConfigWindow, CancelWritesNothing) {
    SimSettings() = {"LTSPICE", "/w", "/l", "/n", 5};
    TFormSimuConfig form;
    // With no config file, UpdateOptions writes one from the in-memory settings.
    form.UpdateOptions();  // no file yet: written from the settings
    const std::string written = ConfigText();
    EXPECT_NE(written.find("<Simulator_option>5</Simulator_option>"), std::string::npos);
    // Launch mode 5 matches no radio button, so nothing is selected.
    EXPECT_EQ(form.RadioGroupSimuOptions->ItemIndex(), -1);
    EXPECT_EQ(SimSettings().LaunchMode, 5);

    ui.dialogs.AnswerFile("/picked/ngspice");
    const int result = testkit::RunModal(form, [&](plat::Form&) {
        testkit::Click(form.sbNgspicePath);
        testkit::Click(form.RadioGroupSimuOptions->ItemButton(0));
        testkit::Click(form.sbCancel);
    });
    EXPECT_EQ(result, plat::mrCancel);
    // Picking a file and clicking a radio button change the in-memory settings at once, even
    // though Cancel follows.
    EXPECT_EQ(SimSettings().NgspicePath, "/picked/ngspice");
    EXPECT_EQ(SimSettings().LaunchMode, lmManual);
    EXPECT_EQ(ConfigText(), written);
    // Reopening reloads the untouched file, which undoes the changes Cancel left in memory.
    form.UpdateOptions();
    EXPECT_EQ(SimSettings().NgspicePath, "/n");
    EXPECT_EQ(SimSettings().LaunchMode, 5);
}

}  // namespace
