// File stamps: the last-write time in local time, packed the MS-DOS way.
// The comparer decides from them whether its list is still fresh.
#include <gtest/gtest.h>
#include <sys/time.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <optional>

#include "support/FileAge.h"
#include "tests/kit/Bytes.h"
#include "tests/kit/TempDir.h"

namespace vantelm::test {
namespace {

// A zone two hours ahead of UTC in summer, so that a stamp taken in UTC
// differs from the local one.
class FileAgeTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (const char* tz = std::getenv("TZ")) FSavedTz = tz;
        setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
        tzset();
        WriteFileBytes(file, TextBytes("stamped"));
    }
    void TearDown() override {
        if (FSavedTz)
            setenv("TZ", FSavedTz->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

    void SetModified(time_t seconds, long microseconds = 0) {
        const timeval times[2] = {{seconds, microseconds}, {seconds, microseconds}};
        ASSERT_EQ(utimes(file.c_str(), times), 0);
    }

    TempDir dir;
    std::string file = dir / "stamped.bin";

private:
    std::optional<std::string> FSavedTz;
};

time_t Utc(int year, int month, int day, int hour, int minute, int second) {
    tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    return timegm(&t);
}

int32_t DosStamp(int year, int month, int day, int hour, int minute, int second) {
    return static_cast<int32_t>((static_cast<uint32_t>(year - 1980) << 25) | (month << 21) | (day << 16) |
                                (hour << 11) | (minute << 5) | (second / 2));
}

TEST_F(FileAgeTest, NoFileGivesMinusOne) {
    std::filesystem::create_directory(dir / "folder");
    for (const std::string& path : {dir.Path(), dir / "folder", dir / "missing.bin", std::string()})
        EXPECT_EQ(FileAgeOf(path), -1) << path;
}

TEST_F(FileAgeTest, PacksTheLocalTimeOfTheLastWrite) {
    struct Case {
        time_t utc;
        int32_t stamp;
    };
    // summer (UTC+2), winter (UTC+1), and a local date one day after the UTC one
    for (const Case& c : {Case{Utc(2021, 6, 15, 11, 45, 37), DosStamp(2021, 6, 15, 13, 45, 37)},
                          Case{Utc(2003, 1, 2, 3, 4, 5), DosStamp(2003, 1, 2, 4, 4, 5)},
                          Case{Utc(1999, 12, 31, 23, 30, 58), DosStamp(2000, 1, 1, 0, 30, 58)}}) {
        SetModified(c.utc);
        EXPECT_EQ(FileAgeOf(file), c.stamp) << c.utc;
    }
}

TEST_F(FileAgeTest, TimesWithinOneTwoSecondStepShareTheirStamp) {
    const time_t even = Utc(2015, 3, 4, 5, 6, 8);
    SetModified(even);
    const int32_t stamp = FileAgeOf(file);
    SetModified(even + 1, 999'999);
    EXPECT_EQ(FileAgeOf(file), stamp);
    SetModified(even + 2);
    EXPECT_EQ(FileAgeOf(file), stamp + 1);
}

}  // namespace
}  // namespace vantelm::test
