// The results window's report view: an editable plain-text view in "Courier
// New" whose lines wrap at its width. The platform's stand-in for Courier New
// may be a little wider than the font the window was drawn for; the view
// then narrows the letter spacing just enough that a line of the report's
// full width still shows on one line. Tab moves the focus on, as in the rest
// of the window, rather than typing a tab. The text takes the palette's
// colours, dark or light; the selection keeps its active colours when the
// view loses the focus (to the menu, for Print Selection). What is copied
// or dragged carries the printed report's monospaced font in its HTML and
// OpenDocument forms, so that the columns stay aligned when pasted into a
// word processor; its plain text is the view's.
#pragma once

#include <QPlainTextEdit>

namespace kelvane {

class ReportView final : public QPlainTextEdit {
    Q_OBJECT
public:
    // columns: the characters of the widest report line.
    ReportView(int pixelSize, int columns, QWidget* parent = nullptr);

protected:
    void resizeEvent(QResizeEvent* event) override;
    QMimeData* createMimeDataFromSelection() const override;
    void changeEvent(QEvent* event) override;

private:
    // Sets the font with the letter spacing that fits m_columns characters
    // into the width the view gives a line.
    void fitColumns();
    // Gives the inactive selection the surrounding palette's active colours.
    void keepSelectionColours();

    int m_pixelSize;
    int m_columns;
};

} // namespace kelvane
