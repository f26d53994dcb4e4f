// How text enters a worksheet score field: only by typing, each typed
// character going through the score-key filter. This module says which
// character a key press or an input method types, and closes the ways around
// the filter (pasting, dropping, modified keys).
#pragma once

#include <optional>

class QChar;
class QKeyEvent;
class QLineEdit;
class QPoint;
class QString;

namespace kelvane {

// The character a key press types into a score field, as the score-key
// filter judges it; none for a key that types no character (arrows, Home,
// Delete, function keys, Alt and Meta combinations). A letter with Control
// types its control character (Ctrl+C: 3) whatever text the platform reports,
// and every paste shortcut (Ctrl+V, Shift+Insert, the Paste key) types Ctrl+V's
// character 22, so the filter refuses them all.
std::optional<char> typedCharacter(const QKeyEvent& event);

// The character that one character of an input method's text types, as
// typedCharacter judges a key's text.
char typedCharacter(QChar character);

// Whether the field would insert the key's text when left to itself. A key
// that types no character but carries text (Alt+A) must not reach the field.
bool carriesText(const QKeyEvent& event);

// Narrows the field's font until the widest text that the score fields take
// shows whole in it.
void showWidestScore(QLineEdit* field);

// Makes a score field take no dropped text and no input-method text, so that
// every character reaches it as a key press. The window's event filter also
// stops what is sent to the field all the same.
void acceptTypingOnly(QLineEdit* field);

// Runs the field's standard context menu with its Paste item disabled: the
// menu may copy, cut and delete, but pastes nothing past the key filter.
void execScoreFieldMenu(QLineEdit* field, const QPoint& globalPos);

} // namespace kelvane
