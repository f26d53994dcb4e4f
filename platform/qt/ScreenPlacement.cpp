#include "platform/qt/ScreenPlacement.h"

#include <QApplication>
#include <QScreen>
#include <QScrollArea>
#include <QWidget>
#include <QWindow>

namespace kelvane {
namespace {

// What a window frame takes before the window manager has said: a title bar
// and thin borders. Qt's own dialogs assume the same 10 by 40 pixels in all.
constexpr QMargins kFrameAllowance(5, 35, 5, 5);

QMargins frameMarginsOf(const QWidget* window)
{
    if (const QWindow* handle = window->windowHandle()) {
        if (const QMargins own = handle->frameMargins(); !own.isNull())
            return own;
    }
    for (const QWindow* other : QApplication::topLevelWindows()) {
        if (other->isVisible() && !other->frameMargins().isNull())
            return other->frameMargins();
    }
    return kFrameAllowance;
}

} // namespace

QScrollArea* createClientScrollArea(QWidget* client, QWidget* parent)
{
    auto* area = new QScrollArea(parent);
    area->setFrameShape(QFrame::NoFrame);
    // The controls take the focus, not the area; the area scrolls to the
    // control that Tab gives the focus to.
    area->setFocusPolicy(Qt::NoFocus);
    area->setWidgetResizable(false);
    area->setWidget(client);
    // Whatever gives a control the focus (Tab, a click, the program), the
    // area scrolls it into view, so that typing never goes unseen.
    QObject::connect(qApp, &QApplication::focusChanged, area, [area, client](QWidget*, QWidget* now) {
        if (now && client->isAncestorOf(now))
            area->ensureWidgetVisible(now);
    });
    return area;
}

QRect placeInArea(const QSize& designedSize, const QMargins& frame, const QRect& available)
{
    const QSize room = available.size().shrunkBy(frame).expandedTo(QSize(1, 1));
    QRect framed(QPoint(), designedSize.boundedTo(room).grownBy(frame));
    framed.moveCenter(available.center());
    // An area narrower than even the frame keeps the title bar's left end and
    // top on the screen.
    framed.moveTopLeft(QPoint(qMax(framed.left(), available.left()), qMax(framed.top(), available.top())));
    return framed.marginsRemoved(frame);
}

void placeOnScreen(QWidget* window, const QSize& designedSize, WindowSizing sizing)
{
    const QScreen* screen = window->screen();
    if (!screen)
        return;
    // Under a fractional scale factor the frame's margins (and a menu bar's
    // height) come rounded to whole device-independent pixels; two pixels
    // more on each side keep the rounding from pushing the frame over the
    // area's edge.
    const QMargins frame = frameMarginsOf(window) + QMargins(2, 2, 2, 2);
    const QRect place = placeInArea(designedSize, frame, screen->availableGeometry());
    if (sizing == WindowSizing::Fixed)
        window->setFixedSize(place.size());
    // The geometry without the frame: the window system places the window
    // itself there, whether or not it knows the frame yet.
    window->setGeometry(place);
}

} // namespace kelvane
