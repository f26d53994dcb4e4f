// The worksheet's score-key and length rules for any score field: an event
// filter that sends every typed character through the score-key filter, cuts
// a text longer than a score on the key's release and closes the ways around
// the filter. The worksheet and the repeat-assessment window share it.
#pragma once

#include <QList>
#include <QObject>

class QEvent;
class QInputMethodEvent;
class QKeyEvent;
class QLineEdit;

namespace kelvane {

// Focus that moves because another window came or went (a message box, the
// application losing the desktop) is no entering or leaving of a control.
bool movesBetweenControls(const QEvent* event);

class ScoreFieldFilter final : public QObject {
    Q_OBJECT
public:
    explicit ScoreFieldFilter(QObject* parent = nullptr);

    // Makes field a score field: typing only, wide enough for the widest
    // score, every key and focus event through this filter.
    void attach(QLineEdit* field);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool filterScoreFieldEvent(QLineEdit* field, QEvent* event);
    // Every key press before the field sees it: the typed character goes
    // through the score-key filter. Returns true when the key has been dealt
    // with here (a refused character, or a comma replaced by a full stop);
    // false lets the field handle it.
    bool keyPress(QLineEdit* field, QKeyEvent* event);
    // Every key release, after the field has seen it: a text longer than six
    // characters is cut to its first six, all selected.
    void keyUp(QLineEdit* field);
    // Text that an input method composed: each character goes through the
    // score-key filter as if typed, then the length check runs as on a key
    // release.
    void composed(QLineEdit* field, const QInputMethodEvent& event);
    // Passes one typed character through the score-key filter; returns false
    // when the field is to insert it itself.
    bool filterTypedCharacter(QLineEdit* field, char typed);

    QList<QLineEdit*> m_fields;
};

} // namespace kelvane
