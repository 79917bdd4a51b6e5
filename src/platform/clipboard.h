#pragma once
// The system clipboard for text. The work goes through a replaceable back-end
// so that a test reads what was copied instead of the desktop's clipboard.
#include <string>

namespace plat {

class ClipboardBackend {
public:
    virtual ~ClipboardBackend() = default;
    virtual void SetText(const std::string& text) = 0;
    virtual std::string Text() = 0;
};

// The back-end in force: the desktop's unless a test installed another.
ClipboardBackend& Clipboard();
// Installs a back-end (nullptr restores the desktop's); returns the previous one.
ClipboardBackend* SetClipboardBackend(ClipboardBackend* backend);

// Keeps the text in memory.
class RecordingClipboardBackend : public ClipboardBackend {
public:
    void SetText(const std::string& text) override { text_ = text; }
    std::string Text() override { return text_; }

private:
    std::string text_;
};

}  // namespace plat
