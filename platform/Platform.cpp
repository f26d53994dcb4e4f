#include "Platform.h"

#include <iostream>

namespace kelvane {
namespace {

// Writes messages to standard error, one line per message line.
class StreamPlatform final : public Platform {
public:
    void ShowMessage(MessageKind, const std::string& text) override
    {
        std::string lines = text;
        for (char& c : lines)
            if (c == '\r') c = '\n';
        std::cerr << lines << '\n';
    }
    bool AskYesNo(const std::string&) override { return false; }
    void Beep() override {}
    void SetBusyCursor(bool) override {}
};

StreamPlatform g_streamPlatform;
Platform* g_current = &g_streamPlatform;

}  // namespace

Platform& CurrentPlatform() { return *g_current; }

Platform* InstallPlatform(Platform* platform)
{
    Platform* previous = g_current;
    g_current = platform ? platform : &g_streamPlatform;
    return previous;
}

void ShowWarning(const std::string& text) { CurrentPlatform().ShowMessage(MessageKind::Warning, text); }
void ShowError(const std::string& text) { CurrentPlatform().ShowMessage(MessageKind::Error, text); }
void ShowInformation(const std::string& text) { CurrentPlatform().ShowMessage(MessageKind::Information, text); }

std::string WithFullStop(const std::string& text)
{
    if (!text.empty() && static_cast<unsigned char>(text.back()) > static_cast<unsigned char>('.'))
        return text + '.';
    return text;
}

void ReportUnhandledError(const std::exception& error) { ShowError(WithFullStop(error.what())); }

void ReportUnhandledError() { ShowError("Unknown error."); }

}  // namespace kelvane
