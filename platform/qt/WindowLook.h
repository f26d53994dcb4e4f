// The look the two windows share: their fonts and their place on the screen.
#pragma once

#include <QFont>

class QWidget;

namespace kelvane {

// The platform's plain dialog font (the application's default family) at the
// given pixel size.
QFont systemFont(int pixelSize, bool bold = false);

// "Courier New" at the given pixel size; where it is missing, the font
// matcher's fixed-pitch stand-in.
QFont courierNewFont(int pixelSize);

// Narrows a control's font step by step, down to 70% of its width, until
// the control's natural width fits into room pixels. The windows place their
// controls at fixed positions and sizes drawn for a narrow dialog font; a
// wider platform font would otherwise clip their captions.
void condenseToFit(QWidget* control, int room);

// Moves a window so that its client area is centred on its screen.
void centreOnScreen(QWidget* window);

} // namespace kelvane
