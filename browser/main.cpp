// vantelm-browser: a window that looks inside one archive. The archive may
// be named on the command line, as a desktop's "Open with" names it.
#include <QApplication>
#include <cstdio>

#include "archive/imaging/QtImageWork.h"
#include "browser/BrowserQuestions.h"
#include "browser/BrowserWindow.h"
#include "controls/ApplicationErrors.h"
#include "desktop/ApplicationStart.h"
#include "desktop/ErrorBox.h"
#include "desktop/FileDialog.h"
#include "desktop/MainWindowRun.h"
#include "desktop/WindowParts.h"
#include "display/SoundPlayer.h"

int main(int argc, char** argv) {
    using namespace vantelm;
    if (!DisplayAvailable("vantelm-browser")) return 1;
    QApplication application(argc, argv);
    StartApplication(application, QStringLiteral("vantelm-browser"));
    SetImageWorkSource(&QtImageWork);

    TMessageErrorBox errorBox;
    SetApplicationExceptionHandler([&errorBox](std::exception_ptr error) { errorBox.ShowError(ErrorText(error)); });

    const QStringList arguments = QApplication::arguments();
    if (arguments.size() > 2) {
        std::fprintf(stderr, "usage: vantelm-browser [ARCHIVE]\n");
        return 2;
    }
    try {
        TQtFileDialogs dialogs;
        TDesktopUrlOpener opener;
        TQtBrowserQuestions questions(nullptr);
        TBrowserWindow window({dialogs, questions, opener});
        // An archive that cannot be read is told in the error box; the window
        // stays, to open another.
        if (arguments.size() == 2)
            QMetaObject::invokeMethod(
                &window, [&window, path = arguments[1]] { Guarded([&] { window.OpenArchive(PathBytes(path)); }); },
                Qt::QueuedConnection);
        // Nothing to save: the window keeps no settings.
        return RunMainWindow(window, "vantelm-browser", [] {});
    } catch (const std::exception& e) {
        std::fprintf(stderr, "vantelm-browser: %s\n", e.what());
        return 2;
    }
}
