// A read-only text box that shows whole lines only: its view ends below the
// last line that fits, so that no line shows cut through at the bottom. The
// worksheet's description box is one.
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
};

} // namespace kelvane
