/*
 * Catches what a handler throws; only a std::exception has a text to show, others get fixed
 * wording.
 */
#include "platform/qt/Guarded.h"

#include "platform/Platform.h"

#include <exception>

namespace kelvane {

void guarded(const std::function<void()>& handler)
{
    try {
        handler();
    } catch (const std::exception& error) {
        ReportUnhandledError(error);
    } catch (...) {
        ReportUnhandledError();
    }
}

} // namespace kelvane
