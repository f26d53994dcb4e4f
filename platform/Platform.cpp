/*
 * Sends every message through a per-thread pointer to the platform in use, which starts at one
 * standard-error stream platform shared by all threads. The Show and Report helpers all end in
 * ShowMessage, so installing a platform redirects them on that thread alone.
 */
#include "platform/Platform.h"

#include <iostream>

namespace kelvane {
namespace {

StreamPlatform g_streamPlatform(std::cerr);
// Each thread's own, so that computations on several threads (a batch's
// rows) each catch their own messages.
thread_local Platform* g_current = &g_streamPlatform;

} // namespace

void StreamPlatform::ShowMessage(MessageKind, const std::string& text)
{
    for (char c : text)
        m_out << (c == '\r' ? '\n' : c);
    m_out << '\n';
}

Platform& CurrentPlatform()
{
    return *g_current;
}

Platform* InstallPlatform(Platform* platform)
{
    // Not null even on the first call, so a scope can pass it back unchanged.
    Platform* previous = g_current;
    g_current = platform ? platform : &g_streamPlatform;
    return previous;
}

void ShowWarning(const std::string& text)
{
    CurrentPlatform().ShowMessage(MessageKind::Warning, text);
}
void ShowError(const std::string& text)
{
    CurrentPlatform().ShowMessage(MessageKind::Error, text);
}
void ShowInformation(const std::string& text)
{
    CurrentPlatform().ShowMessage(MessageKind::Information, text);
}

std::string WithFullStop(const std::string& text)
{
    // Compared unsigned so that bytes from 0x80 up also count as above '.'; "Done" gains a stop,
    // "Done!" does not.
    if (!text.empty() && static_cast<unsigned char>(text.back()) > static_cast<unsigned char>('.'))
        return text + '.';
    return text;
}

void ReportUnhandledError(const std::exception& error)
{
    ShowError(WithFullStop(error.what()));
}

void ReportUnhandledError()
{
    ShowError("Unknown error.");
}

} // namespace kelvane
