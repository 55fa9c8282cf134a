// The replacing stream shows a base with one range swapped for other bytes;
// reads that cross the range edges must come out in stream order, and the
// base must always stand where the replacing stream does.
#include <gtest/gtest.h>

#include "platform/Exceptions.h"
#include "support/ReplaceStream.h"
#include "tests/kit/Bytes.h"
#include "tests/kit/TestKind.h"

namespace vantelm::test {
namespace {

// The replacement is ten bytes long, so it covers positions 20 to 29 of the 100-byte base, and
// position 30 shows the base again.
constexpr int64_t kStart = 20;
const Bytes kBase = PatternBytes(100, 1);
const Bytes kReplacement = PatternBytes(10, 200);

// The bytes the replacing stream should show.
Bytes View() { return ByteBuilder().Raw(kBase).PatchBytes(kStart, kReplacement).Build(); }

// Borrowed streams must outlive their user. Members are destroyed in reverse order, so stream,
// declared last, goes before the two streams it borrows.
struct Replaced {
    std::unique_ptr<TMemoryStream> base = MemoryStreamOf(kBase);
    std::unique_ptr<TMemoryStream> replacement = MemoryStreamOf(kReplacement);
    std::unique_ptr<TKtReplaceStream> stream;

    explicit Replaced(int64_t basePosition) {
        // Set before the replacing stream is built, because that stream starts at the position
        // where it finds the base.
        base->SetPosition(basePosition);
        stream = std::make_unique<TKtReplaceStream>(TKtHeldStream<TStream>::Borrow(*base),
                                                    TKtHeldStream<TMemoryStream>::Borrow(*replacement), kStart);
    }
    Bytes Read(int64_t count) {
        // The buffer is cut to the count that Read returns. A short read thus gives a shorter
        // result, and bytes that were counted but not written show as 0xEE.
        Bytes bytes(static_cast<size_t>(count), 0xEE);
        bytes.resize(static_cast<size_t>(stream->Read(bytes.data(), count)));
        return bytes;
    }
};

TEST(ReplaceStream, AReadAcrossTheRangeGivesBaseReplacementBaseInOrder) {
    Replaced r(15);
    EXPECT_EQ(r.stream->Position(), 15);
    // Twenty bytes from 15 are five of the base (15 to 19), all ten of the replacement, and five
    // of the base from 30 on. The base's own bytes 20 to 29 are skipped.
    EXPECT_EQ(r.Read(20), ByteBuilder().Raw(Slice(kBase, 15, 5)).Raw(kReplacement).Raw(Slice(kBase, 30, 5)).Build());
    EXPECT_EQ(r.stream->Position(), 35);
    // The base is moved past the replaced range too, though its bytes there were not used.
    EXPECT_EQ(r.base->Position(), 35);
    // The replacement covers as many bytes as it hides, so the size stays that of the base.
    EXPECT_EQ(r.stream->Size(), 100);
}

TEST(ReplaceStream, ReadsAfterSeeksShowTheViewAndKeepTheBaseInStep) {
    struct Case {
        int64_t seekTo;
        int64_t count;
    };
    const Bytes view = View();
    // inside the range, from inside across its end, exactly at its edges,
    // past it, up to and over the end of the base, and back to the start
    for (const Case c : {Case{25, 3}, Case{25, 10}, Case{20, 10}, Case{29, 1}, Case{30, 5}, Case{50, 5}, Case{19, 1},
                         Case{95, 10}, Case{100, 5}, Case{0, 100}, Case{10, 80}}) {
        SCOPED_TRACE(testing::Message() << "seek " << c.seekTo << " read " << c.count);
        // A new pair for each case, so no position carries over from the case before.
        Replaced r(0);
        r.Read(3);  // the stream has been used before the seek
        EXPECT_EQ(r.stream->Seek(c.seekTo, TSeekOrigin::Beginning), c.seekTo);
        const size_t from = static_cast<size_t>(c.seekTo);
        // The expected count stops at the end of the view: seek 95 with count 10 gives 5, and seek
        // 100 with count 5 gives 0. The inner min keeps the unsigned subtraction from wrapping.
        const size_t n = std::min<size_t>(static_cast<size_t>(c.count), view.size() - std::min(from, view.size()));
        EXPECT_EQ(r.Read(c.count), Slice(view, from, n));
        EXPECT_EQ(r.stream->Position(), c.seekTo + static_cast<int64_t>(n));
        // Checked after short and empty reads as well, for instance at 100, where nothing is read.
        EXPECT_EQ(r.base->Position(), r.stream->Position());
        // and the stream goes on from there correctly
        EXPECT_EQ(r.Read(100), Slice(view, from + n, view.size() - from - n));
    }
}

TEST(ReplaceStream, SeeksFromTheCurrentPositionAndTheEndLandInTheRangeToo) {
    Replaced r(0);
    // From 0 the first seek goes to 22 and the second adds 3. Position 25 is offset 5 in the
    // replacement, since 25 - 20 = 5.
    EXPECT_EQ(r.stream->Seek(22, TSeekOrigin::Current), 22);
    EXPECT_EQ(r.stream->Seek(3, TSeekOrigin::Current), 25);
    EXPECT_EQ(r.Read(2), Slice(kReplacement, 5, 2));
    // The read has moved the stream to 27. Counted from the end, 100 - 75 is 25 again, so the same
    // two bytes must come back.
    EXPECT_EQ(r.stream->Seek(-75, TSeekOrigin::End), 25);
    EXPECT_EQ(r.Read(2), Slice(kReplacement, 5, 2));
}

// A count of zero or below returns 0, leaves the caller's buffer as it was and does not move the
// stream, even just before the range.
TEST(ReplaceStream, ReadsOfNothingGiveNothing) {
    Replaced r(18);
    Bytes buffer(4, 0xEE);
    EXPECT_EQ(r.stream->Read(buffer.data(), 0), 0);
    EXPECT_EQ(r.stream->Read(buffer.data(), -5), 0);
    EXPECT_EQ(buffer, Bytes(4, 0xEE));
    EXPECT_EQ(r.stream->Position(), 18);
}

TEST(ReplaceStream, WritingIsAnAssertionFailure) {
    Replaced r(0);
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            // One round for each way to write. The cast gives both arms of the conditional the
            // type void.
            attempt == 0 ? void(r.stream->Write("x", 1)) : r.stream->WriteBuffer("x", 1);
            ADD_FAILURE() << "wrote";
        } catch (const EAssertionFailed& e) {
            // Both ways must fail with the same message, unit and line.
            EXPECT_EQ(e.Message(), "Assertion failure");
            EXPECT_EQ(e.SourceUnit(), "KtSysUtils");
            EXPECT_EQ(e.Line(), 686);
        }
    }
    // The failed writes were aimed at position 0, so the base's first byte shows whether anything
    // got through.
    EXPECT_EQ(r.base->Bytes()[0], kBase[0]);
}

