// What a screen reader is told about a window's controls, read through Qt's
// accessibility tree rather than the widgets' own properties.
#pragma once

#include <QAccessible>
#include <QString>
#include <QWidget>

namespace kelvane::test_support {

inline QString accessibleName(QObject* control)
{
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(control);
    return face ? face->text(QAccessible::Name) : QStringLiteral("(no accessible interface)");
}

// The visible controls of a window that Tab can reach but that a screen
// reader would announce without a name.
inline QList<QWidget*> unnamedFocusableControls(QWidget* window)
{
    QList<QWidget*> unnamed;
    for (QWidget* widget : window->findChildren<QWidget*>()) {
        if (widget->focusPolicy() & Qt::TabFocus && widget->isVisibleTo(window)
            && accessibleName(widget).trimmed().isEmpty())
            unnamed << widget;
    }
    return unnamed;
}

} // namespace kelvane::test_support
