#include "KelvaneApplication.h"

#include "Guarded.h"

namespace kelvane {

bool KelvaneApplication::notify(QObject* receiver, QEvent* event)
{
    bool handled = false;
    guarded([&] { handled = QApplication::notify(receiver, event); });
    return handled;
}

}  // namespace kelvane
