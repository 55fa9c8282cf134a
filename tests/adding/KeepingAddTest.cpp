// Adds that keep what the archive already holds, as a window or the
// command line runs them: what counts as unchanged, that nothing is then
// written, and where a palette file goes.
#include <gtest/gtest.h>

#include "archive/kinds/KeepingAdd.h"
#include "archive/kinds/OpenByExtension.h"
#include "platform/MemoryStream.h"
#include "tests/kit/Archives.h"
#include "tests/kit/ForeignHeaders.h"
#include "tests/kit/TempDir.h"

namespace vantelm::test {
namespace {

// Puts an archive on disk, adds bytes to it from memory and compares the outcome, the entry name
// and, in the first two tests, the whole file before and after. The file has to be written before
// it is opened, so the helpers and the map test do it in that order. Each pass of a loop writes
// the same path afresh and opens it again, so what one case added or replaced does not reach the
// next.
TKtAddResult AddBytes(TKtQvArchive& archive, const std::string& name, const Bytes& bytes, const TKtAddRules& rules) {
    TMemoryStream stream;
    stream.WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
    // Writing leaves the position behind the last byte; the add is to read the content from its
    // start.
    stream.SetPosition(0);
    return AddKeepingUnchanged(archive, name, stream, -1, 0, rules);
}

const Bytes kPalette = PatternBytes(768, 1);
// A name field of 16 bytes, 32 zero bytes and the 768 of the palette: 816 bytes in all.
const Bytes kPaletteRecord = ByteBuilder().Name("pal012", 16).Zeros(32).Raw(kPalette).Build();

class KeepingAddTest : public ::testing::Test {
protected:
    std::unique_ptr<TKtQvArchive> Archive(const std::vector<StoredFile>& files) {
        WriteFileBytes(path, NewLod("QVVI", "bitmaps", files));
        return OpenByExtension(path, TKtVariant::Adder);
    }
    // Declared before path, whose initializer uses it: members are initialized in the order of
    // their declaration.
    TempDir dir;
    std::string path = dir / "b.lod";
};

TEST_F(KeepingAddTest, TheSameContentWritesNothingAndForceWritesItAll) {
    auto archive = Archive({{"notes.txt", DataRecord("notes.txt", PatternBytes(900, 2), 9)}});
    const Bytes before = ReadFileBytes(path);

    // Name and packing both differ from the stored record, so Unchanged needs a name lookup that
    // ignores case and a comparison of the content rather than of the packed bytes.
    TKtAddResult result = AddBytes(*archive, "NOTES.TXT", PatternBytes(900, 2), {});
    EXPECT_EQ(result.Outcome, TKtAddOutcome::Unchanged);
    EXPECT_EQ(result.Name, "notes.txt");  // as the table has it
    EXPECT_EQ(ReadFileBytes(path), before);

    result = AddBytes(*archive, "NOTES.TXT", PatternBytes(900, 2), {.Force = true});
    EXPECT_EQ(result.Outcome, TKtAddOutcome::Replaced);
    EXPECT_NE(ReadFileBytes(path), before);  // packed at our level now
    EXPECT_EQ(AddBytes(*archive, "new.txt", PatternBytes(9, 3), {}).Outcome, TKtAddOutcome::Added);
}

TEST_F(KeepingAddTest, AMapAddedBackUnchangedStaysWhateverItsTag) {
    for (const ForeignHeader& header : ForeignHeaders()) {
        if (header.maps == MapRecords::None) continue;
        SCOPED_TRACE(Label(header));
        WriteFileBytes(path, ForeignLod(header));
        auto archive = OpenByExtension(path, TKtVariant::Adder);
        const Bytes before = ReadFileBytes(path);
        EXPECT_EQ(AddBytes(*archive, "d01.blv", ForeignMapContent(), {}).Outcome, TKtAddOutcome::Unchanged);
        EXPECT_EQ(ReadFileBytes(path), before);
        // The counterpart: other content under the same name is written, so the result above came
        // from comparing.
        EXPECT_EQ(AddBytes(*archive, "d01.blv", PatternBytes(10, 1), {}).Outcome, TKtAddOutcome::Replaced);
    }
}

TEST_F(KeepingAddTest, APaletteFileGoesToItsBareRecordOnlyWhenAskedAndWhenThatIsAPalette) {
    struct Case {
        const char* what;
        std::vector<StoredFile> files;
        bool toBare;  // the rule asked for
        Bytes content;
        std::string name;
        TKtAddOutcome outcome;
    };
    // Every case adds a file called pal012.act; name is the entry it must end up at. With both
    // entries present the one that comes first in the archive is taken, so swapping them moves the
    // result from pal012 to pal012.act.
    const Case cases[] = {
        {"same palette", {{"pal012", kPaletteRecord}}, true, kPalette, "pal012", TKtAddOutcome::Unchanged},
        {"other palette", {{"pal012", kPaletteRecord}}, true, PatternBytes(768, 9), "pal012", TKtAddOutcome::Replaced},
        {"the adder's own rule", {{"pal012", kPaletteRecord}}, false, kPalette, "pal012.act", TKtAddOutcome::Added},
        {"X is no palette",
         {{"pal012", DataRecord("pal012", kPalette, 0)}},
         true,
         kPalette,
         "pal012.act",
         TKtAddOutcome::Added},
        // X and X.act both: extract writes the first as X.act, the other as X~2.act
        {"X.act is there too",
         {{"pal012", kPaletteRecord}, {"pal012.act", kPaletteRecord}},
         true,
         kPalette,
         "pal012",
         TKtAddOutcome::Unchanged},
        {"X.act comes first",
         {{"pal012.act", kPaletteRecord}, {"pal012", kPaletteRecord}},
         true,
         kPalette,
         "pal012.act",
         TKtAddOutcome::Unchanged},
    };
    for (const Case& c : cases) {
        auto archive = Archive(c.files);
        const TKtAddResult result = AddBytes(*archive, "pal012.act", c.content, {.PaletteToBareName = c.toBare});
        EXPECT_EQ(result.Name, c.name) << c.what;
        EXPECT_EQ(result.Outcome, c.outcome) << c.what;
        // Only Added makes the table longer: the adder's own rule goes from 1 entry to 2, while a
        // replaced or unchanged palette leaves it at 1.
        EXPECT_EQ(archive->Count(), static_cast<int32_t>(c.files.size()) + (c.outcome == TKtAddOutcome::Added ? 1 : 0))
            << c.what;
    }
}

}  // namespace
}  // namespace vantelm::test
