#include "TemplateForm/window/ScoreFieldFilter.h"

#include "Metrics_Papers/ScoreEntry.h"
#include "TemplateForm/window/ScoreFieldInput.h"
#include "platform/qt/Guarded.h"

#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>

#include <optional>
#include <string>

namespace kelvane {

bool movesBetweenControls(const QEvent* event)
{
    const Qt::FocusReason reason = static_cast<const QFocusEvent*>(event)->reason();
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}

ScoreFieldFilter::ScoreFieldFilter(QObject* parent)
    : QObject(parent)
{
}

void ScoreFieldFilter::attach(QLineEdit* field)
{
    showWidestScore(field);
    acceptTypingOnly(field);
    field->installEventFilter(this);
    m_fields.append(field);
}

bool ScoreFieldFilter::eventFilter(QObject* watched, QEvent* event)
{
    for (QLineEdit* field : m_fields) {
        if (watched != field)
            continue;
        // A key press whose handler failed is dropped, as if the field had
        // never seen it.
        bool consumed = event->type() == QEvent::KeyPress;
        guarded([&] { consumed = filterScoreFieldEvent(field, event); });
        return consumed;
    }
    return QObject::eventFilter(watched, event);
}

bool ScoreFieldFilter::filterScoreFieldEvent(QLineEdit* field, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
        return keyPress(field, static_cast<QKeyEvent*>(event));
    case QEvent::KeyRelease:
        keyUp(field);
        return false;
    case QEvent::FocusIn:
        // Typing then replaces the field's text.
        if (movesBetweenControls(event))
            field->selectAll();
        return false;
    case QEvent::ContextMenu:
        execScoreFieldMenu(field, static_cast<QContextMenuEvent*>(event)->globalPos());
        return true;
    case QEvent::MouseButtonRelease:
        // The middle button would paste the mouse selection past the filter.
        return static_cast<QMouseEvent*>(event)->button() == Qt::MiddleButton;
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
        event->ignore();
        return true;
    case QEvent::InputMethod:
        composed(field, *static_cast<QInputMethodEvent*>(event));
        return true;
    default:
        return false;
    }
}

bool ScoreFieldFilter::keyPress(QLineEdit* field, QKeyEvent* event)
{
    const std::optional<char> typed = typedCharacter(*event);
    // A key that types nothing here inserts nothing, silently, even where
    // the platform gives it text (Alt+A); editing keys keep their work.
    if (!typed)
        return carriesText(*event);
    return filterTypedCharacter(field, *typed);
}

bool ScoreFieldFilter::filterTypedCharacter(QLineEdit* field, char typed)
{
    const char key = FilterScoreKey(typed);
    if (key == '\0')
        return true;
    // Backspace, tab and Enter pass as themselves and keep their work.
    if (key == typed)
        return false;
    field->insert(QString(QLatin1Char(key)));
    return true;
}

void ScoreFieldFilter::composed(QLineEdit* field, const QInputMethodEvent& event)
{
    const QString composedText = event.commitString();
    for (const QChar& character : composedText) {
        const char typed = typedCharacter(character);
        if (!filterTypedCharacter(field, typed) && character.isPrint())
            field->insert(QString(QLatin1Char(typed)));
    }
    if (!composedText.isEmpty())
        keyUp(field);
}

void ScoreFieldFilter::keyUp(QLineEdit* field)
{
    const std::string text = field->text().toStdString();
    const std::string kept = LimitScoreLength(text);
    if (kept == text)
        return;
    field->setText(QString::fromStdString(kept));
    field->selectAll();
}

} // namespace kelvane
