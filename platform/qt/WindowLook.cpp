#include "WindowLook.h"

#include <QApplication>
#include <QScreen>
#include <QWidget>

namespace kelvane {

QFont systemFont(int pixelSize, bool bold)
{
    QFont font(QApplication::font().family());
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

QFont courierNewFont(int pixelSize)
{
    QFont font(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    font.setPixelSize(pixelSize);
    return font;
}

void centreOnScreen(QWidget* window)
{
    const QScreen* screen = window->screen();
    if (!screen) return;
    QRect frame(QPoint(), window->size());
    frame.moveCenter(screen->availableGeometry().center());
    window->move(frame.topLeft());
}

}  // namespace kelvane
