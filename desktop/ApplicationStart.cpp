/*
 * Sets the application's identity and font, and centres windows. StartApplication needs an
 * existing QApplication, as does WindowFont, which looks up installed font families.
 */
#include "desktop/ApplicationStart.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QScreen>
#include <QWidget>

#include "desktop/DesktopEntry.h"

namespace vantelm {

void StartApplication(QApplication& application, const QString& programName) {
    QApplication::setApplicationName(programName);
    QApplication::setApplicationVersion(QStringLiteral(VANTELM_VERSION));
    QApplication::setApplicationDisplayName(QString::fromLatin1(kApplicationTitle));
    QGuiApplication::setDesktopFileName(QString::fromStdString(DesktopEntryName(programName.toStdString())));
    application.setFont(WindowFont());
}

QFont WindowFont() {
    if (QFontDatabase::families().contains(QStringLiteral("Tahoma"))) return QFont(QStringLiteral("Tahoma"), 8);
    QFont sans(QStringLiteral("Sans Serif"), 8);
    // The hint steers Qt to a sans-serif face if no family matches the name.
    sans.setStyleHint(QFont::SansSerif);
    // The family the desktop resolves it to, so every widget asks for the same.
    sans.setFamily(QFontInfo(sans).family());
    return sans;
}

void CentreOnScreen(QWidget& window) {
    const QScreen* screen = window.screen() != nullptr ? window.screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr) return;
    QRect frame = window.frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    // move() places the frame's corner, not the client area's, hence frameGeometry. An 800 x 600
    // frame on a 1920 x 1040 area at the origin goes to 560, 220.
    window.move(frame.topLeft());
}

}  // namespace vantelm
