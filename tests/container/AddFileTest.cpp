// Adding and replacing files: placement, moving, packing, names, NewLike.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>

#include "tests/kit/TempDir.h"
#include "tests/kit/TestKind.h"

namespace vantelm::test {
namespace {

// Each TEST_P below runs once for the adder and once for the comparer, and GetParam tells which.
// Tests state where the two differ; everything else must hold for both. Googletest builds a new
// fixture for each run, so no archive is carried over.
class AddFileTest : public ::testing::TestWithParam<TKtVariant> {
protected:
    // The archive is written by BuildTestArchive and not by the container, so loading it also
    // checks the container against bytes it did not produce. Each call overwrites the same path,
    // which lets loops start afresh.
    std::unique_ptr<TestKind> Open(const TKtQvTableLayout& layout, const std::vector<TestEntry>& entries) {
        WriteFileBytes(path, BuildTestArchive(layout, entries));
        auto kind = std::make_unique<TestKind>(GetParam(), layout);
        kind->Load(path);
        return kind;
    }

    // Loads the file afresh and checks it has the table the container holds.
    std::unique_ptr<TestKind> ExpectSavedAsHeld(TestKind& kind, const TKtQvTableLayout& layout) {
        // A second container reads the table from disk, so a change that was made in memory but
        // not saved shows up as different table bytes. It is returned so that callers can check
        // offsets and contents by the saved table.
        auto fresh = std::make_unique<TestKind>(GetParam(), layout);
        fresh->Load(kind->WritePath());
        EXPECT_EQ(fresh->Files().Count(), kind->Count());
        const auto held = kind->TableBytes();
        const auto saved = fresh->Files().TableBytes();
        EXPECT_TRUE(std::equal(held.begin(), held.end(), saved.begin(), saved.end()));
        return fresh;
    }

    // Takes the address and size from the container but the bytes from the file itself, so it
    // fails if the table points anywhere but at the data.
    Bytes Stored(TKtQvFiles& files, int32_t index) {
        const Bytes all = ReadFileBytes(files.ReadPath());
        return Slice(all, static_cast<size_t>(files.DataOffset(index)), static_cast<size_t>(files.StoredSize(index)));
    }

