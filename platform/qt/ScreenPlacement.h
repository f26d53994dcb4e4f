// Where the windows open: centred in the available area of their screen and
// never partly off it. The windows are drawn at fixed sizes; a window larger
// than the area it opens in is made smaller, and its client area, held in a
// scroll area, keeps every control reachable through scroll bars.
#pragma once

#include <QMargins>
#include <QRect>
#include <QSize>

class QScrollArea;
class QWidget;

namespace kelvane {

// A frameless scroll area holding client, a widget of fixed size: whole while
// the scroll area has room for it, with scroll bars as needed when it has not.
QScrollArea* createClientScrollArea(QWidget* client, QWidget* parent);

// The geometry, without its frame, of a window that wants designedSize,
// framed by the given margins, in the available area: no larger than fits
// there with its frame, and with its frame centred in it.
QRect placeInArea(const QSize& designedSize, const QMargins& frame, const QRect& available);

// Whether a placed window keeps the size it is placed at.
enum class WindowSizing { Fixed, Resizable };

// Gives a window the geometry of placeInArea on its screen, as its fixed
// size or as the size it opens at. The
// frame margins are the window's own once the window manager has reported
// them; before the first showing they are those of another window of the
// program that is shown, or else an allowance for a common title bar and
// border. Call it while the window is being shown, before the window system
// maps it.
void placeOnScreen(QWidget* window, const QSize& designedSize, WindowSizing sizing = WindowSizing::Fixed);

} // namespace kelvane
