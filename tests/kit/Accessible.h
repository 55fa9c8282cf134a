// What an accessibility tool reads from a control.
#pragma once

#include <QAbstractButton>
#include <QAccessible>
#include <QStringList>
#include <QWidget>
#include <string>
#include <vector>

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

// The controls of window a person can reach or press whose name an
// accessibility tool would read as empty, as "Class ObjectName" each.
inline std::vector<std::string> UnnamedControls(QWidget& window) {
    std::vector<std::string> unnamed;
    for (QWidget* control : window.findChildren<QWidget*>()) {
        const bool reachable = control->focusPolicy() != Qt::NoFocus || qobject_cast<QAbstractButton*>(control);
        // Qt's own parts (named qt_...) are Qt's to name.
        if (!reachable || !control->isVisibleTo(&window) || control->focusProxy() != nullptr ||
            control->objectName().startsWith(QLatin1String("qt_")))
            continue;
        if (QAccessible::queryAccessibleInterface(control)->text(QAccessible::Name).trimmed().isEmpty())
            unnamed.push_back(std::string(control->metaObject()->className()) + " " +
                              control->objectName().toStdString());
    }
    return unnamed;
}

}  // namespace vantelm::test
