#include "platform/qt/WindowLook.h"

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

void condenseToFit(QWidget* control, int room)
{
    constexpr int narrowest = 70;
    constexpr int step = 5;
    QFont font = control->font();
    for (int stretch = 100 - step; control->sizeHint().width() > room && stretch >= narrowest;
         stretch -= step) {
        font.setStretch(stretch);
        control->setFont(font);
    }
}

void centreOnScreen(QWidget* window)
{
    const QScreen* screen = window->screen();
    if (!screen)
        return;
    QRect frame(QPoint(), window->size());
    frame.moveCenter(screen->availableGeometry().center());
    window->move(frame.topLeft());
}

} // namespace kelvane
