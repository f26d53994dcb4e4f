#include "TemplateForm/window/ScoreFieldInput.h"

#include "Metrics_Papers/ScoreEntry.h"
#include "platform/qt/WindowLook.h"

#include <QFontMetricsF>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>

#include <memory>
#include <string_view>

namespace kelvane {
namespace {

constexpr char kCtrlV = 22; // SYN, what Ctrl+V types

// The characters that the score-key filter lets into a score field (a comma
// comes in as a full stop).
constexpr std::string_view kScoreCharacters = "0123456789-.";

} // namespace

std::optional<char> typedCharacter(const QKeyEvent& event)
{
    if (event.matches(QKeySequence::Paste))
        return kCtrlV;
    const bool control = event.modifiers() & Qt::ControlModifier;
    // The Meta (Windows) key, like Alt, makes a key a command, never typing.
    const bool alt = event.modifiers() & (Qt::AltModifier | Qt::MetaModifier);
    const int key = event.key();
    if (control && !alt && key >= Qt::Key_A && key <= Qt::Key_Z)
        return static_cast<char>(key - Qt::Key_A + 1);
    // Control or Alt alone with any other key types nothing; both together
    // are AltGr on some keyboards, which types the character it reports.
    if (control != alt)
        return std::nullopt;
    // Qt reports DEL as Delete's text, but Delete is an editing key.
    if (key == Qt::Key_Delete)
        return std::nullopt;
    const QString text = event.text();
    if (text.isEmpty())
        return std::nullopt;
    return typedCharacter(text.front());
}

char typedCharacter(QChar character)
{
    // A character outside ASCII has no single byte; the first byte of its
    // UTF-8 form stands for it, and the filter refuses every byte above 127.
    return QString(character).toStdString().front();
}

bool carriesText(const QKeyEvent& event)
{
    const QString text = event.text();
    return !text.isEmpty() && text.front().isPrint();
}

void showWidestScore(QLineEdit* field)
{
    const QFontMetricsF metrics(field->font());
    QChar widest = QLatin1Char(kScoreCharacters[0]);
    for (const char c : kScoreCharacters) {
        if (metrics.horizontalAdvance(QLatin1Char(c)) > metrics.horizontalAdvance(widest))
            widest = QLatin1Char(c);
    }
    condenseToShow(field, QString(kMaxScoreLength, widest));
}

void acceptTypingOnly(QLineEdit* field)
{
    field->setAcceptDrops(false);
    field->setAttribute(Qt::WA_InputMethodEnabled, false);
}

void execScoreFieldMenu(QLineEdit* field, const QPoint& globalPos)
{
    const std::unique_ptr<QMenu> menu(field->createStandardContextMenu());
    for (QAction* action : menu->actions()) {
        // The Paste item is the one connected to paste(); Qt versions differ
        // in the connection syntax they use for it.
        const bool pastes = QObject::disconnect(action, SIGNAL(triggered()), field, SLOT(paste()))
            || QObject::disconnect(action, &QAction::triggered, field, &QLineEdit::paste);
        if (pastes)
            action->setEnabled(false);
    }
    menu->exec(globalPos);
}

} // namespace kelvane
