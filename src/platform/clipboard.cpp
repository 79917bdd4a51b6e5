/*
 * Implements the desktop clipboard back-end on Qt's application clipboard. The back-end in force
 * is kept in a function-local static slot, which is built on first use and so does not depend on
 * static initialisation order.
 */
#include "platform/clipboard.h"

#include "platform/backend_slot.h"

#include <QClipboard>
#include <QGuiApplication>

namespace plat {

namespace {

class DesktopClipboardBackend : public ClipboardBackend {
public:
    void SetText(const std::string& text) override {
        // If Qt returns no clipboard, the text is dropped, and Text below returns an empty string.
        if (QClipboard* c = QGuiApplication::clipboard()) c->setText(QString::fromStdString(text));
    }
    std::string Text() override {
        QClipboard* c = QGuiApplication::clipboard();
        return c ? c->text().toStdString() : std::string();
    }
};

BackendSlot<ClipboardBackend, DesktopClipboardBackend>& Slot() {
    static BackendSlot<ClipboardBackend, DesktopClipboardBackend> slot;
    return slot;
}

}  // namespace

ClipboardBackend& Clipboard() { return Slot().Get(); }

ClipboardBackend* SetClipboardBackend(ClipboardBackend* backend) { return Slot().Set(backend); }

}  // namespace plat
