/*
 * Finds the version-table row for a header and explains the choice. MatchingRow wants both texts
 * to agree, RowsOfDirectory falls back on the directory name, and FindMapRecords settles a
 * remaining tie by testing map records against the candidate rows. The other functions turn the
 * result into text for messages and scripts. Row 0 stands for "none" in the searches and for the
 * old style in an archive's TypeIndex.
 */
#include "archive/kinds/LodRows.h"

#include <algorithm>
#include <array>

#include "archive/common/ByteOrder.h"
#include "archive/common/NameEscapes.h"
#include "archive/common/NameExtension.h"
#include "archive/kinds/LodBase.h"
#include "archive/kinds/LodTypes.h"
#include "archive/records/RecordKind.h"
#include "platform/Paths.h"

namespace vantelm {

namespace {

// The longer of the two map-record headers, so one read serves both kinds.
constexpr size_t kMapHeadSize = 16;
constexpr size_t kMapTagAt = 4;

std::string_view ZeroEnded(std::span<const uint8_t> field) {
    const auto* begin = reinterpret_cast<const char*>(field.data());
    return std::string_view(begin, static_cast<size_t>(std::find(begin, begin + field.size(), '\0') - begin));
}

bool NamesMapFile(std::string_view name) { return IsMapExtension(LowerCaseAscii(NameExtension(std::string(name)))); }

// The row whose map-record header the record fits, of rows in the order given.
uint8_t RowTheRecordFits(std::span<const uint8_t> rows, int32_t nameWidth, std::string_view name,
                         std::span<const uint8_t> head, int64_t size) {
    // The first fit wins, so the order of rows is the order of preference.
    for (const uint8_t row : rows) {
        const TKtEntryContext context{TKtArchiveFamily::Lod, row, nameWidth};
        if (DetectRecord(context, name, head, size).Kind == TKtRecordKind::Map) return row;
    }
    return 0;
}

}  // namespace

// Both texts must agree exactly, letter case included: "maps" is row 5 with "QVVI" but row 6 with
// "GameQVVI".
uint8_t MatchingRow(std::string_view version, std::string_view dirName) {
    for (uint8_t row = 1; row < LodTypes.size(); ++row)
        if (version == LodTypes[row].Version && dirName == LodTypes[row].DirName) return row;
    return 0;
}

std::vector<uint8_t> RowsOfDirectory(std::string_view dirName) {
    std::vector<uint8_t> rows;
    // Row 0 has an empty directory name. Starting at 1 keeps a header with a blank name from
    // matching it, so the list stays empty and ChooseRow throws.
    for (uint8_t row = 1; row < LodTypes.size(); ++row)
        if (dirName == LodTypes[row].DirName) rows.push_back(row);
    return rows;
}

std::string KnownDirectories() {
    std::vector<std::string_view> names;
    // "maps" and "chapter" each stand in two rows; the search keeps the first of each, which
    // leaves seven names from nine rows.
    for (uint8_t row = 1; row < LodTypes.size(); ++row)
        if (std::find(names.begin(), names.end(), LodTypes[row].DirName) == names.end())
            names.push_back(LodTypes[row].DirName);
    std::string text;
    for (size_t i = 0; i < names.size(); ++i)
        text += (i == 0 ? "" : i + 1 == names.size() ? " and " : ", ") + std::string(names[i]);
    return text;
}

TKtMapRecordsFound FindMapRecords(TStream& stream, const TKtQvTableLayout& layout, int32_t count,
                                  std::span<const uint8_t> candidates) {
    const int64_t fileSize = stream.Size();
    const int64_t tableBytes = int64_t{count} * layout.EntrySize;
    // Checked before the allocation, so a damaged count cannot ask for more memory than the file
    // has bytes. The 64-bit product matters: 100000000 entries of 32 bytes would overflow 32 bits.
    if (count <= 0 || layout.TableStart < 0 || layout.TableStart + tableBytes > fileSize) return {};
    std::vector<uint8_t> table(static_cast<size_t>(tableBytes));
    stream.SetPosition(layout.TableStart);
    if (stream.Read(table.data(), tableBytes) != tableBytes) return {};

    // The 16-byte kind first: its 91969 says more than two lengths that fit.
    std::vector<uint8_t> rows(candidates.begin(), candidates.end());
    // Stable, so rows with equal header sizes keep their table order.
    std::stable_sort(rows.begin(), rows.end(),
                     [](uint8_t a, uint8_t b) { return MapHeaderSize(a) > MapHeaderSize(b); });
    for (int32_t i = 0; i < count; ++i) {
        const auto entry = std::span<const uint8_t>(table).subspan(static_cast<size_t>(i) * layout.EntrySize,
                                                                   static_cast<size_t>(layout.EntrySize));
        const std::string_view name = ZeroEnded(entry.first(static_cast<size_t>(layout.NameWidth)));
        // Entries that are no map file, lie outside the file or fit no row are passed over; the
        // search goes on with the next one.
        if (!NamesMapFile(name)) continue;
        // New-style entries give one size, stored and unpacked alike.
        const int64_t at = int64_t{layout.OffsetBase} + GetI32LE(entry, static_cast<size_t>(layout.OffsetPos));
        const int64_t size = GetI32LE(entry, static_cast<size_t>(layout.UnpackedSizePos));
        if (at < 0 || size < 0 || at + size > fileSize) continue;
        std::array<uint8_t, kMapHeadSize> head{};
        stream.SetPosition(at);
        const int64_t arrived = stream.Read(head.data(), std::min<int64_t>(size, kMapHeadSize));
        // A record under 16 bytes, or a short read, gives a shorter span, so the zeros left in
        // head are not taken for file data.
        const auto bytes = std::span<const uint8_t>(head).first(static_cast<size_t>(std::max<int64_t>(arrived, 0)));
        const uint8_t row = RowTheRecordFits(rows, layout.NameWidth, name, bytes, size);
        if (row == 0) continue;
        TKtMapRecordsFound found{row, std::nullopt};
        // The tag is bytes 4 to 7 of the 16-byte header. For a row with the shorter header Tag
        // stays empty, and so does the archive's MapTag.
        if (MapHeaderSize(row) == kMapHeadSize) std::copy_n(head.begin() + kMapTagAt, 4, found.Tag.emplace().begin());
        return found;
    }
    return {};
}

std::string RowChoiceNote(const TKtLodBase& lod) {
    if (lod.TypeIndex == 0 || lod.RowChoice == TKtLodRowChoice::Matched) return {};
    std::string note = "version " + ShowName(lod.VersionText()) + " is not in the version table: read as " +
                       RowText(lod.TypeIndex) + ", by its directory";
    switch (lod.RowChoice) {
        case TKtLodRowChoice::ByMapRecords:
            note += " and the " + std::to_string(MapHeaderSize(lod.TypeIndex)) + "-byte headers of its map records";
            break;
        case TKtLodRowChoice::FirstOfTwo:
            note += "; it holds no map record to tell the directory's two types apart, so the first is taken";
            break;
        case TKtLodRowChoice::Matched:
        // Nothing to add for ByDirectory: the note already ends with "by its directory". Matched
        // returned above.
        case TKtLodRowChoice::ByDirectory: break;
    }
    return note;
}

std::string RowText(uint8_t row) {
    // Also keeps the index into LodTypes within rows 1 to 9.
    if (row == 0 || row >= LodTypes.size()) return "the old style";
    return "type " + std::to_string(row) + " (" + std::string(LodTypes[row].Version) + " " +
           std::string(LodTypes[row].DirName) + ")";
}

const char* RowChoiceKey(const TKtLodBase& lod) {
    // Tested first because ReadHeader leaves RowChoice at Matched for old headers, which would
    // otherwise answer "version".
    if (lod.TypeIndex == 0) return "old_style";
    switch (lod.RowChoice) {
        case TKtLodRowChoice::Matched: return "version";
        case TKtLodRowChoice::ByDirectory: return "directory";
        case TKtLodRowChoice::ByMapRecords: return "map_records";
        case TKtLodRowChoice::FirstOfTwo: return "first_of_two";
    }
    return "version";
}

}  // namespace vantelm
