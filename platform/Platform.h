// The program's window of communication with the user, free of any toolkit:
// modal messages, the Yes/No question, the beep and the busy cursor. The
// desktop program installs a Qt implementation, the command-line tool a
// stream one, and tests a recorder, so the core can speak without knowing
// which of them is listening.
#pragma once

#include <exception>
#include <ostream>
#include <string>

namespace kelvane {

enum class MessageKind { Warning, Error, Information };

// The answers to a question about unsaved work.
enum class SaveChoice { Save, Discard, Cancel };

class Platform {
public:
    virtual ~Platform() = default;
    // Shows a modal message with an OK button. Lines of the text are
    // separated by a single carriage return ('\r').
    virtual void ShowMessage(MessageKind kind, const std::string& text) = 0;
    // Asks a modal Yes/No question; true means Yes.
    virtual bool AskYesNo(const std::string& text) = 0;
    // Asks a modal question with the buttons Save..., Discard and Cancel. A
    // platform that cannot ask answers Cancel, so that nothing is lost.
    virtual SaveChoice AskSaveDiscardCancel(const std::string&) { return SaveChoice::Cancel; }
    virtual void Beep() = 0;
    virtual void SetBusyCursor(bool busy) = 0;
};

// Shows each message on a stream, one message line per line; answers No and
// ignores beeps and cursors. The command-line tool shows its messages so.
class StreamPlatform final : public Platform {
public:
    explicit StreamPlatform(std::ostream& out)
        : m_out(out)
    {
    }
    void ShowMessage(MessageKind kind, const std::string& text) override;
    bool AskYesNo(const std::string&) override { return false; }
    void Beep() override { }
    void SetBusyCursor(bool) override { }

private:
    std::ostream& m_out;
};

// The platform in use on the calling thread. Until one is installed there
// this is a StreamPlatform on standard error.
Platform& CurrentPlatform();

// Installs the platform in use on the calling thread and returns the one it
// replaces there; nullptr
// restores the standard-error platform. The caller keeps ownership.
Platform* InstallPlatform(Platform* platform);

// Shorthands for the messages the program shows.
void ShowWarning(const std::string& text);
void ShowError(const std::string& text);
void ShowInformation(const std::string& text);

// The message of the default error handling: the text with a full stop
// appended when it is not empty and its last character sorts after '.'
// (a digit or a letter, for instance).
std::string WithFullStop(const std::string& text);

// The default error handling of every event handler: an error that escapes
// a handler is shown in an error box with WithFullStop(message), and the
// program carries on.
void ReportUnhandledError(const std::exception& error);
void ReportUnhandledError(); // for an exception of unknown type

// Installs a platform for the life of the scope and then restores the one
// before it.
class PlatformScope {
public:
    explicit PlatformScope(Platform& platform)
        : m_previous(InstallPlatform(&platform))
    {
    }
    ~PlatformScope() { InstallPlatform(m_previous); }
    PlatformScope(const PlatformScope&) = delete;
    PlatformScope& operator=(const PlatformScope&) = delete;

private:
    Platform* m_previous;
};

} // namespace kelvane
