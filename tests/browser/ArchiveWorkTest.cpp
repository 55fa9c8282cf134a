// The browser's Add and Delete: once they report success, the archive is on
// its device, synced once for the whole action, not once a file.
#include <gtest/gtest.h>

#include "browser/ArchiveWork.h"
#include "tests/kit/Archives.h"
#include "tests/kit/FaultInjection.h"
#include "tests/kit/TempDir.h"

namespace vantelm::browser {
namespace {

using namespace vantelm::test;

TEST(ArchiveWorkTest, AddAndDeleteSyncTheArchiveOnceEach) {
    TempDir dir;
    const std::string archive = dir / "a.lod";
    WriteFileBytes(archive, NewLod("QVVI", "bitmaps", {{"a.bin", NoiseBytes(300, 1)}}));
    std::vector<std::string> files;
    for (const char* name : {"b.bin", "c.bin", "d.bin"}) {
        files.push_back(dir / name);
        WriteFileBytes(files.back(), NoiseBytes(300, static_cast<uint32_t>(files.size() + 1)));
    }
    FaultInjection::Reset();
    EXPECT_EQ(AddFiles(archive, files, 0).Added, 3);
    EXPECT_EQ(FaultInjection::SyncsSeen(), 1);
    DeleteEntries(archive, {"a.bin", "c.bin"});
    EXPECT_EQ(FaultInjection::SyncsSeen(), 2);
    FaultInjection::Reset();
}

}  // namespace
}  // namespace vantelm::browser
