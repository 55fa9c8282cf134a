/*
 * Reads and writes the 4-byte SND header and settles the table layout, 48 or 52 bytes an entry.
 * Reading sets HasUnpackedSizes from the first entry's data, or for an empty archive from a marker
 * file in its folder, and derives the layout from that flag. CreateLike hands the flag on to the
 * new archive, while writing stores the count alone.
 */
#include "archive/kinds/SndBase.h"

#include <dirent.h>

#include <array>

#include "archive/common/ByteOrder.h"
#include "archive/common/LodExceptions.h"
#include "archive/common/ReadExactly.h"
#include "platform/Paths.h"

namespace vantelm {

namespace {

// The 4-byte count and one whole 52-byte entry.
constexpr int64_t kProbeSize = 56;
// The table starts at 4 and an entry holds its data position at 40, hence 4 + 40.
constexpr size_t kFirstDataAt = 44;  // the first entry's data position, in both entry layouts
constexpr size_t kFirstStoredAt = 48;
// In a 52-byte entry this is the unpacked size, 4 + 48. With 48-byte entries the same bytes begin
// the second entry's name, or whatever follows a table of one.
constexpr size_t kProbeUnpackedAt = 52;

// The folder is searched as the games' own file system would: ASCII letters
// in either case.
bool FolderHasFile(const std::string& folder, const std::string& name) {
    const std::string path = folder.empty() ? "." : folder;
    DIR* dir = opendir(path.c_str());
    if (dir == nullptr) return false;
    bool found = false;
    while (const dirent* entry = readdir(dir)) {
        // The name as found is the one tested, since its case may differ from name. The folder is
        // joined as it stands, so it must end in a separator or be empty.
        if (SameTextAscii(entry->d_name, name) && FileExists(folder + entry->d_name)) {
            found = true;
            break;
        }
    }
    closedir(dir);
    return found;
}

}  // namespace

TKtQvTableLayout snd::Layout(bool hasUnpackedSizes) {
    TKtQvTableLayout layout;
    layout.NameWidth = 40;
    layout.OffsetPos = 40;
    layout.SizePos = 44;
    layout.UnpackedSizePos = hasUnpackedSizes ? 48 : -1;
    layout.EntrySize = hasUnpackedSizes ? 52 : 48;
    layout.TableStart = 4;
    return layout;
}

TKtSndBase::TKtSndBase(TKtVariant variant) : TKtSndBase(std::make_unique<TKtQvFiles>(variant)) {}

TKtSndBase::TKtSndBase(std::unique_ptr<TKtQvFiles> container) : TKtQvArchive(std::move(container)) {}

void TKtSndBase::ReadHeader(TKtQvFiles& files, TStream& stream, TKtQvTableLayout& layout, int32_t& count) {
    std::array<uint8_t, kProbeSize> probe{};
    const int64_t arrived = stream.Read(probe.data(), kProbeSize);
    if (arrived < 4) throw EKtLodException("Unknown SND format");
    count = GetI32LE(probe, 0);

    if (count != 0 && arrived == kProbeSize) {
        // The probe leaves the stream inside the data, not at the table; TableStart in the layout
        // tells where the table begins.
        stream.SetPosition(GetI32LE(probe, kFirstDataAt));
        std::array<uint8_t, 2> start{};
        ReadOrFail(files.Variant(), stream, start.data(), 2);
        // Data that starts like a RIFF file is stored unpacked, so an unpacked size, if the entry
        // has one, equals the stored size. Any other value there means 48-byte entries.
        if (start[0] == 'R' && start[1] == 'I')
            HasUnpackedSizes = GetI32LE(probe, kProbeUnpackedAt) == GetI32LE(probe, kFirstStoredAt);
        else if (start[0] == 0x78 && start[1] == 0x9C)  // a zlib stream at the default level
            HasUnpackedSizes = true;
        else
            throw EKtLodException("Unknown SND format");
    } else if (count == 0) {
        HasUnpackedSizes = !FolderHasFile(ExtractFilePath(files.WritePath()), snd::kShortEntriesMarker);
    } else {
        // Fewer than 56 bytes cannot hold the count and a 52-byte entry, so a file with entries
        // must have short ones: one of them makes 52 bytes.
        HasUnpackedSizes = false;
    }
    layout = snd::Layout(HasUnpackedSizes);
}

void TKtSndBase::WriteHeader(TKtQvFiles& files, TStream& stream) {
    std::array<uint8_t, 4> header{};
    PutI32LE(header, 0, files.Count());
    stream.WriteBuffer(header.data(), 4);
}

TKtPreparedAdd TKtSndBase::PrepareAdd(const std::string& name, TStream& stream, int64_t size, int32_t paletteIndex) {
    return TKtQvArchive::PrepareAdd(WithoutExtension(name), stream, size, paletteIndex);
}

std::unique_ptr<TKtQvArchive> TKtSndBase::CreateLike(const std::string& path, int32_t expectedCount) {
    auto like = std::make_unique<TKtSndBase>(Files().NewLike(path, expectedCount));
    like->HasUnpackedSizes = HasUnpackedSizes;
    return like;
}

}  // namespace vantelm
