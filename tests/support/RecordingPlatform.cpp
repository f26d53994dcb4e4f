/*
 * Takes the place of the installed platform while it lives, logs what the code under test shows or
 * asks, and answers at once from preset fields.
 */
#include "tests/support/RecordingPlatform.h"

namespace kelvane::test_support {

RecordingPlatform::RecordingPlatform()
    : m_previous(InstallPlatform(this))
{
}

RecordingPlatform::~RecordingPlatform()
{
    // Nested recorders must end in reverse order, or one already destroyed would be installed
    // again.
    InstallPlatform(m_previous);
}

void RecordingPlatform::ShowMessage(MessageKind kind, const std::string& text)
{
    messages.push_back({ kind, text });
}

bool RecordingPlatform::AskYesNo(const std::string& text)
{
    questions.push_back(text);
    return answer;
}

SaveChoice RecordingPlatform::AskSaveDiscardCancel(const std::string& text)
{
    questions.push_back(text);
    return saveAnswer;
}

void RecordingPlatform::Beep()
{
    ++beeps;
}

void RecordingPlatform::SetBusyCursor(bool busy)
{
    cursorChanges.push_back(busy);
}

} // namespace kelvane::test_support
