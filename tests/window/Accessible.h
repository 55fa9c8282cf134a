// What an accessibility tool reads from a control.
#pragma once

#include <QAccessible>
#include <QStringList>

namespace vantelm::test {

inline QString AccessibleName(QObject& control) {
    return QAccessible::queryAccessibleInterface(&control)->text(QAccessible::Name);
}

// The keys that press the control, as its press action reports them.
inline QStringList PressKeyBindings(QObject& control) {
    QAccessibleActionInterface* actions = QAccessible::queryAccessibleInterface(&control)->actionInterface();
    return actions != nullptr ? actions->keyBindingsForAction(QAccessibleActionInterface::pressAction())
                              : QStringList();
}

}  // namespace vantelm::test
