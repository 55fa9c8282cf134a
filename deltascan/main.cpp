// deltascan: the comparer's window over the desktop's dialogs, clipboard and
// error box.
#include <QApplication>
#include <cstdio>

#include "deltascan/MainForm.h"
#include "desktop/ApplicationStart.h"
#include "desktop/Clipboard.h"
#include "desktop/DisplayCheck.h"
#include "desktop/ErrorBox.h"
#include "desktop/FileDialog.h"
#include "desktop/MainWindowRun.h"
#include "desktop/SettingsLocation.h"

int main(int argc, char** argv) {
    using namespace vantelm;
    // Has to come before QApplication, whose constructor ends the process when it cannot connect
    // to a display.
    if (const std::optional<int> status = EndWithoutDisplay(argc, argv, QStringLiteral("deltascan"),
                                                            {QStringLiteral("ORIGINAL"), QStringLiteral("MODIFIED")}))
        return *status;
    QApplication application(argc, argv);
    StartApplication(application, QStringLiteral("deltascan"));

    // Declared outside the try block, so the box outlives the form whose errors it shows.
    TMessageErrorBox errorBox;
    ShowErrorsIn(errorBox);
    int status = 0;
    const std::optional<QStringList> paths =
        StartingPaths(QStringLiteral("deltascan"), {QStringLiteral("ORIGINAL"), QStringLiteral("MODIFIED")}, &status);
    if (!paths) return status;

    // The form keeps references to dialogs and clipboard, so they are declared first and destroyed
    // after it.
    try {
        TQtFileDialogs dialogs;
        TQtClipboard clipboard;
        TForm1 form(dialogs, clipboard, SettingsPath("deltascan", ProcessSettingsPlaces()));
        // Follows the constructor, which reads the settings, so that paths given at the start
        // replace the remembered ones.
        form.OpenPaths(*paths);
        return RunMainWindow(form, "deltascan", [&form] { form.SaveSettings(); });
    } catch (const std::exception& e) {
        // Exceptions that get this far go to stderr, as the form is already destroyed.
        std::fprintf(stderr, "deltascan: %s\n", e.what());
        return 2;
    }
}
