// packfill: the adder's window over the desktop's dialogs and error box.
#include <QApplication>
#include <cstdio>

#include "archive/imaging/QtImageWork.h"
#include "controls/ApplicationErrors.h"
#include "desktop/ApplicationStart.h"
#include "desktop/ErrorBox.h"
#include "desktop/FileDialog.h"
#include "desktop/MainWindowRun.h"
#include "desktop/SettingsLocation.h"
#include "packfill/MainForm.h"

int main(int argc, char** argv) {
    using namespace vantelm;
    if (!DisplayAvailable("packfill")) return 1;
    QApplication application(argc, argv);
    StartApplication(application, QStringLiteral("packfill"));
    SetImageWorkSource(&QtImageWork);

    TMessageErrorBox errorBox;
    SetApplicationExceptionHandler([&errorBox](std::exception_ptr error) { errorBox.ShowError(ErrorText(error)); });

    try {
        TQtFileDialogs dialogs;
        packfill::TForm1 form(dialogs, SettingsPath("packfill", ProcessSettingsPlaces()));
        return RunMainWindow(form, "packfill", [&form] { form.SaveSettings(); });
    } catch (const std::exception& e) {
        std::fprintf(stderr, "packfill: %s\n", e.what());
        return 2;
    }
}
