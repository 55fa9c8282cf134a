/*
 * Entries cross over with their stored bytes unchanged, their sizes taken from the source's table
 * functions first. AddStored moves one entry from a stream already standing at its bytes, while
 * FillWithStored lists offsets and sizes for a whole batch and lets FillNew read them all from one
 * source stream.
 */
#include "archive/kinds/StoredCopy.h"

#include "archive/kinds/KtArchive.h"

namespace vantelm {

TKtStoredForm StoredFormOf(TKtQvFiles& files, int32_t index) {
    TKtStoredForm form{.Size = files.StoredSize(index)};
    if (files.IsPacked(index)) form.UnpackedSize = files.UnpackedSize(index);
    return form;
}

int32_t AddStored(TKtQvFiles& target, const std::string& name, TStream& data, const TKtStoredForm& form) {
    return target.AddFile(name, data, form.Size, plNone, form.UnpackedSize);
}

bool FillWithStored(TKtQvFiles& target, TKtQvArchive& source, const std::vector<int32_t>& indexes,
                    const std::function<bool()>& afterEach) {
    // An empty list counts as done; front() below needs an element.
    if (indexes.empty()) return true;
    TKtQvFiles& files = source.Files();
    std::vector<TKtQvFiles::TNewFile> copies;
    copies.reserve(indexes.size());
    for (const int32_t i : indexes) {
        const TKtStoredForm form = StoredFormOf(files, i);
        copies.push_back({.Name = source.GetName(i),
                          .From = files.DataOffset(i),
                          .Size = form.Size,
                          .UnpackedSize = form.UnpackedSize});
    }
    // The stream the archive's stored data is read through: its whole file.
    TKtStoredData data = files.OpenStoredData(indexes.front());
    // The listed offsets count from the start of the archive file, so only a plain file stream
    // will do.
    if (data.IsWriteStream() || dynamic_cast<TFileStream*>(&data.Stream()) == nullptr) return false;
    const bool filled = target.FillNew(data.Stream(), copies, afterEach);
    files.CloseStoredData(indexes.front(), data);
    return filled;
}

}  // namespace vantelm
