#include "platform/qt/WindowLook.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTextLayout>
#include <QWidget>

#include <functional>

namespace kelvane {
namespace {

// Narrows the control's font in steps of 5% of its width, down to 70%, while
// tooWide() holds.
void condenseWhile(QWidget* control, const std::function<bool()>& tooWide)
{
    constexpr int narrowest = 70;
    constexpr int step = 5;
    QFont font = control->font();
    for (int stretch = 100 - step; tooWide() && stretch >= narrowest; stretch -= step) {
        font.setStretch(stretch);
        control->setFont(font);
    }
}

// The width in which a line edit shows its text without scrolling it: the
// style's contents rectangle less the text margins and the two pixels that
// QLineEdit keeps free on either side, and one pixel for the cursor.
qreal lineEditTextRoom(const QLineEdit* field)
{
    constexpr int lineEditSideMargin = 2;
    QStyleOptionFrame frame;
    frame.initFrom(field);
    frame.rect = field->rect();
    frame.lineWidth
        = field->hasFrame() ? field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &frame, field) : 0;
    frame.midLineWidth = 0;
    frame.state |= QStyle::State_Sunken;
    const QRect contents = field->style()
                               ->subElementRect(QStyle::SE_LineEditContents, &frame, field)
                               .marginsRemoved(field->textMargins());
    return contents.width() - 2 * lineEditSideMargin - 1;
}

} // namespace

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
    condenseWhile(control, [control, room] { return control->sizeHint().width() > room; });
}

qreal textLineHeight(const QFont& font)
{
    QTextLayout layout(QStringLiteral("X"), font);
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    return line.height();
}

void condenseToShow(QLineEdit* field, const QString& text)
{
    condenseWhile(field, [field, &text] {
        return QFontMetricsF(field->font()).horizontalAdvance(text) > lineEditTextRoom(field);
    });
}

} // namespace kelvane
