#include "desktop/MainWindowRun.h"

#include <QApplication>
#include <QSessionManager>
#include <QWidget>

#include "controls/ApplicationErrors.h"
#include "desktop/ApplicationStart.h"
#include "desktop/TerminationSignals.h"
#include "desktop/X11WindowClass.h"

namespace vantelm {

int RunMainWindow(QWidget& form, const QByteArray& programName, const std::function<void()>& saveSettings) {
    const TTerminationSignals quitSignals([&form] { CloseAsRequested(form); });
    QObject::connect(qApp, &QGuiApplication::commitDataRequest, &form,
                     [&saveSettings](QSessionManager&) { Guarded(saveSettings); });

    SetX11WindowClass(form, programName, "Vantelm Main Form");
    CentreOnScreen(form);
    form.show();
    return QApplication::exec();
}

}  // namespace vantelm
