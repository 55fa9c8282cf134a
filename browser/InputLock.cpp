/*
 * Disables a main window's actions, menu bar and central widget while the object lives, leaving
 * one widget open, and undoes this when destroyed.
 */
#include "browser/InputLock.h"

#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>

namespace vantelm {

// The focus is read before the central widget is disabled, which can move it.
TInputLock::TInputLock(QMainWindow& window, QWidget& open)
    : FWindow(window), FOpen(open), FFocus(QApplication::focusWidget()) {
    // A window's actions answer their keys even when their menus are off.
    for (QAction* action : window.actions()) {
        // The earlier state is kept so that an action already off stays off afterwards.
        FActions.emplace_back(action, action->isEnabled());
        action->setEnabled(false);
    }
    window.centralWidget()->setEnabled(false);
    window.menuBar()->setEnabled(false);
    open.setEnabled(true);
    open.show();
    open.setFocus(Qt::OtherFocusReason);
}

TInputLock::~TInputLock() {
    FOpen.hide();
    FWindow.menuBar()->setEnabled(true);
    FWindow.centralWidget()->setEnabled(true);
    for (const auto& [action, enabled] : FActions)
        if (action) action->setEnabled(enabled);
    if (FFocus) FFocus->setFocus(Qt::OtherFocusReason);
}

}  // namespace vantelm
