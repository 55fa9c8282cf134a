/*
 * Supplies a container with the smallest possible header and builds matching archive files byte by
 * byte. Bind hooks the container's header callbacks to the TestKind, which hands over the layout
 * the test chose, and BuildTestArchive writes its table by the same kind of layout, so both must
 * be given equal ones for a file to load.
 */
#include "tests/kit/TestKind.h"

#include <algorithm>

#include "archive/kinds/LodFormat.h"

namespace vantelm::test {

// Each entry is 24 bytes: the name at 0 to 15, the address at 16 and the size at 20.
TKtQvTableLayout SizedLayout(int32_t tableStart, int32_t minDataStart) {
    TKtQvTableLayout layout;
    layout.NameWidth = 16;
    layout.OffsetPos = 16;
    layout.SizePos = 20;
    layout.EntrySize = 24;
    layout.TableStart = tableStart;
    layout.MinDataStart = minDataStart;
    return layout;
}

TKtQvTableLayout PackedLayout(int32_t tableStart, int32_t minDataStart) {
    TKtQvTableLayout layout = lod::OldStyleLayout();
    layout.TableStart = tableStart;
    layout.MinDataStart = minDataStart;
    return layout;
}

TestKind::TestKind(TKtVariant variant, const TKtQvTableLayout& layout)
    : FFiles(std::make_unique<TKtQvFiles>(variant)), FLayout(layout) {
    Bind();
}

TestKind::TestKind(std::unique_ptr<TKtQvFiles> files, const TKtQvTableLayout& layout)
    : FFiles(std::move(files)), FLayout(layout) {
    Bind();
}

// The callbacks capture this, so the TestKind has to stay at its address while the container can
// call them. CreateLike returns a pointer to a new object for its copy.
void TestKind::Bind() {
    FFiles->OnReadHeader = [this](TKtQvFiles& files, TStream& stream, TKtQvTableLayout& layout, int32_t& count) {
        ReadOrFail(files.Variant(), stream, &count, 4);
        layout = FLayout;
    };
    FFiles->OnWriteHeader = [this](TKtQvFiles& files, TStream& stream) {
        ++HeaderWrites;
        // The hook runs before the count is taken, so what it does to the container's count shows
        // in the header.
        if (DuringWriteHeader) DuringWriteHeader(files);
        const int32_t count = files.Count();
        stream.WriteBuffer(&count, 4);
    };
}

std::unique_ptr<TestKind> TestKind::CreateLike(const std::string& path, int32_t expectedCount) {
    return std::make_unique<TestKind>(FFiles->NewLike(path, expectedCount), FLayout);
}

Bytes BuildTestArchive(const TKtQvTableLayout& layout, const std::vector<TestEntry>& entries) {
    const auto count = static_cast<int32_t>(entries.size());
    ByteBuilder file;
    file.I32(count).PadTo(static_cast<size_t>(layout.TableStart));
    const size_t tableEnd = static_cast<size_t>(layout.TableStart) + static_cast<size_t>(count) * layout.EntrySize;
    file.PadTo(tableEnd);
    // Data starts after the table or at MinDataStart, whichever is later. Two SizedLayout()
    // entries end the table at 4 + 2 * 24 = 52; if the first holds 3 bytes, the second's data goes
    // to 55.
    size_t next = std::max(tableEnd, static_cast<size_t>(layout.MinDataStart));
    for (int32_t i = 0; i < count; ++i) {
        const TestEntry& e = entries[static_cast<size_t>(i)];
        const size_t at = e.at >= 0 ? static_cast<size_t>(e.at) : next;
        const size_t entry = static_cast<size_t>(layout.TableStart) + static_cast<size_t>(i) * layout.EntrySize;
        file.PatchBytes(entry, ByteBuilder().Name(e.name, static_cast<size_t>(layout.NameWidth)).Build());
        const auto size = static_cast<int32_t>(e.data.size());
        // The stored address is relative to OffsetBase, while at is a position in the file.
        file.PatchI32(entry + layout.OffsetPos, static_cast<int32_t>(at) - layout.OffsetBase);
        if (layout.SizePos >= 0) file.PatchI32(entry + layout.SizePos, size);
        if (layout.UnpackedSizePos >= 0)
            file.PatchI32(entry + layout.UnpackedSizePos, e.unpacked >= 0 ? e.unpacked : size);
        if (layout.PackedSizePos >= 0) file.PatchI32(entry + layout.PackedSizePos, e.packed ? size : 0);
        file.PatchBytes(at, e.data);
        // The maximum keeps an entry placed at an earlier position from pulling the following data
        // back over bytes already written.
        next = std::max(next, at + e.data.size());
    }
    return file.Build();
}

}  // namespace vantelm::test

namespace vantelm::test {

std::unique_ptr<TMemoryStream> MemoryStreamOf(const Bytes& bytes) {
    auto stream = std::make_unique<TMemoryStream>();
    stream->WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
    // Writing leaves the position at the end, so it is rewound for the reader.
    stream->SetPosition(0);
    return stream;
}

}  // namespace vantelm::test
