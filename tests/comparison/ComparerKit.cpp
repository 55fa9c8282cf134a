/*
 * Builds small archives of the four kinds in memory, puts them on disk with a fixed time, and
 * reads archives back so that tests can compare them. Content makes the bytes of one entry,
 * ArchiveBytes lays the entries out and fills in the header fields, and WriteArchive writes the
 * result and stamps it; WriteSoundPair uses all three to set up the fixture's two inputs.
 * StoredFiles goes the other way and reads through the archive library instead of the builders.
 */
#include "tests/comparison/ComparerKit.h"

#include <sys/time.h>

#include <stdexcept>

#include "archive/kinds/LodFormat.h"
#include "archive/kinds/OpenByExtension.h"
#include "archive/kinds/SndBase.h"
#include "archive/kinds/VidBase.h"

namespace vantelm::test {

std::string ExtensionOf(Kind kind) {
    switch (kind) {
        case Kind::Snd: return ".snd";
        case Kind::Vid: return ".vid";
        default: return ".lod";
    }
}

bool HasUnpackedSize(Kind kind) { return kind == Kind::OldLod || kind == Kind::Snd; }

Bytes Content(Kind kind, size_t size, uint32_t seed) {
    Bytes bytes = PatternBytes(size, seed);
    if (kind == Kind::Snd && size >= 2) {
        bytes[0] = 'R';
        bytes[1] = 'I';
    }
    if (kind == Kind::Vid) {
        // A size under 56 grows, so the result can be longer than asked: 10 gives 56 bytes with 48
        // at offset 4, while 60 stays 60 with 52. The resize comes before the header because the
        // header records the final length.
        bytes.resize(std::max<size_t>(size, 56));
        // A Bink video: "B" first, its size less 8 at offset 4.
        ByteBuilder header;
        header.Text("BIKi").I32(static_cast<int32_t>(bytes.size()) - 8);
        std::copy(header.Build().begin(), header.Build().end(), bytes.begin());
    }
    return bytes;
}

Bytes ArchiveBytes(Kind kind, const std::vector<TestEntry>& entries) {
    const auto count = static_cast<int32_t>(entries.size());
    switch (kind) {
        case Kind::OldLod: {
            // offset 4 stays 0, which marks the old style; the count is at 8
            ByteBuilder file;
            file.Raw(BuildTestArchive(lod::OldStyleLayout(), entries)).PatchI32(lod::kOldCountAt, count);
            return file.Build();
        }
        case Kind::NewLod: {
            constexpr int32_t kTableStart = lod::kNewHeaderSize;
            ByteBuilder file;
            file.Raw(BuildTestArchive(lod::NewStyleLayout(1, kTableStart), entries))
                .PatchBytes(lod::kVersionAt, ByteBuilder().Name("QVVI", lod::kVersionWidth).Build())
                .PatchBytes(lod::kDirNameAt, ByteBuilder().Name("bitmaps", lod::kDirNameWidth).Build())
                .PatchI32(lod::kTableAt, kTableStart)  // the table right after the header
                .PatchI32(lod::kNewCountAt, count);
            return file.Build();
        }
        case Kind::Snd: return BuildTestArchive(snd::Layout(true), entries);
        case Kind::Vid: return BuildTestArchive(vid::Layout(), entries);
    }
    // Each enumerator returns above, so only a value cast from outside the enumeration gets here.
    throw std::logic_error("unknown kind");
}

void WriteArchive(Kind kind, const std::string& path, const std::vector<TestEntry>& entries) {
    WriteFileBytes(path, ArchiveBytes(kind, entries));
    // Writing gives the file the current time, so the stamp must come last; it makes a rewritten
    // archive look as old as the one it replaced.
    SetStamp(path, kStamp);
}

void SetStamp(const std::string& path, int64_t seconds) {
    const timeval times[2] = {{static_cast<time_t>(seconds), 0}, {static_cast<time_t>(seconds), 0}};
    if (utimes(path.c_str(), times) != 0) throw std::runtime_error("utimes failed on " + path);
}

void ComparerTest::WriteSoundPair() {
    WriteArchive(
        Kind::Snd, original,
        {{"a", Content(Kind::Snd, 10, 1)}, {"b", Content(Kind::Snd, 10, 2)}, {"c", Content(Kind::Snd, 10, 3)}});
    // Here a keeps its size and seed and stays equal, b differs at the same length of 10, c has 11
    // bytes instead of 10, and d has no counterpart.
    WriteArchive(Kind::Snd, modified,
                 {{"a", Content(Kind::Snd, 10, 1)},
                  {"b", Content(Kind::Snd, 10, 12)},
                  {"c", Content(Kind::Snd, 11, 3)},
                  {"d", Content(Kind::Snd, 10, 4)}});
}

std::vector<std::string> ComparerTest::Texts() const {
    std::vector<std::string> texts;
    for (const auto& entry : list.Entries()) texts.push_back(entry.Text);
    return texts;
}

std::vector<std::string> ComparerTest::Listed() const {
    std::vector<std::string> items;
    for (const auto& entry : list.Entries()) items.push_back(entry.Text + "=" + std::to_string(entry.Value));
    return items;
}

std::vector<StoredFileView> StoredFiles(const std::string& path) {
    const auto archive = OpenByExtension(path, TKtVariant::Comparer);
    TKtQvFiles& files = archive->Files();
    std::vector<StoredFileView> views;
    for (int32_t i = 0; i < archive->Count(); ++i) {
        TKtStoredData data = files.OpenStoredData(i);
        TMemoryStream bytes;
        // Takes the bytes as stored, without unpacking, so two views of a packed entry are equal
        // only if it was packed to the same bytes.
        ReadIntoMemory(TKtVariant::Comparer, data.Stream(), bytes, files.StoredSize(i));
        views.push_back({archive->GetName(i), Bytes(bytes.Bytes().begin(), bytes.Bytes().end()), files.UnpackedSize(i),
                         files.IsPacked(i)});
    }
    return views;
}

}  // namespace vantelm::test
