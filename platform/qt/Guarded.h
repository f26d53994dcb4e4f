// The default error handling of the windows' event handlers: an exception
// that escapes a handler is shown in an error box and the program carries
// on. Qt cannot carry exceptions through its event loop, so every handler
// runs inside guarded().
#pragma once

#include <functional>

namespace kelvane {

// Runs handler; an exception escaping it is reported with
// ReportUnhandledError and goes no further.
void guarded(const std::function<void()>& handler);

// A slot for connect() that runs window->handler() under guarded().
template <class Window> auto guardedSlot(Window* window, void (Window::*handler)())
{
    return [window, handler] { guarded([window, handler] { (window->*handler)(); }); };
}

} // namespace kelvane
