// The comparison's reader of stored bytes gives what OpenStoredData gives,
// in any order of files and in pieces of any size, across the edges of its
// read-ahead window.
#include <algorithm>
#include <random>

#include "archive/container/StoredReader.h"
#include "tests/comparison/ComparerKit.h"

namespace vantelm::test {
namespace {

class StoredReaderTest : public ::testing::Test {
protected:
    TempDir dir;
    std::string path = dir / "a.snd";
};

TEST_F(StoredReaderTest, EveryFileReadsAsStoredInAnyOrder) {
    // small files in their hundreds of KB, so that some straddle a window's
    // end, with large ones between them that bypass the window
    std::vector<TestEntry> entries;
    for (uint32_t i = 0; i < 60; ++i) {
        const size_t size = i % 10 == 9 ? 100'000 + i : (i * 7919) % 20'000;
        entries.push_back({"f" + std::to_string(i), Content(Kind::Snd, std::max<size_t>(size, 2), i)});
    }
    WriteArchive(Kind::Snd, path, entries);
    const std::vector<StoredFileView> expected = StoredFiles(path);

    const auto archive = OpenToRead(path, TKtVariant::Comparer);
    TStoredReader reader(archive->Files());
    std::vector<int32_t> order(entries.size());
    for (int32_t i = 0; i < static_cast<int32_t>(order.size()); ++i) order[static_cast<size_t>(i)] = i;
    std::vector<std::vector<int32_t>> orders = {order, {order.rbegin(), order.rend()}, order};
    std::shuffle(orders[2].begin(), orders[2].end(), std::mt19937(5));
    // pieces below the window's reads, across them, and above the bypass
    for (const size_t pieceSize : {size_t{7'000}, size_t{70'000}, size_t{1'000'000}}) {
        for (const auto& sequence : orders) {
            for (const int32_t i : sequence) {
                const int32_t size = archive->Files().StoredSize(i);
                reader.Start(i, size);
                Bytes got(static_cast<size_t>(size));
                for (size_t done = 0; done < got.size(); done += pieceSize)
                    reader.ReadPiece(std::span(got).subspan(done, std::min(pieceSize, got.size() - done)));
                ASSERT_EQ(got, expected[static_cast<size_t>(i)].stored) << "file " << i << ", pieces of " << pieceSize;
            }
        }
    }
}

TEST_F(StoredReaderTest, BytesTheFileDoesNotHoldGiveTheShortReadError) {
    struct Case {
        int32_t at;
        int32_t size;
    };
    // (the file is 348 bytes) running past its end, lying past it, before its
    // start, a size no file holds
    for (const Case c : {Case{300, 100}, Case{5000, 4}, Case{-20, 10}, Case{100, 2'000'000'000}}) {
        ByteBuilder file;
        file.Raw(ArchiveBytes(Kind::Snd, {{"a", Content(Kind::Snd, 40, 1)}, {"b", Content(Kind::Snd, 200, 2)}}));
        file.PatchI32(4 + 52 + 40, c.at);
        WriteFileBytes(path, file.Build());
        const auto archive = OpenToRead(path, TKtVariant::Comparer);
        TStoredReader reader(archive->Files());
        Bytes first(40);
        reader.Start(0, 40);
        reader.ReadPiece(first);  // the window now holds the whole file
        EXPECT_THROW(reader.Start(1, c.size), EReadError) << c.at << "," << c.size;
    }
}

}  // namespace
}  // namespace vantelm::test
