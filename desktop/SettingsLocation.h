// Where a program keeps its settings file.
//
// An installed copy (its executable in a bin/ folder whose
// ../share/applications holds the program's desktop entry) cannot write
// beside its executable, and showing "Unable to write to" at every close
// would be a fault, so it keeps its file in the user's configuration folder.
// Any other copy keeps it beside the executable, so that an unpacked or
// portable copy carries its settings with it, unless that folder cannot be
// written and holds no such file yet.
#pragma once

#include <functional>
#include <string>

namespace vantelm {

struct TSettingsPlaces {
    // The running executable's full path.
    std::string Executable;
    // $XDG_CONFIG_HOME, else $HOME/.config; empty when neither is known.
    std::string ConfigHome;
    // Whether files can be made in a folder.
    std::function<bool(const std::string& folder)> CanWriteIn;
};

// The places of this process: its executable, its environment, the file
// system's own permission test.
TSettingsPlaces ProcessSettingsPlaces();

// programName names the desktop entry (DesktopEntryName) and the settings
// file in the configuration folder: <config>/vantelm/<programName>.ini.
std::string SettingsPath(const std::string& programName, const TSettingsPlaces& places);

}  // namespace vantelm
