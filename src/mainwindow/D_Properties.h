#pragma once
// The "Properties" window: how full the schematic tables are, the home directory,
// and the editing and display options. An option counts as soon as its box
// changes, without OK; OK stores the home directory.
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/forms.h"

class TFormProperties : public plat::Form {
public:
    TFormProperties();

    // Fills the "Data Base" tab from the schematic in force and shows the options'
    // present values.
    void UpdateOptions();

    plat::PageControl* PageControl1;
    plat::TabSheet* TabDataBase;
    plat::TabSheet* TabMisc;
    plat::GroupBox* GroupEditing;
    plat::Label* labelVersion;
    plat::GroupBox* GroupStructure;
    plat::Label* labelSymbolNumber;
    plat::Label* labelNodeNumber;
    plat::Label* labelLineNumber;
    plat::Label* LabelConnectNumber;
    plat::Gauge* ProgressSymbol;
    plat::Gauge* ProgressNodes;
    plat::Gauge* ProgressLines;
    plat::Gauge* ProgressConnect;
    plat::Label* LabelFull;
    plat::Label* LabelFull2;
    plat::Label* LabelFull3;
    plat::Label* LabelFull4;
    plat::GroupBox* GroupHome;
    plat::Edit* EditHome;
    plat::Button* btnBrowse;
    plat::CheckBox* CheckAnyAngle;
    plat::CheckBox* CheckSmartEdit;
    plat::CheckBox* CheckNoPin;
    plat::CheckBox* CheckSelf;
    plat::CheckBox* CheckEnlargeText;
    plat::CheckBox* CheckBackup;
    plat::CheckBox* CheckDebug;
    plat::Panel* PanelBottom;
    plat::Button* btnOk;
    plat::FolderDialog OpenDir;

    void btnOKClick();
    void btnBrowseClick();
    void CheckAnyAngleClick();
    void CheckEnlargeTextClick();
    void CheckNoPinClick();
    void FormCreate();
};
