// Records that a few hundred KB of packed bytes inflate to hundreds of MB:
// extract and show read them a piece at a time, so that memory stays
// bounded whatever a record unpacks to.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>

#include "tests/cli/ChildProgram.h"
#include "tests/cli/LargeContent.h"
#include "tests/kit/Archives.h"
#include "tests/kit/TempDir.h"

namespace vantelm::test {
namespace {

namespace fs = std::filesystem;

constexpr int64_t kUnpacked = 200 * 1024 * 1024;
// Above what the program takes to start and read a small archive.
constexpr int64_t kMostMemoryKiB = 64 * 1024;

ChildProgram::Ended Vantelm(const std::vector<std::string>& args) { return ChildProgram(VANTELM_PROGRAM, args).Wait(); }

TEST(LargeRecordTest, ExtractAndShowKeepMemoryBoundedWhateverARecordUnpacksTo) {
    TempDir dir;
    const Bytes packed = PackedLargeContent(kUnpacked);
    // a data record packing its content; an old-style entry the table packs
    const Bytes dataRecord = PackedDataRecord("big.bin", packed, kUnpacked);
    WriteFileBytes(dir / "data.lod", NewLod("QVVI", "bitmaps",
                                            {{"small.txt", ByteBuilder().Name("small.txt", 16).Zeros(32).Build()},
                                             {"big.bin", dataRecord}}));
    WriteFileBytes(dir / "packed.lod", OldLod({{"big.bin", packed, static_cast<int32_t>(kUnpacked), true}}));
    const int64_t startKiB = Vantelm({"list", dir / "data.lod"}).peakKiB;
    const uint32_t crc = LargeContentCrc(kUnpacked);

    for (const std::string archive : {"data.lod", "packed.lod"}) {
        SCOPED_TRACE(archive);
        const std::string out = dir / ("out-" + archive);
        ChildProgram::Ended r = Vantelm({"extract", "-q", dir / archive, "big.bin", "-C", out});
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_LT(r.peakKiB - startKiB, kMostMemoryKiB);
        EXPECT_EQ(fs::file_size(out + "/big.bin"), static_cast<uintmax_t>(kUnpacked));
        EXPECT_EQ(FileCrc(out + "/big.bin"), crc);
        fs::remove_all(out);

        r = Vantelm({"show", "--json", dir / archive, "big.bin"});
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_LT(r.peakKiB - startKiB, kMostMemoryKiB);
        EXPECT_EQ(nlohmann::json::parse(r.out)["record"]["unpacked_size"], kUnpacked);
    }
}

}  // namespace
}  // namespace vantelm::test
