#include "archive/kinds/StoredCopy.h"

namespace vantelm {

TKtStoredForm StoredFormOf(TKtQvFiles& files, int32_t index) {
    TKtStoredForm form{.Size = files.StoredSize(index)};
    if (files.IsPacked(index)) form.UnpackedSize = files.UnpackedSize(index);
    return form;
}

int32_t AddStored(TKtQvFiles& target, const std::string& name, TStream& data, const TKtStoredForm& form) {
    return target.AddFile(name, data, form.Size, plNone, form.UnpackedSize);
}

}  // namespace vantelm
