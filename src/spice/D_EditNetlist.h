#pragma once
// "Create/Edit netlist": a plain text editor for a hand-written SPICE netlist.
// It loads and saves a ".cir" file, appends template analysis and output-control
// lines for a simulator dialect, and runs the configured simulator on the saved
// file. The window keeps its text and fields between openings.
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/forms.h"
#include "spice/run/simulator_run.h"

#include <functional>
#include <string>

// The process start of a simulator run, for the editor and the simulation
// command alike: the program with its arguments (no shell) in its working
// folder, its output and errors in the log file, waited for at most 2000 ms;
// false when it could not be started. onEnd follows the end of the process.
bool LaunchSimulatorProcess(const SimulatorProcessRequest& request, std::function<void(int exitCode)> onEnd);

class TFormEditNetlist : public plat::Form {
public:
    TFormEditNetlist();

    plat::Memo* MemoNetlist;
    plat::Panel* PanelControls;
    plat::Edit* EditFileName;
    plat::SpeedButton* sbFile;
    plat::ComboBox* ComboBoxAnalysis;
    plat::ComboBox* ComboBoxSimulator;
    plat::Button* ButtonAddCtrlLine;
    plat::SpeedButton* sbImportSPICE;
    plat::SpeedButton* sbSaveNetlist;
    plat::SpeedButton* sbLaunchSPICE;
    plat::SpeedButton* sbClose;
    plat::OpenDialog OpenDialogNetlist;

    void sbFileClick();
    void ImportNetlist();
    bool SaveNetlist();
    void sbLaunchSPICEClick();
    void ButtonAddCtrlLineClick();
    void sbCloseClick();
};
