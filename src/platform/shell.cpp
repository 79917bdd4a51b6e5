#include "platform/shell.h"

#include "platform/backend_slot.h"
#include "util/file_io.h"

#include <QDesktopServices>
#include <QUrl>
#include <cctype>

namespace plat {

namespace {

class DesktopShellBackend : public ShellBackend {
public:
    bool OpenUrl(const std::string& url) override {
        return QDesktopServices::openUrl(QUrl::fromEncoded(QByteArray::fromStdString(url), QUrl::StrictMode));
    }
};

BackendSlot<ShellBackend, DesktopShellBackend>& Slot() {
    static BackendSlot<ShellBackend, DesktopShellBackend> slot;
    return slot;
}

// "scheme:" with a scheme of two characters or more, so that a drive letter
// ("C:\doc.pdf") is not taken for one.
bool HasScheme(const std::string& text) {
    const size_t colon = text.find(':');
    if (colon == std::string::npos || colon < 2 || !std::isalpha(static_cast<unsigned char>(text[0]))) return false;
    for (size_t i = 1; i < colon; ++i) {
        const char c = text[i];
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.') return false;
    }
    return true;
}

std::string LocalPath(const std::string& target) {
    const std::string path = NormalizeSeparators(target);
    return !path.empty() && path[0] == '/' ? path : JoinPath(CurrentDir(), path);
}

}  // namespace

ShellBackend& Shell() { return Slot().Get(); }

ShellBackend* SetShellBackend(ShellBackend* backend) { return Slot().Set(backend); }

std::string ShellUrl(const std::string& target) {
    if (HasScheme(target)) return QUrl(QString::fromStdString(target)).toString(QUrl::FullyEncoded).toStdString();
    return QUrl::fromLocalFile(QString::fromStdString(LocalPath(target))).toString(QUrl::FullyEncoded).toStdString();
}

bool ShellOpen(const std::string& target) {
    if (target.empty()) return false;
    if (HasScheme(target)) return Shell().OpenUrl(ShellUrl(target));
    // A local document must exist; a name that differs only in the case of
    // its letters finds the file that is there.
    std::string path = LocalPath(target);
    if (!DirectoryExists(path)) path = FindExistingFile(path);
    return !path.empty() && Shell().OpenUrl(ShellUrl(path));
}

}  // namespace plat
