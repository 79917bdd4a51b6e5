#pragma once
// The confirmation window: two bold lines, a question picture and the buttons
// "Yes" and "No", with "Cancel" for a question that can be abandoned. It answers
// the questions of the schematic's life cycle (save a modified schematic, leave
// the program) through ConfirmAnswer and ConfirmCancelled.
#include "platform/controls.h"
#include "platform/forms.h"
#include "platform/timer.h"

#include <string>

class TFormConfirm : public plat::Form {
public:
    TFormConfirm();
    ~TFormConfirm() override;

    // Shows the question modally with the second line blinking while it is open.
    // With offerCancel, "Cancel" is shown and closing the window without its
    // buttons abandons the question as "Cancel" does.
    void Ask(const std::string& line1, const std::string& line2, bool offerCancel);

    void sbOkClick();
    void btnCancelClick();
    void btnAbandonClick();
    void TimerConfirmTimer();

    plat::Image* ImageQuestion;
    plat::Label* LabelConfirm;
    plat::Label* LabelConfirm2;
    plat::Button* sbOk;
    plat::Button* btnCancel;
    plat::Button* btnAbandon;
    plat::Timer* TimerConfirm;
};
