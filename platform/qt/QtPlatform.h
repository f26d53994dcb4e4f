// The desktop program's platform: modal Qt message boxes titled with the
// executable's name, the system beep and the busy cursor. The box factories
// are separate so that tests can check a box without opening it.
#pragma once

#include "platform/Platform.h"

#include <QString>
#include <memory>
#include <string>

class QMessageBox;

namespace kelvane {

class QtPlatform final : public Platform {
public:
    void ShowMessage(MessageKind kind, const std::string& text) override;
    bool AskYesNo(const std::string& text) override;
    SaveChoice AskSaveDiscardCancel(const std::string& text) override;
    void Beep() override;
    void SetBusyCursor(bool busy) override;

private:
    bool m_busy = false;
};

// The title of every message box: the program's name, "Kelvane", whatever the
// executable is called.
QString messageBoxTitle();

// A message text for display: its lines are separated by '\r', which a Qt
// label does not break on, so each becomes '\n'.
QString messageBoxText(const std::string& text);

// A message box with an OK button, ready to run.
std::unique_ptr<QMessageBox> createMessageBox(MessageKind kind, const std::string& text);

// A question box with Yes (the default) and No; Escape answers No.
std::unique_ptr<QMessageBox> createQuestionBox(const std::string& text);

// A question box with Save... (the default), Discard and Cancel; Escape
// answers Cancel.
std::unique_ptr<QMessageBox> createSaveQuestionBox(const std::string& text);

// The answer that a button of that box stands for.
SaveChoice saveChoiceOf(int standardButton);

} // namespace kelvane
