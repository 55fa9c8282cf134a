// Copying between streams: the memory fast path copies from the start of
// the block whatever its position; every other source from its position.
#include <gtest/gtest.h>

#include <cerrno>

#include "platform/Exceptions.h"
#include "platform/FileStream.h"
#include "support/CopyStreamData.h"
#include "tests/kit/Bytes.h"
#include "tests/kit/FaultInjection.h"
#include "tests/kit/TempDir.h"
#include "tests/kit/TestKind.h"

namespace vantelm::test {
namespace {

// A descendant of the memory stream takes the fast path too.
class DerivedMemoryStream : public TMemoryStream {};

// Reads the whole stream from 0 and then puts the position back, so a test can look at the content
// without disturbing the positions it checks.
Bytes ContentOf(TStream& stream) {
    Bytes bytes(static_cast<size_t>(stream.Size()));
    const int64_t position = stream.Position();
    stream.SetPosition(0);
    stream.ReadBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
    stream.SetPosition(position);
    return bytes;
}

class CopyStreamDataTest : public ::testing::Test {
protected:
    TempDir dir;
    const Bytes source = PatternBytes(600'000, 5);  // more than one buffer of the slow path
    const Bytes destStart = TextBytes("0123456789");

    // Replaces any earlier file of that name, so a stream still open on it should be gone first;
    // the loops below manage that by keeping each destination local to one round. Read-write mode
    // lets ContentOf read back what was copied.
    std::unique_ptr<TFileStream> FileOf(const std::string& name, const Bytes& bytes) {
        WriteFileBytes(dir / name, bytes);
        return std::make_unique<TFileStream>(dir / name, fmOpenReadWrite);
    }
};

TEST_F(CopyStreamDataTest, AMemorySourceIsCopiedFromItsBlockStartAndKeepsItsPosition) {
    auto plain = MemoryStreamOf(source);
    DerivedMemoryStream derived;
    derived.WriteBuffer(source.data(), static_cast<int64_t>(source.size()));
    // The casts give both pointers one type, which the braced list needs, and run the plain and
    // the derived stream through the same checks.
    for (TMemoryStream* memory : {static_cast<TMemoryStream*>(plain.get()), static_cast<TMemoryStream*>(&derived)}) {
        // A position the copy has to ignore: the expected bytes start at source byte 0, not 1234,
        // and the position must be the same afterwards.
        memory->SetPosition(1234);
        auto dest = FileOf("dest.bin", destStart);
        // Bytes 0 to 2 of the destination must survive, while the seven after them are overwritten
        // by the copy.
        dest->SetPosition(3);
        CopyStreamData(*dest, *memory, 400'000);
        EXPECT_EQ(memory->Position(), 1234);
        EXPECT_EQ(dest->Position(), 3 + 400'000);
        EXPECT_EQ(ContentOf(*dest), ByteBuilder().Raw(Slice(destStart, 0, 3)).Raw(Slice(source, 0, 400'000)).Build());
    }
}

TEST_F(CopyStreamDataTest, AFileSourceIsCopiedFromItsPosition) {
    auto from = FileOf("source.bin", source);
    from->SetPosition(1000);
    TMemoryStream dest;
    // Writing the ten bytes leaves the position at 10, so the copy appends and the result is
    // 550,010 bytes long.
    dest.WriteBuffer(destStart.data(), static_cast<int64_t>(destStart.size()));
    CopyStreamData(dest, *from, 550'000);
    EXPECT_EQ(from->Position(), 551'000);
    EXPECT_EQ(dest.Position(), 10 + 550'000);
    EXPECT_EQ(ContentOf(dest), ByteBuilder().Raw(destStart).Raw(Slice(source, 1000, 550'000)).Build());
}

// File to file the system copies: both positions move on, a short source
// still raises the read error, and a failing disk of the tests sees the
// copy's writes as it sees any other.
TEST_F(CopyStreamDataTest, FileToFileCopiesFromBothPositionsAndFailsAsABufferedCopyDoes) {
    auto from = FileOf("source.bin", source);
    from->SetPosition(1000);
    auto dest = FileOf("dest.bin", destStart);
    dest->SetPosition(3);
    CopyStreamData(*dest, *from, 550'000);
    EXPECT_EQ(from->Position(), 551'000);
    EXPECT_EQ(dest->Position(), 3 + 550'000);
    EXPECT_EQ(ContentOf(*dest), ByteBuilder().Raw(Slice(destStart, 0, 3)).Raw(Slice(source, 1000, 550'000)).Build());

    // Five bytes are left and ten are asked for.
    from->SetPosition(static_cast<int64_t>(source.size()) - 5);
    EXPECT_THROW(CopyStreamData(*dest, *from, 10), EReadError);

    // The failed copy may have moved either stream, so both are positioned again before the next
    // step.
    from->SetPosition(0);
    dest->SetPosition(0);
    // With no write allowed through, the copy must raise the write error. The count of writes seen
    // then shows that the failure came by way of the injected fault.
    FaultInjection::FailWritesAfter(0);
    EXPECT_THROW(CopyStreamData(*dest, *from, 100), EWriteError);
    EXPECT_GT(FaultInjection::WritesSeen(), 0);
    FaultInjection::Reset();
    // The copy aimed at position 0, so the old first three bytes show that nothing reached the
    // file.
    EXPECT_EQ(Slice(ReadFileBytes(dir / "dest.bin"), 0, 3), Slice(destStart, 0, 3));

    // The system's copy meets the failing disk itself: the one copy that
    // fails is taken over by the buffered copy.
    from->SetPosition(0);
    dest->SetPosition(0);
    // Unlike the fault above, this one strikes a single write, so the second attempt can succeed
    // and no error reaches the caller.
    FaultInjection::FailWrite(0, EIO);
    CopyStreamData(*dest, *from, 100);
    EXPECT_EQ(FaultInjection::WritesSeen(), 2) << "the system's copy, then one buffered write";
    FaultInjection::Reset();
    EXPECT_EQ(Slice(ReadFileBytes(dir / "dest.bin"), 0, 100), Slice(source, 0, 100));
}

// Zero is a count like any other here, not a request for the whole source. The memory source and
// the file source must agree on that.
TEST_F(CopyStreamDataTest, ACountOfZeroMovesNothing) {
    auto fileSource = FileOf("source.bin", source);
    auto memorySource = MemoryStreamOf(source);
    for (TStream* from : {static_cast<TStream*>(fileSource.get()), static_cast<TStream*>(memorySource.get())}) {
        from->SetPosition(77);
        auto dest = FileOf("dest.bin", destStart);
        dest->SetPosition(4);
        CopyStreamData(*dest, *from, 0);
        EXPECT_EQ(from->Position(), 77);
        EXPECT_EQ(dest->Position(), 4);
        EXPECT_EQ(ContentOf(*dest), destStart);
    }
}

TEST_F(CopyStreamDataTest, ASourceShortOfTheCountRaisesTheReadError) {
    auto fileSource = FileOf("source.bin", TextBytes("short"));
    // Only three bytes remain from here. The memory source is read from its block start and has
    // five, so a count of 6 is too many for both.
    fileSource->SetPosition(2);
    auto memorySource = MemoryStreamOf(TextBytes("short"));
    for (TStream* from : {static_cast<TStream*>(fileSource.get()), static_cast<TStream*>(memorySource.get())}) {
        TMemoryStream dest;
        try {
            CopyStreamData(dest, *from, 6);
            ADD_FAILURE() << "no error";
        } catch (const EReadError& e) {
            EXPECT_EQ(e.Message(), "Stream read error");
        }
    }
}

TEST_F(CopyStreamDataTest, ADestinationThatTakesNothingRaisesTheWriteError) {
    WriteFileBytes(dir / "readonly.bin", destStart);
    TFileStream dest(dir / "readonly.bin", fmOpenRead);
    // The source holds far more than ten bytes, so only the destination can fail. The temporary
    // stream lives until the end of the whole statement, long enough for the copy.
    EXPECT_THROW(CopyStreamData(dest, *MemoryStreamOf(source), 10), EWriteError);
    auto fileSource = FileOf("source.bin", source);
    // The same refusal with a file as source, which does not take the memory fast path.
    EXPECT_THROW(CopyStreamData(dest, *fileSource, 10), EWriteError);
    EXPECT_EQ(ReadFileBytes(dir / "readonly.bin"), destStart);
}

}  // namespace
}  // namespace vantelm::test