// Notes its own destruction, so the test sees what the replacing stream frees.
class NotingStream : public TMemoryStream {
public:
    // Keeps a reference to the list, so the list must outlive the stream. The test declares freed
    // before the streams for this reason.
    NotingStream(std::vector<std::string>& freed, std::string name) : FFreed(freed), FName(std::move(name)) {}
    ~NotingStream() override { FFreed.push_back(FName); }

private:
    std::vector<std::string>& FFreed;
    std::string FName;
};

TEST(ReplaceStream, FreesExactlyTheStreamsItOwnsBaseFirst) {
    struct Case {
        bool ownsBase;
        bool ownsReplacement;
        std::vector<std::string> freed;
    };
    // All four combinations of ownership. Where both are owned, the order of the names counts as
    // well.
    for (const Case& c : {Case{true, true, {"base", "replacement"}}, Case{true, false, {"base"}},
                          Case{false, true, {"replacement"}}, Case{false, false, {}}}) {
        SCOPED_TRACE(testing::Message() << c.ownsBase << c.ownsReplacement);
        std::vector<std::string> freed;
        auto base = std::make_unique<NotingStream>(freed, "base");
        auto replacement = std::make_unique<NotingStream>(freed, "replacement");
        {
            // Own takes the stream and leaves base empty, while Borrow leaves it in base. The test
            // therefore keeps exactly the streams that the replacing stream must not free.
            auto heldBase =
                c.ownsBase ? TKtHeldStream<TStream>::Own(std::move(base)) : TKtHeldStream<TStream>::Borrow(*base);
            auto heldReplacement = c.ownsReplacement ? TKtHeldStream<TMemoryStream>::Own(std::move(replacement))
                                                     : TKtHeldStream<TMemoryStream>::Borrow(*replacement);
            TKtReplaceStream stream(std::move(heldBase), std::move(heldReplacement), 0);
            EXPECT_EQ(stream.OwnsBase(), c.ownsBase);
            EXPECT_EQ(stream.OwnsReplacement(), c.ownsReplacement);
        }
        // The replacing stream has just gone with its block. Borrowed streams are still alive here
        // and add their names only in the resets below, so this check has to come first.
        EXPECT_EQ(freed, c.freed);
        base.reset();
        replacement.reset();
    }
}

}  // namespace
}  // namespace vantelm::test
