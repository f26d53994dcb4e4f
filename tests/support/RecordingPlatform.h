// A platform for tests: records every message, question, beep and cursor
// change in order, and answers questions as the test has told it to.
#pragma once

#include "platform/Platform.h"

#include <string>
#include <vector>

namespace kelvane::test_support {

struct RecordedMessage {
    MessageKind kind;
    std::string text;
    bool operator==(const RecordedMessage&) const = default;
};

class RecordingPlatform final : public Platform {
public:
    // Installs itself on construction and restores the previous platform
    // when it goes out of scope.
    RecordingPlatform();
    ~RecordingPlatform() override;
    RecordingPlatform(const RecordingPlatform&) = delete;
    RecordingPlatform& operator=(const RecordingPlatform&) = delete;

    void ShowMessage(MessageKind kind, const std::string& text) override;
    bool AskYesNo(const std::string& text) override;
    SaveChoice AskSaveDiscardCancel(const std::string& text) override;
    void Beep() override;
    void SetBusyCursor(bool busy) override;

    std::vector<RecordedMessage> messages;
    std::vector<std::string> questions;
    std::vector<bool> cursorChanges; // true for busy, false for default
    int beeps = 0;
    bool answer = false; // what AskYesNo answers
    SaveChoice saveAnswer = SaveChoice::Cancel; // what AskSaveDiscardCancel answers

private:
    Platform* m_previous;
};

} // namespace kelvane::test_support
