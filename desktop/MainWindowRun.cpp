/*
 * Covers a window program's run from its command line to its exit code. StartingPaths needs the
 * application object, whose arguments it reads, and RunMainWindow then stays in the event loop
 * until that ends.
 */
#include "desktop/MainWindowRun.h"

#include <QApplication>
#include <QSessionManager>
#include <QWidget>
#include <cstdio>

#include "controls/ApplicationErrors.h"
#include "desktop/ApplicationStart.h"
#include "desktop/CommandLinePaths.h"
#include "desktop/TerminationSignals.h"
#include "desktop/X11WindowClass.h"

namespace vantelm {

// Writes *status only when it returns nothing. Help is tested before Version and both before
// Error, so "--help --bad" prints the usage and gives 0, while "--bad" alone gives 2.
std::optional<QStringList> StartingPaths(const QString& program, const QStringList& names, int* status) {
    const TCommandLinePaths read = ReadCommandLinePaths(QApplication::arguments(), program, names);
    if (read.Help) {
        std::printf("%s\n", qPrintable(read.Usage));
        *status = 0;
        return std::nullopt;
    }
    if (read.Version) {
        // The version StartApplication gave the application, as an About box shows it.
        std::printf("%s %s\n", qPrintable(program), qPrintable(QCoreApplication::applicationVersion()));
        *status = 0;
        return std::nullopt;
    }
    if (!read.Error.isEmpty()) {
        std::fprintf(stderr, "%s: %s\n%s\n", qPrintable(program), qPrintable(read.Error), qPrintable(read.Usage));
        *status = 2;
        return std::nullopt;
    }
    // A warning does not end the program: the paths that were kept are still returned.
    if (!read.Warning.isEmpty()) std::fprintf(stderr, "%s: %s\n", qPrintable(program), qPrintable(read.Warning));
    return read.Paths;
}

int RunMainWindow(QWidget& form, const QByteArray& programName, const std::function<void()>& saveSettings) {
    // A named object, so that it lives until exec returns; a temporary would be gone before the
    // loop starts.
    const TTerminationSignals quitSignals([&form] { CloseAsRequested(form); });
    QObject::connect(qApp, &QGuiApplication::commitDataRequest, &form,
                     [&saveSettings](QSessionManager&) { Guarded(saveSettings); });

    // Set before show, since a window manager reads the class when the window is mapped.
    SetX11WindowClass(form, programName, "Vantelm Main Form");
    CentreOnScreen(form);
    form.show();
    return QApplication::exec();
}

}  // namespace vantelm
