#pragma once
// The cut window "2 D display of near field": cuts of the simulated near-field
// maps along X or Y, up to 16 curves on one own-canvas plot. The scan window
// fills its axis and coordinate list and opens it; the cuts are computed by
// nf_cut.
#include "nearfield/scan/nf_cut.h"
#include "platform/canvas_port_adapter.h"
#include "platform/controls.h"
#include "platform/forms.h"
#include "platform/paintbox.h"

#include <functional>
#include <memory>

class TFormNF2D : public plat::Form {
public:
    TFormNF2D();
    ~TFormNF2D() override;

    // Opening from the scan window: no curve, automatic bounds.
    void UpdateOptions();
    void UpdateGraph();

    void RadioGroupAxisClick();
    void btnAddMeasureClick();
    void SpeedButton1Click();
    void BoundKeyDown(int key);
    void PaintBox2DMouseDown(int x, int y);
    void sbCloseClick();

    // The frequency index (1..10) selected in the scan window, read at each
    // addition; the scan window sets it when it opens this window.
    std::function<int()> SelectedFrequency = [] { return 1; };

    const CutState& Cuts() const { return cuts_; }
    CutBounds Bounds() const { return bounds_; }

    plat::Panel* Panel2D;
    plat::PaintBox* PaintBox2D;
    plat::StatusBar* StatusParamS;
    plat::RadioGroup* RadioGroupAxis;
    plat::Label* LabelCoordSave;
    plat::ComboBox *ComboBoxCoord, *ComboCompute;
    plat::Button* btnAddMeasure;
    plat::SpeedButton *SpeedButton1, *sbClose;
    plat::Edit *EditXmin, *EditXmax, *EditYmin, *EditYmax;

private:
    std::unique_ptr<plat::CanvasPortAdapter> port_;
    CutState cuts_;
    CutBounds bounds_;
    CutBounds manualBounds_;  // the bounds last typed and accepted
};
