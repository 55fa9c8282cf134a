/*
 * Turns the modification time that stat reports into one 32-bit number, date in the upper half and
 * time in the lower.
 */
#include "support/FileAge.h"

#include <sys/stat.h>

#include <ctime>

namespace vantelm {

int32_t FileAgeOf(const std::string& path) {
    struct stat info {};
    if (path.empty() || ::stat(path.c_str(), &info) != 0 || S_ISDIR(info.st_mode)) return -1;
    struct tm local {};
    const time_t seconds = info.st_mtim.tv_sec;
    if (localtime_r(&seconds, &local) == nullptr) return -1;
    const int year = local.tm_year + 1900;
    // The year has seven bits, counted from 1980.
    if (year < 1980 || year > 2107) return -1;
    // 15 March 2024 gives (44 << 9) | (3 << 5) | 15 = 22639.
    const uint32_t date = (static_cast<uint32_t>(year - 1980) << 9) | (static_cast<uint32_t>(local.tm_mon + 1) << 5) |
                          static_cast<uint32_t>(local.tm_mday);
    const uint32_t time = (static_cast<uint32_t>(local.tm_hour) << 11) | (static_cast<uint32_t>(local.tm_min) << 5) |
                          static_cast<uint32_t>(local.tm_sec / 2);
    // Years from 2044 on set the top bit and come out negative, but month 12 at most keeps the
    // date below 0xFFFF, so no stamp equals -1.
    return static_cast<int32_t>((date << 16) | time);
}

}  // namespace vantelm
