#include <gtest/gtest.h>

#include <QApplication>
#include <filesystem>

#include "desktop/ApplicationStart.h"
#include "desktop/DesktopEntry.h"

namespace vantelm {
namespace {

// Each window program's desktop entry is installed under the name the
// program gives the desktop (and Wayland) at its start.
TEST(DesktopEntry, EveryWindowHasItsEntryUnderItsName) {
    const std::pair<const char*, const char*> windows[] = {
        {"deltascan", "org.vantelm.deltascan"},
        {"packfill", "org.vantelm.packfill"},
        {"vantelm-browser", "org.vantelm.browser"},
    };
    for (const auto& [program, entry] : windows) {
        EXPECT_EQ(DesktopEntryName(program), entry);
        EXPECT_TRUE(
            std::filesystem::exists(std::filesystem::path(VANTELM_DESKTOP_ENTRIES) / (std::string(entry) + ".desktop")))
            << entry;
    }
}

// What an About box shows and what vantelm --version prints are one version.
TEST(ApplicationStart, SetsTheProjectsVersionAndTheEntryName) {
    auto& application = *qobject_cast<QApplication*>(QCoreApplication::instance());
    const QString name = QCoreApplication::applicationName();
    const QString display = QGuiApplication::applicationDisplayName();
    const QString entry = QGuiApplication::desktopFileName();
    const QString version = QCoreApplication::applicationVersion();
    const QFont font = QApplication::font();

    StartApplication(application, QStringLiteral("vantelm-browser"));
    EXPECT_EQ(QCoreApplication::applicationVersion().toStdString(), VANTELM_VERSION);
    EXPECT_EQ(QCoreApplication::applicationName().toStdString(), "vantelm-browser");
    EXPECT_EQ(QGuiApplication::desktopFileName().toStdString(), "org.vantelm.browser");

    QCoreApplication::setApplicationName(name);
    QGuiApplication::setApplicationDisplayName(display);
    QGuiApplication::setDesktopFileName(entry);
    QCoreApplication::setApplicationVersion(version);
    QApplication::setFont(font);
}

}  // namespace
}  // namespace vantelm
