/*
 * Gives each start-up test a fresh temporary folder and makes it the current folder. It also
 * points XDG_CONFIG_HOME at that folder's cfg subfolder, resets the global state of several units
 * and installs a status-recording port, in that order. TearDown undoes these in reverse: it
 * restores the port and the folder, and puts the variable back or unsets it if it had been unset.
 * It then clears only the util globals and deletes the folder. Tests check the order of status
 * texts through StatusIndex.
 */
#pragma once
// A private working folder that is the start folder, a private configuration
// folder (XDG_CONFIG_HOME), fresh global state, and a user port that records
// every status text on its way to the status bar.
#include "testkit/testkit.h"

#include "mainwindow/canvas_state.h"
#include "platform/application.h"
#include "schematic/schematic_lifecycle.h"
#include "schematic/tables.h"
#include "schematic/technology.h"
#include "spice/run/simulator_config.h"
#include "util/file_io.h"
#include "util/globals.h"

#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <utility>
#include <vector>

class StatusRecordingPort : public UserPort {
public:
    int MessageBox(const std::string& text, const std::string& caption, unsigned flags) override {
        return plat::PlatformPort().MessageBox(text, caption, flags);
    }
    void ShowStatus(int panel, const std::string& text) override {
        // Every call is kept in order, duplicates included, before being passed on, so tests can
        // compare positions.
        status.emplace_back(panel, text);
        plat::PlatformPort().ShowStatus(panel, text);
    }
    void ProcessMessages() override { plat::PlatformPort().ProcessMessages(); }
    std::vector<std::pair<int, std::string>> status;
};

class StartupTest : public testkit::WindowTest {
protected:
    void SetUp() override {
        std::random_device rd;
        // Two random numbers make the folder name, so parallel or leftover runs do not share a
        // folder.
        dir_ = (std::filesystem::temp_directory_path() / ("rudevi_start_" + std::to_string(rd()) + std::to_string(rd())))
                   .string();
        std::filesystem::create_directories(dir_ + "/cfg");
        previousDir_ = CurrentDir();
        ChangeCurrentDir(dir_);
        const char* xdg = std::getenv("XDG_CONFIG_HOME");
        // Kept as optional so TearDown can tell an unset variable from an empty one.
        previousXdg_ = xdg ? std::optional<std::string>(xdg) : std::nullopt;
        setenv("XDG_CONFIG_HOME", (dir_ + "/cfg").c_str(), 1);
        ResetUtilGlobals();
        ResetFrameGlobals();
        ResetLifecycleState();
        ResetSimulatorSettings();
        ResetTechnology();
        // Installed after the resets, and the previous port is kept for TearDown.
        previousPort_ = SetUi(&port);
    }
    void TearDown() override {
        SetUi(previousPort_);
        ChangeCurrentDir(previousDir_);
        if (previousXdg_)
            setenv("XDG_CONFIG_HOME", previousXdg_->c_str(), 1);
        else
            unsetenv("XDG_CONFIG_HOME");
        ResetUtilGlobals();
        std::error_code ec;
        // The error_code overload keeps a failed removal from throwing during teardown.
        std::filesystem::remove_all(dir_, ec);
    }

    const std::string& Dir() const { return dir_; }
    std::string ConfigPath() const { return dir_ + "/cfg/rudevi/rudevi_config.ini"; }
    // Whether a status text was written to a panel, and where in the record.
    long StatusIndex(int panel, const std::string& text) const {
        for (size_t i = 0; i < port.status.size(); ++i)
            if (port.status[i] == std::make_pair(panel, text)) return static_cast<long>(i);
        return -1;
    }

    StatusRecordingPort port;

private:
    std::string dir_, previousDir_;
    std::optional<std::string> previousXdg_;
    UserPort* previousPort_ = nullptr;
};
