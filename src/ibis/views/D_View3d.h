#pragma once
// The "3D Package Viewer": the loaded IBIS component's package in 3-D on an
// OpenGL view, turned by the mouse, the track bars and the demo, with pins
// coloured by family or by their package L or C, a located pin and pulsing
// chosen pins. The scene itself is built by view3d_scene.
#include "ibis/views/view3d_scene.h"
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/forms.h"
#include "platform/glview.h"
#include "platform/timer.h"

class TFormView3d : public plat::Form {
public:
    TFormView3d();

    // Refreshes the window from the IBIS tables before it is shown.
    void UpdateOptions();
    void UpdateLabels();
    // What the controls hold for the colouring and the drawing.
    View3dControls Controls() const;
    void AssignColorToPins();
    void UpdateColorScale();
    // Asks the view for a frame; the frame is drawn in the view's own context.
    // Without OpenGL the scene is still built, so its counts and labels follow.
    void DrawScene();

    void TrackBarLightChange();
    void Panel1MouseDown(int x, int y);
    void Panel1MouseMove(plat::ShiftState shift, int x, int y);
    void sbDemoClick();
    void TimerDemoTimer();
    void Timer3dTimer();
    void sbColorPackageClick();
    void sbColorICsClick();
    void sbFamilyColorClick();
    void ComboPinsChange();
    void ComboDiesChange();
    void sbCloseClick();

    plat::Panel *Panel1, *Panel2;
    plat::GLView* View;
    plat::TrackBar *TrackBarX, *TrackBarY, *TrackBarZ, *TrackBarLight, *TrackTransp, *TrackScale;
    plat::CheckBox *CheckIC, *CheckUpperPart, *CheckBonding, *CheckNC;
    plat::ComboBox *ComboInfo, *ComboFamily, *ComboPins, *ComboDies;
    plat::SpeedButton *sbColorScale, *sbHotScale, *sbGrayScale, *sbColorPackage, *sbColorICs, *sbFamilyColor, *sbDemo,
        *sbClose;
    plat::Memo* MemoInfo;
    plat::Label *LabelLocate, *LabelSelect;
    plat::GroupBox* GroupAction;
    plat::Timer *TimerDemo, *Timer3d;
    plat::ColorDialog ColorDialog, ColorDialog1;
    plat::OpenDialog OpenIbis;

    // The frame last built (for the label of chosen pins and for tests).
    SceneFrame LastFrame;
    unsigned FontBase = 0;

private:
    void BuildFrame();
};
