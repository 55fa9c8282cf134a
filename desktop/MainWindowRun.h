// What both programs do with their main window once it is made: give it its
// X11 class, centre it, show it and run the message loop until it closes.
// A quit signal closes it as its close button does; the end of the desktop
// session saves its settings first.
#pragma once

#include <QByteArray>
#include <QStringList>
#include <functional>
#include <optional>

class QWidget;

namespace vantelm {

// The paths the program was started with (desktop/CommandLinePaths.h),
// after the usage, a refusal or a warning went to standard output or error.
// Empty when the program is to end at once, with *status its exit code.
std::optional<QStringList> StartingPaths(const QString& program, const QStringList& names, int* status);

// Returns the message loop's exit code.
int RunMainWindow(QWidget& form, const QByteArray& programName, const std::function<void()>& saveSettings);

}  // namespace vantelm
