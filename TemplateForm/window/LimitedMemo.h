// A multi-line text box that holds at most a given number of characters,
// a line break counting two as in a stored CR LF pair, and that counts its
// lines as it shows them. It shows whole lines only, at any height and font.
// The worksheet's notes box is one.
#pragma once

#include <QPlainTextEdit>

namespace kelvane {

class LimitedMemo final : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit LimitedMemo(int maxLength, QWidget* parent = nullptr);

    int maxLength() const { return m_maxLength; }

    // The length a text counts against the limit: every character one, every
    // line break two.
    static int storedLength(const QString& text);

    // Lines as the box shows them: a line break starts a line and so does the
    // wrapping of a long line at the box's width; an empty last line is not
    // counted, so an empty box has none.
    int displayedLineCount() const;

protected:
    // Typed, pasted, dropped and composed text is refused beyond the limit;
    // a paste or drop keeps the part that fits.
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // Ends the view below its last whole line, so that no line shows in part.
    void fitWholeLines();
    // What may still be inserted in place of the current selection.
    int room() const;
    // The longest start of text that fits into room().
    QString fitting(const QString& text) const;

    int m_maxLength;
};

} // namespace kelvane
