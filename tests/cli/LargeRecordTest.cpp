// Records that a few hundred KB of packed bytes inflate to hundreds of MB:
// extract and show read them a piece at a time, so that memory stays
// bounded whatever a record unpacks to.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <zlib.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "tests/cli/ChildProgram.h"
#include "tests/kit/Archives.h"
#include "tests/kit/TempDir.h"

namespace vantelm::test {
namespace {

namespace fs = std::filesystem;

constexpr int64_t kUnpacked = 200 * 1024 * 1024;
constexpr int64_t kPiece = 64 * 1024;
// Above what the program takes to start and read a small archive.
constexpr int64_t kMostMemoryKiB = 64 * 1024;

// kUnpacked bytes, mostly zeros with a few bytes of noise every piece, so
// that they pack well but not to the limit of what zlib can do.
void EachPiece(const std::function<void(const Bytes&)>& take) {
    for (int64_t done = 0; done < kUnpacked; done += kPiece) {
        Bytes piece(kPiece, 0);
        const Bytes noise = NoiseBytes(16, static_cast<uint32_t>(done / kPiece));
        std::copy(noise.begin(), noise.end(), piece.begin());
        take(piece);
    }
}

// The zlib stream of those bytes, made a piece at a time.
Bytes PackedContent() {
    z_stream z{};
    deflateInit(&z, Z_BEST_SPEED);
    Bytes packed;
    Bytes out(kPiece);
    const auto drain = [&](int flush) {
        do {
            z.next_out = out.data();
            z.avail_out = static_cast<uInt>(out.size());
            deflate(&z, flush);
            packed.insert(packed.end(), out.begin(), out.end() - z.avail_out);
        } while (z.avail_out == 0);
    };
    EachPiece([&](const Bytes& piece) {
        z.next_in = const_cast<Bytef*>(piece.data());
        z.avail_in = static_cast<uInt>(piece.size());
        drain(Z_NO_FLUSH);
    });
    drain(Z_FINISH);
    deflateEnd(&z);
    return packed;
}

uLong ExpectedCrc() {
    uLong crc = crc32(0, nullptr, 0);
    EachPiece([&](const Bytes& piece) { crc = crc32(crc, piece.data(), static_cast<uInt>(piece.size())); });
    return crc;
}

uLong FileCrc(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    uLong crc = crc32(0, nullptr, 0);
    Bytes piece(kPiece);
    while (in.read(reinterpret_cast<char*>(piece.data()), kPiece) || in.gcount() > 0)
        crc = crc32(crc, piece.data(), static_cast<uInt>(in.gcount()));
    return crc;
}

ChildProgram::Ended Vantelm(const std::vector<std::string>& args) { return ChildProgram(VANTELM_PROGRAM, args).Wait(); }

class LargeRecordTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { packed = new Bytes(PackedContent()); }
    static void TearDownTestSuite() { delete packed; }
    static Bytes* packed;
    TempDir dir;
};
Bytes* LargeRecordTest::packed = nullptr;

TEST_F(LargeRecordTest, ExtractAndShowKeepMemoryBoundedWhateverARecordUnpacksTo) {
    // a data record packing its content; an old-style entry the table packs
    const Bytes dataRecord = ByteBuilder()
                                 .Name("big.bin", 16)
                                 .I32(0)
                                 .I32(static_cast<int32_t>(packed->size()))
                                 .Zeros(16)
                                 .I32(static_cast<int32_t>(kUnpacked))
                                 .Zeros(4)
                                 .Raw(*packed)
                                 .Build();
    WriteFileBytes(dir / "data.lod", NewLod("QVVI", "bitmaps", {{"small.txt", ByteBuilder().Name("small.txt", 16).Zeros(32).Build()},
                                                                {"big.bin", dataRecord}}));
    WriteFileBytes(dir / "packed.lod", OldLod({{"big.bin", *packed, static_cast<int32_t>(kUnpacked), true}}));
    const int64_t startKiB = Vantelm({"list", dir / "data.lod"}).peakKiB;
    const uLong crc = ExpectedCrc();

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
