#pragma once
// "Insert SPICE netlist": pasted element lines of resistors, inductors,
// capacitors and couplings become placed library symbols. No menu opens it.
#include "platform/controls.h"
#include "platform/forms.h"

class TFormInsertNetlist : public plat::Form {
public:
    TFormInsertNetlist();

    void UpdateOptions() {}

    plat::GroupBox* GroupNetlist;
    plat::Memo* MemoNetlist;
    plat::Panel* PanelButtons;
    plat::SpeedButton* sbInsertNetlist;
    plat::SpeedButton* sbClose;

    void sbInsertNetlistClick();
    void sbCloseClick();
};
