#pragma once
// The confirmation window: two bold lines, a question picture and the buttons
// "Yes" and "No". It answers the yes/no questions of the schematic's life cycle
// (save a modified schematic, leave the program) through ConfirmAnswer.
#include "platform/controls.h"
#include "platform/forms.h"
#include "platform/timer.h"

#include <string>

class TFormConfirm : public plat::Form {
public:
    TFormConfirm();
    ~TFormConfirm() override;

    // Shows the question modally with the second line blinking while it is open.
    void Ask(const std::string& line1, const std::string& line2);

    void sbOkClick();
    void btnCancelClick();
    void TimerConfirmTimer();

    plat::Image* ImageQuestion;
    plat::Label* LabelConfirm;
    plat::Label* LabelConfirm2;
    plat::Button* sbOk;
    plat::Button* btnCancel;
    plat::Timer* TimerConfirm;
};
