#include "TemplateResults/ReportView.h"

#include "ReportFiles/ReportPages.h"
#include "platform/qt/WindowLook.h"

#include <QApplication>
#include <QBuffer>
#include <QEvent>
#include <QFontMetricsF>
#include <QMimeData>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextDocumentWriter>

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

QMimeData* ReportView::createMimeDataFromSelection() const
{
    const QTextCursor selection = textCursor();
    if (!selection.hasSelection())
        return QPlainTextEdit::createMimeDataFromSelection();
    // Qt's own copy fills its forms from the selection when they are first
    // read, over any set before; this one is filled here, its plain text as
    // Qt's.
    auto* data = new QMimeData;
    data->setText(selection.selection().toPlainText());
    // The view's font belongs to the widget, not to the text, so the
    // selection's rich forms would name no font (or the word processor's
    // default); every character of a copy is given the printed report's
    // font, with its metric twin on Linux as the next choice.
    QTextDocument copy;
    copy.setDefaultFont(printFont());
    QTextCursor whole(&copy);
    whole.insertFragment(selection.selection());
    whole.select(QTextCursor::Document);
    QTextCharFormat font;
    font.setFont(printFont());
    font.setFontFamilies({ QStringLiteral("Courier New"), QStringLiteral("Liberation Mono") });
    // Qt's OpenDocument writer reads the single family of Qt 5's formats.
    font.setProperty(QTextFormat::FontFamily, QStringLiteral("Courier New"));
    whole.mergeCharFormat(font);
    whole.mergeBlockCharFormat(font);
    data->setHtml(copy.toHtml());
    QByteArray odf;
    QBuffer buffer(&odf);
    QTextDocumentWriter writer(&buffer, "ODF");
    if (writer.write(&copy))
        data->setData(QStringLiteral("application/vnd.oasis.opendocument.text"), odf);
    return data;
}

} // namespace kelvane
