// Copying pieces through one buffer: the target gets exactly the bytes a
// piece-by-piece copy gives it, in fewer and larger calls; a failure keeps
// the bytes already written and tells how far they go.
#include <gtest/gtest.h>

#include "platform/Exceptions.h"
#include "platform/MemoryStream.h"
#include "support/GatheredCopy.h"
#include "tests/kit/Bytes.h"

namespace vantelm::test {
namespace {

// A memory stream that counts the calls made on it.
class CountingStream : public TMemoryStream {
public:
    int64_t Read(void* buffer, int64_t count) override {
        ++Reads;
        return TMemoryStream::Read(buffer, count);
    }
    // Counts refused calls too. A write that would end past FailWritesFrom stores nothing and
    // returns 0, even if part of it would fit; one that ends exactly there passes. A negative
    // limit turns the refusal off.
    int64_t Write(const void* buffer, int64_t count) override {
        ++Writes;
        if (FailWritesFrom >= 0 && Position() + count > FailWritesFrom) return 0;
        return TMemoryStream::Write(buffer, count);
    }
    int Reads = 0;
    int Writes = 0;
    int64_t FailWritesFrom = -1;
};

struct Piece {
    int64_t from, to, count;
};

Bytes Copied(const Bytes& source, const std::vector<Piece>& pieces, CountingStream& in, CountingStream& out) {
    in.WriteBuffer(source.data(), static_cast<int64_t>(source.size()));
    TGatheredCopy copy(in, out);
    for (const Piece& piece : pieces) copy.Add(piece.from, piece.to, piece.count);
    copy.Flush();
    Bytes bytes(static_cast<size_t>(out.Size()));
    out.SetPosition(0);
    out.ReadBuffer(bytes.data(), out.Size());
    return bytes;
}

// The plain model to compare with: pieces are applied in order, a later one overwrites an earlier
// one, and growing fills gaps with zeros. Pieces {0, 0, 10} and {10, 20, 10} give 30 bytes with
// zeros at 10 to 19.
Bytes OneByOne(const Bytes& source, const std::vector<Piece>& pieces) {
    Bytes bytes;
    for (const Piece& piece : pieces) {
        if (bytes.size() < static_cast<size_t>(piece.to + piece.count))
            bytes.resize(static_cast<size_t>(piece.to + piece.count));
        std::copy_n(source.begin() + piece.from, piece.count, bytes.begin() + piece.to);
    }
    return bytes;
}

constexpr int64_t kMiB = 1024 * 1024;

TEST(GatheredCopyTest, TheTargetGetsWhatACopyPieceByPieceGivesIt) {
    const Bytes source = PatternBytes(6 * kMiB, 3);
    struct Case {
        const char* what;
        std::vector<Piece> pieces;
        int reads;  // at most
        int writes;
    };
    // Pieces adjacent in the target can share a write, and those adjacent in the source as well
    // can share a read. The run of several buffers totals 3 MiB + 5 bytes, which takes four
    // buffers of 1 MiB.
    const Case cases[] = {
        {"adjacent in both: one read", {{100, 0, 50}, {150, 50, 70}, {220, 120, 1}}, 1, 1},
        {"a gap in the source", {{100, 0, 50}, {200, 50, 70}}, 2, 1},
        {"the same bytes twice", {{100, 0, 50}, {100, 50, 50}, {120, 100, 10}}, 3, 1},
        {"a gap in the target", {{0, 0, 10}, {10, 20, 10}}, 2, 2},
        {"target positions going back", {{0, 500, 10}, {10, 0, 10}}, 2, 2},
        {"empty pieces", {{0, 0, 0}, {5, 0, 3}, {9, 3, 0}}, 1, 1},
        {"a run of several buffers", {{1, 7, 2 * kMiB + 5}, {2 * kMiB + 6, 2 * kMiB + 12, kMiB}}, 4, 4},
        {"many small pieces past a buffer",
         [] {
             std::vector<Piece> pieces;
             // Gaps in the source but none in the target: 3,000,000 bytes make two full buffers
             // and a rest, so three writes, and 30 reads plus 2 for the split pieces.
             for (int64_t i = 0; i < 30; ++i) pieces.push_back({i * 200'000, i * 100'000, 100'000});
             return pieces;
         }(),
         32, 3},  // two pieces are split where a buffer fills
    };
    for (const Case& c : cases) {
        // Fresh streams for each case start the counters at 0.
        CountingStream in, out;
        EXPECT_EQ(Copied(source, c.pieces, in, out), OneByOne(source, c.pieces)) << c.what;
        EXPECT_LE(in.Reads, c.reads) << c.what;
        EXPECT_LE(out.Writes, c.writes) << c.what;
    }
}

TEST(GatheredCopyTest, ASourceEndingBeforeAPieceIsAReadError) {
    CountingStream in, out;
    // The second piece ends at 60 + 41 = 101, one byte past the source.
    EXPECT_THROW(Copied(PatternBytes(100, 1), {{0, 0, 50}, {60, 50, 41}}, in, out), EReadError);
}

TEST(GatheredCopyTest, AFailedWriteKeepsWhatWasWrittenAndTellsWhereItEnds) {
    const Bytes source = PatternBytes(3 * kMiB, 4);
    CountingStream in, out;
    in.WriteBuffer(source.data(), static_cast<int64_t>(source.size()));
    // The first full buffer ends at 1 MiB and passes; the second would end at 2 MiB and is refused
    // whole, so the ten spare bytes stay unused.
    out.FailWritesFrom = kMiB + 10;
    TGatheredCopy copy(in, out);
    EXPECT_THROW(
        {
            for (int64_t i = 0; i < 30; ++i) copy.Add(i * 100'000, i * 100'000, 100'000);
            copy.Flush();
        },
        EWriteError);
    EXPECT_EQ(copy.WrittenEnd(), kMiB);
    EXPECT_EQ(out.Size(), kMiB);
    EXPECT_TRUE(copy.WriteFailed());
    EXPECT_THROW(copy.WriteWhatWasRead(), EWriteError);  // the same bytes again
    // With the limit lifted, the buffer kept from the failed write goes out and moves the end from
    // 1 MiB to 2 MiB. Pieces not yet added when the error came are not part of it.
    out.FailWritesFrom = -1;
    copy.WriteWhatWasRead();
    EXPECT_EQ(copy.WrittenEnd(), 2 * kMiB);
}

}  // namespace
}  // namespace vantelm::test
