#pragma once
// "Component Library Selection": shows the SPICE library the schematic names,
// lets the user pick another, previews it, and on "OK" adds a ".lib " text item.
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/forms.h"

#include <string>

class TFormLib : public plat::Form {
public:
    TFormLib();

    // Before each opening: the library the schematic names, previewed.
    void UpdateOptions();

    plat::GroupBox* GroupPath;
    plat::Edit* EditNameLib;
    plat::SpeedButton* sbNameLib;
    plat::Button* OKBtn;
    plat::Button* CancelBtn;
    plat::Label* LabelLibStatus;  // why "OK" inserted nothing
    plat::GroupBox* GroupContent;
    plat::RichEdit* RichEditLib;
    plat::OpenDialog OpenDialogLib;

    // The file shown at opening or picked last exists and is in the preview.
    bool LibFileFound = false;

    void sbNameLibClick();
    void OKBtnClick();
    void CancelBtnClick();

private:
    void LoadLibPreview(const std::string& fileName);
};
