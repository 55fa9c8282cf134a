// The name of a window program's desktop entry (without ".desktop"), which
// is also its AppStream ID and, on Wayland, its app id: reverse-DNS under
// the project's name, "org.vantelm.deltascan" for deltascan and
// "org.vantelm.browser" for vantelm-browser. packaging/ installs the
// entries under these names.
#pragma once

#include <string>

namespace vantelm {

std::string DesktopEntryName(const std::string& programName);

}  // namespace vantelm
