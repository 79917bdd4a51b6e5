#pragma once
// "Save / Insert Schematic Initial Conditions (.IC)": checks an initial-condition
// file and inserts a ".ic " text item naming it. The save half has no function.
// No menu opens this window.
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/forms.h"

class TFormInsertIC : public plat::Form {
public:
    TFormInsertIC();

    void UpdateOptions();

    plat::GroupBox* PanelSaveIC;
    plat::Edit* EditSaveIC;
    plat::SpeedButton* sbSaveIC;
    plat::Button* ButtonSaveIC;
    plat::GroupBox* PanelInsertIC;
    plat::Edit* EditInsertIC;
    plat::SpeedButton* sbInsertIC;
    plat::Button* ButtonInsertIC;
    plat::SpeedButton* sbClose;
    plat::OpenDialog OpenDialogIC;

    // The file in the insert field passed the check.
    bool ICFileValid = false;

    void sbInsertICClick();
    void ButtonInsertICClick();
};
