// A read-only text box that shows whole lines only: its view ends below the
// last line that fits, so that no line shows cut through at the bottom. Its
// text lies on the window's background in the window's text colour, as a
// caption does, under any palette and after the desktop's palette changes.
// The worksheet's description box is one.
#pragma once

#include <QPlainTextEdit>

namespace kelvane {

class DescriptionBox final : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit DescriptionBox(QWidget* parent = nullptr);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // Sets the view's margins to the box's room for whole lines.
    void fitWholeLines();
    // Takes the surrounding window's background and text colours as the
    // box's own.
    void followWindowColours();
};

} // namespace kelvane
