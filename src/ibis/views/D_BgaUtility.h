#pragma once
// The "BGA Utility" window: a ball map (.XY) loaded into a grid and turned into
// IBIS pin lines, shown and written beside the map as .ibs.
#include "ibis/views/bga_matrix.h"
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/forms.h"
#include "platform/grid.h"

class TFormBgaUtility : public plat::Form {
public:
    TFormBgaUtility();

    // Labels the grid, empties its cells and the text view. The extent of the
    // maps loaded so far is kept.
    void UpdateOptions();
    void sbDoItClick();  // "Load XY"
    void sbIbisClick();  // "Generate Ibis"
    void sbOkClick() { Close(); }

    const BgaMatrix& Matrix() const { return matrix_; }

    plat::StringGrid* StringXY;
    plat::RichEdit* RichEditIbis;
    plat::OpenDialog OpenXY;
    plat::SpeedButton *sbDoIt, *sbIbis, *sbOk;

private:
    void ShowMatrix();
    BgaMatrix matrix_;
};
