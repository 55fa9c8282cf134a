// Two adds to the same archive, from two objects or two processes: every add
// that reports success is in the archive afterwards with its bytes.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <thread>

#include "archive/kinds/KtLod.h"
#include "tests/kit/Archives.h"
#include "tests/kit/TempDir.h"
#include "tests/kit/TestKind.h"

namespace vantelm::test {
namespace {

struct KindCase {
    const char* what;
    const char* fileName;
    std::function<Bytes(const std::vector<StoredFile>&)> build;
    std::function<std::unique_ptr<TKtQvArchive>()> make;
    // size bytes the kind holds as a file: a VID entry must be a video that gives its own size
    std::function<Bytes(size_t, uint32_t)> content;
    friend void PrintTo(const KindCase& c, std::ostream* out) { *out << c.what; }
};

Bytes BinkContent(size_t size, uint32_t seed) {
    return ByteBuilder().Raw(BinkVideo(static_cast<int32_t>(size))).PatchBytes(8, PatternBytes(size - 8, seed)).Build();
}

const KindCase kKinds[] = {
    // data where the format keeps it, above the room reserved for the table
    {"LOD", "a.lod", [](const auto& files) { return OldLod(files, 0x1234, 320092); },
     [] { return std::make_unique<TKtLodBase>(TKtVariant::Adder); }, PatternBytes},
    {"VID", "a.vid", [](const auto& files) { return Vid(files); },
     [] { return std::make_unique<TKtVidBase>(TKtVariant::Adder); }, BinkContent},
};

class ConcurrentAddTest : public ::testing::TestWithParam<KindCase> {
protected:
    std::unique_ptr<TKtQvArchive> Open() {
        auto kind = GetParam().make();
        kind->Load(path);
        return kind;
    }

    // The stored bytes of name, read from a fresh load of the archive.
    void ExpectHolds(const std::string& name, const Bytes& bytes, const std::string& when) {
        auto kind = Open();
        TKtQvFiles& files = kind->Files();
        int32_t index = -1;
        ASSERT_TRUE(files.FindByName(name, index)) << when << ": " << name << " is missing";
        const Bytes all = ReadFileBytes(path);
        EXPECT_EQ(files.StoredSize(index), static_cast<int32_t>(bytes.size())) << when << ": " << name;
        EXPECT_EQ(Slice(all, static_cast<size_t>(files.DataOffset(index)), bytes.size()), bytes)
            << when << ": " << name;
    }

