#include "platform/qt/KelvaneApplication.h"

#include "platform/qt/Guarded.h"

namespace kelvane {

bool KelvaneApplication::notify(QObject* receiver, QEvent* event)
{
    bool handled = false;
    guarded([&] { handled = QApplication::notify(receiver, event); });
    return handled;
}

} // namespace kelvane
