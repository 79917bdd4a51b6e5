#include "platform/html_view.h"

#include <QFileInfo>
#include <QFont>
#include <QUrl>

namespace plat {

HtmlView::HtmlView(QWidget* parent, const std::string& name) : Control(parent, name) {
    setReadOnly(true);
    setOpenLinks(true);          // links within the document scroll to their target
    setOpenExternalLinks(true);  // others go to the desktop
    // Headings are sized relative to the document's default font, which the
    // style sheet of a document cannot change: make it a reading size.
    QFont f = font();
    f.setPixelSize(15);
    document()->setDefaultFont(f);
}

bool HtmlView::LoadFile(const std::string& path) {
    const QFileInfo info(ToQ(path));
    if (!info.isFile() || !info.isReadable()) {
        clear();
        return false;
    }
    setSource(QUrl::fromLocalFile(info.absoluteFilePath()), QTextDocument::HtmlResource);
    return !document()->isEmpty();
}

std::string HtmlView::DocumentTitle() const { return FromQ(documentTitle()); }

std::string HtmlView::ShownText() const { return FromQ(toPlainText()); }

}  // namespace plat
