// vantelm-browser: a window that looks inside one archive. The archive may
// be named on the command line, as a desktop's "Open with" names it.
#include <QApplication>
#include <cstdio>

#include "archive/imaging/QtImageWork.h"
#include "browser/BrowserQuestions.h"
#include "browser/BrowserWindow.h"
#include "controls/ApplicationErrors.h"
#include "desktop/ApplicationStart.h"
#include "desktop/DisplayCheck.h"
#include "desktop/ErrorBox.h"
#include "desktop/FileDialog.h"
#include "desktop/MainWindowRun.h"
#include "desktop/WindowParts.h"
#include "display/SoundPlayer.h"

int main(int argc, char** argv) {
    using namespace vantelm;
    if (const std::optional<int> status =
            EndWithoutDisplay(argc, argv, QStringLiteral("vantelm-browser"), {QStringLiteral("ARCHIVE")}))
        return *status;
    QApplication application(argc, argv);
    StartApplication(application, QStringLiteral("vantelm-browser"));
    SetImageWorkSource(&QtImageWork);

    // The box says which file failed and the way out, as the other windows' do.
    TMessageErrorBox errorBox;
    ShowErrorsIn(errorBox);
    int status = 0;
    const std::optional<QStringList> paths =
        StartingPaths(QStringLiteral("vantelm-browser"), {QStringLiteral("ARCHIVE")}, &status);
    if (!paths) return status;
    try {
        TQtFileDialogs dialogs;
        TDesktopUrlOpener opener;
        TQtBrowserQuestions questions(nullptr);
        TBrowserWindow window({dialogs, questions, opener});
        // An archive that cannot be read is told in the error box; the window
        // stays, to open another.
        if (!paths->isEmpty())
            QMetaObject::invokeMethod(
                &window, [&window, path = paths->front()] { Guarded([&] { window.OpenArchive(PathBytes(path)); }); },
                Qt::QueuedConnection);
        // Nothing to save: the window keeps no settings.
        return RunMainWindow(window, "vantelm-browser", [] {});
    } catch (const std::exception& e) {
        std::fprintf(stderr, "vantelm-browser: %s\n", e.what());
        return 2;
    }
}
