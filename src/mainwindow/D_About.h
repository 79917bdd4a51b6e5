#pragma once
// The about box. Created second at start-up, it shows itself modally as the
// splash screen until its 1500 ms timer closes it (without its OK button);
// afterwards "About Rudevi" shows it as an ordinary window closed by "OK".
#include "platform/controls.h"
#include "platform/forms.h"
#include "platform/timer.h"

class TFormAbout : public plat::Form {
public:
    TFormAbout();

    void FormCreate();
    void FormShow();
    void TimerAboutTimer();
    void sbOkClick();

    plat::Panel* Panel1;
    plat::Label* LabelTitle;
    plat::Label* LabelVersion;
    plat::Image* Image1;
    plat::Image* Image2;
    plat::Bevel* Bevel1;
    plat::Label* LabelPurpose;
    plat::Label* LabelTools;
    plat::Label* LabelContact;
    plat::Button* sbOk;
    plat::Timer* TimerAbout;

private:
    // The window's height follows what it shows: the panel, and the OK button
    // when that is visible.
    void FitToContent();
};
