/*
 * Builds the about box in code: a raised panel with the title, the version and two drawn 48-pixel
 * marks, text labels below them, and an OK button that starts hidden. Once created, the form shows
 * itself modally. Its timer fires after 1500 ms, closes the window through sbOkClick, shows the
 * button and disables itself, so later showings have the OK button and no timer. FitToContent
 * resets the height after each change of the button's visibility.
 */
#include "mainwindow/D_About.h"

#include "platform/form_builder.h"

#include <QImage>
#include <QPainter>
#include <QPen>

namespace {

// The program's mark: a resistor between two pins on a blue field, or the
// spectrum bars of an emission measurement.
QImage DrawMark(bool spectrum) {
    // The image is 48 by 48, the size of both Image controls, filled blue. White 2-pixel lines
    // draw either the resistor or seven bars, with a yellow line across the bars.
    QImage image(48, 48, QImage::Format_ARGB32);
    image.fill(QColor(0, 0, 160));
    QPainter p(&image);
    p.setPen(QPen(Qt::white, 2));
    if (spectrum) {
        const int heights[] = {30, 18, 24, 10, 14, 6, 8};
        // The bars start at x = 8 and step by 5 pixels, rising from y = 40 by the listed heights:
        // the first ends at y = 10.
        for (int i = 0; i < 7; ++i) p.drawLine(8 + 5 * i, 40, 8 + 5 * i, 40 - heights[i]);
        p.setPen(QPen(Qt::yellow, 1));
        p.drawLine(4, 14, 44, 26);
    } else {
        p.drawLine(4, 24, 14, 24);
        p.drawRect(14, 18, 20, 12);
        p.drawLine(34, 24, 44, 24);
    }
    return image;
}

}  // namespace

TFormAbout::TFormAbout() : Form(nullptr, "FormAbout") {
    SetCaption("About");
    SetBorderStyle(plat::BorderStyle::Dialog);
    SetPosition(plat::FormPosition::ScreenCenter);
    SetClientSize(380, 236);

    plat::FormBuilder b(this);
    Panel1 = b.Add<plat::Panel>("Panel1", {8, 8, 364, 184});
    Panel1->SetBevelOuter(plat::BevelCut::Raised);
    Panel1->SetBevelInner(plat::BevelCut::Lowered);
    Panel1->SetColor(plat::clSilver);

    b.On(Panel1);
    LabelTitle = b.AddLabel("LabelTitle", "LabelTitle", {12, 10, 200, 30});
    LabelTitle->SetFontColor(plat::clBlue);
    LabelTitle->SetFontStyle(true);
    LabelTitle->SetFontSize(18);
    LabelVersion = b.AddLabel("LabelVersion", "LabelVersion", {12, 44, 200, 18});
    LabelVersion->SetFontColor(plat::clBlue);
    LabelVersion->SetFontStyle(true);

    Image1 = b.Add<plat::Image>("Image1", {244, 10, 48, 48});
    Image1->SetPicture(DrawMark(false));
    Image2 = b.Add<plat::Image>("Image2", {300, 10, 48, 48});
    Image2->SetPicture(DrawMark(true));

    Bevel1 = b.Add<plat::Bevel>("Bevel1", {12, 72, 340, 4});
    Bevel1->SetShape(plat::BevelShape::TopLine);

    LabelPurpose = b.AddLabel("LabelPurpose",
                              "Electromagnetic compatibility of integrated circuits:\n"
                              "schematic editor, SPICE netlists and simulation results.",
                              {12, 84, 340, 36});
    LabelTools = b.AddLabel("LabelTools",
                            "Emission, immunity, S parameters, IBIS, package and\n"
                            "interconnect models, near-field scans.",
                            {12, 124, 340, 36});
    LabelContact = b.AddLabel("LabelContact", "Linux edition", {12, 162, 340, 16});

    b.On(this);
    sbOk = b.AddButton("sbOk", "OK", {150, 200, 80, 28}, [this] { sbOkClick(); });
    sbOk->SetDefault(true);
    // The button is hidden and the window fitted at once: the panel's bottom is 8 + 184 - 1 = 191,
    // so the client height becomes 191 + 1 + 8 = 200.
    sbOk->Hide();
    FitToContent();

    TimerAbout = new plat::Timer(this, "TimerAbout");
    TimerAbout->SetInterval(1500);
    TimerAbout->SetEnabled(true);
    TimerAbout->OnTimer = [this] { TimerAboutTimer(); };

    OnShow = [this] { FormShow(); };
    OnCreate = [this] { FormCreate(); };
}

// ShowModal runs from OnCreate, so the window is modal from its creation while the timer runs.
void TFormAbout::FormCreate() { ShowModal(); }

void TFormAbout::FormShow() {
    LabelTitle->SetCaption("Rudevi 2.9");
    LabelVersion->SetCaption("version 30 October 2026");
}

void TFormAbout::TimerAboutTimer() {
    sbOkClick();
    sbOk->Show();
    FitToContent();
    // Disabling the timer makes this run once; later showings keep the button.
    TimerAbout->SetEnabled(false);
}

void TFormAbout::FitToContent() {
    // The splash has no OK button: the window ends below the panel, with no
    // empty band where the button will be.
    constexpr int margin = 8;
    const QWidget* last = sbOk->Visible() ? static_cast<const QWidget*>(sbOk) : Panel1;
    SetClientHeight(last->geometry().bottom() + 1 + margin);
}

void TFormAbout::sbOkClick() { Close(); }
