#include "spice/D_SimuConfig.h"

#include "spice/run/simulator_config.h"

TFormSimuConfig::TFormSimuConfig() : Form(nullptr, "FormSimuConfig") {
    SetCaption("Simulator configurations");
    SetBorderStyle(plat::BorderStyle::Dialog);
    SetPosition(plat::FormPosition::MainFormCenter);
    SetClientSize(520, 330);

    GroupPaths = new plat::GroupBox(this, "GroupPaths", "Access path to the simulators");
    GroupPaths->SetBounds(8, 8, 504, 216);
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
    plat::Edit* edits[3];
    plat::Button* buttons[3];
    for (int i = 0; i < 3; ++i) {
        const int top = 22 + 64 * i;
        (new plat::Label(GroupPaths, std::string("Label") + rows[i].edit, rows[i].label))->SetBounds(12, top, 300, 16);
        (new plat::Label(GroupPaths, std::string("Site") + rows[i].edit, rows[i].site))->SetBounds(320, top, 170, 16);
        edits[i] = new plat::Edit(GroupPaths, rows[i].edit);
        edits[i]->SetBounds(12, top + 20, 440, 24);
        buttons[i] = new plat::Button(GroupPaths, rows[i].button, "...");
        buttons[i]->SetBounds(460, top + 20, 32, 24);
    }
    EditWinSPICEPath = edits[0];
    EditLTSPICEPath = edits[1];
    EditNgspicePath = edits[2];
    sbWinSPICEPath = buttons[0];
    sbLTSPICEPath = buttons[1];
    sbNgspicePath = buttons[2];
    sbWinSPICEPath->OnClick = [this] { Browse(EditWinSPICEPath, SimSettings().WinSPICEPath); };
    sbLTSPICEPath->OnClick = [this] { Browse(EditLTSPICEPath, SimSettings().LTSPICEPath); };
    sbNgspicePath->OnClick = [this] { Browse(EditNgspicePath, SimSettings().NgspicePath); };

    RadioGroupSimuOptions = new plat::RadioGroup(this, "RadioGroupSimuOptions", "Simulator Options");
    RadioGroupSimuOptions->SetBounds(8, 232, 300, 90);
    RadioGroupSimuOptions->Items().Add("Launch simulator manually");
    RadioGroupSimuOptions->Items().Add("Interactive mode");
    RadioGroupSimuOptions->Items().Add("Batch mode");
    RadioGroupSimuOptions->OnClick = [this] {
        if (RadioGroupSimuOptions->ItemIndex() >= 0) SimSettings().LaunchMode = RadioGroupSimuOptions->ItemIndex();
    };

    sbOK = new plat::Button(this, "sbOK", "OK");
    sbOK->SetBounds(340, 290, 80, 28);
    sbOK->SetDefault(true);
    sbOK->OnClick = [this] { sbOKClick(); };
    sbCancel = new plat::Button(this, "sbCancel", "Cancel");
    sbCancel->SetBounds(430, 290, 80, 28);
    sbCancel->Cancel = true;
    sbCancel->ModalResult = plat::mrCancel;

    // Linux executables carry no extension: any file may be chosen.
    OpenDialogExe.Filter = "Simulator executable|*";
}

void TFormSimuConfig::UpdateOptions() {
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
    setting = OpenDialogExe.FileName;
}

void TFormSimuConfig::sbOKClick() {
    const int index = RadioGroupSimuOptions->ItemIndex();
    AcceptSimulatorConfig(EditWinSPICEPath->Text(), EditLTSPICEPath->Text(), EditNgspicePath->Text(),
                          index >= 0 ? index : SimSettings().LaunchMode);
    SetModalResult(plat::mrOk);
}
