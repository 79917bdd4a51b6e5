#pragma once
// "Create/Edit netlist": a plain text editor for a hand-written SPICE netlist.
// It loads and saves a ".cir" file, appends template analysis and output-control
// lines for a simulator dialect, and runs the configured simulator on the saved
// file. The window keeps its text and fields between openings.
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/forms.h"

#include <string>
#include <vector>

// The process start of a simulator run: the program with its arguments (no
// shell), waited for at most 2000 ms; false when it could not be started.
bool LaunchSimulatorProcess(const std::string& program, const std::vector<std::string>& arguments);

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
