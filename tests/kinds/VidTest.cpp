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

TEST_P(VidTest, LoadSizesEveryVideoFromItsHeader) {
    const Bytes smacker = SmackerVideo(10, 1, 500, 1001), bink = BinkVideo(1000);
    auto vid = LoadAs<TKtVidBase>(Vid({{"intro.smk", smacker}, {"outro.bik", bink}, {"odd", PatternBytes(60, 2)}}),
                                  "a.vid");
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
