#include "desktop/DesktopEntry.h"

#include <string_view>

namespace vantelm {

std::string DesktopEntryName(const std::string& programName) {
    // The project's prefix is not said twice: vantelm-browser is org.vantelm.browser.
    constexpr std::string_view kProjectPrefix = "vantelm-";
    const std::string_view name = programName;
    return "org.vantelm." + std::string(name.starts_with(kProjectPrefix) ? name.substr(kProjectPrefix.size()) : name);
}

}  // namespace vantelm
