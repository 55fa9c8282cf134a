// What the comparer's save dialog opens on, decided without a window.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vantelm {

struct TSaveDialogChoice {
    int32_t FilterIndex;
    // With its dot (".lod"); empty when the modified path has no extension.
    std::string DefaultExt;
};

// The save dialog of a mod archive opens on the filter of the modified
// archive's kind (ArchiveFilter's index, 0 for an extension no filter
// lists), and a name typed without extension gets the modified archive's
// extension.
TSaveDialogChoice SaveDialogChoiceFor(std::string_view modifiedPath);

}  // namespace vantelm
