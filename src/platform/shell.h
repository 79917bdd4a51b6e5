#pragma once
// Opening a document or a web address with the desktop's own application
// (the browser, the PDF reader). The work goes through a replaceable back-end
// so that a test records what would be opened instead of opening it.
#include <string>
#include <vector>

namespace plat {

class ShellBackend {
public:
    virtual ~ShellBackend() = default;
    // Opens a URL (fully encoded); returns whether it could be handed on.
    virtual bool OpenUrl(const std::string& url) = 0;
};

// The back-end in force: the desktop's unless a test installed another.
ShellBackend& Shell();
// Installs a back-end (nullptr restores the desktop's); returns the previous one.
ShellBackend* SetShellBackend(ShellBackend* backend);

// The URL for a document or a web address: a text that begins with a scheme
// ("https:", "mailto:", "file:") is taken as it is; anything else is a local
// path ('/' or '\' as separators, relative to the current folder) and becomes
// a file URL.
std::string ShellUrl(const std::string& target);

// Opens a document or web address. Returns false when a local document does
// not exist or the desktop could not open it.
bool ShellOpen(const std::string& target);

// Records the URLs asked for; answers with `result`.
class RecordingShellBackend : public ShellBackend {
public:
    bool OpenUrl(const std::string& url) override {
        opened.push_back(url);
        return result;
    }
    std::vector<std::string> opened;
    bool result = true;
};

}  // namespace plat
