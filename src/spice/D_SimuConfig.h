#pragma once
// The "Simulator configurations" window: the three simulator executables, each
// typed or picked with a browse button, and the launch mode. It reads and writes
// the settings only through simulator_config.h.
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/forms.h"

class TFormSimuConfig : public plat::Form {
public:
    TFormSimuConfig();

    // Called before the window is shown: reads the configuration (or writes it
    // when missing) and shows the settings in the controls.
    void UpdateOptions();

    plat::GroupBox* GroupPaths;
    plat::Edit* EditWinSPICEPath;
    plat::Edit* EditLTSPICEPath;
    plat::Edit* EditNgspicePath;
    plat::Button* sbWinSPICEPath;
    plat::Button* sbLTSPICEPath;
    plat::Button* sbNgspicePath;
    plat::RadioGroup* RadioGroupSimuOptions;
    plat::Button* sbOK;
    plat::Button* sbCancel;
    plat::OpenDialog OpenDialogExe;

private:
    // Runs the open dialog; a chosen file goes into the edit field and the setting.
    void Browse(plat::Edit* edit, std::string& setting);
    void sbOKClick();
};
