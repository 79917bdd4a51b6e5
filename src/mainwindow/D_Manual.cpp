/*
 * Shows an HTML manual file in a view that fills its own window. The window caption is the
 * document's title, or "Reference Manual" when the document has none.
 */
#include "mainwindow/D_Manual.h"

TFormManual::TFormManual() : Form(nullptr, "FormManual") {
    SetCaption("Reference Manual");
    SetClientSize(900, 700);
    SetPosition(plat::FormPosition::MainFormCenter);
    ViewManual = new plat::HtmlView(this, "ViewManual");
    ViewManual->SetAlign(plat::Align::Client);
}

bool TFormManual::ShowManual(const std::string& path) {
    if (!ViewManual->LoadFile(path)) return false;
    const std::string title = ViewManual->DocumentTitle();
    SetCaption(title.empty() ? "Reference Manual" : title);
    Show();
    activateWindow();
    return true;
}
