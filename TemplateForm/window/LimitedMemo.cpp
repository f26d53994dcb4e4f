#include "TemplateForm/window/LimitedMemo.h"

#include "TemplateForm/core/NotesLength.h"
#include "platform/qt/WindowLook.h"

#include <QAbstractTextDocumentLayout>
#include <QEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QTextBlock>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace kelvane {
namespace {

bool isLineBreak(QChar c)
{
    return IsNotesLineBreak(c.unicode());
}

// The text a key press would insert, or an empty text for a key that
// inserts nothing (navigation, deletion, shortcuts).
QString insertedByKey(const QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
            return {};
        return QStringLiteral("\n");
    }
    const QString text = event->text();
    for (QChar c : text)
        if (c.category() == QChar::Other_Control)
            return {};
    return text;
}

} // namespace

LimitedMemo::LimitedMemo(int maxLength, QWidget* parent)
    : QPlainTextEdit(parent)
    , m_maxLength(maxLength)
{
    // The strip below the last whole line is the box's own, in its base
    // colour.
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);
    fitWholeLines();
}

void LimitedMemo::resizeEvent(QResizeEvent* event)
{
    QPlainTextEdit::resizeEvent(event);
    fitWholeLines();
}

void LimitedMemo::changeEvent(QEvent* event)
{
    QPlainTextEdit::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        fitWholeLines();
}

void LimitedMemo::fitWholeLines()
{
    // The lines start below the document's margin; the view ends right
    // under as many whole lines as fit above the bottom margin, one at least.
    const qreal lineHeight = textLineHeight(font());
    const int margin = static_cast<int>(std::ceil(document()->documentMargin()));
    const int inside = height() - 2 * frameWidth();
    const int lines = std::max(1, static_cast<int>(std::floor((inside - 2 * margin) / lineHeight)));
    const int viewHeight = margin + static_cast<int>(std::ceil(lines * lineHeight));
    const QMargins wanted(0, 0, 0, std::max(0, inside - viewHeight));
    if (viewportMargins() != wanted)
        setViewportMargins(wanted);
}

int LimitedMemo::storedLength(const QString& text)
{
    return NotesLength(text.toStdString());
}

int LimitedMemo::displayedLineCount() const
{
    QAbstractTextDocumentLayout* layout = document()->documentLayout();
    int lines = 0;
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        // The plain-text layout lays blocks out only when asked for their
        // place; asking makes sure the line count reflects the box's width.
        layout->blockBoundingRect(block);
        lines += std::max(1, block.layout()->lineCount());
    }
    if (document()->lastBlock().text().isEmpty())
        --lines;
    return lines;
}

int LimitedMemo::room() const
{
    return m_maxLength - storedLength(toPlainText()) + storedLength(textCursor().selectedText());
}

QString LimitedMemo::fitting(const QString& text) const
{
    int left = room();
    qsizetype end = 0;
    while (end < text.size()) {
        const int weight = isLineBreak(text[end]) ? 2 : 1;
        if (weight > left)
            break;
        left -= weight;
        ++end;
    }
    // Never keep half of a surrogate pair.
    if (end > 0 && end < text.size() && text[end - 1].isHighSurrogate())
        --end;
    return text.left(end);
}

void LimitedMemo::keyPressEvent(QKeyEvent* event)
{
    const QString inserted = insertedByKey(event);
    if (!inserted.isEmpty() && storedLength(inserted) > room()) {
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void LimitedMemo::inputMethodEvent(QInputMethodEvent* event)
{
    const QString commit = event->commitString();
    if (storedLength(commit) <= room()) {
        QPlainTextEdit::inputMethodEvent(event);
        return;
    }
    QInputMethodEvent limited(event->preeditString(), event->attributes());
    limited.setCommitString(fitting(commit), event->replacementStart(), event->replacementLength());
    QPlainTextEdit::inputMethodEvent(&limited);
}

void LimitedMemo::insertFromMimeData(const QMimeData* source)
{
    if (!source->hasText())
        return;
    QString text = source->text();
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    const QString part = fitting(text);
    if (part.isEmpty())
        return;
    QMimeData limited;
    limited.setText(part);
    QPlainTextEdit::insertFromMimeData(&limited);
}

} // namespace kelvane
