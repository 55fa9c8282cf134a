// The archives the browser opened last, newest first, kept in its settings
// file. Read and written at each use, so that every window of the browser,
// and the next run, see what any of them opened.
#pragma once

#include <string>
#include <vector>

namespace vantelm {

class TRecentArchives {
public:
    static constexpr size_t kMost = 10;

    explicit TRecentArchives(std::string settingsPath) : FSettingsPath(std::move(settingsPath)) {}
    std::vector<std::string> Paths() const;
    // path first, once; the oldest beyond kMost go. Raises "Unable to write
    // to" naming the settings file when it cannot be written.
    void Remember(const std::string& path) const;

private:
    std::string FSettingsPath;
};

}  // namespace vantelm
