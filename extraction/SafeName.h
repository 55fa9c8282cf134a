// Turning an entry's name, a byte string from an untrusted file, into one
// plain file name inside the output folder.
#pragma once

#include <string>
#include <string_view>

namespace vantelm {

// The text extract's help gives for this mapping.
inline constexpr const char* kSafeNameHelp =
    "Names are written as stored, except that '%', '/', '\\', ':', control bytes and DEL become %HH "
    "(the byte in hexadecimal), a name made only of dots has each dot written as %2E, and an empty name "
    "is written as %00. Nothing is written outside DIR, and symbolic links in DIR are never followed.";

// The mapping above: every result is one non-empty path component that is
// neither "." nor "..", and different names give different results.
std::string SafeFileName(std::string_view name);

}  // namespace vantelm
