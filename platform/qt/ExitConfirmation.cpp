/*
 * Asks through the calling thread's platform; a StreamPlatform answers No, so nothing quits.
 */
#include "platform/qt/ExitConfirmation.h"

#include "platform/Platform.h"

#include <QCoreApplication>

namespace kelvane {

void confirmExit()
{
    if (CurrentPlatform().AskYesNo("Exit from program?"))
        QCoreApplication::quit();
}

} // namespace kelvane
