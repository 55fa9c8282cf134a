// The X11 window class of a program's main window, by which desktops match
// the window with its desktop entry.
#pragma once

#include <QByteArray>

class QWidget;

namespace vantelm {

// Sets WM_CLASS of the window's own native window on X11: Qt alone gives
// every window of the process one class made from the application's name.
// Creates the native window, so call it before the window is first shown
// (a window manager reads the class when the window is mapped). Does
// nothing on other platforms.
void SetX11WindowClass(QWidget& window, const QByteArray& instance, const QByteArray& windowClass);

}  // namespace vantelm
