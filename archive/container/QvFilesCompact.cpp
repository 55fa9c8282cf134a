// Compacting: the archive rewritten without the bytes that replacing and
// deleting files leave behind. The old file is only read; the new one is
// written beside it and takes its place when complete.
#include <algorithm>

#include "archive/common/LodExceptions.h"
#include "archive/container/QvFiles.h"
#include "support/GatheredCopy.h"
#include "support/ReplacementFile.h"

namespace vantelm {

namespace {
// Names the copy: ARCHIVE.vantelm-compact-XXXXXX.
constexpr const char* kCompactPurpose = "compact";
}  // namespace

// How many bytes of each file move. With sizes in the table that is the
// stored size. A kind that sizes files itself (VID, from a video header
// that may undercount) keeps everything up to the next file's address or
// the end of the data, so that no byte of a video is lost.
std::vector<int64_t> TKtQvFiles::CompactSpans(int64_t fileLength) {
    std::vector<int64_t> spans(static_cast<size_t>(FCount));
    std::vector<int32_t> addresses;
    for (int32_t i = 0; i < FCount; ++i) {
        const int32_t address = DataOffset(i);
        if (address < 0 || address > fileLength)
            throw EKtLodException(
                FormatText("File %s has an invalid address in the archive (%d)", EntryName(i).c_str(), address));
        addresses.push_back(address);
    }
    std::vector<int32_t> sorted = addresses;
    std::sort(sorted.begin(), sorted.end());
    for (int32_t i = 0; i < FCount; ++i) {
        const int32_t address = addresses[static_cast<size_t>(i)];
        if (!OnGetFileSize) {
            const int32_t size = StoredSize(i);
            if (size < 0)
                throw EKtLodException(
                    FormatText("File %s has an invalid size in the archive (%d)", EntryName(i).c_str(), size));
            spans[static_cast<size_t>(i)] = size;
            continue;
        }
        const auto next = std::upper_bound(sorted.begin(), sorted.end(), address);
        const int64_t end = next != sorted.end() ? int64_t{*next} : std::max<int64_t>(FEndOfData, address);
        spans[static_cast<size_t>(i)] = end - address;
    }
    return spans;
}

std::vector<std::string> TKtQvFiles::Compact() {
    const std::string path = FWritePath;
    std::vector<std::string> leftovers;
    {
        // Held from before the copy is made until the copy has taken the
        // archive's place: a write of another program in between would go
        // into the file the rename throws away. It fails with the sharing
        // error instead, or comes after and finds the compacted archive.
        TWriteHold hold(FWriteHold);
        // No other compact of this archive can be running now.
        leftovers = TReplacementFile::RemoveLeftovers(path, kCompactPurpose);
        TReplacementFile replacement(path, kCompactPurpose);
        TStream& source = hold.Stream();
        RereadIfChanged(source);
        const std::vector<int64_t> spans = CompactSpans(source.Size());

        std::vector<uint8_t> table = FTable;
        const int64_t tableEnd = int64_t{FLayout.TableStart} + int64_t{FCount} * FLayout.EntrySize;
        int64_t position = std::max<int64_t>(tableEnd, FLayout.MinDataStart);
        TStream& target = replacement.Stream();
        // Files whose bytes follow each other in the archive go in one read.
        if (auto* file = dynamic_cast<TFileStream*>(&target); file != nullptr && FCount > 0) {
            // The copy's length is known: its room on the disk is taken in one go.
            int64_t length = position;
            for (const int64_t span : spans) length += span;
            file->Reserve(std::min<int64_t>(length, INT32_MAX));
        }
        TGatheredCopy copy(source, target);
        for (int32_t i = 0; i < FCount; ++i) {
            const int64_t span = spans[static_cast<size_t>(i)];
            if (position + span > INT32_MAX) throw EKtArchiveTooLarge();
            copy.Add(DataOffset(i), position, span);
            PutI32LE(std::span<uint8_t>(table).subspan(static_cast<size_t>(i) * FLayout.EntrySize,
                                                       static_cast<size_t>(FLayout.EntrySize)),
                     static_cast<size_t>(FLayout.OffsetPos), Wrap32(position - FLayout.OffsetBase));
            position += span;
        }
        copy.Flush();

        // The kind writes its header from the container: for that moment the
        // container describes the new file.
        TMemoryStream image;
        std::swap(FTable, table);
        const int32_t endOfData = FEndOfData;
        FEndOfData = static_cast<int32_t>(position);
        try {
            BuildHeaderAndTable(source, image);
        } catch (...) {
            std::swap(FTable, table);
            FEndOfData = endOfData;
            throw;
        }
        std::swap(FTable, table);
        FEndOfData = endOfData;
        target.SetPosition(0);
        target.WriteBuffer(image.Memory(), image.Size());
        if (FCount > 0 && target.Size() < position) target.SetSize(position);
        replacement.Commit();
    }
    Load(path);
    return leftovers;
}

void TKtQvFiles::BuildHeaderAndTable(TStream& source, TMemoryStream& image) {
    OnWriteHeader(*this, image);
    if (FCount > 0) {
        // Bytes between a short header and the table are copied as the
        // archive has them.
        const int64_t headerEnd = image.Size();
        const int64_t tableStart = FLayout.TableStart;
        if (headerEnd < tableStart) {
            image.SetSize(tableStart);
            source.SetPosition(headerEnd);
            source.Read(image.Memory() + headerEnd, tableStart - headerEnd);
        }
        image.SetPosition(tableStart);
        image.WriteBuffer(FTable.data(), static_cast<int64_t>(FTable.size()));
    }
    image.SetPosition(0);
}

}  // namespace vantelm
