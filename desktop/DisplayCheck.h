// Whether the window programs can open a window at all. Qt aborts (SIGABRT)
// when its platform finds no display, with a message about plugins; the
// programs check first, say what to do, and end with status 1. Their
// --help needs no display.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace vantelm {

// Whether the platforms named (QT_QPA_PLATFORM or -platform: one or more
// names separated by ";", each perhaps with ":options"; empty: Qt's own
// choice of xcb or wayland) can start. xcb needs an X display (xConnects:
// DISPLAY is set), wayland a WAYLAND_DISPLAY; the platforms that draw into
// memory or straight to the screen need neither. Names this does not know
// are left for Qt to try.
bool PlatformHasDisplay(const QString& platforms, const std::function<bool()>& xConnects, bool waylandDisplay);

// Called before the application is made. When no display can be opened:
// with -h or --help the usage goes to standard output and the answer is 0;
// else the message that there is no display, and how to get one, goes to
// standard error and the answer is 1. Nothing when a window can open.
std::optional<int> EndWithoutDisplay(int argc, char** argv, const QString& program, const QStringList& names);

}  // namespace vantelm
