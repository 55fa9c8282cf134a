// Several adds stored together (TKtQvFiles::AddFiles): the file they leave
// against the one AddFile leaves adding them one by one, the room the
// file's table still names, entries asked for by index, and a failing item.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <functional>

#include "archive/container/NameCompare.h"
#include "tests/kit/FaultInjection.h"
#include "tests/kit/TempDir.h"
#include "tests/kit/TestKind.h"

namespace vantelm::test {
namespace {

struct Added {
    std::string name;
    Bytes data;
    int32_t entry = -1;
    int64_t size = -1;  // more than data holds: the adder refuses it
};

class AddFilesTest : public ::testing::Test {
protected:
    std::unique_ptr<TestKind> Open(const std::string& path, const TKtQvTableLayout& layout,
                                   const std::vector<TestEntry>& entries) {
        WriteFileBytes(path, BuildTestArchive(layout, entries));
        auto kind = std::make_unique<TestKind>(TKtVariant::Adder, layout);
        kind->Load(path);
        return kind;
    }

    // The items stored together; answers their entries.
    static std::vector<int32_t> AddTogether(TKtQvFiles& files, const std::vector<Added>& added) {
        std::vector<std::unique_ptr<TMemoryStream>> streams;
        std::vector<TKtQvFiles::TAddItem> items;
        for (const Added& add : added) {
            streams.push_back(MemoryStreamOf(add.data));
            items.push_back({.Name = add.name, .Data = streams.back().get(), .Size = add.size, .Entry = add.entry});
        }
        std::vector<int32_t> indexes;
        const TKtQvFiles::TWriteBatch batch(files);
        files.AddFiles(items, indexes);
        return indexes;
    }

    static std::vector<int32_t> AddOneByOne(TKtQvFiles& files, const std::vector<Added>& added) {
        std::vector<int32_t> indexes;
        const TKtQvFiles::TWriteBatch batch(files);
        for (const Added& add : added) indexes.push_back(files.AddFile(add.name, *MemoryStreamOf(add.data), add.size));
        return indexes;
    }

    // Every entry of the file as loaded afresh: its name and stored bytes.
    static std::vector<std::pair<std::string, Bytes>> Entries(const std::string& path, const TKtQvTableLayout& layout) {
        TestKind kind(TKtVariant::Adder, layout);
        kind.Load(path);
        const Bytes file = ReadFileBytes(path);
        std::vector<std::pair<std::string, Bytes>> entries;
        for (int32_t i = 0; i < kind->Count(); ++i)
            entries.emplace_back(kind->EntryName(i), Slice(file, static_cast<size_t>(kind->DataOffset(i)),
                                                           static_cast<size_t>(kind->StoredSize(i))));
        return entries;
    }

