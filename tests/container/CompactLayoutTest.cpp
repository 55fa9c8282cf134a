// The bytes of a compacted archive, worked out from the old file alone: its
// header and table, only the addresses changed (and a new-style LOD's
// directory size), zeros up to where data may start, then the bytes of
// every entry in table order, each entry's own copy even where two entries
// named the same bytes.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "archive/kinds/KtLod.h"
#include "tests/kit/Archives.h"
#include "tests/kit/TempDir.h"

namespace vantelm::test {
namespace {

struct LayoutCase {
    const char* what;
    std::string fileName;
    std::function<Bytes()> bytes;
    std::function<std::unique_ptr<TKtQvArchive>()> make;
    friend void PrintTo(const LayoutCase& c, std::ostream* out) { *out << c.what; }
};

std::unique_ptr<TKtQvArchive> Lod() { return std::make_unique<TKtLodBase>(TKtVariant::Adder); }
std::unique_ptr<TKtQvArchive> Sound() { return std::make_unique<TKtSndBase>(TKtVariant::Adder); }
std::unique_ptr<TKtQvArchive> Video() { return std::make_unique<TKtVidBase>(TKtVariant::Adder); }

std::vector<StoredFile> FourFiles() {
    return {{"a", PatternBytes(300, 1)}, {"b", PatternBytes(40, 2)}, {"c", PatternBytes(70, 3)}, {"d", {}}};
}

// Each row's file gets a replaced file (its old bytes a gap, its new ones
// at the end, out of table order) and an entry naming another's bytes.
const LayoutCase kCases[] = {
    {"old LOD", "a.lod", [] { return OldLod(FourFiles()); }, Lod},
    {"old LOD, packed entries, data after a reserve", "a.lod",
     [] {
         return OldLod({{"a", PatternBytes(300, 1), 900, true}, {"b", PatternBytes(40, 2)}, {"c", PatternBytes(70, 3)}},
                       0x1234, 400);
     },
     Lod},
    {"new LOD with extra header bytes", "a.lod",
     [] { return NewLod("QVVI", "icons", FourFiles(), PatternBytes(12, 7)); }, Lod},
    {"new LOD, packed records", "a.lod",
     [] {
         return NewLod("QVVI", "bitmaps",
                       {{"a.dat", DataRecord("a.dat", PatternBytes(500, 1), 6), 520},
                        {"b.dat", DataRecord("b.dat", PatternBytes(30, 2), 0)},
                        {"c.dat", DataRecord("c.dat", PatternBytes(900, 3), 6), 920}});
     },
     Lod},
    {"SND", "a.snd",
     [] {
         return Snd({{"a", Wave(300)}, {"b", Wave(40, 2)}, {"c", Wave(70, 3)}}, true);
     },
     Sound},
    {"SND without unpacked sizes", "a.snd",
     [] {
         return Snd({{"a", Wave(30)}, {"b", Wave(40, 2)}}, false);
     },
     Sound},
    {"VID", "a.vid",
     [] {
         return Vid({{"a", BinkVideo(300)}, {"b", BinkVideo(60)}, {"c", SmackerVideo(2, 0, 5, 16)}});
     },
     Video},
};

// How many bytes of entry i a compact moves: its stored size, or for a
// kind that sizes its files itself everything up to the next address.
int64_t SpanOf(TKtQvFiles& files, int32_t i) {
    if (files.Layout().SizePos >= 0 || files.Layout().PackedSizePos >= 0 || files.Layout().UnpackedSizePos >= 0)
        return files.StoredSize(i);
    int64_t next = std::max(files.EndOfData(), files.DataOffset(i));
    for (int32_t j = 0; j < files.Count(); ++j)
        if (files.DataOffset(j) > files.DataOffset(i)) next = std::min<int64_t>(next, files.DataOffset(j));
    return next - files.DataOffset(i);
}

Bytes ExpectedCompact(const Bytes& old, TKtQvFiles& files) {
    const TKtQvTableLayout& layout = files.Layout();
    const auto tableEnd = static_cast<size_t>(layout.TableStart + files.Count() * layout.EntrySize);
    Bytes expected = Slice(old, 0, tableEnd);
    expected.resize(std::max<size_t>(tableEnd, static_cast<size_t>(layout.MinDataStart)), 0);
    for (int32_t i = 0; i < files.Count(); ++i) {
        const size_t field = static_cast<size_t>(layout.TableStart + i * layout.EntrySize + layout.OffsetPos);
        const Bytes address = ByteBuilder().I32(static_cast<int32_t>(expected.size()) - layout.OffsetBase).Build();
        std::copy(address.begin(), address.end(), expected.begin() + static_cast<ptrdiff_t>(field));
        const Bytes data = Slice(old, static_cast<size_t>(files.DataOffset(i)), static_cast<size_t>(SpanOf(files, i)));
        expected.insert(expected.end(), data.begin(), data.end());
    }
    if (layout.TableStart >= static_cast<int32_t>(kNewLodHeaderSize)) {
        const Bytes size = ByteBuilder().I32(static_cast<int32_t>(expected.size()) - layout.TableStart).Build();
        std::copy(size.begin(), size.end(), expected.begin() + 276);  // the directory's size
    }
    return expected;
}

class CompactLayoutTest : public ::testing::TestWithParam<LayoutCase> {
protected:
    std::unique_ptr<TKtQvArchive> Open() {
        auto archive = GetParam().make();
        archive->Load(path);
        return archive;
    }

    TempDir dir;
    std::string path = dir / GetParam().fileName;
};

TEST_P(CompactLayoutTest, TheFilesMoveTogetherInTableOrderAndNothingElseChanges) {
    WriteFileBytes(path, GetParam().bytes());
    {
        auto archive = Open();
        TMemoryStream larger;
        const Bytes data = PatternBytes(static_cast<size_t>(archive->Files().StoredSize(1)) + 50, 9);
        larger.WriteBuffer(data.data(), static_cast<int64_t>(data.size()));
        larger.SetPosition(0);
        archive->Files().AddFile(archive->GetName(1), larger);  // its old bytes stay behind, a gap
    }
    {
        // The last entry names the first one's bytes.
        auto archive = Open();
        const TKtQvTableLayout& layout = archive->Files().Layout();
        const auto entry = [&](int32_t i, int32_t pos) {
            return static_cast<size_t>(layout.TableStart + i * layout.EntrySize + pos);
        };
        Bytes bytes = ReadFileBytes(path);
        const int32_t last = archive->Count() - 1;
        for (const int32_t pos : {layout.OffsetPos, layout.SizePos, layout.UnpackedSizePos, layout.PackedSizePos})
            if (pos >= 0) std::copy_n(bytes.begin() + entry(0, pos), 4, bytes.begin() + entry(last, pos));
        WriteFileBytes(path, bytes);
    }
    const Bytes old = ReadFileBytes(path);
    auto archive = Open();
    const Bytes expected = ExpectedCompact(old, archive->Files());
    archive->Files().Compact();
    EXPECT_EQ(ReadFileBytes(path), expected);
}

INSTANTIATE_TEST_SUITE_P(Kinds, CompactLayoutTest, ::testing::ValuesIn(kCases));

}  // namespace
}  // namespace vantelm::test
