#pragma once

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QTest>
#include <QWidget>

// A screen reader's, a switch's or voice control's "Press" on the control.
inline void pressThroughAccessibility(QWidget *control)
{
    QAccessibleInterface *heard = QAccessible::queryAccessibleInterface(control);
    QAccessibleActionInterface *actions = heard->actionInterface();
    QVERIFY(actions);
    QVERIFY(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
    actions->doAction(QAccessibleActionInterface::pressAction());
}
