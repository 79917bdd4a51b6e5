#pragma once
// The "Mask Generation" window: reads a reference waveform (the first signal of
// a transient listing), builds the lower and upper limits around it, draws the
// three curves and saves them as a mask file. The rules live in
// mask_generation and mask_plot.
#include "platform/canvas_port_adapter.h"
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/forms.h"
#include "platform/paintbox.h"
#include "spectrum/susceptibility/mask_generation.h"
#include "spectrum/susceptibility/mask_plot.h"

#include <memory>
#include <vector>

class TFormMask : public plat::Form {
public:
    TFormMask();

    // Refresh before the window is shown: no reference, nothing drawn, the
    // default margins.
    void UpdateOptions();
    void UpdateGraph();

    void sbDataRefClick();
    void sbMaskClick();
    void SpeedButtonClearClick();
    void sbSaveMaskClick();
    void sbCloseClick();
    void PaintBoxMaskMouseDown(int x, int y);

    // What the window holds.
    bool MaskRefLoaded = false;
    int MaskCurveCount = 0;  // 0 none, 1 the reference, 3 with both limits
    const std::vector<MaskPoint>& Reference() const { return ref_; }
    const MaskCurves& Mask() const { return mask_; }

    plat::Edit* EditDataRef;
    plat::SpeedButton* sbDataRef;
    plat::Edit* EditSkip;
    plat::Edit* EditMargT;
    plat::Edit* EditMargV;
    plat::SpeedButton* sbMask;
    plat::SpeedButton* SpeedButtonClear;
    plat::SpeedButton* sbSaveMask;
    plat::SpeedButton* sbClose;
    plat::PaintBox* PaintBoxMask;
    plat::StatusBar* StatusBarMask;
    plat::OpenDialog OpenDialogRef;
    plat::SaveDialog SaveDialogMask;

private:
    std::vector<MaskPoint> ref_;
    MaskCurves mask_;
    std::unique_ptr<plat::CanvasPortAdapter> port_;
};
