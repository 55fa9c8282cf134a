/*
 * Builds a complete listing of an archive that stays valid after the file is closed. Each row is
 * filled first from the archive's table, then refined by a glance at the record's first bytes.
 * After that, entries the file ends before are overwritten as unreadable, and last the names used
 * more than once are numbered. A record that cannot be read costs only its own row, but a failure
 * to open the archive goes to the caller.
 */
#include "extraction/EntryListing.h"

#include <unordered_map>

#include "archive/common/NameEscapes.h"
#include "archive/kinds/ArchiveKinds.h"
#include "archive/kinds/EntryRecord.h"
#include "archive/kinds/ExplainedFailure.h"
#include "archive/kinds/LodBase.h"
#include "archive/kinds/OpenByExtension.h"
#include "platform/Exceptions.h"
#include "platform/Paths.h"

namespace vantelm {

namespace {

// Sound and video archives have one kind for all their entries, so the record's own kind counts
// only for LOD.
std::string KindText(TKtArchiveFamily family, TKtRecordKind kind) {
    switch (family) {
        case TKtArchiveFamily::Snd: return "sound";
        case TKtArchiveFamily::Vid: return "video";
        case TKtArchiveFamily::Lod: break;
    }
    // Old-style bitmaps are bitmaps to the user; their levels tell them apart.
    return kind == TKtRecordKind::OldBitmap ? "bitmap" : RecordKindName(kind);
}

void DescribeRecord(TEntrySummary& row, TKtArchiveFamily family, const TKtRecordInfo& info, bool tablePacks) {
    row.Kind = KindText(family, info.Kind);
    // A record that packs its own contents is as large unpacked as its
    // header says, as `vantelm show` reports it; the table knows only the
    // stored bytes.
    if (!tablePacks && info.Packed && info.UnpackedSize) row.UnpackedSize = *info.UnpackedSize;
    row.Width = info.Width;
    row.Height = info.Height;
    row.Levels = static_cast<int32_t>(info.Levels.size());
    // Only ever raises "none" to "zlib"; a packing already found in the table is kept.
    if (info.Packed || info.PackedSize) row.Packing = "zlib";
}

// Names are one to the archive with their ASCII letters folded.
void MarkSharedNames(std::vector<TEntrySummary>& entries) {
    // Counts first and ranks in a second pass, because the first row of a shared name must already
    // know the total. "Icon", "ICON" and "other" give the first two Shared 2 with ranks 1 and 2,
    // and leave the third at 0 and 0.
    std::unordered_map<std::string, int32_t> counts;
    for (const TEntrySummary& row : entries) ++counts[LowerCaseAscii(row.Name)];
    std::unordered_map<std::string, int32_t> seen;
    for (TEntrySummary& row : entries) {
        const std::string name = LowerCaseAscii(row.Name);
        const int32_t count = counts[name];
        if (count < 2) continue;
        row.Shared = count;
        row.SharedRank = ++seen[name];
    }
}

}  // namespace

TArchiveListing ListArchive(const std::string& path) {
    const auto archive = OpenArchiveToRead(path, TKtVariant::Adder);
    TKtQvFiles& files = archive->Files();
    const TKtEntryContext context = ContextOf(*archive);
    TKtEntryReader reader(*archive);
    TArchiveListing listing;
    listing.Path = path;
    listing.KindName = ArchiveFilesOf(path).KindName;
    if (const auto* lod = dynamic_cast<const TKtLodBase*>(archive.get())) {
        listing.TypeNote = RowChoiceNote(*lod);
        if (!listing.TypeNote.empty()) listing.ReadAs = RowText(lod->TypeIndex);
    }
    // A negative count gives an empty listing. The rows are all made here, so the references taken
    // below stay valid.
    listing.Entries.resize(static_cast<size_t>(std::max(archive->Count(), 0)));
    for (int32_t i = 0; i < archive->Count(); ++i) {
        TEntrySummary& row = listing.Entries[static_cast<size_t>(i)];
        row.Index = i;
        row.Name = files.EntryName(i);
        row.Shown = ShowName(row.Name);
        row.StoredSize = files.StoredSize(i);
        row.UnpackedSize = files.UnpackedSize(i);
        row.Packing = files.IsPacked(i) ? "zlib" : "none";
        // The table's values are set before this, so an unreadable row still has its name, sizes
        // and packing.
        try {
            DescribeRecord(row, context.Family, reader.Glance(i), files.IsPacked(i));
        } catch (const Exception& failure) {
            // One damaged entry must not hide the others: the row says why.
            row.Kind = "unreadable";
            row.Failure = failure.Message();
        }
    }
    // Has to follow the loop: the first bytes of a cut entry may well be readable, and its row
    // would then be given an ordinary kind over this verdict.
    listing.Cut = FindCutEntries(*archive, files.KeptReadStream().Size());
    for (const int32_t cut : listing.Cut.Cut) {
        TEntrySummary& row = listing.Entries[static_cast<size_t>(cut)];
        row.Kind = "unreadable";
        row.Cut = true;
        row.Failure = CutEntryText(*archive, listing.Cut, cut);
    }
    if (listing.Cut.IsCut())
        listing.CutText = CutEntriesText(listing.Cut, archive->Count(), [&](int32_t index) {
            // Needs the shown names, another reason why the rows are filled first.
            return listing.Entries[static_cast<size_t>(index)].Shown;
        });
    MarkSharedNames(listing.Entries);
    return listing;
}

}  // namespace vantelm
