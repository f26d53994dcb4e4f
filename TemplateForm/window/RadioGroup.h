// A titled group of mutually exclusive choices, read and set by the chosen
// item's position counted from 0. The items share the group's height evenly,
// one above the other. The tab key enters the group at its chosen item; the
// arrow keys move between the items.
#pragma once

#include <QGroupBox>
#include <QList>
#include <QStringList>

class QButtonGroup;
class QRadioButton;

namespace kelvane {

class RadioGroup final : public QGroupBox {
    Q_OBJECT
public:
    RadioGroup(const QString& caption, const QStringList& items, QWidget* parent = nullptr);

    // The chosen item's position, or -1 while none is chosen.
    int itemIndex() const;
    void setItemIndex(int index);

    // The item buttons in order, for the window's keyboard order.
    const QList<QRadioButton*>& items() const { return m_items; }

protected:
    // Narrows the items' captions that the group's width would clip.
    void resizeEvent(QResizeEvent* event) override;

private:
    // Only the chosen item takes the focus from the tab key.
    void updateTabStop();

    QButtonGroup* m_group;
    QList<QRadioButton*> m_items;
};

// The worksheet's criteria (kCriterionCaptions) as a group's items.
QStringList criterionCaptions();

} // namespace kelvane
