/*
 * Runs handlers under a catch-all that turns any exception into an error box, and keeps the
 * application title that the box uses as its caption.
 */
#include "platform/guard.h"

#include "platform/dialogs.h"
#include "util/errors.h"
#include "util/ui_port.h"

#include <exception>
#include <new>

namespace plat {

namespace {
std::string& TitleStorage() {
    static std::string title = "rudevi";
    return title;
}
}  // namespace

const std::string& ApplicationTitle() { return TitleStorage(); }
void SetApplicationTitle(const std::string& title) { TitleStorage() = title; }

void ShowExceptionBox(const std::string& text) noexcept {
    try {
        Dialogs().MessageBox(text, ApplicationTitle(), MB_OK | MB_ICONERROR);
    } catch (...) {
        // Nothing more can be done if the box itself fails.
    }
}

// bad_alloc is caught before std::exception, so its box shows the program's out-of-memory text.
// Non-standard exceptions show a fixed word, and an empty handler counts as success.
bool Guard(const std::function<void()>& handler) noexcept {
    try {
        if (handler) handler();
        return true;
    } catch (const std::bad_alloc&) {
        ShowExceptionBox(OutOfMemoryError().what());
    } catch (const std::exception& e) {
        ShowExceptionBox(ExceptionText(e));
    } catch (...) {
        ShowExceptionBox("Exception");
    }
    return false;
}

}  // namespace plat
