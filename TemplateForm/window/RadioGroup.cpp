/*
 * Builds a titled box of radio buttons and keeps their focus and caption widths right. Each
 * button's id in the button group is its position in the list, so the checked id serves directly
 * as the item index. Each toggle decides anew which item the tab key can reach, and each resize
 * refits the captions.
 */
#include "TemplateForm/window/RadioGroup.h"

#include "TemplateForm/core/WorksheetCaptions.h"
#include "platform/qt/WindowLook.h"

#include <QButtonGroup>
#include <QRadioButton>
#include <QVBoxLayout>

namespace kelvane {

RadioGroup::RadioGroup(const QString& caption, const QStringList& items, QWidget* parent)
    : QGroupBox(caption, parent)
    , m_group(new QButtonGroup(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 2, 8, 2);
    layout->setSpacing(0);
    for (int position = 0; position < items.size(); ++position) {
        auto* button = new QRadioButton(items[position], this);
        button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
        m_group->addButton(button, position);
        layout->addWidget(button);
        m_items.append(button);
    }
    connect(m_group, &QButtonGroup::idToggled, this, [this] { updateTabStop(); });
    // Nothing has toggled yet, so the first call is made here. With no item chosen, all of them
    // take focus by click only.
    updateTabStop();
}

void RadioGroup::resizeEvent(QResizeEvent* event)
{
    QGroupBox::resizeEvent(event);
    layout()->activate();
    // Narrowing an item invalidates the layout, so its room is taken first.
    const int room = layout()->contentsRect().width();
    for (QRadioButton* item : m_items)
        condenseToFit(item, room);
}

void RadioGroup::updateTabStop()
{
    for (QRadioButton* item : m_items)
        item->setFocusPolicy(item->isChecked() ? Qt::StrongFocus : Qt::ClickFocus);
}

int RadioGroup::itemIndex() const
{
    return m_group->checkedId();
}

void RadioGroup::setItemIndex(int index)
{
    // An index without a button, such as -1, leaves the choice as it was.
    if (QAbstractButton* button = m_group->button(index))
        button->setChecked(true);
}

QStringList criterionCaptions()
{
    QStringList captions;
    for (const std::string& caption : kCriterionCaptions)
        captions.append(QString::fromStdString(caption));
    return captions;
}

} // namespace kelvane
