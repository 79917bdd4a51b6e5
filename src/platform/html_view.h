#pragma once
// A read-only view of an HTML document (headings, tables, lists, links within
// the document), for a document the program shows itself when the desktop has
// no viewer for it.
#include "platform/control.h"

#include <QTextBrowser>
#include <string>

namespace plat {

class HtmlView : public Control<QTextBrowser> {
public:
    explicit HtmlView(QWidget* parent, const std::string& name = {});
    // Shows the document of a file; false (the view emptied) when it cannot be read.
    bool LoadFile(const std::string& path);
    // The document's <title>, and its text as shown (for look-ups and tests).
    std::string DocumentTitle() const;
    std::string ShownText() const;
    // Scrolls to the element of an id ("name" anchor or id attribute).
    void ScrollToAnchor(const std::string& id) { scrollToAnchor(ToQ(id)); }
};

}  // namespace plat
