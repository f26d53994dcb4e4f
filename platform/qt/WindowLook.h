// The look the two windows share: their fonts, and captions and texts
// narrowed to fit the places drawn for them.
#pragma once

#include <QFont>

class QLineEdit;
class QString;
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

// The height of one laid-out line of text in font: the step from one line of
// a plain text box to the next.
qreal textLineHeight(const QFont& font);

// Narrows a single-line field's font in the same steps until text shows
// whole in it, without scrolling the field.
void condenseToShow(QLineEdit* field, const QString& text);

} // namespace kelvane
