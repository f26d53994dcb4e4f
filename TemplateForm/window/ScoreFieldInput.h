// How text enters a worksheet score field: only by typing, each typed
// character going through the score-key filter. This module says which
// character a key press types, and closes the ways around the key presses
// (pasting, dropping, input methods).
#pragma once

#include <optional>

class QKeyEvent;
class QLineEdit;
class QPoint;

namespace kelvane {

// The character a key press types into a score field, as the score-key
// filter judges it; none for a key that types no character (arrows, Home,
// Delete, function keys, Alt combinations), which the field handles itself.
// A letter with Control types its control character (Ctrl+C: 3) whatever
// text the platform reports, and every paste shortcut (Ctrl+V, Shift+Insert,
// the Paste key) types Ctrl+V's character 22, so the filter refuses them all.
std::optional<char> typedCharacter(const QKeyEvent& event);

// Makes a score field take no dropped text and no input-method text, so that
// every character reaches it as a key press.
void acceptTypingOnly(QLineEdit* field);

// Runs the field's standard context menu with its Paste item disabled: the
// menu may copy, cut and delete, but pastes nothing past the key filter.
void execScoreFieldMenu(QLineEdit* field, const QPoint& globalPos);

} // namespace kelvane
