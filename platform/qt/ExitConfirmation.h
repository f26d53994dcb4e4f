// The exit confirmation that the Exit buttons of both windows share.
#pragma once

namespace kelvane {

// Asks "Exit from program?"; on Yes asks the application to end its event
// loop once the current handler has returned. On No nothing changes.
void confirmExit();

} // namespace kelvane
