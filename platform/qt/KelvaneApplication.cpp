#include "platform/qt/KelvaneApplication.h"

#include "platform/qt/Guarded.h"
#include "settings/Settings.h"

namespace kelvane {

KelvaneApplication::KelvaneApplication(int& argc, char** argv)
    : QApplication(argc, argv)
{
    setApplicationName(QString::fromStdString(ProgramName));
    setOrganizationName(QString());
    // Ties the windows to kelvane.desktop where the desktop asks (Wayland).
    setDesktopFileName(QStringLiteral("kelvane"));
}

bool KelvaneApplication::notify(QObject* receiver, QEvent* event)
{
    bool handled = false;
    guarded([&] { handled = QApplication::notify(receiver, event); });
    return handled;
}

} // namespace kelvane
