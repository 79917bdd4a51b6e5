#pragma once
// "Parametric analysis": up to five parameters of the schematic's components,
// models, sources or the temperature, each swept over a range; "Generate SPICE"
// writes the netlist with one run per combination, starts the simulator, waits
// for it with a progress line that can be cancelled, and writes the profile
// (".par") that the parametric results window reads.
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/forms.h"

#include <array>
#include <string>

class TFormParam : public plat::Form {
public:
    TFormParam();

    // Refreshes the rows from the schematic and the profile beside it.
    void UpdateOptions();
    // Refills the parameter list of a row (1..5), or of every row for 0.
    void FillParamCombos(int row);
    // Reads a profile into the rows.
    void readPARfile(const std::string& myFileName);

    plat::Edit* EditSimuProfile;
    plat::SpeedButton* sbSimuProfile;
    plat::Edit* EditSPICESimu;
    std::array<plat::Panel*, 6> PanelParam{};  // 1..5
    std::array<plat::CheckBox*, 6> CheckBoxEnable{};
    std::array<plat::ComboBox*, 6> ComboBoxCompo{};
    std::array<plat::ComboBox*, 6> ComboBoxParam{};
    std::array<plat::Edit*, 6> EditStart{};
    std::array<plat::Edit*, 6> EditStop{};
    std::array<plat::ComboBox*, 6> ComboBoxSweepType{};
    std::array<plat::Label*, 6> LabelSweep{};
    std::array<plat::Edit*, 6> EditSweep{};
    plat::SpeedButton* sbSPICE;
    plat::SpeedButton* sbDisplay;
    plat::SpeedButton* sbClose;
    plat::Label* LabelProgress;   // the progress of a running sweep
    plat::SpeedButton* sbCancel;  // stops a running sweep
    plat::OpenDialog OpenDialogSimuProfile;

    void ComboBoxCompoChange(int row);
    void ComboBoxSweepTypeChange(int row);
    void sbSimuProfileClick();
    void sbSPICEClick();
    void sbDisplayClick();
    void sbCloseClick();

    // The last sweep: result files expected and found, and whether it was cancelled.
    int ExpectedResults = 0;
    int FoundResults = 0;
    bool Cancelled = false;

private:
    bool cancelRequested_ = false;
    void BuildRow(int n);
    // Writes the netlist and runs the simulator until it ends or is cancelled.
    void RunSweep();
};
