// The program's application object. Its notify() is the backstop of the
// default error handling: an exception that a handler let escape despite
// guarded() is reported there instead of ending the program.
#pragma once

#include <QApplication>

namespace kelvane {

class KelvaneApplication final : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject* receiver, QEvent* event) override;
};

} // namespace kelvane
