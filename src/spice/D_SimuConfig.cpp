/*
 * Builds the simulator-configuration dialog: one browse row per simulator path, a launch-mode
 * radio group, and OK and Cancel. Browsing for a path and clicking a radio item write straight
 * into SimSettings(), before OK is pressed. OK hands the three edit texts and the chosen mode to
 * AcceptSimulatorConfig and closes with mrOk. UpdateOptions reloads the settings through
 * RefreshSimulatorConfig and shows them in the controls.
 */
#include "spice/D_SimuConfig.h"

#include "platform/form_builder.h"
#include "spice/run/simulator_config.h"

#include <tuple>

TFormSimuConfig::TFormSimuConfig() : Form(nullptr, "FormSimuConfig") {
    SetCaption("Simulator configurations");
    SetBorderStyle(plat::BorderStyle::Dialog);
    SetPosition(plat::FormPosition::MainFormCenter);
    SetClientSize(520, 330);

    GroupPaths = new plat::GroupBox(this, "GroupPaths", "Access path to the simulators");
    GroupPaths->SetBounds(8, 8, 504, 216);
    // One Row per simulator holds its caption, the names of its edit and button, and a second
    // caption shown beside it.
    struct Row {
        const char* label;
        const char* edit;
        const char* button;
        const char* site;
    };
    const Row rows[] = {
        {"WinSPICE (e.g. wspice3)", "EditWinSPICEPath", "sbWinSPICEPath", "www.winspice.com"},
        {"LTSPICE (e.g. ltspice):", "EditLTSPICEPath", "sbLTSPICEPath", "www.analog.com/ltspice"},
        {"Ngspice (ngspice):", "EditNgspicePath", "sbNgspicePath", "ngspice.sourceforge.io"},
    };
    // These arrays run parallel to rows: index i ties a caption to the field, its browse button
    // and the SimulatorSettings member it edits.
    plat::Edit** edits[] = {&EditWinSPICEPath, &EditLTSPICEPath, &EditNgspicePath};
    plat::Button** buttons[] = {&sbWinSPICEPath, &sbLTSPICEPath, &sbNgspicePath};
    // These are pointers to members, so one loop body can reach a different string of the shared
    // settings for each row.
    std::string SimulatorSettings::*paths[] = {&SimulatorSettings::WinSPICEPath, &SimulatorSettings::LTSPICEPath,
                                               &SimulatorSettings::NgspicePath};
    plat::FormBuilder build(GroupPaths);
    for (int i = 0; i < 3; ++i) {
        // Rows are 64 pixels apart from 22, so the tops are 22, 86 and 150, with each edit 20
        // below its caption. The last edit ends at 194, inside the 216-high group.
        const int top = 22 + 64 * i;
        build.AddLabel(std::string("Label") + rows[i].edit, rows[i].label, {12, top, 300, 16});
        build.AddLabel(std::string("Site") + rows[i].edit, rows[i].site, {320, top, 170, 16});
        plat::Edit** edit = edits[i];
        std::string SimulatorSettings::*path = paths[i];
        std::tie(*edit, *buttons[i]) = build.AddBrowseRow<plat::Button>(
            rows[i].edit, {12, top + 20, 440, 24}, rows[i].button, {460, top + 20, 32, 24},
            [this, edit, path] { Browse(*edit, SimSettings().*path); });
    }

    RadioGroupSimuOptions = new plat::RadioGroup(this, "RadioGroupSimuOptions", "Simulator Options");
    RadioGroupSimuOptions->SetBounds(8, 232, 300, 90);
    RadioGroupSimuOptions->Items().Add("Launch simulator manually");
    RadioGroupSimuOptions->Items().Add("Interactive mode");
    RadioGroupSimuOptions->Items().Add("Batch mode");
    RadioGroupSimuOptions->OnClick = [this] {
        // A click that leaves no item chosen keeps the mode. Otherwise the index is stored
        // directly as LaunchMode, the same numbering UpdateOptions maps back to an item.
        if (RadioGroupSimuOptions->ItemIndex() >= 0) SimSettings().LaunchMode = RadioGroupSimuOptions->ItemIndex();
    };

    sbOK = new plat::Button(this, "sbOK", "OK");
    sbOK->SetBounds(340, 290, 80, 28);
    sbOK->SetDefault(true);
    sbOK->OnClick = [this] { sbOKClick(); };
    sbCancel = new plat::Button(this, "sbCancel", "Cancel");
    sbCancel->SetBounds(430, 290, 80, 28);
    sbCancel->Cancel = true;
    // Cancel closes through its modal result alone; it has no handler.
    sbCancel->ModalResult = plat::mrCancel;

    // Linux executables carry no extension: any file may be chosen.
    OpenDialogExe.Filter = "Simulator executable|*";
}

void TFormSimuConfig::UpdateOptions() {
    // The settings are refreshed before the fields are filled, so the dialog shows them as that
    // call leaves them.
    RefreshSimulatorConfig();
    const SimulatorSettings& s = SimSettings();
    EditWinSPICEPath->SetText(s.WinSPICEPath);
    EditLTSPICEPath->SetText(s.LTSPICEPath);
    EditNgspicePath->SetText(s.NgspicePath);
    const int mode = s.LaunchMode;  // the radio group shows none for a mode out of range
    RadioGroupSimuOptions->SetItemIndex(mode >= lmManual && mode <= lmBatch ? mode : -1);
}

void TFormSimuConfig::Browse(plat::Edit* edit, std::string& setting) {
    if (!OpenDialogExe.Execute()) return;
    edit->SetText(OpenDialogExe.FileName);
    // The chosen path goes into the settings at once, besides the field, without waiting for OK.
    setting = OpenDialogExe.FileName;
}

void TFormSimuConfig::sbOKClick() {
    const int index = RadioGroupSimuOptions->ItemIndex();
    AcceptSimulatorConfig(EditWinSPICEPath->Text(), EditLTSPICEPath->Text(), EditNgspicePath->Text(),
                          index >= 0 ? index : SimSettings().LaunchMode);
    SetModalResult(plat::mrOk);
}
