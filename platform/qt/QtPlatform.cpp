/*
 * Puts the program's messages and questions on screen as modal Qt boxes and hands the clicked
 * button back as a bool or a SaveChoice. The create functions fix a box's text, buttons, default
 * and Escape answer; the QtPlatform methods only run the box, and the unique_ptr destroys it at
 * the end of the same statement. The busy cursor is separate and holds the one piece of state,
 * m_busy, which mirrors whether this object has an entry on Qt's override cursor stack.
 */
#include "platform/qt/QtPlatform.h"

#include "settings/Settings.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace kelvane {
namespace {

QMessageBox::Icon iconOf(MessageKind kind)
{
    switch (kind) {
    case MessageKind::Warning:
        return QMessageBox::Warning;
    case MessageKind::Error:
        return QMessageBox::Critical;
    case MessageKind::Information:
        return QMessageBox::Information;
    }
    // A kind that the switch does not list still gets a box, only without an icon.
    return QMessageBox::NoIcon;
}

} // namespace

QString messageBoxTitle()
{
    return QString::fromStdString(ProgramName);
}

QString messageBoxText(const std::string& text)
{
    QString display = QString::fromStdString(text);
    // Each '\r' gives one break of its own, so "a\r\rb" keeps its blank line as "a\n\nb".
    display.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return display;
}

std::unique_ptr<QMessageBox> createMessageBox(MessageKind kind, const std::string& text)
{
    // The active window, when there is one, becomes the parent, yet the unique_ptr stays the
    // owner: a QObject deleted before its parent takes itself off the parent's child list.
    auto box = std::make_unique<QMessageBox>(
        iconOf(kind), messageBoxTitle(), messageBoxText(text), QMessageBox::Ok, QApplication::activeWindow());
    // Qt's default format guesses whether a text is rich text; plain text shows a "<" or a tag in
    // the message as written.
    box->setTextFormat(Qt::PlainText);
    return box;
}

std::unique_ptr<QMessageBox> createQuestionBox(const std::string& text)
{
    auto box = std::make_unique<QMessageBox>(QMessageBox::Question, messageBoxTitle(), messageBoxText(text),
        QMessageBox::Yes | QMessageBox::No, QApplication::activeWindow());
    box->setTextFormat(Qt::PlainText);
    box->setDefaultButton(QMessageBox::Yes);
    box->setEscapeButton(QMessageBox::No);
    return box;
}

std::unique_ptr<QMessageBox> createSaveQuestionBox(const std::string& text)
{
    auto box = std::make_unique<QMessageBox>(QMessageBox::Warning, messageBoxTitle(), messageBoxText(text),
        QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QApplication::activeWindow());
    box->setTextFormat(Qt::PlainText);
    // Save opens the save dialog before anything is lost.
    box->button(QMessageBox::Save)->setText(QStringLiteral("Save..."));
    box->setDefaultButton(QMessageBox::Save);
    box->setEscapeButton(QMessageBox::Cancel);
    return box;
}

SaveChoice saveChoiceOf(int standardButton)
{
    switch (standardButton) {
    case QMessageBox::Save:
        return SaveChoice::Save;
    case QMessageBox::Discard:
        return SaveChoice::Discard;
    // Any value other than Save or Discard counts as Cancel, so an unexpected result never
    // discards work.
    default:
        return SaveChoice::Cancel;
    }
}

void QtPlatform::ShowMessage(MessageKind kind, const std::string& text)
{
    createMessageBox(kind, text)->exec();
}

bool QtPlatform::AskYesNo(const std::string& text)
{
    return createQuestionBox(text)->exec() == QMessageBox::Yes;
}

SaveChoice QtPlatform::AskSaveDiscardCancel(const std::string& text)
{
    return saveChoiceOf(createSaveQuestionBox(text)->exec());
}

void QtPlatform::Beep()
{
    QApplication::beep();
}

void QtPlatform::SetBusyCursor(bool busy)
{
    // The busy cursor is a setting, not a stack: setting it twice needs only
    // one restore, so only a change of state touches Qt's override stack.
    if (busy == m_busy)
        return;
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
    m_busy = busy;
}

} // namespace kelvane
