// Reading stored data: file streams outside an operation, copies inside one,
// and data that lies outside the file.
#include <gtest/gtest.h>

#include "tests/kit/TempDir.h"
#include "tests/kit/TestKind.h"

namespace vantelm::test {
namespace {

// Opens the stored data, copies exactly StoredSize bytes from wherever OpenStoredData left the
// stream, and gives the stream back before returning the bytes. The variant goes to ReadIntoMemory
// because the two variants report a short read with different exceptions, and those pass through
// here to the caller.
Bytes ReadAll(TKtQvFiles& files, int32_t index) {
    TKtStoredData data = files.OpenStoredData(index);
    TMemoryStream bytes;
    ReadIntoMemory(files.Variant(), data.Stream(), bytes, files.StoredSize(index));
    files.CloseStoredData(index, data);
    return Bytes(bytes.Bytes().begin(), bytes.Bytes().end());
}

class StoredDataTest : public ::testing::TestWithParam<TKtVariant> {
protected:
    TempDir dir;
    std::string path = dir / "a.arc";
};

TEST_P(StoredDataTest, ReadsEachFilesBytesThroughItsOwnHandle) {
    // Different lengths and patterns, so bytes taken from the wrong entry cannot compare equal.
    const Bytes a = PatternBytes(100, 1), b = PatternBytes(7, 2);
    WriteFileBytes(path, BuildTestArchive(SizedLayout(), {{"a", a}, {"b", b}}));
    TestKind kind(GetParam(), SizedLayout());
    kind.Load(path);
    EXPECT_EQ(ReadAll(kind.Files(), 0), a);
    EXPECT_EQ(ReadAll(kind.Files(), 1), b);
    // With no write in progress the lease is a stream over the whole archive, so it stands at the
    // entry's offset in the file and not at 0.
    TKtStoredData data = kind->OpenStoredData(1);
    EXPECT_FALSE(data.IsWriteStream());
    EXPECT_EQ(data->Position(), kind->DataOffset(1));
}

TEST_P(StoredDataTest, WhileTheContainerWritesItHandsOutACopyOfExactlyTheStoredBytes) {
    const Bytes a = PatternBytes(50, 3);
    WriteFileBytes(path, BuildTestArchive(SizedLayout(), {{"a", a}}));
    TestKind kind(GetParam(), SizedLayout());
    kind.Load(path);
    // The hook may run more than once during one add, so the flag keeps the checks to the first
    // call. It also proves after the add that the hook ran at all; expectations inside a hook that
    // was not called would fail nobody.
    bool checked = false;
    kind.DuringWriteHeader = [&](TKtQvFiles& files) {
        if (checked) return;
        checked = true;
        TKtStoredData copy = files.OpenStoredData(0);
        EXPECT_FALSE(copy.IsWriteStream());
        // The copy starts at 0 and is 50 bytes long, so it holds the entry alone, unlike the
        // shared stream below, which stands at the entry's offset.
        EXPECT_EQ(copy->Position(), 0);
        EXPECT_EQ(copy->Size(), 50);
        Bytes bytes(50);
        copy->ReadBuffer(bytes.data(), 50);
        EXPECT_EQ(bytes, a);
        // asked not to copy, it lends the shared write stream at the data
        TKtStoredData shared = files.OpenStoredData(0, true);
        EXPECT_TRUE(shared.IsWriteStream());
        EXPECT_EQ(shared->Position(), files.DataOffset(0));
    };
    // Adding a file makes the container write its header, and that is what calls the hook above.
    kind->AddFile("b", *MemoryStreamOf(PatternBytes(5, 9)));
    EXPECT_TRUE(checked);
}

TEST_P(StoredDataTest, DataOutsideTheFileGivesTheShortReadErrorAndNothingElse) {
    struct Case {
        int32_t at;
        int32_t size;
    };
    // past the end, straddling the end, before the start, a negative size, a huge size
    for (const Case c : {Case{5000, 10}, Case{60, 40}, Case{-20, 10}, Case{40, -5}, Case{40, INT32_MAX}}) {
        ByteBuilder file;
        file.Raw(BuildTestArchive(SizedLayout(), {{"a", PatternBytes(20, 1)}}));
        // Overwrites the address and size in the first table entry of a well-formed archive. The
        // table itself stays readable, so Load succeeds and the error comes from reading the data.
        file.PatchI32(4 + 16, c.at).PatchI32(4 + 20, c.size);
        WriteFileBytes(path, file.Build());
        TestKind kind(GetParam(), SizedLayout());
        kind.Load(path);
        if (GetParam() == TKtVariant::Adder)
            EXPECT_THROW(ReadAll(kind.Files(), 0), EAssertionFailed) << c.at << "," << c.size;
        else
            EXPECT_THROW(ReadAll(kind.Files(), 0), EReadError) << c.at << "," << c.size;

        // and the copy made inside an operation fails the same way, allocating nothing
        kind.DuringWriteHeader = [&](TKtQvFiles& files) {
            // Checks just the table with the single damaged entry. EXPECT_THROW catches the
            // exception inside the hook, so it does not escape into the Save that is running.
            if (files.Count() != 1) return;
            if (GetParam() == TKtVariant::Adder)
                EXPECT_THROW(files.OpenStoredData(0), EAssertionFailed);
            else
                EXPECT_THROW(files.OpenStoredData(0), EReadError);
        };
        kind->Save();
    }
}

TEST_P(StoredDataTest, UnpackedSizeOfAPackedLayoutWithoutUnpackedSizesIsAnInternalError) {
    auto layout = PackedLayout();
    // A position of -1 means that the entries have no unpacked size field. The stored size is
    // still known, but asking for the unpacked one raises EAssertionFailed in both variants.
    layout.UnpackedSizePos = -1;
    WriteFileBytes(path, BuildTestArchive(layout, {{"a", PatternBytes(3, 1), -1, -1, true}}));
    TestKind kind(GetParam(), layout);
    kind.Load(path);
    EXPECT_EQ(kind->StoredSize(0), 3);
    EXPECT_THROW(kind->UnpackedSize(0), EAssertionFailed);
}

TEST_P(StoredDataTest, PackedStateFollowsTheLayout) {
    auto sized = SizedLayout();
    // Adds a four-byte unpacked size at offset 24, which makes an entry 28 bytes long. "diff"
    // records 9 there for 4 stored bytes and so counts as packed, while "same" is given no
    // differing size and does not.
    sized.UnpackedSizePos = 24;
    sized.EntrySize = 28;
    WriteFileBytes(path, BuildTestArchive(sized, {{"same", PatternBytes(4, 1)}, {"diff", PatternBytes(4, 1), -1, 9}}));
    TestKind kind(GetParam(), sized);
    kind.Load(path);
    EXPECT_FALSE(kind->IsPacked(0));
    EXPECT_TRUE(kind->IsPacked(1));
    EXPECT_EQ(kind->UnpackedSize(1), 9);
}

TEST_P(StoredDataTest, GivingBackALeaseTwiceIsHarmless) {
    WriteFileBytes(path, BuildTestArchive(SizedLayout(), {{"a", PatternBytes(3, 1)}}));
    TestKind kind(GetParam(), SizedLayout());
    kind.Load(path);
    kind.DuringWriteHeader = [&](TKtQvFiles& files) {
        // The lease lends the stream that the running Save goes on writing to after the hook
        // returns, so Save finishing without an exception shows that the stream survived both
        // calls.
        TKtStoredData shared = files.OpenStoredData(0, true);
        shared.Close();
        shared.Close();  // a second give-back of the same lease does nothing
    };
    EXPECT_NO_THROW(kind->Save());
}

// Runs the whole suite once per variant; the lambda supplies the readable test name suffix.
INSTANTIATE_TEST_SUITE_P(BothVariants, StoredDataTest, ::testing::Values(TKtVariant::Adder, TKtVariant::Comparer),
                         [](const auto& info) { return info.param == TKtVariant::Adder ? "Adder" : "Comparer"; });

}  // namespace
}  // namespace vantelm::test
