// deltascan: the comparer's window over the desktop's dialogs, clipboard and
// error box.
#include <QApplication>
#include <QSessionManager>
#include <cstdio>

#include "controls/ApplicationErrors.h"
#include "deltascan/MainForm.h"
#include "desktop/ApplicationStart.h"
#include "desktop/Clipboard.h"
#include "desktop/ErrorBox.h"
#include "desktop/FileDialog.h"
#include "desktop/SettingsLocation.h"
#include "desktop/TerminationSignals.h"
#include "desktop/X11WindowClass.h"

int main(int argc, char** argv) {
    using namespace vantelm;
    QApplication application(argc, argv);
    StartApplication(application, QStringLiteral("deltascan"));

    TMessageErrorBox errorBox;
    SetApplicationExceptionHandler([&errorBox](std::exception_ptr error) { errorBox.ShowError(ErrorText(error)); });

    try {
        TQtFileDialogs dialogs;
        TQtClipboard clipboard;
        TForm1 form(dialogs, clipboard, SettingsPath("deltascan", ProcessSettingsPlaces()));
        const TTerminationSignals quitSignals([&form] { CloseAsRequested(form); });
        QObject::connect(&application, &QGuiApplication::commitDataRequest, &form,
                         [&form](QSessionManager&) { Guarded([&form] { form.SaveSettings(); }); });

        SetX11WindowClass(form, "deltascan", "Vantelm Main Form");
        CentreOnScreen(form);
        form.show();
        return QApplication::exec();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "deltascan: %s\n", e.what());
        return 2;
    }
}
