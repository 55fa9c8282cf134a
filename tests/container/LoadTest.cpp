// Loading a table: layout from the kind, bounds of the table, end of data.
#include <gtest/gtest.h>

#include "archive/common/ReadExactly.h"
#include "tests/kit/TempDir.h"
#include "tests/kit/TestKind.h"

namespace vantelm::test {
namespace {

// Loads small archives built in memory and checks what the container derives from them: names,
// sizes, offsets and the end of the data. TestKind supplies the layout in place of a real format's
// header, so table start, entry size and reserve can be chosen per test. Each test runs for both
// variants, whose expected results differ here only in the error for a table that doesn't fit the
// file. The failure tests also check the state left behind: a cleared table and a file no longer
// held open.
class LoadTest : public ::testing::TestWithParam<TKtVariant> {
protected:
    TempDir dir;
    std::string path = dir / "a.arc";
};

TEST_P(LoadTest, EmptyArchiveIsSortedAndDataStartsPastTheReserve) {
    // The first pair has no reserve, so the data starts at the table, at 4; in the second the
    // reserve of 320092 lies above the table start of 92 and wins.
    for (const auto& [tableStart, minDataStart] : {std::pair{4, 0}, std::pair{92, 320092}}) {
        WriteFileBytes(path, BuildTestArchive(PackedLayout(tableStart, minDataStart), {}));
        TestKind kind(GetParam(), PackedLayout(tableStart, minDataStart));
        kind.Load(path);
        EXPECT_EQ(kind->Count(), 0);
        EXPECT_EQ(kind->NameOrder(), TKtNameOrder::ByName);
        EXPECT_EQ(kind->EndOfData(), std::max(tableStart, minDataStart));
        // An index equal to the count is allowed and gives the end of the data, here with no
        // entries at all.
        EXPECT_EQ(kind->DataOffset(0), kind->EndOfData());
    }
}

TEST_P(LoadTest, ReadsNamesSizesAndEndOfData) {
    const auto layout = PackedLayout();
    WriteFileBytes(path, BuildTestArchive(layout, {{"one.txt", PatternBytes(10, 1)},
                                                   {"two.bin", PatternBytes(30, 2), -1, 100, true}}));
    TestKind kind(GetParam(), layout);
    kind.Load(path);
    ASSERT_EQ(kind->Count(), 2);
    EXPECT_EQ(kind->ReadPath(), path);
    EXPECT_EQ(kind->WritePath(), path);
    EXPECT_EQ(kind->EntryName(0), "one.txt");
    EXPECT_EQ(kind->EntryName(1), "two.bin");
    // Two entries of 32 bytes follow the 4-byte start, so the data begins at 68; the 10 and 30
    // stored bytes then end at 108. The unpacked size of 100 has no part in that.
    EXPECT_EQ(kind->DataOffset(0), 4 + 2 * 32);
    EXPECT_EQ(kind->StoredSize(0), 10);
    EXPECT_EQ(kind->UnpackedSize(0), 10);
    EXPECT_FALSE(kind->IsPacked(0));
    EXPECT_EQ(kind->StoredSize(1), 30);
    EXPECT_EQ(kind->UnpackedSize(1), 100);
    EXPECT_TRUE(kind->IsPacked(1));
    EXPECT_EQ(kind->EndOfData(), 4 + 2 * 32 + 40);
    EXPECT_EQ(kind->DataOffset(2), kind->EndOfData());
}

TEST_P(LoadTest, NameFillingItsWholeFieldReadsAsTheWholeField) {
    const auto layout = SizedLayout();
    // The 16 characters fill the name field and leave no room for a terminating zero, so reading
    // has to stop at the field's width.
    WriteFileBytes(path, BuildTestArchive(layout, {{"0123456789abcdef", PatternBytes(4, 1)}}));
    TestKind kind(GetParam(), layout);
    kind.Load(path);
    EXPECT_EQ(kind->EntryName(0), "0123456789abcdef");
}

TEST_P(LoadTest, TableThatDoesNotFitTheFileFailsWithTheShortReadOfTheVariant) {
    const auto layout = SizedLayout();
    // count, table start and entry size claim more table than the file has,
    // down to counts that would ask for gigabytes or are negative
    for (int32_t count : {3, 1'000'000, INT32_MAX, -1, INT32_MIN}) {
        ByteBuilder file;
        file.Raw(BuildTestArchive(layout, {{"a", PatternBytes(4, 1)}})).PatchI32(0, count);
        WriteFileBytes(path, file.Build());
        TestKind kind(GetParam(), layout);
        try {
            kind.Load(path);
            FAIL() << "count " << count << " loaded";
        } catch (const EAssertionFailed& e) {
            EXPECT_EQ(GetParam(), TKtVariant::Adder);
            // The product needs 64 bits: INT32_MAX times 24 doesn't fit in 32. A negative count
            // shows up as a negative length, -24 for -1. Even a count of 3 asks for 72 bytes,
            // while the whole file has 32.
            EXPECT_NE(e.Message().find("Failed to read " + std::to_string(int64_t{count} * 24) + " bytes at offset 4"),
                      std::string::npos)
                << e.Message();
            EXPECT_TRUE(IsTableBeyondFile(e)) << "so that the user is told why";
        } catch (const EReadError& e) {
            EXPECT_EQ(GetParam(), TKtVariant::Comparer);
            EXPECT_EQ(e.Message(), "Stream read error");
            EXPECT_TRUE(IsTableBeyondFile(e)) << "so that the user is told why";
        }
    }
}

TEST_P(LoadTest, MissingFileRaisesTheSystemErrorAndLeavesTheContainerCleared) {
    TestKind kind(GetParam(), SizedLayout());
    try {
        kind.Load(dir / "missing.arc");
        FAIL();
    } catch (const EOSError& e) {
        // The path is kept although the load failed, while the table is empty. Only the start of
        // the message is compared, as the system's own text follows it.
        EXPECT_EQ(e.ErrorCode(), static_cast<uint32_t>(ENOENT));
        EXPECT_EQ(e.Message().rfind("System Error.  Code: 2.\r\n", 0), 0u) << e.Message();
    }
    EXPECT_EQ(kind->Count(), 0);
    EXPECT_EQ(kind->ReadPath(), dir / "missing.arc");
}

TEST_P(LoadTest, HeaderErrorPropagatesAndTheFileIsGivenBack) {
    WriteFileBytes(path, BuildTestArchive(SizedLayout(), {}));
    // Uses the container directly, without TestKind, so that the header callback can be one that
    // throws.
    TKtQvFiles files(GetParam());
    files.OnReadHeader = [](TKtQvFiles&, TStream&, TKtQvTableLayout&, int32_t&) {
        throw EKtLodException("Unknown test format");
    };
    EXPECT_THROW(files.Load(path), EKtLodException);
    // Nothing holds the file any more: an exclusive open succeeds.
    const THandle handle = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                       FILE_ATTRIBUTE_NORMAL, INVALID_HANDLE_VALUE);
    // The share mode of 0 tolerates no other open handle, so one left over from the failed load
    // would make this open fail.
    EXPECT_NE(handle, INVALID_HANDLE_VALUE);
    CloseHandle(handle);
}

TEST_P(LoadTest, EndOfDataComparesSignedAndWraps) {
    auto layout = SizedLayout();
    ByteBuilder file;
    file.Raw(BuildTestArchive(layout, {{"a", PatternBytes(8, 1)}, {"b", PatternBytes(8, 2)}}));
    // b's address plus size wraps past 2^31 to a negative sum, which loses to a's end
    file.PatchI32(4 + 24 + 16, INT32_MAX - 2);
    WriteFileBytes(path, file.Build());
    TestKind kind(GetParam(), layout);
    kind.Load(path);
    // The sum for b is 2147483645 + 8, which wraps to -2147483643. The end of a is 52 + 8 = 60,
    // the larger of the two as signed numbers.
    EXPECT_EQ(kind->EndOfData(), 4 + 2 * 24 + 8);
}

INSTANTIATE_TEST_SUITE_P(BothVariants, LoadTest, ::testing::Values(TKtVariant::Adder, TKtVariant::Comparer),
                         [](const auto& info) { return info.param == TKtVariant::Adder ? "Adder" : "Comparer"; });

}  // namespace
}  // namespace vantelm::test
