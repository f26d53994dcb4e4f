// The program's application object. It names the program "Kelvane" without
// an organisation, so that its application-data folder is
// ~/.local/share/Kelvane on Linux. Its notify() is the backstop of the
// default error handling: an exception that a handler let escape despite
// guarded() is reported there instead of ending the program.
#pragma once

#include <QApplication>

namespace kelvane {

class KelvaneApplication final : public QApplication {
public:
    KelvaneApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

} // namespace kelvane
