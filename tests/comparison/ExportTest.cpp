// The mod archive: which entries it takes, when it compares first, and the
// targets and lists it refuses.
#include <unistd.h>

#include <filesystem>

#include "tests/comparison/ComparerKit.h"

namespace vantelm::test {
namespace {

namespace fs = std::filesystem;

class ExportTest : public ComparerTest {
protected:
    void SetUp() override { WriteSoundPair(); }

    std::vector<std::string> NamesIn(const std::string& path) {
        std::vector<std::string> names;
        for (const auto& file : StoredFiles(path)) names.push_back(file.name);
        return names;
    }

    std::string target = dir / "mod.snd";
};

TEST_F(ExportTest, AfterACompareItWritesExactlyTheRemainingEntriesWithoutComparingAgain) {
    Compare();
    list.Delete(0);
    progress.Events.clear();
    Export(target);
    EXPECT_EQ(NamesIn(target), (std::vector<std::string>{"c", "d"}));
    EXPECT_EQ(progress.Events,
              (std::vector<std::string>{"position 0", "step 1", "show", "position 0", "max 2", "hide"}));
    EXPECT_EQ(Texts(), (std::vector<std::string>{"c", "d"}));

    // the table had room for both entries from the start: no data moved behind it
    const auto archive = OpenByExtension(target, TKtVariant::Comparer);
    EXPECT_EQ(std::min(archive->Files().DataOffset(0), archive->Files().DataOffset(1)), 4 + 2 * 52);
}

TEST_F(ExportTest, AfterAChangeOnDiskItComparesFirstAndWritesEveryFileFound) {
    Compare();
    list.Delete(0);
    SetStamp(modified, kStamp + 10);
    Export(target);
    EXPECT_EQ(Texts(), (std::vector<std::string>{"b", "c", "d"}));
    EXPECT_EQ(NamesIn(target), (std::vector<std::string>{"b", "c", "d"}));
}

// The list names files by their index in the table it was made from: an
// archive rewritten within one step of its stamp has other files there.
TEST_F(ExportTest, AnArchiveRewrittenWithoutANewStampIsComparedAgainFirst) {
    Compare();
    list.Delete(0);
    WriteArchive(Kind::Snd, modified,
                 {{"0", Content(Kind::Snd, 12, 5)},
                  {"a", Content(Kind::Snd, 10, 1)},
                  {"b", Content(Kind::Snd, 10, 12)},
                  {"c", Content(Kind::Snd, 11, 3)},
                  {"d", Content(Kind::Snd, 10, 4)}});
    Export(target);
    EXPECT_EQ(Texts(), (std::vector<std::string>{"0", "b", "c", "d"}));
    std::vector<StoredFileView> expected = StoredFiles(modified);
    expected.erase(expected.begin() + 1);  // a is as in the original
    EXPECT_EQ(StoredFiles(target), expected);
}

TEST_F(ExportTest, AnEmptyListCreatesNoFile) {
    comparer.CompareAndExport(original, original, target);
    EXPECT_FALSE(fs::exists(target));
    EXPECT_FALSE(progress.Visible);
}

TEST_F(ExportTest, EntriesDeletedWhileItRunsAreStillWrittenAndNoneIsSkipped) {
    Compare();
    pump.OnMessages = [&](int) {
        if (list.Count() > 0) list.Delete(0);
    };
    Export(target);
    EXPECT_EQ(NamesIn(target), (std::vector<std::string>{"b", "c", "d"}));
    EXPECT_EQ(list.Count(), 0);
}

// The user's stop comes after the file under way: the mod archive holds
// the files before it and that one, and the progress shows as many steps.
TEST_F(ExportTest, AStopAfterAFileLeavesTheFilesUpToItAsTheWholeArchive) {
    Compare();
    progress.Steps = 0;
    pump.Calls = 0;
    pump.OnMessages = [&](int call) { pump.Terminate = call == 2; };
    Export(target);
    EXPECT_EQ(NamesIn(target), (std::vector<std::string>{"b", "c"}));
    EXPECT_EQ(progress.Steps, 2);
    std::vector<StoredFileView> expected = StoredFiles(modified);
    EXPECT_EQ(StoredFiles(target), (std::vector<StoredFileView>{expected[1], expected[2]}));
    EXPECT_FALSE(progress.Visible);
}

TEST_F(ExportTest, AListValuePastTheModifiedTableFailsBeforeAnythingIsWritten) {
    for (const int32_t value : {4, 99, -1}) {
        Compare();
        list.Append("stray", value);
        try {
            Export(target);
            ADD_FAILURE() << value;
        } catch (const ECompareError& error) {
            EXPECT_NE(error.Message().find("names file " + std::to_string(value)), std::string::npos)
                << error.Message();
        }
        EXPECT_FALSE(fs::exists(target));
        list.Delete(list.Count() - 1);
    }
}

TEST_F(ExportTest, ATargetThatIsAnInputArchiveIsRefusedHoweverItIsSpelled) {
    fs::create_directory(dir / "sub");
    fs::create_symlink(modified, dir / "link.snd");
    fs::create_hard_link(original, dir / "hard.snd");
    struct Case {
        std::string target;
        const char* names;
    };
    const Case cases[] = {
        {modified, "modified archive"},
        {dir / "sub/../modified.snd", "modified archive"},
        {fs::relative(modified).string(), "modified archive"},
        {dir / "link.snd", "modified archive"},
        {original, "original archive"},
        {dir / "./sub/../original.snd", "original archive"},
        {dir / "hard.snd", "original archive"},
    };
    const Bytes originalBytes = ReadFileBytes(original), modifiedBytes = ReadFileBytes(modified);
    for (const Case& c : cases) {
        try {
            Export(c.target);
            ADD_FAILURE() << c.target;
        } catch (const ECompareError& error) {
            EXPECT_NE(error.Message().find(c.names), std::string::npos) << c.target << ": " << error.Message();
        }
    }
    EXPECT_EQ(ReadFileBytes(original), originalBytes);
    EXPECT_EQ(ReadFileBytes(modified), modifiedBytes);
    EXPECT_TRUE(comparer.LastModifiedPath.empty()) << "refused before anything else";
    EXPECT_TRUE(progress.Events.empty());
}

// A mod archive is a new file: what a file of that name held before (another
// mod, say) does not travel with it.
TEST_F(ExportTest, AnExistingTargetIsReplacedNotOverwrittenFromItsStart) {
    Export(target);
    const Bytes fresh = ReadFileBytes(target);
    WriteFileBytes(target, PatternBytes(fresh.size() + 5000, 9));
    Export(target);
    EXPECT_EQ(ReadFileBytes(target), fresh);
}

// With an expected count of 0 the table grows over the data of the files
// already added, so the container moves them while adding; a video's size
// is read from its own header, in place, in the middle of that move.
TEST_F(ExportTest, AVideoArchiveExportedWhileComparingComesOutWhole) {
    original = dir / "original.vid";
    modified = dir / "modified.vid";
    target = dir / "mod.vid";
    std::vector<TestEntry> videos;
    for (uint32_t i = 0; i < 6; ++i)
        videos.push_back({"movie" + std::to_string(i) + ".bik", Content(Kind::Vid, 60 + 7 * i, i)});
    WriteArchive(Kind::Vid, original, {});
    WriteArchive(Kind::Vid, modified, videos);
    Export(target);
    EXPECT_EQ(StoredFiles(target), StoredFiles(modified));
}

}  // namespace
}  // namespace vantelm::test
