// While long work runs on the window's own thread and lets the window paint
// between its steps, only one control of the window takes input: the one
// that stops the work. Everything else, its menus and their keys included,
// waits until the lock goes, and focus returns to where it was.
#pragma once

#include <QPointer>
#include <utility>
#include <vector>

class QAction;
class QMainWindow;
class QWidget;

namespace vantelm {

class TInputLock {
public:
    // open is shown and focused; it must lie outside the central widget
    // (in the status bar, say).
    TInputLock(QMainWindow& window, QWidget& open);
    ~TInputLock();
    TInputLock(const TInputLock&) = delete;
    TInputLock& operator=(const TInputLock&) = delete;

private:
    QMainWindow& FWindow;
    QWidget& FOpen;
    QPointer<QWidget> FFocus;
    std::vector<std::pair<QPointer<QAction>, bool>> FActions;  // with whether each was enabled
};

}  // namespace vantelm
