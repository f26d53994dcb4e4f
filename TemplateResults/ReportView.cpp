#include "TemplateResults/ReportView.h"

#include "platform/qt/WindowLook.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetricsF>
#include <QTextDocument>

#include <algorithm>
#include <cmath>

namespace kelvane {

ReportView::ReportView(int pixelSize, int columns, QWidget* parent)
    : QPlainTextEdit(parent)
    , m_pixelSize(pixelSize)
    , m_columns(columns)
{
    setTabChangesFocus(true);
    fitColumns();
    keepSelectionColours();
}

void ReportView::changeEvent(QEvent* event)
{
    QPlainTextEdit::changeEvent(event);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ParentChange)
        keepSelectionColours();
}

void ReportView::keepSelectionColours()
{
    const QPalette outer = parentWidget() ? parentWidget()->palette() : QApplication::palette();
    QPalette own = palette();
    for (QPalette::ColorRole role : { QPalette::Highlight, QPalette::HighlightedText }) {
        own.setColor(QPalette::Active, role, outer.color(QPalette::Active, role));
        own.setColor(QPalette::Inactive, role, outer.color(QPalette::Active, role));
    }
    // Setting the palette sends a further change, which finds it set.
    if (own != palette())
        setPalette(own);
}

void ReportView::resizeEvent(QResizeEvent* event)
{
    QPlainTextEdit::resizeEvent(event);
    fitColumns();
}

void ReportView::fitColumns()
{
    QFont font = courierNewFont(m_pixelSize);
    const QFontMetricsF metrics(font);
    // A plain-text view breaks a line whose characters, with the part of the
    // last one that reaches past its advance (the rule's '_'), are wider than
    // the view less the document's margin on either side.
    qreal overhang = 0;
    for (char c = '!'; c <= '~'; ++c)
        overhang = std::max(overhang, -metrics.rightBearing(QLatin1Char(c)));
    const qreal room = viewport()->width() - 2 * document()->documentMargin() - overhang;
    const qreal advance = metrics.horizontalAdvance(QLatin1Char('M'));
    // Qt keeps letter spacing in 64ths of a pixel, dropping the rest; the
    // spacing is rounded down to a 64th so that the dropped part cannot push
    // the line over.
    const qreal spacing = std::floor((room / m_columns - advance) * 64) / 64;
    if (room > 0 && spacing < 0)
        font.setLetterSpacing(QFont::AbsoluteSpacing, spacing);
    if (font != this->font())
        setFont(font);
}

} // namespace kelvane
