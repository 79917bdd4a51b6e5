#pragma once
// Every event handler runs inside this guard: an exception of the program
// (conversion, range, overflow, input/output, out of memory, or any other)
// is shown in the framework's error box and only that handler is abandoned.
#include <functional>
#include <string>

namespace plat {

// Runs the handler; returns false when it was abandoned by an exception.
bool Guard(const std::function<void()>& handler) noexcept;

// Shows an exception's text the way the framework does: a box with the
// application's title as caption, an error icon and an OK button.
void ShowExceptionBox(const std::string& text) noexcept;

// The application's title ("rudevi" once the program block has set it).
const std::string& ApplicationTitle();
void SetApplicationTitle(const std::string& title);

}  // namespace plat
