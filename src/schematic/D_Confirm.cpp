/*
 * Builds the modal confirmation dialog and installs its Ask as the life-cycle hook ShowConfirm;
 * the destructor removes the hook. Ask lays out the buttons, shows the window modally and blinks
 * the second line with a 600 ms timer that runs only while the window is open. Each button writes
 * ConfirmAnswer and ConfirmCancelled into Lifecycle() before closing with its modal result, and
 * callers read both after Ask returns.
 */
#include "schematic/D_Confirm.h"

#include "platform/form_builder.h"
#include "schematic/schematic_lifecycle.h"

#include <QApplication>
#include <QIcon>
#include <QStyle>

TFormConfirm::TFormConfirm() : Form(nullptr, "FormConfirm") {
    SetCaption("Confirm");
    SetBorderStyle(plat::BorderStyle::Dialog);
    SetPosition(plat::FormPosition::ScreenCenter);
    SetClientSize(360, 120);

    plat::FormBuilder b(this);
    ImageQuestion = b.Add<plat::Image>("ImageQuestion", {16, 16, 40, 40});
    ImageQuestion->Center = true;
    const QIcon icon = QApplication::style()->standardIcon(QStyle::SP_MessageBoxQuestion);
    ImageQuestion->SetPicture(icon.pixmap(32, 32).toImage());

    // Two bold lines of fixed width: the question and its flashing second line.
    LabelConfirm = b.AddLabel("LabelConfirm", "LabelConfirm", {72, 16, 280, 18});
    LabelConfirm2 = b.AddLabel("LabelConfirm2", "LabelConfirm", {72, 40, 280, 18});
    for (plat::Label* l : {LabelConfirm, LabelConfirm2}) {
        l->SetFontStyle(true);
        l->SetAutoSize(false);
    }
    // The line starts black, so the timer's first tick turns it gray, and the ticks then alternate
    // between the two colours.
    LabelConfirm2->SetFontColor(plat::clBlack);

    sbOk = b.AddButton("sbOk", "Yes", {92, 80, 80, 28}, [this] { sbOkClick(); });
    sbOk->SetDefault(true);
    btnCancel = b.AddButton("btnCancel", "No", {188, 80, 80, 28}, [this] { btnCancelClick(); });
    btnAbandon = b.AddButton("btnAbandon", "Cancel", {236, 80, 80, 28}, [this] { btnAbandonClick(); });
    btnAbandon->Hide();

    TimerConfirm = new plat::Timer(this, "TimerConfirm");
    TimerConfirm->SetInterval(600);
    TimerConfirm->SetEnabled(false);
    TimerConfirm->OnTimer = [this] { TimerConfirmTimer(); };

    // ShowConfirm is a single slot, so the most recently built TFormConfirm answers every
    // confirmation.
    LifeHooks().ShowConfirm = [this](const std::string& line1, const std::string& line2, bool offerCancel) {
        Ask(line1, line2, offerCancel);
    };
}

TFormConfirm::~TFormConfirm() { LifeHooks().ShowConfirm = nullptr; }

void TFormConfirm::Ask(const std::string& line1, const std::string& line2, bool offerCancel) {
    LabelConfirm->SetCaption(line1);
    LabelConfirm2->SetCaption(line2);
    // Three buttons side by side, or the two of a plain yes/no question centred.
    sbOk->SetLeft(offerCancel ? 44 : 92);
    btnCancel->SetLeft(offerCancel ? 140 : 188);
    btnAbandon->SetVisible(offerCancel);
    // Until a button answers, the window closed by other means is "Cancel".
    Lifecycle().ConfirmCancelled = offerCancel;
    TimerConfirm->SetEnabled(true);
    ShowModal();
    // ShowModal returns only once the window closes, so the blinking stops with it.
    TimerConfirm->SetEnabled(false);
}

void TFormConfirm::sbOkClick() {
    Lifecycle().ConfirmAnswer = true;
    Lifecycle().ConfirmCancelled = false;
    SetModalResult(plat::mrYes);
}

void TFormConfirm::btnCancelClick() {
    Lifecycle().ConfirmAnswer = false;
    Lifecycle().ConfirmCancelled = false;
    SetModalResult(plat::mrNo);
}

void TFormConfirm::btnAbandonClick() {
    Lifecycle().ConfirmAnswer = false;
    Lifecycle().ConfirmCancelled = true;
    SetModalResult(plat::mrCancel);
}

void TFormConfirm::TimerConfirmTimer() {
    LabelConfirm2->SetFontColor(LabelConfirm2->FontColor() == plat::clGray ? plat::clBlack : plat::clGray);
}
