#include "TemplateForm/window/DescriptionBox.h"

#include "platform/qt/WindowLook.h"

#include <QApplication>
#include <QEvent>

#include <cmath>

namespace kelvane {
namespace {

// The space around the text, as a text box's document margin would leave.
constexpr int kTextMargin = 4;

} // namespace

DescriptionBox::DescriptionBox(QWidget* parent)
    : QPlainTextEdit(parent)
{
    setReadOnly(true);
    // The margin lies outside the view, where it stays when the text scrolls:
    // a document margin would push only the unscrolled first line down and
    // leave the lines at different places scrolled and unscrolled.
    document()->setDocumentMargin(0);
    // Lines wrap at the view's width; without a document margin the text
    // cursor's pixel past the widest line would otherwise ask for a scroll bar.
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    fitWholeLines();
    followWindowColours();
}

void DescriptionBox::resizeEvent(QResizeEvent* event)
{
    QPlainTextEdit::resizeEvent(event);
    fitWholeLines();
}

void DescriptionBox::changeEvent(QEvent* event)
{
    QPlainTextEdit::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        fitWholeLines();
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ParentChange)
        followWindowColours();
}

void DescriptionBox::followWindowColours()
{
    const QPalette outer = parentWidget() ? parentWidget()->palette() : QApplication::palette();
    QPalette own = palette();
    for (QPalette::ColorGroup group : { QPalette::Active, QPalette::Inactive, QPalette::Disabled }) {
        own.setColor(group, QPalette::Base, outer.color(group, QPalette::Window));
        own.setColor(group, QPalette::Text, outer.color(group, QPalette::WindowText));
    }
    // Setting the palette sends a further change, which finds it set.
    if (own != palette())
        setPalette(own);
}

void DescriptionBox::fitWholeLines()
{
    const qreal lineHeight = textLineHeight(font());
    const int room = height() - 2 * frameWidth() - 2 * kTextMargin;
    const int lines = std::max(1, static_cast<int>(std::floor(room / lineHeight)));
    const int shown = static_cast<int>(std::ceil(lines * lineHeight));
    setViewportMargins(kTextMargin, kTextMargin, kTextMargin, std::max(0, room + kTextMargin - shown));
}

} // namespace kelvane
