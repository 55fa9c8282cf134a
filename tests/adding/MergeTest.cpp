// Merging mods into an archive: later sources win, stored forms travel as
// they are, an entry already holding the same stored bytes is left, and
// archives whose entries do not belong together are refused.
#include <gtest/gtest.h>

#include "archive/kinds/ArchiveMerge.h"
#include "archive/kinds/ExplainedFailure.h"
#include "archive/kinds/KindMatch.h"
#include "archive/kinds/OpenByExtension.h"
#include "tests/kit/Archives.h"
#include "tests/kit/TempDir.h"

namespace vantelm::test {
namespace {

// Merges small archives written to a temporary directory and checks the result in two ways: by one
// text line for each item reported, and by the stored bytes or flags read back from the target.
// Merge runs the merge with an Outcomes report and hands back its lines; when the merge is
// refused, the exception passes through it and there are no lines. StoredBytes opens the target
// anew, so it sees what reached the disk. The sources have to exist as files before Merge is
// called, which is what Lod is for.
class Outcomes : public TKtAddReport {
public:
    void ItemDone(const std::string& item, size_t, const TKtAddResult& result) override {
        // The letter is picked by the enum's value, so the order Added, Replaced, Unchanged must
        // match "ARU". An item ending in /first.lod that added door gives "first.lod door A";
        // without a slash, rfind gives npos, and npos + 1 is 0, which keeps the whole item.
        lines.push_back(item.substr(item.rfind('/') + 1) + " " + result.Name + " " +
                        "ARU"[static_cast<int>(result.Outcome)]);
    }
    std::vector<std::string> lines;
};

Bytes StoredBytes(const std::string& path, const std::string& name) {
    const auto archive = OpenToRead(path, TKtVariant::Adder);
    int32_t index = 0;
    // An absent entry gives no bytes, which equals none of the records the tests compare with.
    if (!archive->Files().FindByName(name, index)) return {};
    TKtStoredData data = archive->Files().OpenStoredData(index);
    // The stored size, not the unpacked one: the bytes are compared in the form they have in the
    // archive.
    Bytes bytes(static_cast<size_t>(archive->Files().StoredSize(index)));
    data->ReadBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
    return bytes;
}

std::vector<std::string> Merge(const std::string& target, const std::vector<std::string>& sources,
                               bool anyDirectory = false) {
    TKtMerge merge({target, sources, anyDirectory});
    Outcomes report;
    merge.Run(report);
    return report.lines;
}

class MergeTest : public ::testing::Test {
protected:
    std::string Lod(const std::string& name, const std::vector<StoredFile>& files, const char* dir = "bitmaps") {
        // The parameter dir, the archive's directory name, hides the member of that name, hence
        // this->dir.
        WriteFileBytes(this->dir / name, NewLod("QVVI", dir, files));
        return this->dir / name;
    }
    TempDir dir;
};

TEST_F(MergeTest, TheOrderOfTheSourcesDecidesAnOverlappingName) {
    const Bytes wall1 = DataRecord("wall01", PatternBytes(300, 1), 9);
    const Bytes wall2 = DataRecord("wall01", PatternBytes(200, 2), 0);
    const Bytes keep = DataRecord("keep", PatternBytes(50, 3), 0);
    const std::string first =
        Lod("first.lod", {{"wall01", wall1}, {"door", DataRecord("door", PatternBytes(20, 4), 0)}});
    const std::string second = Lod("second.lod", {{"WALL01", wall2}});

    // Its wall01 holds the bytes of keep, unlike either source, so the merge has to replace it.
    const std::string target = Lod("game.lod", {{"keep", keep}, {"wall01", keep}});
    // The wall01 of first.lod loses to the later WALL01 and is not reported at all. The replaced
    // entry takes the spelling of its source.
    EXPECT_EQ(Merge(target, {first, second}), (std::vector<std::string>{"first.lod door A", "second.lod WALL01 R"}));
    EXPECT_EQ(StoredBytes(target, "wall01"), wall2);
    EXPECT_EQ(StoredBytes(target, "keep"), keep);
    const Bytes merged = ReadFileBytes(target);
    EXPECT_EQ(Merge(target, {first, second}), (std::vector<std::string>{"first.lod door U", "second.lod WALL01 U"}));
    EXPECT_EQ(ReadFileBytes(target), merged);  // nothing written

    const std::string other = Lod("other.lod", {{"keep", keep}});
    // With the sources swapped first.lod comes last, so now the WALL01 of second.lod is the one
    // left out.
    EXPECT_EQ(Merge(other, {second, first}), (std::vector<std::string>{"first.lod wall01 A", "first.lod door A"}));
    EXPECT_EQ(StoredBytes(other, "wall01"), wall1);  // in its stored form, packed as it was
}

TEST_F(MergeTest, APackedEntryOfAnOldStyleArchiveArrivesPacked) {
    const Bytes packed = PatternBytes(40, 5);
    // a.txt holds 40 bytes and is declared to unpack to 900, so the 900 expected below can only
    // come from the size carried over with the entry.
    WriteFileBytes(dir / "mod.lod", OldLod({{"a.txt", packed, 900, true}, {"b.txt", PatternBytes(30, 6)}}));
    WriteFileBytes(dir / "game.lod", OldLod({}));
    Merge(dir / "game.lod", {dir / "mod.lod"});
    const auto game = OpenByExtension(dir / "game.lod", TKtVariant::Adder);
    int32_t index = 0;
    ASSERT_TRUE(game->Files().FindByName("a.txt", index));
    EXPECT_TRUE(game->Files().IsPacked(index));
    EXPECT_EQ(game->Files().UnpackedSize(index), 900);
    ASSERT_TRUE(game->Files().FindByName("b.txt", index));
    EXPECT_FALSE(game->Files().IsPacked(index));
}

TEST_F(MergeTest, ArchivesOfAnotherKindOrLayoutAreRefusedAndAnotherDirectoryOnlyWhenNotForced) {
    const std::string target = Lod("bitmaps.lod", {});
    WriteFileBytes(dir / "sounds.snd", Snd({{"boom", Wave(10)}}, true));
    const std::string language = Lod("language.lod", {{"text", PatternBytes(10, 1)}}, "language");
    // Overwrites what Lod has just written, since Lod makes QVVI archives only. The directory
    // differs from the target's too, but the refusal must name the length of the names, which
    // cannot be forced.
    WriteFileBytes(language, NewLod("QVVIII", "language", {{"text", PatternBytes(10, 1)}}));
    const std::string icons = Lod("icons.lod", {{"icon", PatternBytes(10, 2)}}, "icons");
    WriteFileBytes(dir / "old.lod", OldLod({{"old", PatternBytes(10, 3)}}));
    struct Case {
        std::string source;
        std::string says;
        bool forcible;
    };
    const Case cases[] = {
        {dir / "sounds.snd", "an SND archive and", false},
        {language, "names of 64 and 16 bytes", false},
        {icons, "directory icons and", true},
        {dir / "old.lod", "(old style) and", true},
    };
    for (const Case& c : cases) {
        try {
            Merge(target, {c.source});
            ADD_FAILURE() << c.source << " merged";
        } catch (const EExplainedFailure& failure) {
            EXPECT_EQ(failure.File(), c.source);
            EXPECT_NE(failure.Message().find(c.says), std::string::npos) << failure.Message();
            EXPECT_NE(failure.Message().find(target), std::string::npos) << failure.Message();  // both named
            // The type of the cause tells whether the merge may be forced, and rethrowing is the
            // way to learn it. Any other type ends in the catch-all and leaves this false.
            bool otherDirectory = false;
            try {
                std::rethrow_exception(failure.Cause());
            } catch (const EKtOtherDirectory&) {
                otherDirectory = true;
            } catch (...) {
            }
            EXPECT_EQ(otherDirectory, c.forcible) << c.source;
        }
        if (c.forcible) {
            // Each forcible source has one entry, hence one line. The icon merged first stays in
            // the target, but old has another name and is still reported once.
            EXPECT_EQ(Merge(target, {c.source}, true).size(), 1u) << c.source;
        }
    }
}

}  // namespace
}  // namespace vantelm::test
