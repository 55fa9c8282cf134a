/*
 * Tests an archive in two passes that share one list of problems an entry. The first works on
 * places: CheckPlaces holds each entry's bytes against the file and the table, and the sorted
 * spans it answers feed the overlap check and, for video archives, the size check. The second
 * reads and decodes the records of those entries whose list is still empty, so a record is read
 * only after its place was found to be good. Lists that are not empty then move into the report,
 * in table order.
 */
#include "archive/kinds/ArchiveCheck.h"

#include <algorithm>
#include <climits>

#include "archive/common/LodExceptions.h"
#include "archive/common/ZlibUnpack.h"
#include "archive/kinds/EntryRecord.h"
#include "archive/kinds/KtLod.h"
#include "archive/records/ImageReading.h"
#include "archive/records/RecordDecode.h"
#include "platform/Exceptions.h"

namespace vantelm {

namespace {

using TProblems = std::vector<std::vector<std::string>>;  // one list an entry

std::string Named(const TKtQvArchive& archive, int32_t index) {
    return archive.GetName(index) + " (index " + std::to_string(index) + ")";
}

// Half open: end is the first byte after the entry. 64 bits wide, so that an address plus a size
// near 2 GB each does not wrap.
struct TSpan {
    int64_t begin = 0;
    int64_t end = 0;
    int32_t index = 0;
};

// Where each entry's bytes lie, against the file, the limit and the table.
// Answers the spans of the entries that lie well, sorted by where they start.
std::vector<TSpan> CheckPlaces(TKtQvArchive& archive, int64_t fileSize, TProblems& problems) {
    TKtQvFiles& files = archive.Files();
    const int64_t tableEnd = files.Layout().TableStart + int64_t{files.Count()} * files.Layout().EntrySize;
    std::vector<TSpan> spans;
    for (int32_t i = 0; i < files.Count(); ++i) {
        const int64_t at = files.DataOffset(i);
        const int64_t size = files.StoredSize(i);
        auto& found = problems[static_cast<size_t>(i)];
        if (size < 0) found.push_back("its stored size is negative (" + std::to_string(size) + ")");
        if (at < 0) found.push_back("its address is negative (" + std::to_string(at) + ")");
        // With a negative size or address the sums below would mean nothing, so no further problem
        // is looked for.
        if (!found.empty()) continue;
        // One or the other is told, not both: the 2 GB limit matters only for bytes the file
        // really has.
        if (at + size > fileSize)
            found.push_back("its " + std::to_string(size) + " bytes at " + std::to_string(at) +
                            " run past the end of the file (" + std::to_string(fileSize) + " bytes)");
        else if (at + size > INT32_MAX)
            found.push_back("its bytes at " + std::to_string(at) + " run past the 2 GB limit");
        // An entry of no bytes may have its address anywhere up to the file's end, even inside the
        // table.
        if (size > 0 && at < tableEnd)
            found.push_back("its bytes at " + std::to_string(at) +
                            " lie inside the header or the table (which end at " + std::to_string(tableEnd) + ")");
        if (files.IsPacked(i) && files.UnpackedSize(i) < 0)
            found.push_back("its unpacked size is negative (" + std::to_string(files.UnpackedSize(i)) + ")");
        // Entries with a problem stay out, so that a bad address does not put the blame for an
        // overlap on a sound neighbour. Empty ones cover nothing and stay out too.
        if (found.empty() && size > 0) spans.push_back({at, at + size, i});
    }
    // CheckOverlaps and the search in CheckVideoSizes need this order. The end breaks ties, so
    // entries sharing the very same bytes come next to each other.
    std::sort(spans.begin(), spans.end(),
              [](const TSpan& a, const TSpan& b) { return a.begin != b.begin ? a.begin < b.begin : a.end < b.end; });
    return spans;
}

// Entries share bytes only as a whole: the same start and the same length.
void CheckOverlaps(const TKtQvArchive& archive, const std::vector<TSpan>& spans, TProblems& problems) {
    // The span reaching furthest so far, not just the one before: with 0-100, 10-20 and 50-60, the
    // third is clear of the second but lies inside the first.
    const TSpan* widest = nullptr;
    for (const TSpan& span : spans) {
        // The entry later in the order gets the problem, and the widest one is named in it.
        if (widest != nullptr && span.begin < widest->end && (span.begin != widest->begin || span.end != widest->end))
            problems[static_cast<size_t>(span.index)].push_back("its bytes overlap those of " +
                                                                Named(archive, widest->index));
        if (widest == nullptr || span.end > widest->end) widest = &span;
    }
}

// A video's header gives its size; the next video, or the file's end,
// must start right there.
void CheckVideoSizes(TKtQvArchive& archive, const std::vector<TSpan>& spans, int64_t fileSize, TProblems& problems) {
    TKtQvFiles& files = archive.Files();
    for (int32_t i = 0; i < files.Count(); ++i) {
        auto& found = problems[static_cast<size_t>(i)];
        // An entry with a bad place or an overlap has its problem told already; its room would say
        // nothing more.
        if (!found.empty()) continue;
        const int64_t at = files.DataOffset(i);
        const int64_t size = files.StoredSize(i);
        if (size == 0) {
            found.push_back("holds no Smacker or Bink video header");
            continue;
        }
        // The first span starting after this one, so entries sharing the same start are passed
        // over: with starts 100, 100 and 400, a video at 100 has room for 300 bytes.
        const auto next = std::upper_bound(spans.begin(), spans.end(), at,
                                           [](int64_t position, const TSpan& span) { return position < span.begin; });
        const int64_t room = (next == spans.end() ? fileSize : next->begin) - at;
        if (room != size)
            found.push_back("its video header gives " + std::to_string(size) + " bytes, but " + std::to_string(room) +
                            (next == spans.end() ? " lie before the end of the file"
                                                 : " lie before the next video, " + Named(archive, next->index)));
    }
}

// Takes the content CopyContent hands out and drops it: the check wants the failures that reading
// raises, not the bytes.
void Discard(std::span<const uint8_t>) {}

// An image read to its end as the decoder reads it, keeping only every
// few pixels of every few rows: a record whose pixels unpack to gigabytes
// takes no memory for them.
constexpr int64_t kMostPixelsKept = int64_t{1} << 16;

void CheckImage(TKtEntryReader& reader, int32_t index, const TKtRecordInfo& info, int64_t entrySize) {
    reader.WithEntryBytes(index, [&](TKtByteSource& record) {
        ReadImage(info, record, entrySize, SampleStep(info.Width, info.Height, kMostPixelsKept));
    });
}

// entrySize: with the table's packing undone.
void CheckRecord(TKtEntryReader& reader, int32_t index, int64_t entrySize, std::vector<std::string>& found) {
    // These two failures mean damage and become phrases of the entry. Any other exception passes
    // through CheckArchive to its caller, and no report is answered.
    try {
        const TKtRecordInfo info = reader.Inspect(index);
        if (IsContentRecord(info.Kind)) {
            reader.CopyContent(index, info, Discard);
        } else {
            CheckImage(reader, index, info, entrySize);
        }
    } catch (const EKtLodException& failure) {
        found.push_back(failure.Message());
    } catch (const EAssertionFailed& failure) {
        found.push_back(failure.Message());  // a short read: the bytes are not all there
    }
}

}  // namespace

TKtCheckReport CheckArchive(TKtQvArchive& archive, const TKtCheckProgress& checked) {
    TKtQvFiles& files = archive.Files();
    const int64_t fileSize = files.KeptReadStream().Size();
    TKtCheckReport report;
    report.Count = files.Count();
    // Indexed by table position. An empty list means no problem so far, which is how the later
    // steps tell whether an entry is still worth checking.
    TProblems problems(static_cast<size_t>(files.Count()));
    const TKtQvTableLayout& layout = files.Layout();
    // Layouts without a reserve skip this. With the table at 100, entries of 10 bytes and data
    // from 200 on, 10 entries end right at 200 and pass; 11 end at 210 and are reported against
    // room for 10.
    if (layout.MinDataStart > layout.TableStart &&
        layout.TableStart + int64_t{files.Count()} * layout.EntrySize > layout.MinDataStart)
        report.TableProblems.push_back("its table of " + std::to_string(files.Count()) +
                                       " entries runs past the room the old style keeps for it (" +
                                       std::to_string((layout.MinDataStart - layout.TableStart) / layout.EntrySize) +
                                       " entries)");
    const std::vector<TSpan> spans = CheckPlaces(archive, fileSize, problems);
    CheckOverlaps(archive, spans, problems);
    // Run after the overlap check, whose findings it leaves alone.
    if (dynamic_cast<const TKtVidBase*>(&archive) != nullptr) CheckVideoSizes(archive, spans, fileSize, problems);

    TKtEntryReader reader(archive);
    for (int32_t i = 0; i < files.Count(); ++i) {
        auto& found = problems[static_cast<size_t>(i)];
        if (found.empty()) CheckRecord(reader, i, files.UnpackedSize(i), found);
        // The list can be moved out, since no later turn of the loop looks at it again.
        if (!found.empty()) report.Damaged.push_back({i, archive.GetName(i), std::move(found)});
        // Asked after the entry's problems are in the report, so a stop loses none of them. Count
        // stays that of the whole table even then.
        if (checked && !checked(i + 1)) break;
    }
    return report;
}

}  // namespace vantelm
