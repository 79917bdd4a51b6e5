#pragma once
// The reference manual shown by the program itself, when the desktop has no
// viewer that opens it: a read-only view of the HTML document with its
// headings, tables and links within the manual.
#include "platform/forms.h"
#include "platform/html_view.h"

#include <string>

class TFormManual : public plat::Form {
public:
    TFormManual();
    // Shows the manual of a file; false when it cannot be read.
    bool ShowManual(const std::string& path);

    plat::HtmlView* ViewManual;
};