    TempDir dir;
};

// Where the rules place each item as AddFile places it after the items
// before it, the group leaves the very bytes the adds one by one leave.
TEST_F(AddFilesTest, AGroupLeavesTheBytesThatAddsOneByOneLeave) {
    struct Case {
        const char* what;
        TKtQvTableLayout layout;
        std::vector<TestEntry> entries;
        std::vector<Added> added;
    };
    const std::vector<TestEntry> packed = {
        {"b", PatternBytes(40, 1)}, {"d", PatternBytes(70, 2)}, {"f", PatternBytes(33, 3)}};
    const std::vector<TestEntry> spread = {{"b", PatternBytes(40, 1), 4 + 3 * 24},
                                           {"d", PatternBytes(30, 2), 4 + 3 * 24 + 60},
                                           {"f", PatternBytes(20, 3), 4 + 3 * 24 + 100}};
    const Case cases[] = {
        {"sorted first, the first file moving for the growing table",
         SizedLayout(),
         packed,
         {{"a1", PatternBytes(9, 11)}, {"a2", PatternBytes(50, 12)}, {"a3", PatternBytes(3, 13)}}},
        {"sorted last", SizedLayout(), packed, {{"x", PatternBytes(9, 11)}, {"y", PatternBytes(12, 12)}}},
        {"in the middle", SizedLayout(), packed, {{"c", PatternBytes(9, 11)}, {"e", PatternBytes(12, 12)}}},
        {"replacements: smaller, larger, the last growing, into room beside",
         SizedLayout(),
         spread,
         {{"b", PatternBytes(15, 11)}, {"D", PatternBytes(45, 12)}, {"f", PatternBytes(60, 13)}}},
        {"replacements and new names mixed",
         SizedLayout(),
         packed,
         {{"a", PatternBytes(5, 11)}, {"d", PatternBytes(90, 12)}, {"e", PatternBytes(7, 13)}, {"z", {}}}},
        {"the same name twice", SizedLayout(), packed, {{"c", PatternBytes(9, 11)}, {"C", PatternBytes(4, 12)}}},
        {"old-style: data right after a small table, far below the reserve",
         PackedLayout(92, 320092),
         {{"b", PatternBytes(40, 1), 92 + 3 * 32}, {"d", PatternBytes(70, 2)}, {"f", PatternBytes(33, 3)}},
         {{"a", PatternBytes(20, 11)}, {"c", PatternBytes(21, 12)}, {"g", PatternBytes(22, 13)}}},
        {"inside the reserve",
         PackedLayout(92, 92 + 8 * 32),
         {{"b", PatternBytes(40, 1), 92 + 8 * 32}},
         {{"a", PatternBytes(20, 11)}, {"c", PatternBytes(21, 12)}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string one = dir / "one.arc", together = dir / "together.arc";
        const auto oneKind = Open(one, c.layout, c.entries);
        const auto togetherKind = Open(together, c.layout, c.entries);
        AddOneByOne(oneKind->Files(), c.added);
        const std::vector<int32_t> indexes = AddTogether(togetherKind->Files(), c.added);
        EXPECT_EQ(ReadFileBytes(together), ReadFileBytes(one));
        // Each item's entry in the table after the group.
        ASSERT_EQ(indexes.size(), c.added.size());
        for (size_t k = 0; k < indexes.size(); ++k)
            EXPECT_EQ(CompareNames(togetherKind->Files().EntryName(indexes[k]), c.added[k].name), 0) << k;
    }
}

// The one place the rules part: room that an earlier item of the group
// left is still named by the file's table until the table is written, so
// a later item does not take it; one by one, the table naming the new
// place was written before the next add looked for room.
TEST_F(AddFilesTest, RoomAnEarlierItemLeftIsNotTakenBeforeTheTableIsWritten) {
    const int32_t dataStart = 4 + 3 * 24;
    const std::vector<TestEntry> entries = {
        {"a", PatternBytes(30, 1), dataStart}, {"b", PatternBytes(30, 2)}, {"c", PatternBytes(40, 3)}};
    // b grows and goes to the end; a shrinks: one by one it takes b's old place.
    const std::vector<Added> added = {{"b", PatternBytes(35, 11)}, {"a", PatternBytes(25, 12)}};
    const std::string one = dir / "one.arc", together = dir / "together.arc";
    const auto oneKind = Open(one, SizedLayout(), entries);
    const auto togetherKind = Open(together, SizedLayout(), entries);
    AddOneByOne(oneKind->Files(), added);
    AddTogether(togetherKind->Files(), added);
    EXPECT_EQ(oneKind->Files().DataOffset(0), dataStart + 30);
    const Bytes before = BuildTestArchive(SizedLayout(), entries);
    EXPECT_GE(togetherKind->Files().DataOffset(0), static_cast<int32_t>(before.size()));
    // Until its last write the file holds a's and b's old bytes where its table names them.
    EXPECT_EQ(Slice(ReadFileBytes(together), dataStart, 60), Slice(before, dataStart, 60));
    EXPECT_EQ(Entries(together, SizedLayout()), Entries(one, SizedLayout()));
}

// An entry asked for by its index in the table before the group is the
// same entry after new entries went in before it.
TEST_F(AddFilesTest, AnEntryAskedForByIndexIsFoundAfterEarlierInserts) {
    const std::string path = dir / "a.arc";
    const auto kind =
        Open(path, SizedLayout(), {{"b", PatternBytes(10, 1)}, {"b", PatternBytes(10, 2)}, {"c", PatternBytes(10, 3)}});
    const std::vector<int32_t> indexes =
        AddTogether(kind->Files(), {{"a", PatternBytes(5, 11)}, {"B", PatternBytes(6, 12), 1}, {"a0", {}}});
    EXPECT_EQ(indexes, (std::vector<int32_t>{0, 3, 1}));
    const auto entries = Entries(path, SizedLayout());
    ASSERT_EQ(entries.size(), 5u);
    EXPECT_EQ(entries[2], (std::pair<std::string, Bytes>{"b", PatternBytes(10, 1)}));
    EXPECT_EQ(entries[3], (std::pair<std::string, Bytes>{"B", PatternBytes(6, 12)}));
}

// The first failure stops the group: the items before it are stored as
// AddFile would have stored them, the rest are not, and the failure is raised.
TEST_F(AddFilesTest, AFailingItemLeavesTheItemsBeforeItStored) {
    const std::vector<TestEntry> entries = {{"m", PatternBytes(40, 1)}, {"p", PatternBytes(30, 2)}};
    struct Case {
        const char* what;
        Added failing;
    };
    const Case cases[] = {
        {"refused before any write: a name too long", {std::string(40, 'n'), PatternBytes(5, 13)}},
        {"failing once the items before it are written: data short", {"n", PatternBytes(5, 13), -1, 50}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string one = dir / "one.arc", together = dir / "together.arc";
        const std::vector<Added> before = {{"a", PatternBytes(20, 11)}, {"p", PatternBytes(60, 12)}};
        std::vector<Added> added = before;
        added.push_back(c.failing);
        added.push_back({"b", PatternBytes(7, 14)});
        const auto oneKind = Open(one, SizedLayout(), entries);
        AddOneByOne(oneKind->Files(), before);
        const auto kind = Open(together, SizedLayout(), entries);
        std::vector<int32_t> indexes;
        std::vector<std::unique_ptr<TMemoryStream>> streams;
        std::vector<TKtQvFiles::TAddItem> items;
        for (const Added& add : added) {
            streams.push_back(MemoryStreamOf(add.data));
            items.push_back({.Name = add.name, .Data = streams.back().get(), .Size = add.size});
        }
        EXPECT_ANY_THROW(kind->Files().AddFiles(items, indexes));
        EXPECT_EQ(indexes.size(), 2u);
        EXPECT_EQ(Entries(together, SizedLayout()), Entries(one, SizedLayout()));
        EXPECT_EQ(kind->Files().Count(), 3);
    }
}

// A write failing anywhere in a group, as a device error, a full disk or a
// disk that fills up: the file and the container hold the archive as it
// was with the items before the failing one, as AddFiles tells; storing
// those may fail in turn (the disk is full), and then none is stored.
TEST_F(AddFilesTest, AWriteFailingAnywhereInAGroupLeavesTheItemsBeforeItStored) {
    const std::string path = dir / "a.arc";
    const std::vector<TestEntry> entries = {{"b", PatternBytes(40, 1)}, {"y", PatternBytes(3000, 2)}};
    const std::vector<Added> added = {
        {"a", PatternBytes(5000, 11)}, {"m", PatternBytes(6000, 12)}, {"z", PatternBytes(7000, 13)}};
    const int64_t length = static_cast<int64_t>(BuildTestArchive(SizedLayout(), entries).size());
    const std::function<void(int64_t)> faults[] = {
        [](int64_t step) { FaultInjection::FailWrite(step, EIO); },
        [](int64_t step) { FaultInjection::FailWrite(step, ENOSPC); },
        [length](int64_t step) { FaultInjection::LimitFileSize(length + step * 1500); },
    };
    int partly = 0;  // failures that left some items stored
    for (size_t f = 0; f < std::size(faults); ++f) {
        bool succeeded = false;
        for (int64_t step = 0; !succeeded && step < 100; ++step) {
            SCOPED_TRACE("fault " + std::to_string(f) + " at step " + std::to_string(step));
            const auto kind = Open(path, SizedLayout(), entries);
            std::vector<std::unique_ptr<TMemoryStream>> streams;
            std::vector<TKtQvFiles::TAddItem> items;
            for (const Added& add : added) {
                streams.push_back(MemoryStreamOf(add.data));
                items.push_back({.Name = add.name, .Data = streams.back().get()});
            }
            std::vector<int32_t> indexes;
            faults[f](step);
            try {
                kind->Files().AddFiles(items, indexes);
                succeeded = true;
            } catch (const EStreamError&) {
            }
            FaultInjection::Reset();
            std::vector<std::pair<std::string, Bytes>> expected;
            for (const TestEntry& entry : entries) expected.emplace_back(entry.name, entry.data);
            for (size_t k = 0; k < indexes.size(); ++k) expected.emplace_back(added[k].name, added[k].data);
            std::sort(expected.begin(), expected.end());
            EXPECT_EQ(Entries(path, SizedLayout()), expected);
            TestKind fresh(TKtVariant::Adder, SizedLayout());
            fresh.Load(path);
            EXPECT_TRUE(std::ranges::equal(fresh->TableBytes(), kind->Files().TableBytes()));
            if (!succeeded && !indexes.empty()) ++partly;
        }
        EXPECT_TRUE(succeeded);
    }
    EXPECT_GT(partly, 0);
}

}  // namespace
}  // namespace vantelm::test
