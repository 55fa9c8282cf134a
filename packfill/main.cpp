// packfill: the adder's window over the desktop's dialogs and error box.
#include <QApplication>
#include <cstdio>

#include "archive/imaging/QtImageWork.h"
#include "desktop/ApplicationStart.h"
#include "desktop/DisplayCheck.h"
#include "desktop/ErrorBox.h"
#include "desktop/FileDialog.h"
#include "desktop/MainWindowRun.h"
#include "desktop/SettingsLocation.h"
#include "packfill/MainForm.h"

int main(int argc, char** argv) {
    using namespace vantelm;
    // QApplication ends the process when it finds no usable display, so this check has to come
    // first.
    if (const std::optional<int> status =
            EndWithoutDisplay(argc, argv, QStringLiteral("packfill"), {QStringLiteral("ARCHIVE")}))
        return *status;
    QApplication application(argc, argv);
    StartApplication(application, QStringLiteral("packfill"));
    SetImageWorkSource(&QtImageWork);

    TMessageErrorBox errorBox;
    ShowErrorsIn(errorBox);
    int status = 0;
    const std::optional<QStringList> paths =
        StartingPaths(QStringLiteral("packfill"), {QStringLiteral("ARCHIVE")}, &status);
    // No paths means the run ends here, with whatever StartingPaths stored in status, or 0 if it
    // stored nothing.
    if (!paths) return status;

    try {
        // The form keeps a reference to dialogs, so dialogs is declared first and destroyed last.
        TQtFileDialogs dialogs;
        packfill::TForm1 form(dialogs, SettingsPath("packfill", ProcessSettingsPlaces()));
        form.OpenPaths(*paths);
        return RunMainWindow(form, "packfill", [&form] { form.SaveSettings(); });
    } catch (const std::exception& e) {
        // An exception that escapes from building or running the form ends the program with status
        // 2.
        std::fprintf(stderr, "packfill: %s\n", e.what());
        return 2;
    }
}
