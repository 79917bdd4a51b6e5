#pragma once
// The "System In Package" window: two package symbol files stacked in one 3-D
// scene, each placed by its centre, height and rotation, power and ground pins
// coloured from the IBIS file beside each, and a window of both pin tables.
#include "ibis/views/sip_package.h"
#include "ibis/views/ui/sip_scene.h"
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/forms.h"
#include "platform/glview.h"
#include "platform/grid.h"
#include "platform/timer.h"

#include <array>

// "Info packages": the pin tables of both packages.
class TFormPackages : public plat::Form {
public:
    TFormPackages();
    plat::StringGrid *StringGridpck1, *StringGridpck2;
};

class TFormSIP : public plat::Form {
public:
    TFormSIP();
    ~TFormSIP() override;

    // Resets the placement and camera values; loaded packages stay.
    void updateOptions();
    void DrawSIP();
    // Chooses and reads the file of package 1 or 2 (index 0 or 1).
    void SelectPackage(int index);
    void FillPinInfoGrids();
    void ButtoninfoPckClick();
    void ButtonCloseClick() { Close(); }
    void ColorClick(int index);
    void ShiftClick(int index, bool y);

    // What the next frame draws (the edits read as integers).
    PckScene Scene();

    struct PackageControls {
        plat::Edit *EditFile, *EditX, *EditY, *EditZ, *EditRot;
        plat::UpDown *UpDownX, *UpDownY, *UpDownZ, *UpDownAngle;
        plat::Button *ButtonSel, *ButtonColor;
        plat::CheckBox* Visible;
    };
    struct PackageState {
        SipPackage Package;
        int CenterX = 0, CenterY = 0, CenterZ = 0, Rotation = 0, ShiftX = 0, ShiftY = 0;
        plat::TColor Color = 0;
        SipMaterial Material;
    };
    std::array<PackageControls, 2> Controls{};
    std::array<PackageState, 2> Packages;
    PckViewState View;
    int LastMouseX = 0, LastMouseY = 0;

    plat::Panel* Panel3d;
    plat::GLView* PaintBox3d = nullptr;  // exists while the window is shown
    plat::TrackBar *TrackBar_X, *TrackBar_Y, *TrackBar_Z, *TrackBar_angle1, *TrackBar_angle2;
    plat::CheckBox* CheckBoxCaracPin;
    plat::Button *ButtoninfoPck, *ButtonClose;
    plat::Timer* Timer1;
    plat::OpenDialog OpenDialog;
    plat::ColorDialog ColorDialog1;
    TFormPackages* FormPackages;

private:
    void CreateView();
    void ReleaseView();
    // Reads the centre and rotation edits of both packages: all of them, or
    // none and the refusal of the first text that is no whole number.
    std::string ReadEdits();
    // The same, the refusal said in a message box; false then.
    bool ReadEditsOrSay();
};