    TempDir dir;
    std::string path = dir / GetParam().fileName;
};

TEST_P(ConcurrentAddTest, AnAddAfterAnotherObjectsAddKeepsBothAndReplacesTheRightEntry) {
    const KindCase& c = GetParam();
    const Bytes x = c.content(300, 1);
    WriteFileBytes(path, c.build({{"m", c.content(200, 2)}, {"x", x}}));
    auto stale = Open();
    // another object adds a name that sorts first, so every index moves
    const Bytes a = c.content(150, 3);
    Open()->Files().AddFile("a", *MemoryStreamOf(a));

    const Bytes newX = c.content(120, 4), z = c.content(90, 5);
    const int32_t index = stale->Files().AddFile("x", *MemoryStreamOf(newX));
    EXPECT_EQ(stale->GetName(index), "x");
    stale->Files().AddFile("z", *MemoryStreamOf(z));
    ExpectHolds("a", a, "after both");
    ExpectHolds("x", newX, "after both");
    ExpectHolds("z", z, "after both");
    EXPECT_EQ(Open()->Count(), 4);
}

TEST_P(ConcurrentAddTest, ABatchKeepsOtherWritersOutUntilItEndsAndTheNextBatchSeesTheirAdds) {
    const KindCase& c = GetParam();
    WriteFileBytes(path, c.build({{"m", c.content(200, 2)}}));
    auto ours = Open();
    const Bytes b = c.content(130, 6), d = c.content(110, 7);
    {
        const TKtQvFiles::TWriteBatch batch(ours->Files());
        ours->Files().AddFile("b", *MemoryStreamOf(b));
        // Not even a load gets in until the batch ends.
        EXPECT_ANY_THROW(Open()->Files().AddFile("c", *MemoryStreamOf(c.content(100, 8))));
        ours->Files().AddFile("d", *MemoryStreamOf(d));
    }
    const Bytes e = c.content(140, 9);
    Open()->Files().AddFile("e", *MemoryStreamOf(e));
    {
        const TKtQvFiles::TWriteBatch batch(ours->Files());
        ours->Files().AddFile("f", *MemoryStreamOf(c.content(90, 10)));
    }
    for (const auto& [name, bytes] : {std::pair{"b", b}, std::pair{"d", d}, std::pair{"e", e}})
        ExpectHolds(name, bytes, "after both batches");
    EXPECT_EQ(Open()->Count(), 5);
}

// One slow add (loaded early, written late) against quick adds of another
// process, with the timings shifted from round to round.
TEST_P(ConcurrentAddTest, TwoProcessesAddingAtOnceLoseNoFileThatWasReportedAdded) {
    const KindCase& c = GetParam();
    constexpr int kRounds = 50;
    constexpr int kQuickAdds = 4;
    int bothSucceeded = 0;
    for (int round = 0; round < kRounds; ++round) {
        const std::string when = "round " + std::to_string(round);
        WriteFileBytes(path, c.build({{"start", c.content(100, 1)}}));
        const Bytes big = c.content(150'000 + static_cast<size_t>(round), 2);
        std::vector<Bytes> quick;
        for (int k = 0; k < kQuickAdds; ++k)
            quick.push_back(c.content(60 + static_cast<size_t>(k * 7 + round), 10 + k));

        auto slow = Open();
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            int added = 0;
            for (int k = 0; k < kQuickAdds; ++k) {
                std::this_thread::sleep_for(std::chrono::microseconds(150 * ((round + k) % 5)));
                try {
                    Open()->Files().AddFile("f" + std::to_string(k), *MemoryStreamOf(quick[static_cast<size_t>(k)]));
                    added |= 1 << k;
                } catch (const Exception&) {
                    // the archive was busy: reported, and fine
                }
            }
            _exit(added);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(400 * (round % 7)));
        bool slowAdded = false;
        try {
            slow->Files().AddFile("big", *MemoryStreamOf(big));
            slowAdded = true;
        } catch (const Exception&) {
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status)) << when;
        const int added = WEXITSTATUS(status);

        if (slowAdded) ExpectHolds("big", big, when);
        for (int k = 0; k < kQuickAdds; ++k)
            if (added & (1 << k)) ExpectHolds("f" + std::to_string(k), quick[static_cast<size_t>(k)], when);
        ExpectHolds("start", c.content(100, 1), when);
        if (slowAdded && added != 0) ++bothSucceeded;
        if (HasFailure()) break;
    }
    // Not a condition of the archive, only of the test: the rounds did race.
    EXPECT_GT(bothSucceeded, 0);
}

INSTANTIATE_TEST_SUITE_P(Kinds, ConcurrentAddTest, ::testing::ValuesIn(kKinds),
                         [](const auto& info) { return std::string(info.param.what); });

TEST(ConcurrentAddVidTest, AVideoGrownInPlaceByAnotherProgramIsNotOverwritten) {
    // the last video is followed by bytes no entry uses, so it can grow in
    // place without the file's length or the table changing
    TempDir dir;
    const std::string path = dir / "a.vid";
    ByteBuilder file;
    file.Raw(Vid({{"a.bik", BinkContent(100, 1)}, {"b.bik", BinkContent(100, 2)}})).Zeros(500);
    WriteFileBytes(path, file.Build());
    TKtVidBase stale(TKtVariant::Adder);
    stale.Load(path);

    TKtVidBase other(TKtVariant::Adder);
    other.Load(path);
    const Bytes grown = BinkContent(400, 3);
    other.Files().AddFile("b.bik", *MemoryStreamOf(grown));
    ASSERT_EQ(ReadFileBytes(path).size(), file.Size());

    const Bytes c = BinkContent(80, 4);
    stale.Files().AddFile("c.bik", *MemoryStreamOf(c));
    TKtVidBase fresh(TKtVariant::Adder);
    fresh.Load(path);
    const Bytes all = ReadFileBytes(path);
    int32_t b = -1, added = -1;
    ASSERT_TRUE(fresh.Files().FindByName("b.bik", b));
    ASSERT_TRUE(fresh.Files().FindByName("c.bik", added));
    EXPECT_EQ(Slice(all, static_cast<size_t>(fresh.Files().DataOffset(b)), grown.size()), grown);
    EXPECT_EQ(Slice(all, static_cast<size_t>(fresh.Files().DataOffset(added)), c.size()), c);
}

TEST(ConcurrentAddLodTest, AnArchiveRewrittenInAnotherLayoutFailsTheAddBeforeAnythingIsWritten) {
    TempDir dir;
    const std::string path = dir / "a.lod";
    WriteFileBytes(path, OldLod({{"a", PatternBytes(50, 1)}}));
    TKtLodBase stale(TKtVariant::Adder);
    stale.Load(path);
    // another program puts a language archive there: 64-byte names
    const Bytes language = NewLod("QVVIII", "language", {{"b", PatternBytes(40, 2)}});
    WriteFileBytes(path, language);
    try {
        stale.Files().AddFile("c", *MemoryStreamOf(PatternBytes(30, 3)));
        ADD_FAILURE() << "the add went through";
    } catch (const EKtLodException& e) {
        EXPECT_NE(e.Message().find(path), std::string::npos) << e.Message();
        EXPECT_NE(e.Message().find("changed by another program"), std::string::npos) << e.Message();
    }
    EXPECT_EQ(ReadFileBytes(path), language);
}

}  // namespace
}  // namespace vantelm::test
