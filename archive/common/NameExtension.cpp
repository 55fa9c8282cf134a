/*
 * Splits a name at its last dot unless a separator follows it: "dir.x/file" has no extension, and
 * ".txt" is all extension.
 */
#include "archive/common/NameExtension.h"

namespace vantelm {

std::string NameExtension(const std::string& name) {
    const size_t dot = name.rfind('.');
    const size_t separator = name.find_last_of("/\\");
    if (dot == std::string::npos || (separator != std::string::npos && dot < separator)) return {};
    return name.substr(dot);
}

std::string WithoutExtension(const std::string& name) {
    return name.substr(0, name.size() - NameExtension(name).size());
}

}  // namespace vantelm
