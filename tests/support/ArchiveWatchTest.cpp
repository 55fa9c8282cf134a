// The watch a window keeps on the archive it shows: it must see every way
// another program changes the file, and nothing when the file is left alone.
#include <gtest/gtest.h>
#include <sys/time.h>

#include <cstdio>

#include "support/ArchiveWatch.h"
#include "tests/kit/Bytes.h"
#include "tests/kit/TempDir.h"

namespace vantelm::test {
namespace {

void SetModified(const std::string& path, time_t seconds, long microseconds) {
    const timeval times[2] = {{seconds, microseconds}, {seconds, microseconds}};
    ASSERT_EQ(utimes(path.c_str(), times), 0);
}

class ArchiveWatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        WriteFileBytes(file, TextBytes("archive"));
        SetModified(file, 1600000000, 0);
        watch.Take(file);
    }

    TempDir dir;
    std::string file = dir / "watched.lod";
    TArchiveWatch watch;
};

TEST_F(ArchiveWatchTest, ALeftAloneFileIsUnchanged) {
    EXPECT_TRUE(watch.Exists());
    EXPECT_FALSE(watch.Changed());
    EXPECT_FALSE(watch.Changed());  // looking does not count as a change
}

// Same size each time, so only the time or the file's identity tells.
TEST_F(ArchiveWatchTest, SeesARewriteOfTheSameSize) {
    WriteFileBytes(file, TextBytes("ARCHIVE"));
    SetModified(file, 1600000000, 1);
    EXPECT_TRUE(watch.Changed());
    watch.Take(file);
    EXPECT_FALSE(watch.Changed());
}

TEST_F(ArchiveWatchTest, SeesAFileRenamedOverItWithTheSameSizeAndTime) {
    const std::string fresh = dir / "fresh.lod";
    WriteFileBytes(fresh, TextBytes("archive"));
    SetModified(fresh, 1600000000, 0);
    ASSERT_EQ(std::rename(fresh.c_str(), file.c_str()), 0);
    EXPECT_TRUE(watch.Changed());
}

TEST_F(ArchiveWatchTest, SeesTheFileGoAndComeBack) {
    ASSERT_EQ(std::remove(file.c_str()), 0);
    EXPECT_TRUE(watch.Changed());
    EXPECT_FALSE(watch.Exists());
    watch.Take(file);  // gone is now the state taken
    EXPECT_FALSE(watch.Changed());
    WriteFileBytes(file, TextBytes("archive"));
    EXPECT_TRUE(watch.Changed());
    EXPECT_TRUE(watch.Exists());
}

TEST(ArchiveWatch, NothingTakenWatchesNothing) {
    const TArchiveWatch watch;
    EXPECT_FALSE(watch.Changed());
    EXPECT_FALSE(watch.Exists());
}

}  // namespace
}  // namespace vantelm::test
