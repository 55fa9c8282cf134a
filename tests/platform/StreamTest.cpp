// Memory and file streams: positions outside the bytes, the whole-buffer
// operations and the errors whose messages reach the user.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>

#include "platform/Exceptions.h"
#include "platform/FileStream.h"
#include "platform/MemoryStream.h"
#include "tests/kit/Bytes.h"
#include "tests/kit/TempDir.h"
#include "tests/kit/TestKind.h"

namespace vantelm::test {
namespace {

// Puts the same checks to a memory stream and to a read-write file stream, then checks what
// belongs to files alone and the texts of the range errors. Each kind carries a factory, and the
// fixture calls it with its own temporary directory and ten pattern bytes, so a parameterized test
// starts at position 0 on a fresh stream. Both kinds must answer alike except for the text of the
// write error. The later tests open their streams themselves, because there the mode, the path or
// the reserved size is what is being checked.
struct StreamKind {
    const char* what;
    // A stream over the bytes, positioned at 0; file streams are made in dir.
    std::function<std::unique_ptr<TStream>(const TempDir& dir, const Bytes& bytes)> make;
    friend void PrintTo(const StreamKind& k, std::ostream* out) { *out << k.what; }
};

const StreamKind kMemory{
    "Memory", [](const TempDir&, const Bytes& bytes) -> std::unique_ptr<TStream> { return MemoryStreamOf(bytes); }};
// The bytes go to disk before the open, because this mode expects an existing file, while fmCreate
// would empty it.
const StreamKind kFile{"File", [](const TempDir& dir, const Bytes& bytes) -> std::unique_ptr<TStream> {
                           WriteFileBytes(dir / "stream.bin", bytes);
                           return std::make_unique<TFileStream>(dir / "stream.bin", fmOpenReadWrite);
                       }};

class StreamTest : public ::testing::TestWithParam<StreamKind> {
protected:
    TempDir dir;
    const Bytes content = PatternBytes(10, 4);
    // Members are initialized in declaration order, so dir and content must stay above this one.
    // They are destroyed in reverse, which closes a file stream before its directory goes away.
    std::unique_ptr<TStream> stream = GetParam().make(dir, content);
};

TEST_P(StreamTest, ReadsOutsideTheBytesDeliverNothingAndStayPut) {
    // Two positions before the start, the exact end and one past it. A read of 5 from -3 would
    // span bytes 0 and 1, yet it must deliver nothing rather than the part that overlaps.
    for (const int64_t position : {-3, -1, 10, 15}) {
        stream->SetPosition(position);
        // The filler shows that a read returning 0 left the buffer untouched.
        Bytes buffer(5, 0xEE);
        EXPECT_EQ(stream->Read(buffer.data(), 5), 0) << position;
        EXPECT_EQ(buffer, Bytes(5, 0xEE)) << position;
        EXPECT_EQ(stream->Position(), position);
    }
    // Inside the bytes a read may be short: from 8 of 10, a request for 5 gives 2 and stops at the
    // end.
    stream->SetPosition(8);
    Bytes tail(5, 0);
    EXPECT_EQ(stream->Read(tail.data(), 5), 2);
    EXPECT_EQ(Slice(tail, 0, 2), Slice(content, 8, 2));
    EXPECT_EQ(stream->Position(), 10);
    EXPECT_EQ(stream->Read(tail.data(), 0), 0);
    EXPECT_EQ(stream->Read(tail.data(), -1), 0);
}

TEST_P(StreamTest, ReadBufferWantsEveryByte) {
    Bytes buffer(5, 0);
    stream->SetPosition(5);
    stream->ReadBuffer(buffer.data(), 5);
    EXPECT_EQ(buffer, Slice(content, 5, 5));
    // From 6 four bytes remain, from -2 and 10 a read gives none; a partial delivery and an empty
    // one must raise the same error.
    for (const int64_t position : {-2, 6, 10}) {
        stream->SetPosition(position);
        try {
            stream->ReadBuffer(buffer.data(), 5);
            ADD_FAILURE() << "no error at " << position;
        } catch (const EReadError& e) {
            EXPECT_EQ(e.Message(), "Stream read error");
        }
    }
}

TEST_P(StreamTest, WritesExtendAndReadBack) {
    const Bytes more = TextBytes("abcdef");
    // Six bytes from 7 replace the last three and add three more, so one write both overwrites and
    // grows: 7 + 6 = 13.
    stream->SetPosition(7);
    stream->WriteBuffer(more.data(), static_cast<int64_t>(more.size()));
    EXPECT_EQ(stream->Position(), 13);
    EXPECT_EQ(stream->Size(), 13);
    Bytes all(13, 0);
    stream->SetPosition(0);
    stream->ReadBuffer(all.data(), 13);
    EXPECT_EQ(all, ByteBuilder().Raw(Slice(content, 0, 7)).Raw(more).Build());
}

TEST_P(StreamTest, WriteBufferBeforeTheStartRaisesTheWriteError) {
    // Setting a negative position is accepted; the error comes with the write.
    stream->SetPosition(-1);
    try {
        stream->WriteBuffer("x", 1);
        ADD_FAILURE() << "no error";
    } catch (const EWriteError& e) {
        // a file names itself and the system's reason
        EXPECT_EQ(e.Message(), GetParam().what == std::string("File")
                                   ? "Cannot write \"" + dir / "stream.bin" + "\": Invalid argument"
                                   : "Stream write error");
    }
    // The refused write must not have changed the size.
    EXPECT_EQ(stream->Size(), 10);
}

// The kind's text becomes part of the test name, so it must be unique and hold only characters
// that gtest allows there.
INSTANTIATE_TEST_SUITE_P(Kinds, StreamTest, ::testing::Values(kMemory, kFile),
                         [](const auto& info) { return std::string(info.param.what); });

TEST(FileStream, WriteBufferOnAReadOnlyFileRaisesTheWriteError) {
    TempDir dir;
    WriteFileBytes(dir / "a.bin", TextBytes("abc"));
    TFileStream stream(dir / "a.bin", fmOpenRead | fmShareDenyWrite);
    EXPECT_THROW(stream.WriteBuffer("x", 1), EWriteError);
    EXPECT_EQ(ReadFileBytes(dir / "a.bin"), TextBytes("abc"));
}

TEST(FileStream, CreateModeTruncatesAndTakesItsShareBits) {
    TempDir dir;
    const std::string path = dir / "created.bin";
    // This reader shares both reading and writing, so whether it gets in depends on the share bits
    // of the stream under test. It closes at once to leave nothing open for the next round.
    const auto readerAdmitted = [&] {
        const THandle reader = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                           OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, INVALID_HANDLE_VALUE);
        if (reader != INVALID_HANDLE_VALUE) CloseHandle(reader);
        return reader != INVALID_HANDLE_VALUE;
    };
    struct Case {
        uint16_t mode;
        bool readersAdmitted;
    };
    // fmCreate without share bits must keep readers out just as fmShareExclusive does.
    for (const Case c : {Case{fmCreate, false}, Case{fmCreate | fmShareExclusive, false},
                         Case{fmCreate | fmShareDenyWrite, true}, Case{fmCreate | fmShareDenyNone, true}}) {
        SCOPED_TRACE(c.mode);
        // Old content is put back each round, so a size of 0 proves truncation and not merely a
        // new file.
        WriteFileBytes(path, TextBytes("old content"));
        TFileStream stream(path, c.mode);
        EXPECT_EQ(stream.Size(), 0);
        stream.WriteBuffer("new", 3);
        EXPECT_EQ(readerAdmitted(), c.readersAdmitted);
    }
    EXPECT_EQ(ReadFileBytes(path), TextBytes("new"));
}

TEST(FileStream, AFileThatCannotBeOpenedNamesItsFullPathAndTheReason) {
    TempDir dir;
    const std::string cwd = std::filesystem::current_path().string();
    struct Case {
        std::string given;
        std::string full;
    };
    // No "sub" directory is made, so the first path has to be folded as text; the second is
    // relative and gets the current directory in front.
    for (const Case& c : {Case{dir / "sub/../missing.bin", dir / "missing.bin"},
                          Case{"missing-vantelm-file.bin", cwd + "/missing-vantelm-file.bin"}}) {
        try {
            TFileStream stream(c.given, fmOpenRead);
            ADD_FAILURE() << "opened " << c.given;
        } catch (const EFOpenError& e) {
            EXPECT_EQ(e.Message(), "Cannot open file \"" + c.full + "\". " + SysErrorMessage(ENOENT));
        }
    }
}

// Room taken ahead grows the file with zeros, and the bytes written into it
// are the file's; a size of 0 leaves it alone.
TEST(FileStream, ReservedRoomReadsAsZerosUntilWritten) {
    TempDir dir;
    WriteFileBytes(dir / "a.bin", TextBytes("abc"));
    {
        TFileStream stream(dir / "a.bin", fmOpenReadWrite);
        stream.Reserve(0);
        EXPECT_EQ(stream.Size(), 3);
        // Grows the file from 3 to 10 bytes. Writing two at 5 then leaves "abc", two zeros, "xy"
        // and three zeros.
        stream.Reserve(10);
        stream.SetPosition(5);
        stream.WriteBuffer("xy", 2);
    }
    EXPECT_EQ(ReadFileBytes(dir / "a.bin"), ByteBuilder().Text("abc").Zeros(2).Text("xy").Zeros(3).Build());
}

TEST(Exceptions, MessagesOfTheRangeErrors) {
    EXPECT_EQ(EListError(5).Message(), "List index out of bounds (5)");
    EXPECT_EQ(EListError(-1).Message(), "List index out of bounds (-1)");
    EXPECT_EQ(ERangeError().Message(), "Range check error");
    TMemoryStream stream;
    EXPECT_THROW(stream.SetSize(-1), ERangeError);
}

}  // namespace
}  // namespace vantelm::test
