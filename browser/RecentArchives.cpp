/*
 * Stores the list as numbered keys in one section of the settings file. Reading skips blank and
 * repeated entries, and a new path at the front rewrites every key before the file is updated.
 */
#include "browser/RecentArchives.h"

#include <algorithm>

#include "desktop/IniFile.h"

namespace vantelm {

namespace {

constexpr const char* kSection = "Recent";

std::string KeyOf(size_t position) { return "Archive" + std::to_string(position + 1); }

std::vector<std::string> Read(const TIniFile& settings) {
    std::vector<std::string> paths;
    for (size_t position = 0; position < TRecentArchives::kMost; ++position) {
        std::string path = settings.ReadString(kSection, KeyOf(position));
        if (!path.empty() && std::find(paths.begin(), paths.end(), path) == paths.end())
            paths.push_back(std::move(path));
    }
    return paths;
}

}  // namespace

std::vector<std::string> TRecentArchives::Paths() const { return Read(TIniFile(FSettingsPath)); }

void TRecentArchives::Remember(const std::string& path) const {
    TIniFile settings(FSettingsPath);
    std::vector<std::string> paths = Read(settings);
    // Opening the newest archive again changes nothing, so the file is not written.
    if (!paths.empty() && paths.front() == path) return;
    std::erase(paths, path);
    paths.insert(paths.begin(), path);
    paths.resize(std::min(paths.size(), kMost));
    // Writes all kMost keys, blank past the end of the list, or an old path could survive there:
    // A, A, B is read as A, B, and remembering C leaves C, A, B.
    for (size_t position = 0; position < kMost; ++position)
        settings.WriteString(kSection, KeyOf(position), position < paths.size() ? paths[position] : std::string());
    settings.UpdateFile();
}

}  // namespace vantelm
