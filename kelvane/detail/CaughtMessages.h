// A platform that catches the messages an analysis shows instead of showing
// them, for the engine's facades: it answers No, as the command-line tool
// does, and ignores beeps and cursors.
#pragma once

#include "kelvane/Analysis.h"

namespace kelvane {

class CaughtMessages final : public Platform {
public:
    void ShowMessage(MessageKind kind, const std::string& text) override
    {
        messages.push_back({ kind, text });
    }
    bool AskYesNo(const std::string&) override { return false; }
    void Beep() override { }
    void SetBusyCursor(bool) override { }

    std::vector<ShownMessage> messages;
};

} // namespace kelvane
