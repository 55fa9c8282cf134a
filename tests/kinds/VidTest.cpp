// VID archives: sizes computed from the videos' own headers, names with and
// without extensions, and videos whose headers run past the archive's end.
#include <chrono>

#include "tests/kinds/KindTest.h"

namespace vantelm::test {
namespace {

class VidTest : public KindTest {
protected:
    int32_t SizeOf(const Bytes& video) {
        auto stream = MemoryStreamOf(video);
        return VideoSize(*stream, variant());
    }
};

// What a Smacker size comes to, wrapped at 32 bits as the format's own arithmetic.
int32_t SmackerSize(uint32_t n, uint32_t treesSize, uint32_t framesSum) {
    return static_cast<int32_t>(104u + 5u * n + treesSize + framesSum);
}

TEST_P(VidTest, VideoSizeComesFromTheSmackerOrBinkHeader) {
    // 10 frames and a ring frame, each frame size carrying flag bits 01
    EXPECT_EQ(SizeOf(SmackerVideo(10, 1, 500, 1001)), 11659);
    EXPECT_EQ(SizeOf(SmackerVideo(10, 0, 500, 1003)), 104 + 50 + 500 + 10 * 1000);
    EXPECT_EQ(SizeOf(SmackerVideo(0, 0, 0, 0)), 104);
    EXPECT_EQ(SizeOf(BinkVideo(1000)), 1000);
    ByteBuilder bink;
    bink.Raw(BinkVideo(100)).PatchI32(4, 1000);  // the header is believed, not the bytes present
    EXPECT_EQ(SizeOf(bink.Build()), 1008);
    for (char first : {'s', 'b', '\0', 'R'}) {
        ByteBuilder other;
        other.Raw(SmackerVideo(2, 0, 10, 20)).PatchBytes(0, {static_cast<uint8_t>(first)});
        EXPECT_EQ(SizeOf(other.Build()), 0) << first;
    }
}

TEST_P(VidTest, FrameSizesThatAreNotThereCountAsZero) {
    ByteBuilder video;
    video.Raw(SmackerHeader(5, 1, 100)).I32(400).I32(801);  // 6 sizes claimed, 2 present
    EXPECT_EQ(SizeOf(video.Build()), SmackerSize(6, 100, 400 + 800));
}

// The frame sizes are one plain read: a value cut by the end of the file
// keeps the bytes that arrived, little-endian, the rest zero.
TEST_P(VidTest, AFrameSizeCutByTheEndKeepsTheBytesThatAreThere) {
    const int32_t second = 0x00010141;  // 41 01 01 00; flag bits cleared: 0x10140
    struct Cut {
        size_t tableBytes;
        int32_t size;
    };
    for (const Cut& c : {Cut{4, 214}, Cut{5, 214 + 0x40}, Cut{6, 534}, Cut{7, 214 + 0x10140}, Cut{8, 214 + 0x10140}}) {
        SCOPED_TRACE(c.tableBytes);
        ByteBuilder video;
        video.Raw(SmackerHeader(2, 0, 0)).I32(100).I32(second);  // 104 + 2 * 5 + 100 = 214 without the second
        const Bytes cut = Slice(video.Build(), 0, 104 + c.tableBytes);
        EXPECT_EQ(SizeOf(cut), c.size);
        // the last video of an archive is cut by the archive's end
        auto vid = LoadAs<TKtVidBase>(Vid({{"intro.smk", BinkVideo(60)}, {"cut.smk", cut}}), "cut.vid");
        EXPECT_EQ(vid->Files().StoredSize(1), c.size);
    }
}

// Tables that reach across many blocks, at every residue of four and cut by
// the end anywhere, give the sums that reading every value gives.
TEST_P(VidTest, KeptFrameSizeSumsEqualSummingEveryValue) {
    const Bytes bytes = NoiseBytes(70'001, 7);
    const auto naive = [&](int64_t start, int64_t count) {
        uint32_t sum = 0;
        for (int64_t k = 0; k < count && start + 4 * k < static_cast<int64_t>(bytes.size()); ++k) {
            uint32_t value = 0;
            for (int64_t b = 3; b >= 0; --b) {
                const int64_t at = start + 4 * k + b;
                value = (value << 8) | (at < static_cast<int64_t>(bytes.size()) ? bytes[static_cast<size_t>(at)] : 0u);
            }
            sum += value & ~3u;
        }
        return static_cast<int32_t>(sum);
    };
    auto stream = MemoryStreamOf(bytes);
    TFrameSizeSums sums;
    for (int64_t start : {0, 1, 2, 3, 4095, 4097, 8190, 20'003, 69'990, 70'000, 70'001, 80'000})
        for (int64_t count : {1, 2, 1023, 1024, 2049, 5000, 17'500, 0x7FFFFFFF}) {
            EXPECT_EQ(sums.Sum(*stream, start, count), naive(start, count)) << start << " " << count;
        }
}

TEST_P(VidTest, HostileFrameCountsCostNothingBeyondTheFile) {
    // counts whose frame-size table would take gigabytes, and one that turns
    // negative with the ring frame
    struct Hostile {
        int32_t frames;
        uint32_t flags;
        uint32_t n;
    };
    for (const Hostile& h : {Hostile{0x7FFFFFFF, 0, 0x7FFFFFFFu}, Hostile{0x7FFFFFFF, 1, 0x80000000u},
                             Hostile{0x40000000, 0, 0x40000000u}, Hostile{-5, 0, static_cast<uint32_t>(-5)}}) {
        SCOPED_TRACE(h.frames);
        ByteBuilder video;
        video.Raw(SmackerHeader(h.frames, h.flags, 7)).I32(12).I32(16);
        const auto start = std::chrono::steady_clock::now();
        const int32_t size = SizeOf(video.Build());
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
        // a count that is not positive reads no frame sizes at all
        EXPECT_EQ(size, SmackerSize(h.n, 7, static_cast<int32_t>(h.n) > 0 ? 28 : 0));
    }
}

// Each entry's table runs from inside the archive's table to its end: read
// value by value for every request, listing such a file costs the square of
// its size (half a minute for this one).
TEST_P(VidTest, ListingAHostileArchiveTakesLinearTime) {
    const int32_t entries = 20'000;
    const Bytes file = SelfPointingVid(entries);
    WriteFileBytes(dir / "hostile.vid", file);
    const auto start = std::chrono::steady_clock::now();
    TKtVidBase vid(variant());
    vid.Load(dir / "hostile.vid");
    TKtQvFiles& files = vid.Files();
    int64_t total = 0;
    for (int32_t i = 0; i < vid.Count(); ++i) total += int64_t{files.StoredSize(i)} + int64_t{files.UnpackedSize(i)};
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_LT(took, std::chrono::seconds(5)) << std::chrono::duration<double>(took).count() << " s";
    EXPECT_NE(total, 0);
    // the same sizes as reading every value of the video alone
    for (int32_t i : {0, 1, 9'999, entries - 1}) {
        const auto at = static_cast<size_t>(files.DataOffset(i));
        auto video = MemoryStreamOf(Slice(file, at, file.size() - at));
        EXPECT_EQ(files.StoredSize(i), VideoSize(*video, variant())) << i;
    }
}

TEST_P(VidTest, LoadSizesEveryVideoFromItsHeader) {
    const Bytes smacker = SmackerVideo(10, 1, 500, 1001), bink = BinkVideo(1000);
    auto vid =
        LoadAs<TKtVidBase>(Vid({{"intro.smk", smacker}, {"outro.bik", bink}, {"odd", PatternBytes(60, 2)}}), "a.vid");
    TKtQvFiles& files = vid->Files();
    ASSERT_EQ(vid->Count(), 3);
    EXPECT_EQ(files.Layout().EntrySize, 44);
    EXPECT_EQ(files.StoredSize(0), 11659);
    EXPECT_EQ(files.StoredSize(1), 1000);
    EXPECT_EQ(files.StoredSize(2), 0);  // neither Smacker nor Bink: no error, no size
    EXPECT_EQ(files.UnpackedSize(1), 1000);
    EXPECT_FALSE(files.IsPacked(0));
    EXPECT_EQ(StoredBytes(files, 0), smacker);
    EXPECT_EQ(StoredBytes(files, 1), bink);
    EXPECT_EQ(files.EndOfData(), 4 + 3 * 44 + 11659 + 1000);
    EXPECT_FALSE(vid->NoExtensions);
}

TEST_P(VidTest, VideoHeaderRunningPastTheArchiveEndFailsTheLoad) {
    const Bytes file = Vid({{"a.bik", BinkVideo(100)}, {"b.bik", BinkVideo(30)}});
    const int64_t lastAt = 4 + 2 * 44 + 100;
    ExpectShortRead([&] { LoadAs<TKtVidBase>(file, "a.vid"); }, 56, lastAt);
    ExpectShortRead([&] { LoadAs<TKtVidBase>(Slice(file, 0, 3), "b.vid"); }, 4, 0);
}

TEST_P(VidTest, NamesWithoutExtensionAreKeptSoOnlyInTheAddersLibrary) {
    struct NameCase {
        std::vector<StoredFile> files;
        bool noExtensions;  // in the adder's library
        const char* storedAs;
    };
    const NameCase cases[] = {
        {{{"intro", BinkVideo(60)}}, true, "clip"},
        {{{"intro.bik", BinkVideo(60)}}, false, "clip.smk"},
        {{}, false, "clip.smk"},  // an empty archive keeps what is added as given
    };
    for (const NameCase& c : cases) {
        SCOPED_TRACE(c.storedAs);
        auto vid = LoadAs<TKtVidBase>(Vid(c.files), "a.vid");
        const bool adder = variant() == TKtVariant::Adder;
        EXPECT_EQ(vid->NoExtensions, adder && c.noExtensions);
        EXPECT_EQ(dynamic_cast<TKtVidBase&>(*vid->CreateLike(dir / "mod.vid", 1)).NoExtensions, vid->NoExtensions);

        auto video = MemoryStreamOf(SmackerVideo(1, 0, 4, 8));
        if (!adder) {
            EXPECT_THROW(vid->AddFromStream("clip.smk", *video, -1, 0), EAssertionFailed);
            continue;
        }
        vid->AddFromStream("clip.smk", *video, -1, 0);
        int32_t index = -1;
        ASSERT_TRUE(vid->Files().FindByName(c.storedAs, index));
        EXPECT_EQ(vid->GetName(index), c.storedAs);
        EXPECT_EQ(vid->NoExtensions, c.noExtensions);  // adding never changes it
        EXPECT_EQ(StoredBytes(vid->Files(), index), SmackerVideo(1, 0, 4, 8));
    }
}

VANTELM_BOTH_VARIANTS(VidTest);

}  // namespace
}  // namespace vantelm::test
