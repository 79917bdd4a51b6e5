#pragma once
// "Create/Edit netlist": a plain text editor for a hand-written SPICE netlist.
// It loads and saves a ".cir" file, appends template analysis and output-control
// lines for a simulator dialect, and runs the configured simulator on the saved
// file. The window keeps its text and fields between openings.
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/forms.h"
#include "platform/process.h"
#include "spice/run/simulator_run.h"

#include <functional>
#include <string>

// A simulator started through the platform process service: the program with
// its arguments (no shell) in its working folder, its output and errors in the
// log file, waited for at most waitMs; the handle of the process, for a caller
// that follows it. onEnd follows the end of the process.
plat::ProcessHandle StartSimulatorProcess(const SimulatorProcessRequest& request, int waitMs, SimulatorEndEvent onEnd);
// The simulator starter of the editor and the simulation command alike
// (a SimulatorProcessStarter): StartSimulatorProcess waited for at most
// 2000 ms; false when the program could not be started.
bool LaunchSimulatorProcess(const SimulatorProcessRequest& request, SimulatorEndEvent onEnd);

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
