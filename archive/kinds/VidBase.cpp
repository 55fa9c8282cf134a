/*
 * Reads and writes VID tables, whose 44-byte entries hold a 40-byte name field and a data
 * position. As the sizes are missing there, the constructor hooks OnGetFileSize so that the
 * container gets each one from the video's own header. Frame sums gathered on the way are kept
 * while the container's content version stays the same.
 */
#include "archive/kinds/VidBase.h"

#include <array>

#include "archive/common/ByteOrder.h"
#include "archive/common/ReadExactly.h"
#include "archive/kinds/VideoSize.h"

namespace vantelm {

TKtQvTableLayout vid::Layout() {
    TKtQvTableLayout layout;
    layout.NameWidth = 40;
    layout.OffsetPos = 40;
    layout.EntrySize = 44;
    layout.TableStart = 4;
    return layout;
}

TKtVidBase::TKtVidBase(TKtVariant variant) : TKtVidBase(std::make_unique<TKtQvFiles>(variant)) {}

TKtVidBase::TKtVidBase(std::unique_ptr<TKtQvFiles> container) : TKtQvArchive(std::move(container)) {
    // The callback captures this, so the object must stay at one address for as long as its
    // container can call it.
    Files().OnGetFileSize = [this](TKtQvFiles& files, int32_t index, int32_t& size) {
        GetFileSize(files, index, size);
    };
}

void TKtVidBase::Load(const std::string& path) {
    // The table has to be loaded before its first name can be looked at; that one name then speaks
    // for all the others.
    TKtQvArchive::Load(path);
    // The comparer's library uses names as stored.
    if (Variant() == TKtVariant::Adder) NoExtensions = Count() > 0 && NameExtension(GetName(0)).empty();
}

void TKtVidBase::ReadHeader(TKtQvFiles& files, TStream& stream, TKtQvTableLayout& layout, int32_t& count) {
    std::array<uint8_t, 4> header{};
    ReadOrFail(files.Variant(), stream, header.data(), 4);
    count = GetI32LE(header, 0);
    layout = vid::Layout();
}

void TKtVidBase::WriteHeader(TKtQvFiles& files, TStream& stream) {
    std::array<uint8_t, 4> header{};
    PutI32LE(header, 0, files.Count());
    stream.WriteBuffer(header.data(), 4);
}

// The video's header is read in place, never copied: also inside a write,
// where a copy would need this very size first.
void TKtVidBase::GetFileSize(TKtQvFiles& files, int32_t index, int32_t& size) {
    // Sums kept from other bytes would give wrong sizes, so a new content version drops them
    // before the video is read.
    if (files.ContentVersion() != FFrameSumsVersion) {
        FFrameSums.Reset();
        FFrameSumsVersion = files.ContentVersion();
    }
    TKtStoredData data = files.OpenStoredData(index, true);
    size = VideoSize(data.Stream(), files.Variant(), FFrameSums);
    files.CloseStoredData(index, data);
}

TKtPreparedAdd TKtVidBase::PrepareAdd(const std::string& name, TStream& stream, int64_t size, int32_t paletteIndex) {
    return TKtQvArchive::PrepareAdd(NoExtensions ? WithoutExtension(name) : name, stream, size, paletteIndex);
}

std::unique_ptr<TKtQvArchive> TKtVidBase::CreateLike(const std::string& path, int32_t expectedCount) {
    auto like = std::make_unique<TKtVidBase>(Files().NewLike(path, expectedCount));
    // A new archive has no first name to judge by, so it takes the flag from this one.
    like->NoExtensions = NoExtensions;
    return like;
}

}  // namespace vantelm
