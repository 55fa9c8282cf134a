// A file's modification stamp, by which the comparer tells whether an
// archive changed since its last run.
#pragma once

#include <cstdint>
#include <string>

namespace vantelm {

// The file's last-write time in local time, packed as an MS-DOS date and
// time (two-second steps). -1 when the path names no file (nothing there,
// or a folder), or a time the packing cannot hold.
int32_t FileAgeOf(const std::string& path);

}  // namespace vantelm
