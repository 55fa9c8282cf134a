#include "archive/kinds/KtArchive.h"

#include "archive/common/LodExceptions.h"
#include "platform/Exceptions.h"
#include "platform/FileStream.h"
#include "platform/Paths.h"

namespace vantelm {

TKtQvArchive::TKtQvArchive(std::unique_ptr<TKtQvFiles> container) : FFiles(std::move(container)) {
    // The hooks call the virtual operations at call time, when the object is
    // complete, so every kind gets its own header code.
    FFiles->OnReadHeader = [this](TKtQvFiles& files, TStream& stream, TKtQvTableLayout& layout, int32_t& count) {
        ReadHeader(files, stream, layout, count);
    };
    FFiles->OnWriteHeader = [this](TKtQvFiles& files, TStream& stream) { WriteHeader(files, stream); };
}

void TKtQvArchive::RequireAdderLibrary() const {
    if (Variant() != TKtVariant::Adder) throw EAssertionFailed();
}

void TKtQvArchive::AddFromStream(const std::string& name, TStream& stream, int64_t size, int32_t paletteIndex) {
    StoreAdd(PrepareAdd(name, stream, size, paletteIndex));
}

TKtPreparedAdd TKtQvArchive::PrepareAdd(const std::string& name, TStream& stream, int64_t size, int32_t) {
    RequireAdderLibrary();
    return PreparedAsIs(name, stream, size, plNone);
}

void TKtQvArchive::StoreAdd(const TKtPreparedAdd& add) {
    RequireAdderLibrary();
    const TKtPreparedAdd* const adds[] = {&add};
    std::vector<int32_t> indexes;
    StoreAdds(adds, indexes);
}

void TKtQvArchive::StoreAdds(std::span<const TKtPreparedAdd* const> adds, std::vector<int32_t>& indexes) {
    RequireAdderLibrary();
    std::vector<TKtQvFiles::TAddItem> items;
    items.reserve(adds.size());
    for (const TKtPreparedAdd* add : adds) items.push_back(add->Item());
    FFiles->AddFiles(items, indexes);
}

int32_t TKtQvArchive::PaletteForAdd(const std::string&, int32_t paletteIndex) { return paletteIndex; }

bool TKtQvArchive::ConvertsOnAdd(const std::string&) const { return false; }

// No path: a twin that were ever asked to write could not replace a file.
std::unique_ptr<TKtQvArchive> TKtQvArchive::PreparingTwin() { return CreateLike({}, 0); }

void TKtQvArchive::AddFromFile(const std::string& path, int32_t paletteIndex) {
    RequireAdderLibrary();
    TFileStream stream(path, fmOpenRead | fmShareDenyWrite);
    // Only here is the file known whose conversion an outside library refused.
    try {
        AddFromStream(ExtractFileName(path), stream, -1, paletteIndex);
    } catch (EKtLibraryError& failure) {
        failure.NameFile(path);
        throw;
    } catch (EKtImageReaderError& failure) {
        failure.NameFile(path);
        throw;
    }
}

}  // namespace vantelm
