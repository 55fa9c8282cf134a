/*
 * Chooses where a program's .ini file lies: in the user's configuration folder or beside the
 * executable. ProcessSettingsPlaces gathers what the running process knows, and SettingsPath
 * decides from that and from which files exist; neither creates a file or folder.
 */
#include "desktop/SettingsLocation.h"

#include <unistd.h>

#include <QCoreApplication>
#include <QFile>
#include <cstdlib>

#include "desktop/DesktopEntry.h"
#include "platform/Paths.h"

namespace vantelm {

namespace {

std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

// For deltascan, /usr/bin/deltascan counts as installed when
// /usr/share/applications/org.vantelm.deltascan.desktop exists.
bool Installed(const std::string& programName, const std::string& executable) {
    const std::string folder = ExcludeTrailingPathDelimiter(ExtractFilePath(executable));
    if (ExtractFileName(folder) != "bin") return false;
    return FileExists(ExtractFilePath(folder) + "share/applications/" + DesktopEntryName(programName) + ".desktop");
}

}  // namespace

TSettingsPlaces ProcessSettingsPlaces() {
    TSettingsPlaces places;
    places.Executable = QFile::encodeName(QCoreApplication::applicationFilePath()).toStdString();
    // XDG base directories ignore a relative XDG_CONFIG_HOME.
    places.ConfigHome = Environment("XDG_CONFIG_HOME");
    // The test for empty comes first because front() needs a character. Without HOME too,
    // ConfigHome stays empty, which SettingsPath takes as having no such folder.
    if (places.ConfigHome.empty() || places.ConfigHome.front() != kPathDelim) {
        const std::string home = Environment("HOME");
        places.ConfigHome = home.empty() ? std::string() : home + "/.config";
    }
    places.CanWriteIn = [](const std::string& folder) { return access(folder.c_str(), W_OK) == 0; };
    return places;
}

std::string SettingsPath(const std::string& programName, const TSettingsPlaces& places) {
    const std::string inConfig = places.ConfigHome + "/vantelm/" + programName + ".ini";
    // Once installed, the program ignores an .ini beside its executable.
    if (!places.ConfigHome.empty() && Installed(programName, places.Executable)) return inConfig;
    const std::string beside = ChangeFileExt(places.Executable, ".ini");
    // An empty ConfigHome must end here, or inConfig would start at the root as "/vantelm/". An
    // .ini already beside the executable is used even where the folder cannot be written.
    if (places.ConfigHome.empty() || FileExists(beside) ||
        places.CanWriteIn(ExcludeTrailingPathDelimiter(ExtractFilePath(places.Executable))))
        return beside;
    return inConfig;
}

}  // namespace vantelm