    // Must stay declared before path, whose initializer uses it: members are initialized in the
    // order of their declaration.
    TempDir dir;
    std::string path = dir / "a.arc";
};

TEST_P(AddFileTest, FirstFileOfAnEmptyArchiveGoesRightAfterTheOneEntryTable) {
    auto kind = Open(SizedLayout(), {});
    const Bytes data = PatternBytes(40, 1);
    EXPECT_EQ(kind->Files().AddFile("first", *MemoryStreamOf(data)), 0);
    // A 4-byte header and one 24-byte entry end at 28, and the 40 bytes of data end at 68.
    EXPECT_EQ(kind->Files().DataOffset(0), 4 + 24);
    EXPECT_EQ(kind->Files().EndOfData(), 4 + 24 + 40);
    EXPECT_EQ(Stored(kind->Files(), 0), data);
    ExpectSavedAsHeld(*kind, SizedLayout());
}

TEST_P(AddFileTest, FilesBelowTheGrowingTableMoveAndKeepTheirBytes) {
    const Bytes a = PatternBytes(30, 1), b = PatternBytes(5, 2);
    auto kind = Open(SizedLayout(), {{"a", a}, {"b", b}});
    // The data starts at 52, right behind two entries. A third entry takes the table to 76, across
    // the start of "a", so "a" has to move before the table is written.
    ASSERT_EQ(kind->Files().DataOffset(0), 4 + 2 * 24);
    kind->Files().AddFile("c", *MemoryStreamOf(PatternBytes(9, 3)));
    auto fresh = ExpectSavedAsHeld(*kind, SizedLayout());
    // Only the lower bound is checked: where exactly a moved file lands is left open, as long as
    // the table of 76 bytes does not reach it.
    EXPECT_GE(fresh->Files().DataOffset(0), 4 + 3 * 24);
    EXPECT_EQ(Stored(fresh->Files(), 0), a);
    EXPECT_EQ(Stored(fresh->Files(), 1), b);
    EXPECT_EQ(Stored(fresh->Files(), 2), PatternBytes(9, 3));
}

TEST_P(AddFileTest, AFileMovedFromASmallArchiveIsNotOverwrittenByTheTable) {
    // The data ends before the grown table would: moving the file to the end
    // of the data alone would put it where the table is written next.
    const Bytes a = PatternBytes(10, 7);
    auto kind = Open(SizedLayout(), {{"a", a}});
    ASSERT_EQ(kind->Files().EndOfData(), 4 + 24 + 10);  // below the two-entry table's end, 52
    kind->Files().AddFile("b", *MemoryStreamOf(PatternBytes(3, 8)));
    auto fresh = ExpectSavedAsHeld(*kind, SizedLayout());
    EXPECT_GE(fresh->Files().DataOffset(0), 4 + 2 * 24);
    EXPECT_EQ(Stored(fresh->Files(), 0), a);
}

TEST_P(AddFileTest, NothingMovesWhileTheTableStaysInsideItsReserve) {
    // The reserve holds four entries of 32 bytes from 92 to 220, and "a" starts right at its end.
    const auto layout = PackedLayout(92, 92 + 4 * 32);
    auto kind = Open(layout, {{"a", PatternBytes(10, 1), 92 + 4 * 32}, {"b", PatternBytes(10, 2)}});
    const int32_t a = kind->Files().DataOffset(0);
    const int32_t b = kind->Files().DataOffset(1);
    kind->Files().AddFile("c", *MemoryStreamOf(PatternBytes(10, 3)));
    kind->Files().AddFile("d", *MemoryStreamOf(PatternBytes(10, 4)));
    EXPECT_EQ(kind->Files().DataOffset(0), a);
    EXPECT_EQ(kind->Files().DataOffset(1), b);
    // Five entries would end at 92 + 5 * 32 = 252, past the 220 where "a" lies.
    kind->Files().AddFile("e", *MemoryStreamOf(PatternBytes(10, 5)));  // the fifth entry outgrows the reserve
    EXPECT_NE(kind->Files().DataOffset(0), a);
    ExpectSavedAsHeld(*kind, layout);
}

TEST_P(AddFileTest, FilesBelowTheReserveMoveBeforeTheTableCoversThem) {
    // an old-style LOD as other tools write it: the data starts right after
    // a three-entry table, far below the 320092 bytes kept for the table
    const auto layout = PackedLayout(92, 320092);
    // "b" starts at 92 + 3 * 32 = 188, so the very first add, which takes the table to 220,
    // already reaches into it. The later ones would run over the rest if it stayed where it was.
    std::vector<TestEntry> entries = {
        {"b", PatternBytes(40, 1), 92 + 3 * 32}, {"d", PatternBytes(70, 2)}, {"f", PatternBytes(33, 3)}};
    auto kind = Open(layout, entries);
    ASSERT_EQ(kind->Files().DataOffset(0), 92 + 3 * 32);
    for (int i = 0; i < 8; ++i) {
        entries.push_back({"n" + std::to_string(i), PatternBytes(20 + static_cast<size_t>(i), 10 + i)});
        kind->Files().AddFile(entries.back().name, *MemoryStreamOf(entries.back().data));
        // The file is reloaded and all entries are checked after each add, so a lost file is
        // reported at the add that damaged it.
        auto fresh = ExpectSavedAsHeld(*kind, layout);
        for (const TestEntry& entry : entries) {
            // Entries are looked up by name because an add can shift the index of those already
            // there.
            int32_t index = -1;
            ASSERT_TRUE(fresh->Files().FindByName(entry.name, index)) << entry.name;
            EXPECT_EQ(Stored(fresh->Files(), index), entry.data) << "after " << i + 1 << " adds: " << entry.name;
            // what lay at the reserve or above stays, and nothing goes below it any more
            if (entry.name.starts_with("n")) {
                EXPECT_GE(fresh->Files().DataOffset(index), 320092) << entry.name;
            }
        }
    }
}

// A replacement never goes over the bytes the table still names: a process
// killed before the table is written leaves the file old, not torn. With
// no free room beside them it goes to the end of the data.
TEST_P(AddFileTest, AReplacementNeverGoesOverTheFilesOldBytes) {
    struct Case {
        const char* what;
        int32_t index;
        size_t newSize;
        bool atTheEnd;  // else where the file was: an empty one overwrites nothing
    };
    const Case cases[] = {
        {"smaller", 0, 10, true},      {"same size, not last", 0, 20, true}, {"empty", 0, 0, false},
        {"larger, last", 1, 50, true}, {"larger, not last", 0, 21, true},
    };
    for (const Case& c : cases) {
        auto kind = Open(SizedLayout(), {{"a", PatternBytes(20, 1)}, {"b", PatternBytes(20, 2)}});
        const int32_t before = kind->Files().DataOffset(c.index);
        const int32_t endBefore = kind->Files().EndOfData();
        const Bytes fileBefore = ReadFileBytes(path);
        const Bytes data = PatternBytes(c.newSize, 9);
        const std::string name = c.index == 0 ? "A" : "B";  // found whatever the case
        EXPECT_EQ(kind->Files().AddFile(name, *MemoryStreamOf(data)), c.index) << c.what;
        EXPECT_EQ(kind->Files().Count(), 2) << c.what;
        EXPECT_EQ(kind->Files().DataOffset(c.index), c.atTheEnd ? endBefore : before) << c.what;
        EXPECT_EQ(Slice(ReadFileBytes(path), static_cast<size_t>(before), 20),
                  Slice(fileBefore, static_cast<size_t>(before), 20))
            << c.what;
        EXPECT_EQ(kind->Files().EntryName(c.index), name) << c.what;  // the name as now given
        EXPECT_EQ(Stored(kind->Files(), c.index), data) << c.what;
        ExpectSavedAsHeld(*kind, SizedLayout());
    }
}

// Room no entry names is used again: the last file, replaced command after
// command, moves between two places and the archive does not grow.
TEST_P(AddFileTest, TheLastFileReplacedAgainAndAgainMovesToAndFroWithoutGrowingTheArchive) {
    const int32_t tableEnd = 4 + 2 * 24;
    Open(SizedLayout(), {{"a", PatternBytes(20, 1), tableEnd}, {"b", PatternBytes(20, 2), tableEnd + 50}});
    const uintmax_t length = std::filesystem::file_size(path);
    const int32_t places[] = {tableEnd + 20, tableEnd + 45, tableEnd + 20, tableEnd + 45};
    for (size_t round = 0; round < std::size(places); ++round) {
        TestKind kind(GetParam(), SizedLayout());
        kind.Load(path);
        const Bytes data = PatternBytes(25, static_cast<uint8_t>(10 + round));
        kind->AddFile("b", *MemoryStreamOf(data));
        EXPECT_EQ(kind->DataOffset(1), places[round]) << round;
        EXPECT_EQ(std::filesystem::file_size(path), length) << round;
        auto fresh = ExpectSavedAsHeld(kind, SizedLayout());
        EXPECT_EQ(Stored(fresh->Files(), 1), data) << round;
        EXPECT_EQ(Stored(fresh->Files(), 0), PatternBytes(20, 1)) << round;
    }
}

TEST_P(AddFileTest, NamesMustLeaveRoomForTheirTerminatingZero) {
    auto kind = Open(SizedLayout(), {});
    kind->Files().AddFile(std::string(15, 'x'), *MemoryStreamOf(PatternBytes(3, 1)));
    // Byte 15 is the last of the first entry's 16-byte name field. Fifteen characters fill the
    // rest and leave it for the zero.
    EXPECT_EQ(kind->Files().TableBytes()[15], 0);
    try {
        kind->Files().AddFile(std::string(16, 'y'), *MemoryStreamOf(PatternBytes(3, 1)));
        FAIL();
    } catch (const EKtLodWrongFileName& e) {
        // The two variants word the refusal differently, and the adder's names the file.
        const std::string expected = GetParam() == TKtVariant::Adder
                                         ? "File name (yyyyyyyyyyyyyyyy) length exceeds 16 symbols"
                                         : "File name length must not exceed 16 symbols";
        EXPECT_EQ(e.Message(), expected);
    }
    // The refused name must not leave an entry behind; the one counted is the name of 15
    // characters.
    EXPECT_EQ(kind->Files().Count(), 1);
}

TEST_P(AddFileTest, UnpackedSizeGivenStoresTheBytesAsTheyAreAndMarksThemPacked) {
    auto kind = Open(PackedLayout(), {});
    const Bytes stored = PatternBytes(500, 4);
    // With an unpacked size given, the level has no effect: the 500 bytes are not packed again,
    // and 4000 is recorded as told. The bytes here are no zlib stream, so this also shows that the
    // container does not unpack them to check.
    kind->Files().AddFile("p", *MemoryStreamOf(stored), 500, plDefault, 4000);
    EXPECT_EQ(kind->Files().StoredSize(0), 500);
    EXPECT_EQ(kind->Files().UnpackedSize(0), 4000);
    EXPECT_TRUE(kind->Files().IsPacked(0));
    EXPECT_EQ(Stored(kind->Files(), 0), stored);
}

TEST_P(AddFileTest, NewLikeMakesRoomForTheExpectedTable) {
    auto kind = Open(SizedLayout(), {{"a", PatternBytes(8, 1)}});
    // With no entries expected there is nothing but the 4-byte header, so the data ends at 4.
    auto empty = kind->CreateLike(dir / "sub/dir/new.arc", 0);
    EXPECT_EQ(empty->Files().EndOfData(), 4);
    EXPECT_EQ(empty->Files().Count(), 0);
    EXPECT_EQ(empty->Files().Layout(), SizedLayout());
    empty->Files().AddFile("x", *MemoryStreamOf(PatternBytes(6, 2)));
    EXPECT_EQ(empty->Files().DataOffset(0), 4 + 24);  // right after the one-entry table, in a new folder

    // Room for three entries is laid out at once: 4 + 3 * 24 = 76. The three adds that follow fill
    // it exactly, so "c", added first, can stay at 76.
    auto roomy = kind->CreateLike(dir / "roomy.arc", 3);
    EXPECT_EQ(roomy->Files().EndOfData(), 4 + 3 * 24);
    for (const char* name : {"c", "a", "b"}) roomy->Files().AddFile(name, *MemoryStreamOf(PatternBytes(6, 3)));
    int32_t first = -1;
    ASSERT_TRUE(roomy->Files().FindByName("c", first));
    EXPECT_EQ(roomy->Files().DataOffset(first), 4 + 3 * 24);  // nothing moved for the later entries
    ExpectSavedAsHeld(*roomy, SizedLayout());

    const auto reserved = PackedLayout(92, 320092);
    auto oldStyle = Open(reserved, {})->CreateLike(dir / "old.arc", 5);
    // Five entries would end at 92 + 5 * 32 = 252, but the layout's reserve is larger and decides.
    EXPECT_EQ(oldStyle->Files().EndOfData(), 320092);
}

TEST_P(AddFileTest, ANewArchiveReplacesAnExistingFileAndLaterAddsKeepItsBytes) {
    // another mod's bytes, which must not travel in the new archive
    WriteFileBytes(dir / "target.arc", PatternBytes(1000, 5));
    auto kind = Open(SizedLayout(), {});
    auto target = kind->CreateLike(dir / "target.arc", 2);
    const Bytes x = PatternBytes(6, 2), y = PatternBytes(7, 3);
    target->Files().AddFile("x", *MemoryStreamOf(x));
    // The whole file is compared, not just its entries. Old bytes left in the unused second table
    // slot, or behind the data, would show here.
    EXPECT_EQ(ReadFileBytes(dir / "target.arc"), BuildTestArchive(SizedLayout(), {{"x", x, 4 + 2 * 24}}));
    target->Files().AddFile("y", *MemoryStreamOf(y));
    auto fresh = ExpectSavedAsHeld(*target, SizedLayout());
    EXPECT_EQ(Stored(fresh->Files(), 0), x);
    EXPECT_EQ(Stored(fresh->Files(), 1), y);
    // The second entry goes into the slot kept for it, so the size is just header, table and both
    // files: 4 + 48 + 6 + 7 = 65.
    EXPECT_EQ(ReadFileBytes(dir / "target.arc").size(), 4 + 2 * 24 + 6 + 7u);
}

TEST_P(AddFileTest, EveryAddLeavesTheFileWithTheTableTheContainerHolds) {
    auto kind = Open(PackedLayout(), {{"m", PatternBytes(100, 1)}, {"c", PatternBytes(50, 2)}});
    std::vector<Bytes> added;
    // "M" and "C" replace "m" and "c" whatever the case, and the second "q" replaces the first.
    // The list thus mixes new entries at several places in the table with replacements.
    const char* names[] = {"q", "a", "M", "zz", "b.x", "C", "q"};
    for (size_t i = 0; i < std::size(names); ++i) {
        added.push_back(PatternBytes(20 + i * 13, static_cast<uint32_t>(10 + i)));
        kind->Files().AddFile(names[i], *MemoryStreamOf(added.back()));
        ExpectSavedAsHeld(*kind, PackedLayout());
    }
    int32_t index = -1;
    ASSERT_TRUE(kind->Files().FindByName("q", index));
    // The data of the second "q" must have won over that of the first.
    EXPECT_EQ(Stored(kind->Files(), index), added.back());
}

// A save writes the table only from the first entry that changed: every
// kind of change, and a failed add put back, must leave the file holding
// exactly the table the container holds, in a batch or one by one.
TEST_P(AddFileTest, EveryChangeLeavesTheFileWithTheTableTheContainerHoldsInABatchOrNot) {
    struct Step {
        const char* what;
        const char* name;
        size_t size;  // 0: delete the name
        bool shortData = false;
    };
    // The order matters, as later steps work on what earlier ones left: the deletes name files
    // added before, and "d" is added right after the short one to show that the container still
    // works after a failure.
    const Step steps[] = {
        {"add at the end", "q", 20},
        {"add at the front, moving files", "a", 30},
        {"replace with more bytes, to the end", "m", 300},
        {"replace with fewer bytes, in place", "c", 10},
        {"add in the middle", "k", 15},
        {"delete at the front", "a", 0},
        {"add whose data runs short", "b", 40, true},
        {"add after it", "d", 25},
        {"delete in the middle", "k", 0},
        {"delete the last", "q", 0},
    };
    for (const bool batched : {false, true}) {
        SCOPED_TRACE(batched ? "in a batch" : "one by one");
        // A model of what the archive should hold, updated with each step that succeeds. After
        // each step the count and the contents are checked against it.
        std::map<std::string, Bytes> expected = {{"c", PatternBytes(50, 2)}, {"m", PatternBytes(100, 1)}};
        auto kind = Open(SizedLayout(), {{"c", expected["c"]}, {"m", expected["m"]}});
        // Held in an optional so that one loop serves both modes, and so that the batch can be
        // ended before the final check.
        std::optional<TKtQvFiles::TWriteBatch> batch;
        if (batched) batch.emplace(kind->Files());
        for (const Step& step : steps) {
            SCOPED_TRACE(step.what);
            if (step.size == 0) {
                kind->Files().DeleteFiles({step.name});
                expected.erase(step.name);
            } else {
                const Bytes data = PatternBytes(step.size, static_cast<uint32_t>(step.size));
                auto stream = MemoryStreamOf(data);
                // The adder refuses data shorter than asked for, after the
                // entry was made; the comparer stores what there is.
                if (step.shortData && GetParam() == TKtVariant::Adder) {
                    // Asks for 80 bytes of a stream of 40. The model is left alone, so the count
                    // below proves that the entry made for "b" was taken back.
                    EXPECT_ANY_THROW(kind->Files().AddFile(step.name, *stream, 2 * static_cast<int64_t>(step.size)));
                } else {
                    // A size of -1 takes all the data there is. For the short step the comparer is
                    // asked for twice as much, and the model expects just the bytes that exist.
                    kind->Files().AddFile(step.name, *stream,
                                          step.shortData ? 2 * static_cast<int64_t>(step.size) : -1);
                    expected[step.name] = data;
                }
            }
            // A batch keeps other opens out: the file's bytes are read as
            // they are. The test kind's header is the count.
            const Bytes file = ReadFileBytes(path);
            TKtQvFiles& files = kind->Files();
            ASSERT_EQ(files.Count(), static_cast<int32_t>(expected.size()));
            EXPECT_EQ(GetI32LE(file, 0), files.Count());
            const auto held = files.TableBytes();
            // The table on disk is compared after each step even inside a batch, so a batch must
            // not put off writing it.
            EXPECT_EQ(Slice(file, static_cast<size_t>(files.Layout().TableStart), held.size()),
                      Bytes(held.begin(), held.end()));
            // Going through all the files also catches a step that damaged the data of a file it
            // did not name.
            for (int32_t i = 0; i < files.Count(); ++i)
                EXPECT_EQ(Stored(files, i), expected[files.EntryName(i)]) << files.EntryName(i);
        }
        // The batch has to end first: the check that follows opens the file again, which a running
        // batch keeps out.
        batch.reset();
        ExpectSavedAsHeld(*kind, SizedLayout());
    }
}

TEST_P(AddFileTest, DataShorterThanTheSizeAskedFor) {
    auto kind = Open(SizedLayout(), {});
    auto data = MemoryStreamOf(PatternBytes(10, 1));
    if (GetParam() == TKtVariant::Adder) {
        EXPECT_THROW(kind->Files().AddFile("x", *data, 11), EAssertionFailed);
        // Just the 4-byte header of an empty archive, so neither the entry nor any part of the
        // data may remain.
        EXPECT_EQ(ReadFileBytes(path).size(), 4u);  // header and table as before
    } else {
        kind->Files().AddFile("x", *data, 11);  // cut down to what the data holds
        EXPECT_EQ(kind->Files().StoredSize(0), 10);
    }
}

// A damaged table: the cause is the entry's address, not the archive's size.
TEST_P(AddFileTest, ReplacingAnEntryWhoseAddressIsNegativeNamesTheEntry) {
    ByteBuilder file;
    file.Raw(BuildTestArchive(SizedLayout(), {{"ok", PatternBytes(20, 1)}, {"bad", PatternBytes(30, 2)}}));
    // The second entry starts at 4 + 24 = 28 and its address follows the 16-byte name, so the
    // patch goes to byte 44.
    file.PatchI32(4 + 24 + 16, -100);  // bad's address
    WriteFileBytes(path, file.Build());
    auto kind = std::make_unique<TestKind>(GetParam(), SizedLayout());
    kind->Load(path);
    try {
        kind->Files().AddFile("bad", *MemoryStreamOf(PatternBytes(10, 3)));
        ADD_FAILURE() << "replaced";
    } catch (const EKtLodException& e) {
        // The message must name the entry and its address, and must not blame the archive's size.
        EXPECT_NE(e.Message().find("bad"), std::string::npos) << e.Message();
        EXPECT_NE(e.Message().find("invalid address"), std::string::npos) << e.Message();
        EXPECT_EQ(e.Message().find("2 GB"), std::string::npos) << e.Message();
    }
    // The refusal has to come before anything is written: the damaged file stays as it was, byte
    // for byte.
    EXPECT_EQ(ReadFileBytes(path), file.Build());
}

// Refused before a byte is written: the file that would have moved out of
// the growing table's way stays where it is, and the file keeps its size
// and its time.
TEST_P(AddFileTest, AnAddRefusedAtTwoGigabytesWritesNothing) {
    ByteBuilder file;
    file.Raw(BuildTestArchive(SizedLayout(), {{"a", PatternBytes(30, 1)}, {"b", PatternBytes(5, 2)}}));
    // b's data just below 2 GB, in a file that is sparse up to it: a's 30
    // bytes still fit after it, a new file of 20 does not
    const int32_t bAt = INT32_MAX - 45;
    file.PatchI32(4 + 24 + 16, bAt);
    const Bytes head = file.Build();
    WriteFileBytes(path, head);
    std::filesystem::resize_file(path, static_cast<uintmax_t>(bAt) + 5);
    const auto time = std::filesystem::last_write_time(path);
    auto kind = std::make_unique<TestKind>(GetParam(), SizedLayout());
    kind->Load(path);
    try {
        kind->Files().AddFile("c", *MemoryStreamOf(PatternBytes(20, 3)));
        ADD_FAILURE() << "added";
    } catch (const EKtLodException& e) {
        EXPECT_EQ(e.Message(), "The archive cannot grow past 2 GB");
        EXPECT_NE(dynamic_cast<const EKtArchiveTooLarge*>(&e), nullptr);
    }
    EXPECT_EQ(std::filesystem::file_size(path), static_cast<uintmax_t>(bAt) + 5);
    EXPECT_EQ(std::filesystem::last_write_time(path), time);
    Bytes headNow(head.size());
    std::ifstream(path, std::ios::binary).read(reinterpret_cast<char*>(headNow.data()), std::ssize(headNow));
    EXPECT_EQ(headNow, head);
}

// The lambda gives the runs readable names in place of numbers. Googletest accepts only letters,
// digits and underscores there, and the names must be unique.
INSTANTIATE_TEST_SUITE_P(BothVariants, AddFileTest, ::testing::Values(TKtVariant::Adder, TKtVariant::Comparer),
                         [](const auto& info) { return info.param == TKtVariant::Adder ? "Adder" : "Comparer"; });

// ---- packing -----------------------------------------------------------------

class PackingTest : public ::testing::Test {
protected:
    // Takes the variant as an argument instead of from GetParam, since the packing tests choose
    // variant and layout case by case.
    std::unique_ptr<TestKind> OpenEmpty(TKtVariant variant, const TKtQvTableLayout& layout) {
        WriteFileBytes(dir / "p.arc", BuildTestArchive(layout, {}));
        auto kind = std::make_unique<TestKind>(variant, layout);
        kind->Load(dir / "p.arc");
        return kind;
    }
    TempDir dir;
};

TEST_F(PackingTest, PacksWithZlibItselfAtEachLevel) {
    const Bytes data = PatternBytes(300'000, 3);
    struct Case {
        TKtPackLevel level;
        int zlibLevel;
    };
    // Each level must give the same bytes as zlib at the level beside it, where -1 is zlib's own
    // default. Comparing the stored bytes, not just their size, catches a wrong level or a changed
    // setting.
    for (const Case c : {Case{plFastest, 1}, Case{plDefault, -1}, Case{plMaximum, 9}}) {
        auto kind = OpenEmpty(TKtVariant::Adder, PackedLayout());
        kind->Files().AddFile("big", *MemoryStreamOf(data), -1, c.level);
        const Bytes expected = Compress(data, c.zlibLevel);
        EXPECT_EQ(kind->Files().StoredSize(0), static_cast<int32_t>(expected.size()));
        EXPECT_EQ(kind->Files().UnpackedSize(0), 300'000);
        EXPECT_TRUE(kind->Files().IsPacked(0));
        const Bytes file = ReadFileBytes(dir / "p.arc");
        EXPECT_EQ(Slice(file, static_cast<size_t>(kind->Files().DataOffset(0)), expected.size()), expected);
    }
}

TEST_F(PackingTest, PackingIsTriedOnlyAboveTheThresholdOfTheVariant) {
    struct Case {
        TKtVariant variant;
        TKtQvTableLayout layout;
        size_t size;
        bool packed;
    };
    // The adder leaves 256 bytes alone and packs 257. The comparer packs 200, which the adder
    // would not, so each variant needs its own rows. A layout without the size fields cannot
    // record packing, so even 1000 bytes stay as they are.
    const Case cases[] = {
        {TKtVariant::Adder, PackedLayout(), 256, false},   {TKtVariant::Adder, PackedLayout(), 257, true},
        {TKtVariant::Adder, SizedLayout(), 1000, false},  // neither packed nor unpacked size field
        {TKtVariant::Comparer, PackedLayout(), 16, false}, {TKtVariant::Comparer, PackedLayout(), 200, true},
    };
    for (const Case& c : cases) {
        auto kind = OpenEmpty(c.variant, c.layout);
        // One letter repeated packs well, so a file stored unpacked was kept so by the rule and
        // not because packing gained nothing.
        const Bytes data(c.size, 'z');
        kind->Files().AddFile("f", *MemoryStreamOf(data), -1, plDefault);
        EXPECT_EQ(kind->Files().IsPacked(0), c.packed) << c.size;
        if (!c.packed && c.layout.PackedSizePos >= 0) {
            // The last four bytes of the one 32-byte entry must be 0 for a file that is not
            // packed. The layout without this field is skipped.
            EXPECT_EQ(I32At(ReadFileBytes(dir / "p.arc"), 4 + 28), 0);
        }
    }
}

TEST_F(PackingTest, IncompressibleDataFromAFileIsStoredAsItWasFromWhereTheCallFoundIt) {
    const Bytes noise = NoiseBytes(5000, 1);
    WriteFileBytes(dir / "noise.bin", noise);
    TFileStream source(dir / "noise.bin", fmOpenRead | fmShareDenyWrite);
    // The add must take the 4000 bytes from here on. Trying to pack reads the source to its end,
    // so before storing the data as it was the container has to go back to 1000 and not to 0.
    source.SetPosition(1000);
    auto kind = OpenEmpty(TKtVariant::Adder, PackedLayout());
    kind->Files().AddFile("n", source, -1, plDefault);
    EXPECT_FALSE(kind->Files().IsPacked(0));
    EXPECT_EQ(kind->Files().StoredSize(0), 4000);
    const Bytes file = ReadFileBytes(dir / "p.arc");
    EXPECT_EQ(Slice(file, static_cast<size_t>(kind->Files().DataOffset(0)), 4000), Slice(noise, 1000, 4000));
}

TEST(ZlibPackTest, FeedingInPiecesGivesWhatOneCompressGives) {
    // Data that packs well followed by data that does not, so the packer goes through both kinds
    // in one stream.
    Bytes data = PatternBytes(200'000, 5);
    const Bytes noise = NoiseBytes(100'000, 2);
    data.insert(data.end(), noise.begin(), noise.end());
    TMemoryStream out;
    TKtZlibPackStream packer(out, kZlibDefaultLevel);
    // 777 does not divide 300,000, so the last piece is a short one of 78 bytes and the pieces
    // fall across any round buffer size.
    for (size_t at = 0; at < data.size(); at += 777)
        packer.WriteBuffer(data.data() + at, static_cast<int64_t>(std::min<size_t>(777, data.size() - at)));
    // Writes out what zlib still holds and the end of the stream. Without it the output would be
    // cut short and could not equal Compress.
    packer.Finish();
    EXPECT_EQ(Bytes(out.Bytes().begin(), out.Bytes().end()), Compress(data));
}

// A thread keeps its deflate state between records: what it packs next, at
// any level, and a packer made while another is open, are what a state of
// their own gives.
TEST(ZlibPackTest, AStateKeptBetweenRecordsPacksAsANewOne) {
    const Bytes first = PatternBytes(30'000, 1), second = NoiseBytes(5'000, 2);
    const auto pack = [](const Bytes& bytes, int level) {
        TMemoryStream out;
        ZlibPackInto(out, bytes, level);
        return Bytes(out.Bytes().begin(), out.Bytes().end());
    };
    EXPECT_EQ(pack(first, kZlibDefaultLevel), Compress(first));
    EXPECT_EQ(pack(second, kZlibDefaultLevel), Compress(second));
    EXPECT_EQ(pack(first, 9), Compress(first, 9));
    EXPECT_EQ(pack(first, kZlibDefaultLevel), Compress(first));
    TMemoryStream outer;
    TKtZlibPackStream open(outer, kZlibDefaultLevel);
    open.WriteBuffer(second.data(), 1000);
    EXPECT_EQ(pack(first, kZlibDefaultLevel), Compress(first));
    open.WriteBuffer(second.data() + 1000, static_cast<int64_t>(second.size()) - 1000);
    open.Finish();
    EXPECT_EQ(Bytes(outer.Bytes().begin(), outer.Bytes().end()), Compress(second));
}

TEST(ZlibPackTest, ZlibsRefusalCarriesItsOwnReason) {
    TMemoryStream out;
    try {
        // zlib's levels end at 9, so the constructor itself must throw. The text looked for is
        // zlib's own wording of the error.
        TKtZlibPackStream packer(out, 42);  // no level of zlib's
        FAIL() << "packing started";
    } catch (const EKtLibraryError& e) {
        EXPECT_NE(e.Message().find("(zlib: stream error)"), std::string::npos) << e.Message();
    }
}

}  // namespace
}  // namespace vantelm::test
