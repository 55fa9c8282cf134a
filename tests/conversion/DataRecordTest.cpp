// Data, palette and map records.
#include <gtest/gtest.h>

#include "archive/common/LodExceptions.h"
#include "archive/records/LodRecords.h"
#include "tests/kit/TestKind.h"

namespace vantelm::test {
namespace {

// Runs the record writers against memory streams and compares what they wrote with bytes put
// together by hand, field by field. The expected records show the shared layout: a name field of
// the width passed in, a 32-byte header, then the payload. Map records differ, having no name
// field and a shorter header that depends on the type index. Payloads come from repeatable
// patterns, so the same call gives the source and the expected bytes.
Bytes RecordBytes(const TMemoryStream& record) { return Bytes(record.Bytes().begin(), record.Bytes().end()); }

TEST(DataRecordTest, MoreThan256BytesArePackedTheRestStoredAsTheyAre) {
    // The sizes sit on both sides of the limit: 256 bytes are stored as they are with 0 in the
    // unpacked-size field, while 257 are packed and the field holds 257. Size 0 gives a bare
    // header.
    for (size_t size : {0, 200, 256, 257, 300}) {
        const Bytes data = PatternBytes(size, 3);
        TMemoryStream record;
        WriteDataRecord("notes.txt", 64, *MemoryStreamOf(data), static_cast<int64_t>(size), record);
        const bool packed = size > 256;
        const Bytes stored = packed ? Compress(data) : data;
        EXPECT_EQ(RecordBytes(record), ByteBuilder()
                                           .Name("notes.txt", 64)
                                           .I32(0)
                                           .I32(static_cast<int32_t>(stored.size()))
                                           .Zeros(16)
                                           .I32(packed ? static_cast<int32_t>(size) : 0)
                                           .I32(0)
                                           .Raw(stored)
                                           .Build())
            << size;
    }
}

TEST(DataRecordTest, NegativeSizeTakesTheRestOfTheStream) {
    auto source = MemoryStreamOf(PatternBytes(50, 1));
    source->SetPosition(20);
    TMemoryStream record;
    WriteDataRecord("a", 16, *source, -1, record);
    // The stored size follows the 16-byte name and one 4-byte field, so it is at 20; the payload
    // starts at 16 + 32 = 48. From position 20 of 50 bytes, 30 remain.
    EXPECT_EQ(I32At(RecordBytes(record), 16 + 4), 30);
    EXPECT_EQ(Slice(RecordBytes(record), 48, 30), Slice(PatternBytes(50, 1), 20, 30));
}

TEST(PaletteRecordTest, NameLosesItsExtensionAndThePaletteFollowsAZeroHeader) {
    const Bytes act = PatternBytes(768, 9);
    TMemoryStream record;
    WritePaletteRecord("pal001.act", 16, *MemoryStreamOf(act), 768, record);
    EXPECT_EQ(RecordBytes(record), ByteBuilder().Name("pal001", 16).Zeros(32).Raw(act).Build());
}

TEST(PaletteRecordTest, OtherSizesFailBeforeAnythingIsReadOrWritten) {
    for (int64_t size : {772, 767, 0}) {
        // The source holds 800 bytes, enough for any of these sizes, so the failure comes from the
        // size argument alone.
        auto source = MemoryStreamOf(PatternBytes(800, 9));
        TMemoryStream record;
        try {
            WritePaletteRecord("pal.act", 16, *source, size, record);
            ADD_FAILURE() << size;
        } catch (const EKtLodException& e) {
            EXPECT_STREQ(e.what(), "ACT palette size must be 768 bytes");
        }
        EXPECT_EQ(source->Position(), 0);
        EXPECT_EQ(record.Size(), 0);
    }
}

TEST(MapRecordTest, HeaderByTypeIndex) {
    const Bytes map = PatternBytes(5000, 4);
    const Bytes packed = Compress(map);
    const auto zlib = static_cast<int32_t>(packed.size());
    // Types 5 and 6 store the packed length alone. Type 7 adds the 8 bytes of its two numbers, and
    // type 8 adds 16, since the signature pair counts as well.
    const struct {
        uint8_t typeIndex;
        Bytes header;
    } cases[] = {
        {5, ByteBuilder().I32(zlib).I32(5000).Build()},
        {7, ByteBuilder().I32(8 + zlib).I32(5000).Build()},
        {6, ByteBuilder().I32(91969).Text("wyrt").I32(zlib).I32(5000).Build()},
        {8, ByteBuilder().I32(91969).Text("wyrt").I32(16 + zlib).I32(5000).Build()},
    };
    for (const auto& c : cases) {
        TMemoryStream record;
        WriteMapRecord(c.typeIndex, *MemoryStreamOf(map), 5000, record);
        EXPECT_EQ(RecordBytes(record), ByteBuilder().Raw(c.header).Raw(packed).Build()) << int(c.typeIndex);
    }
}

}  // namespace
}  // namespace vantelm::test
